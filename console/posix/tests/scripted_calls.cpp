#include "scripted_calls.hpp"

#include <unistd.h>

#include <cerrno>

namespace console::posix::testing {
namespace {

ScriptedCalls* g_script = nullptr;

// True with the call's result in `result` when the script gives it.
bool scripted(std::deque<int>& script, ssize_t& result) {
  if (script.empty()) return false;
  const int error = script.front();
  script.pop_front();
  result = error == 0 ? 0 : -1;
  if (error != 0) errno = error;
  return true;
}

ssize_t scripted_read(int fd, void* buffer, std::size_t size) {
  g_script->log.emplace_back("read");
  ssize_t result = 0;
  return scripted(g_script->reads, result) ? result : ::read(fd, buffer, size);
}

ssize_t scripted_write(int fd, const void* bytes, std::size_t size) {
  g_script->log.emplace_back("write");
  ssize_t result = 0;
  return scripted(g_script->writes, result) ? result : ::write(fd, bytes, size);
}

int scripted_poll(pollfd* fds, nfds_t count, int timeout_ms) {
  std::string call = "poll";
  for (nfds_t i = 0; i < count; ++i)
    if (fds[i].fd >= 0) call += (fds[i].events & POLLOUT) ? " out" : " in";
  g_script->log.push_back(call);
  return ::poll(fds, count, timeout_ms);
}

int scripted_tcflush(int fd, int queue) {
  g_script->log.emplace_back("tcflush");
  return ::tcflush(fd, queue);
}

int scripted_tcsetattr(int fd, int when, const termios* modes) {
  g_script->log.emplace_back("tcsetattr");
  ssize_t result = 0;
  return scripted(g_script->tcsetattrs, result) ? static_cast<int>(result) : ::tcsetattr(fd, when, modes);
}

}  // namespace

ScriptedCalls::ScriptedCalls() : saved_(system_calls) {
  g_script = this;
  system_calls = {scripted_read, scripted_write, scripted_poll, scripted_tcflush, scripted_tcsetattr};
}

ScriptedCalls::~ScriptedCalls() {
  system_calls = saved_;
  g_script = nullptr;
}

}  // namespace console::posix::testing
