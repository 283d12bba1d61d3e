// The self-pipe: a signal handler writes a byte, and a wait that watches
// the read end as well is woken up by a signal that came at any moment
// before it, not only during it.
#pragma once

namespace console::posix {

class SelfPipe {
 public:
  // Both ends close on exec.  No pipe (read_fd() -1) where none could be
  // made, or where the wait for keys could not watch it.
  SelfPipe();
  ~SelfPipe();
  SelfPipe(const SelfPipe&) = delete;
  SelfPipe& operator=(const SelfPipe&) = delete;

  int read_fd() const { return fds_[0]; }
  // Async-signal-safe.  Never blocks: a full pipe wakes the wait already.
  void wake() const;
  // Empties the read end, without a wait.
  void drain() const;

 private:
  int fds_[2]{-1, -1};  // read end, write end
};

}  // namespace console::posix
