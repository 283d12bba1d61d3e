#include "console/browser/browser.hpp"

#include <emscripten.h>

#include <string_view>

#include "console/both_displays.hpp"
#include "console/byte_sink.hpp"
#include "console/encoding.hpp"
#include "console/text_dump.hpp"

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

EM_JS(void, page_reading, (const char* bytes, int size), {
  if (Module.page.reading) Module.page.reading(HEAPU8.slice(bytes, bytes + size));
});

// `typed_ahead`: keys are there already, typed before the read began.
EM_JS(void, page_line_read, (int typed_ahead), {
  if (Module.page.lineRead) Module.page.lineRead(typed_ahead !== 0);
});

class PageReading : public ByteSink {
 public:
  void write(std::string_view bytes) override { page_reading(bytes.data(), static_cast<int>(bytes.size())); }
};

// The reading kept: the text dump as `program > reading.txt` writes it,
// handed to the page page by page, for the page to save.  The page also
// learns where each line read begins: the screens waited on after it are
// results, and the line that the phone's keyboard edits starts empty there.
class ReadingDump : public TextDumpDisplay {
 public:
  ReadingDump(ByteSink& out, KeySource& keys) : TextDumpDisplay(out), keys_(keys) {}
  void line_wait(const Screen& screen) override {
    TextDumpDisplay::line_wait(screen);
    page_line_read(keys_.key_ready() ? 1 : 0);
  }

 private:
  KeySource& keys_;
};

}  // namespace

BrowserKeySource::BrowserKeySource() : KeyLoop(Timing::Keyboard), decoder_(Encoding::utf8_encoding().decoder()) {}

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
  TerminalDisplay screens(page, Encoding::utf8_encoding());
  PageReading reading;
  ReadingDump dump(reading, keys);
  BothDisplays both(screens, dump);
  return run_program(program, keys, both);
}

}  // namespace console::browser
