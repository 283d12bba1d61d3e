#include "console/browser/browser.hpp"

#include <emscripten.h>

#include <string>
#include <string_view>

#include "console/both_displays.hpp"
#include "console/byte_sink.hpp"
#include "console/cp866.hpp"
#include "console/encoding.hpp"
#include "console/text_dump.hpp"

namespace console::browser {
namespace {

// What the page offers the module (see web/page/page.js): an output for
// bytes, and a queue of typed bytes with a wait that suspends the program.
// The bodies are JavaScript, which clang-format would take for C++.
// clang-format off

// Waits until typed bytes are there, or `timeout_ms` passes (-1: no
// limit).  Returns how many bytes are there; 0 when the time ran out.
EM_ASYNC_JS(int, page_wait_input, (int timeout_ms), {
  return await Module.page.waitInput(timeout_ms);
});

// Moves up to `size` typed bytes into `buffer`; returns how many.
EM_JS(int, page_read_input, (char* buffer, int size), {
  return Module.page.readInput(HEAPU8.subarray(buffer, buffer + size));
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

EM_JS(void, page_line_read, (), {
  if (Module.page.lineRead) Module.page.lineRead();
});

// The line being read, in UTF-8, its caret (in characters) and whether the
// read is still open.
EM_JS(void, page_line, (const char* text, int size, int caret, int open), {
  if (Module.page.line) Module.page.line(new TextDecoder().decode(HEAPU8.subarray(text, text + size)), caret, open !== 0);
});
// clang-format on

class PageReading : public ByteSink {
 public:
  void write(std::string_view bytes) override { page_reading(bytes.data(), static_cast<int>(bytes.size())); }
};

// A line as the page's input element holds it: its characters in UTF-8, a
// tab as itself.
std::string line_text(std::string_view line) {
  std::string text;
  for (const char c : line) text += c == '\t' ? std::string("\t") : cp866::to_utf8(std::string_view(&c, 1));
  return text;
}

// What the page learns of a run besides its screens: the text dump as
// `program > reading.txt` writes it, page by page, for the page to save;
// where each line read begins (the screens waited on after it are
// results); and the line as the console holds it, which the page's input
// element shows, for a phone's keyboard to edit.  The page runs only
// while the program waits, so the line is told then, once for all the
// keys taken since the last wait: told after every key, a paste of a
// megabyte would cross into JavaScript a million times, and build the
// line as many.
class PageReports : public TextDumpDisplay {
 public:
  explicit PageReports(ByteSink& out) : TextDumpDisplay(out) {}
  void present(const Screen& screen) override {
    TextDumpDisplay::present(screen);
    tell_line();
  }
  void line_wait(const Screen& screen) override {
    TextDumpDisplay::line_wait(screen);
    page_line_read();
  }
  void line_edited(const Screen& screen, std::string_view line, bool open) override {
    TextDumpDisplay::line_edited(screen, line, open);
    line_.assign(line);
    open_ = open;
    untold_ = true;
  }
  void finish(const Screen& screen) override {
    TextDumpDisplay::finish(screen);
    tell_line();
  }

 private:
  // Told even when the keys left the line as it was: the element may hold
  // an edit that the program refused, and shows the program's line again.
  void tell_line() {
    if (!untold_) return;
    untold_ = false;
    const std::string text = line_text(line_);
    page_line(text.data(), static_cast<int>(text.size()), static_cast<int>(line_.size()), open_ ? 1 : 0);
  }

  std::string line_;   // the line as the console last gave it
  bool open_ = false;  // and whether its read was open
  bool untold_ = false;
};

}  // namespace

BrowserKeySource::BrowserKeySource()
    : KeyLoop(Timing::Keyboard), decoder_(KeyDecoder::for_encoding(Encoding::utf8_encoding())) {}

KeyLoop::Read BrowserKeySource::read_input() {
  char buffer[4096];
  const int n = page_read_input(buffer, sizeof buffer);
  if (n <= 0) return Read::None;
  decoder_.feed({buffer, static_cast<std::size_t>(n)});
  return Read::Some;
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
  PageReports reports(reading);
  BothDisplays both(screens, reports);
  return run_program(program, keys, both);
}

}  // namespace console::browser
