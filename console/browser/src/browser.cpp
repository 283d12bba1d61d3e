#include "console/browser/browser.hpp"

#include <emscripten.h>

#include "console/encoding.hpp"

namespace console::browser {
namespace {

// What the page offers the module (see web/page/page.js): an output for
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

}  // namespace

BrowserKeySource::BrowserKeySource() : decoder_(Encoding::utf8_encoding().decoder()) {}

KeyLoop::Taken BrowserKeySource::take_input() {
  char buffer[4096];
  const int n = page_take_input(buffer, sizeof buffer);
  if (n <= 0) return Taken::None;
  decoder_.feed({buffer, static_cast<std::size_t>(n)});
  return Taken::Some;
}

KeyLoop::Waited BrowserKeySource::wait_input(int timeout_ms) {
  return page_wait_input(timeout_ms) == 0 ? Waited::TimedOut : Waited::Input;
}

void BrowserKeySource::drop_input() { page_discard_input(); }

void PageTerminal::write(std::string_view bytes) {
  if (!bytes.empty()) page_write(bytes.data(), static_cast<int>(bytes.size()));
}

int run_in_browser(const Program& program) {
  BrowserKeySource keys;
  PageTerminal page;
  TerminalDisplay display(page, Encoding::utf8_encoding());
  return run_program(program, keys, display);
}

}  // namespace console::browser
