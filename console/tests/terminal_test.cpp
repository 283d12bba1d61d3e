// The terminal display's output and the encodings, written into a pipe.
#include "console/terminal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "console/cp866.hpp"
#include "console/renderer.hpp"

using console::Encoding;
using console::Screen;
using console::TerminalDisplay;
using namespace console::cp866::literals;

namespace {

// A display writing into a pipe whose bytes the test reads back.
class PipeDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    display_ = std::make_unique<TerminalDisplay>(fds_[1], Encoding::utf8_encoding());
  }
  void TearDown() override {
    display_.reset();
    close(fds_[0]);
    close(fds_[1]);
  }
  std::string sent() {
    std::string out;
    char buffer[65536];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }
  int fds_[2]{};
  std::unique_ptr<TerminalDisplay> display_;
  Screen screen_;
};

}  // namespace

TEST_F(PipeDisplay, first_frame_clears_then_draws_only_what_is_not_blank) {
  screen_.move_to(3, 2);
  screen_.write("Ж┌"_cp866);
  display_->present(screen_);
  // A pipe has no size: the display takes the model's 80x25.
  EXPECT_EQ(sent(), "\x1b[?7l\x1b[4l\x1b[?6l\x1b[H\x1b[2J\x1b[2;3HЖ┌");
}

TEST_F(PipeDisplay, unchanged_screen_sends_nothing_and_an_echo_sends_the_character_alone) {
  screen_.write("Дата: "_cp866);
  display_->present(screen_);
  sent();
  display_->present(screen_);
  EXPECT_EQ(sent(), "");
  screen_.put('1');
  display_->present(screen_);
  EXPECT_EQ(sent(), "1");
  screen_.rub_out();
  display_->present(screen_);
  EXPECT_EQ(sent(), "\x1b[7G \x1b[7G");
}

TEST(Renderer, gaps_of_up_to_three_cells_are_sent_again_and_longer_ones_jumped) {
  struct Case {
    std::string_view row;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"a b", "a b\x1b[1G"},
      {"a  b", "a  b\x1b[1G"},
      {"a   b", "a   b\x1b[1G"},
      {"a    b", "a\x1b[6Gb\x1b[1G"},
  };
  for (const Case& c : cases) {
    console::Renderer renderer(Encoding::utf8_encoding());
    Screen screen;
    renderer.frame(screen);
    screen.write(c.row);
    screen.move_to(1, 1);
    EXPECT_EQ(renderer.frame(screen), c.bytes) << '"' << c.row << '"';
  }
}

TEST_F(PipeDisplay, finish_leaves_the_cursor_on_a_fresh_row_with_modes_restored) {
  screen_.move_to(1, 7);
  screen_.write("last"_cp866);
  screen_.move_to(1, 3);
  display_->present(screen_);
  sent();
  display_->finish(screen_);
  EXPECT_EQ(sent(), "\x1b[8;1H\x1b[?7h");
}

TEST_F(PipeDisplay, finish_with_the_bottom_row_used_scrolls_one_row) {
  screen_.move_to(1, 25);
  screen_.write("bottom"_cp866);
  screen_.move_to(1, 1);
  display_->present(screen_);
  sent();
  display_->finish(screen_);
  EXPECT_EQ(sent(), "\x1b[25;1H\r\n\x1b[?7h");
}

TEST(Encodings, one_byte_codesets_convert_through_iconv) {
  const Encoding koi8 = Encoding::for_codeset("KOI8-R");
  EXPECT_FALSE(koi8.utf8);
  EXPECT_EQ(koi8.glyphs[0x86], "\xF6");        // Ж
  EXPECT_EQ(koi8.glyphs[0xDA], "\x82");        // ┌
  EXPECT_EQ(koi8.typed_high[0xF6 - 0x80], 0x86);
  const Encoding cp1251 = Encoding::for_codeset("CP1251");
  EXPECT_EQ(cp1251.glyphs[0x86], "\xC6");
  // No box drawing there: each frame glyph by its closest ASCII form, so
  // that a table still reads as one; other missing characters are "?".
  const std::pair<int, const char*> stand_ins[] = {
      {0xC4, "-"}, {0xCD, "="}, {0xB3, "|"}, {0xBA, "|"}, {0xDA, "+"}, {0xCE, "+"}, {0xD7, "+"}, {0xB0, "?"}};
  for (const auto& [byte, ascii] : stand_ins) EXPECT_EQ(cp1251.glyphs[static_cast<std::size_t>(byte)], ascii) << byte;
  const Encoding ibm866 = Encoding::for_codeset("IBM866");
  for (int b = 0x80; b < 0x100; ++b) EXPECT_EQ(ibm866.glyphs[static_cast<std::size_t>(b)], std::string(1, static_cast<char>(b))) << b;
}

TEST(Encodings, utf8_and_plain_ascii_locales_get_utf8) {
  for (const char* name : {"UTF-8", "utf8", "ANSI_X3.4-1968"}) {
    const Encoding e = Encoding::for_codeset(name);
    EXPECT_TRUE(e.utf8) << name;
    EXPECT_EQ(e.glyphs[0xCE], "╬") << name;
  }
}

// The text dump is what the end-to-end tests take their expected screens
// from: each page is the screen as text, then a line break, a form feed and
// a line break.
TEST(TextDump, writes_the_screen_at_each_wait_and_at_the_end_only_when_it_changed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  console::TextDumpDisplay dump(fds[1]);
  Screen screen;
  const auto sent = [&] {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  };
  const std::string blank_rows(24, '\n');
  screen.move_to(3, 2);
  screen.write("Ж┌ "_cp866);
  dump.present(screen);
  EXPECT_EQ(sent(), "");
  dump.key_wait(screen);
  EXPECT_EQ(sent(), "\n  Ж┌" + std::string(23, '\n') + "\n\f\n");
  dump.finish(screen);
  EXPECT_EQ(sent(), "");  // just written
  screen.clear();
  dump.finish(screen);
  EXPECT_EQ(sent(), blank_rows + "\n\f\n");
  close(fds[0]);
  close(fds[1]);
}
