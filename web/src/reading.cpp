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

// `typed_ahead`: keys are there already, typed before the read began.
EM_JS(void, page_line_read, (int typed_ahead), {
  if (Module.page.lineRead) Module.page.lineRead(typed_ahead !== 0);
});

class PageReading : public ByteSink {
 public:
  void write(std::string_view bytes) override { page_reading(bytes.data(), static_cast<int>(bytes.size())); }
};

// The dump as `program > reading.txt` writes it.  The page learns where
// each line read begins: the screens waited on after it are results, and
// the line that the phone's keyboard edits starts empty there.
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

int run_keeping_reading(const Program& program) {
  BrowserKeySource keys;
  BrowserDisplay screens;
  PageReading sink;
  ReadingDump dump(sink, keys);
  BothDisplays both(screens, dump);
  return run_program(program, keys, both);
}

}  // namespace console::web
