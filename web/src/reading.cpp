#include "reading.hpp"

#include <emscripten.h>

#include <string_view>

#include "browser.hpp"
#include "console/both_displays.hpp"
#include "console/byte_sink.hpp"
#include "console/text_dump.hpp"

namespace console::web {
namespace {

EM_JS(void, page_reading, (const char* bytes, int size), {
  if (Module.page.reading) Module.page.reading(HEAPU8.slice(bytes, bytes + size));
});

EM_JS(void, page_line_read, (), {
  if (Module.page.lineRead) Module.page.lineRead();
});

class PageReading : public ByteSink {
 public:
  void write(std::string_view bytes) override { page_reading(bytes.data(), static_cast<int>(bytes.size())); }
};

// The dump as `program > reading.txt` writes it; the page learns where the
// line reads begin, after which the screens waited on are results.
class ReadingDump : public TextDumpDisplay {
 public:
  using TextDumpDisplay::TextDumpDisplay;
  void line_wait(const Screen& screen) override {
    TextDumpDisplay::line_wait(screen);
    page_line_read();
  }
};

}  // namespace

int run_keeping_reading(const Program& program) {
  BrowserKeySource keys;
  BrowserDisplay screens;
  PageReading sink;
  ReadingDump dump(sink);
  BothDisplays both(screens, dump);
  return run_program(program, keys, both);
}

}  // namespace console::web
