#include "console/browser/browser.hpp"

#include <emscripten.h>

#include <string>

#include "console/encoding.hpp"

namespace console::browser {
namespace {

// What the page offers the module (see page/page.js): an output for
// bytes, and a queue of typed bytes with a wait that suspends the program.

// Waits until typed bytes are there, or `timeout_ms` passes (-1: no
// limit).  Returns how many bytes are there; 0 when the time ran out.
EM_ASYNC_JS(int, page_wait_input, (int timeout_ms), {
  return await Module.page.waitInput(timeout_ms);
});

// Moves up to `size` typed bytes into `buffer`; returns how many.
EM_JS(int, page_take_input, (char* buffer, int size), {
  return Module.page.takeInput(HEAPU8.subarray(buffer, buffer + size));
});

EM_JS(void, page_discard_input, (), {
  Module.page.discardInput();
});

EM_JS(void, page_write, (const char* bytes, int size), {
  Module.page.write(HEAPU8.slice(bytes, bytes + size));
});

void send(const std::string& bytes) {
  if (!bytes.empty()) page_write(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

BrowserKeySource::BrowserKeySource() : decoder_(Encoding::utf8_encoding().decoder()) {}

Key BrowserKeySource::next_key() {
  for (;;) {
    if (auto key = decoder_.next()) return *key;
    if (take_typed()) continue;  // no wait for bytes already there
    const int timeout = decoder_.timeout_ms();
    if (page_wait_input(timeout) == 0) decoder_.elapse(timeout);
  }
}

bool BrowserKeySource::key_ready() {
  while (!decoder_.has_key() && take_typed()) {
  }
  return decoder_.has_key();
}

bool BrowserKeySource::take_typed() {
  char buffer[4096];
  const int n = page_take_input(buffer, sizeof buffer);
  if (n <= 0) return false;
  decoder_.feed({buffer, static_cast<std::size_t>(n)});
  return true;
}

void BrowserKeySource::discard_pending() {
  decoder_.discard();
  page_discard_input();
}

BrowserDisplay::BrowserDisplay() : renderer_(Encoding::utf8_encoding()) {}

void BrowserDisplay::present(const Screen& screen) { send(renderer_.frame(screen)); }

void BrowserDisplay::finish(const Screen& screen) {
  present(screen);
  send(renderer_.restore_sequence());
}

int run_in_browser(const Program& program) {
  BrowserKeySource keys;
  BrowserDisplay display;
  return run_program(program, keys, display);
}

}  // namespace console::browser
