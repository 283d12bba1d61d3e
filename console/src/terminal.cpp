#include "console/terminal.hpp"

#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/cp866.hpp"
#include "console/utf8.hpp"

namespace console {

// ==== What the signal handlers need ====
//
// Handlers may only do what is async-signal-safe: they write a prepared
// sequence and set the saved terminal modes, or set a flag.
namespace {

struct RestoreState {
  int termios_fd = -1;
  termios saved{};
  termios raw{};
  int output_fd = -1;
  char sequence[2][64]{};
  volatile sig_atomic_t length[2]{};
  volatile sig_atomic_t current = 0;
};
RestoreState g_restore;
volatile sig_atomic_t g_redraw = 0;  // resized or continued: draw everything again

void restore_terminal_now() {
  const int i = g_restore.current;
  if (g_restore.output_fd >= 0 && g_restore.length[i] > 0) {
    ssize_t ignored = ::write(g_restore.output_fd, g_restore.sequence[i],
                              static_cast<std::size_t>(g_restore.length[i]));
    (void)ignored;
  }
  if (g_restore.termios_fd >= 0) tcsetattr(g_restore.termios_fd, TCSANOW, &g_restore.saved);
}

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGPIPE, SIGALRM,
                                 SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void on_fatal_signal(int sig) {
  const int saved_errno = errno;
  restore_terminal_now();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered with the default action once this handler returns
  errno = saved_errno;
}

void on_stop_signal(int sig) {
  const int saved_errno = errno;
  restore_terminal_now();
  signal(sig, SIG_DFL);
  raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // stops here until SIGCONT
  signal(sig, on_stop_signal);
  errno = saved_errno;
}

void on_continue_signal(int) {
  const int saved_errno = errno;
  if (g_restore.termios_fd >= 0) tcsetattr(g_restore.termios_fd, TCSANOW, &g_restore.raw);
  g_redraw = 1;
  errno = saved_errno;
}

void on_resize_signal(int) { g_redraw = 1; }

void install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait for a key wakes up to redraw
  sigaction(sig, &action, nullptr);
}

void set_default(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

std::string normalised(const char* codeset) {
  std::string out;
  for (const char* p = codeset; *p; ++p)
    if (*p != '-' && *p != '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return out;
}

// Converts one glyph; empty when the codeset lacks it.
std::string convert(iconv_t cd, const std::string& from) {
  char in[8];
  char out[16];
  std::memcpy(in, from.data(), from.size());
  char* in_p = in;
  char* out_p = out;
  std::size_t in_left = from.size();
  std::size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1)) return {};
  return {out, static_cast<std::size_t>(out_p - out)};
}

}  // namespace

void write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 1000);
    } else {
      return;  // the terminal or pipe is gone
    }
  }
}

// ==== Encoding ====

Encoding Encoding::utf8_encoding() {
  Encoding e;
  for (int b = 0; b < 256; ++b) utf8::append(e.glyphs[b], cp866::kToUnicode[b]);
  for (int i = 0; i < 128; ++i) e.typed_high[i] = static_cast<std::int16_t>(-1);
  return e;
}

Encoding Encoding::from_locale() { return for_codeset(nl_langinfo(CODESET)); }

Encoding Encoding::for_codeset(const char* codeset) {
  Encoding e = utf8_encoding();
  const std::string name = normalised(codeset);
  if (name == "UTF8" || name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII" || name.empty())
    return e;
  iconv_t to_terminal = iconv_open(codeset, "UTF-8");
  iconv_t from_terminal = iconv_open("UTF-8", codeset);
  if (to_terminal == reinterpret_cast<iconv_t>(-1) || from_terminal == reinterpret_cast<iconv_t>(-1)) {
    if (to_terminal != reinterpret_cast<iconv_t>(-1)) iconv_close(to_terminal);
    if (from_terminal != reinterpret_cast<iconv_t>(-1)) iconv_close(from_terminal);
    return e;  // an unknown codeset: UTF-8 is the best guess
  }
  e.utf8 = false;
  for (int b = 0; b < 256; ++b) {
    std::string glyph = convert(to_terminal, e.glyphs[b]);
    e.glyphs[b] = glyph.empty() ? "?" : glyph;
  }
  for (int i = 0; i < 128; ++i) {
    const std::string utf8 = convert(from_terminal, std::string(1, static_cast<char>(0x80 + i)));
    const std::string byte = cp866::from_utf8(utf8);
    e.typed_high[i] = static_cast<std::int16_t>(
        byte.size() == 1 && byte != "?" && static_cast<unsigned char>(byte[0]) >= 0x80
            ? static_cast<unsigned char>(byte[0]) : -1);
  }
  iconv_close(to_terminal);
  iconv_close(from_terminal);
  return e;
}

// ==== Keys from a file descriptor ====

Key FdKeySource::next_key() {
  for (;;) {
    if (auto key = decoder_.next()) return *key;
    if (ended_) return Key::of(Key::Type::StreamEnded);
    const int timeout = decoder_.timeout_ms();
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, timeout);
    if (ready < 0 && errno == EINTR) return Key::of(Key::Type::Wakeup);
    if (ready == 0) {
      decoder_.elapse(timeout);
      continue;
    }
    char buffer[4096];
    const ssize_t n = ready > 0 ? ::read(fd_, buffer, sizeof buffer) : -1;
    if (n > 0) {
      decoder_.feed({buffer, static_cast<std::size_t>(n)});
    } else if (n < 0 && errno == EINTR) {
      return Key::of(Key::Type::Wakeup);
    } else if (!(n < 0 && errno == EAGAIN)) {
      ended_ = true;  // end of file, or the terminal hung up
      decoder_.end_of_input();
    }
  }
}

void FdKeySource::discard_pending() {
  decoder_.discard();
  if (terminal_) tcflush(fd_, TCIFLUSH);
}

// ==== The terminal display ====

TerminalDisplay::TerminalDisplay(int fd, Encoding encoding) : fd_(fd), encoding_(std::move(encoding)) {
  g_restore.output_fd = fd;
  update_restore_sequence();
}

TerminalDisplay::Size TerminalDisplay::query_size() const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
  return {kRows, kColumns};
}

void TerminalDisplay::move_cursor(std::string& out, int row, int column) {
  if (row == cursor_row_ && column == cursor_column_) return;
  char sequence[32];
  if (row == cursor_row_ && cursor_column_ >= 0)
    std::snprintf(sequence, sizeof sequence, "\x1b[%dG", column + 1);
  else
    std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row + 1, column + 1);
  out += sequence;
  cursor_row_ = row;
  cursor_column_ = column;
}

void TerminalDisplay::present(const Screen& screen) {
  std::string out;
  if (first_ || g_redraw) {
    g_redraw = 0;
    size_ = query_size();
    front_.assign(static_cast<std::size_t>(size_.rows) * size_.columns, ' ');
    // Autowrap off, so that the last column never wraps or scrolls; then a
    // clear screen that matches the blank model.
    out += "\x1b[?7l\x1b[H\x1b[2J";
    cursor_row_ = cursor_column_ = 0;
    first_ = false;
  }
  const int rows = std::min(size_.rows, kRows);
  const int columns = std::min(size_.columns, kColumns);
  // The part of the model that fits, always holding the cursor.
  const int row_offset = std::max(0, screen.cursor_row() - rows);
  const int column_offset = std::max(0, screen.cursor_column() - columns);

  for (int r = 0; r < rows; ++r) {
    std::int16_t* front_row = &front_[static_cast<std::size_t>(r) * size_.columns];
    const std::string_view model_row = screen.row(r + 1 + row_offset).substr(column_offset, columns);
    int c = 0;
    while (c < columns) {
      if (front_row[c] == static_cast<unsigned char>(model_row[c])) {
        ++c;
        continue;
      }
      // Reach this cell: by moving the cursor, or, when the cursor is a few
      // cells short on this row, by sending those unchanged cells again.
      if (cursor_row_ == r && cursor_column_ >= 0 && cursor_column_ < c && c - cursor_column_ <= 3) {
        for (int k = cursor_column_; k < c; ++k) out += encoding_.glyphs[static_cast<unsigned char>(model_row[k])];
        cursor_column_ = c;
      }
      move_cursor(out, r, c);
      for (; c < columns && front_row[c] != static_cast<unsigned char>(model_row[c]); ++c) {
        const auto byte = static_cast<unsigned char>(model_row[c]);
        out += encoding_.glyphs[byte];
        front_row[c] = byte;
      }
      // After the last column the terminal's cursor is not reliably anywhere.
      cursor_column_ = c < size_.columns ? c : -1;
      if (cursor_column_ < 0) cursor_row_ = -1;
    }
  }
  move_cursor(out, screen.cursor_row() - 1 - row_offset, screen.cursor_column() - 1 - column_offset);
  send(out);
  update_restore_sequence();
}

void TerminalDisplay::update_restore_sequence() {
  // After the run the shell's prompt starts at column 1 of the first row
  // below the last one that shows anything; only the bottom row scrolls.
  int last_used = -1;
  for (int r = size_.rows - 1; r >= 0 && last_used < 0; --r) {
    const auto begin = front_.begin() + static_cast<std::ptrdiff_t>(r) * size_.columns;
    if (std::any_of(begin, begin + size_.columns, [](std::int16_t c) { return c != ' '; })) last_used = r;
  }
  const int next = 1 - g_restore.current;
  char* out = g_restore.sequence[next];
  const std::size_t room = sizeof g_restore.sequence[next];
  int n = 0;
  if (first_)
    n = std::snprintf(out, room, "\x1b[?7h\x1b[?25h");
  else if (last_used + 1 < size_.rows)
    n = std::snprintf(out, room, "\x1b[%d;1H\x1b[?7h\x1b[?25h", last_used + 2);
  else
    n = std::snprintf(out, room, "\x1b[%d;1H\r\n\x1b[?7h\x1b[?25h", size_.rows);
  g_restore.length[next] = n;
  g_restore.current = next;
}

void TerminalDisplay::finish(const Screen& screen) {
  present(screen);
  const int i = g_restore.current;
  send(std::string(g_restore.sequence[i], static_cast<std::size_t>(g_restore.length[i])));
  g_restore.output_fd = -1;  // nothing more to put back
}

void TerminalDisplay::send(const std::string& bytes) {
  if (bytes.empty()) return;
  write_all(fd_, bytes.data(), bytes.size());
  bytes_sent_ += bytes.size();
}

// ==== The text dump ====

void TextDumpDisplay::dump(const Screen& screen) {
  last_ = screen_text(screen);
  const std::string page = last_ + "\n\f\n";
  write_all(fd_, page.data(), page.size());
}

void TextDumpDisplay::finish(const Screen& screen) {
  if (screen_text(screen) != last_) dump(screen);  // last_ is empty before the first dump
}

// ==== Terminal modes and signals ====

TerminalSession::TerminalSession(int input_terminal) {
  if (input_terminal >= 0 && tcgetattr(input_terminal, &g_restore.saved) == 0) {
    termios raw = g_restore.saved;
    raw.c_iflag &= ~(BRKINT   // a break is no signal
                     | ICRNL  // CR stays CR: Enter is told from Ctrl-J
                     | INPCK | ISTRIP
                     | IXON);  // Ctrl-S and Ctrl-Q are keys, not flow control
    raw.c_oflag &= ~OPOST;     // no output processing: the display sends CR LF itself
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~(ECHO      // the console echoes what it accepts
                     | ICANON  // a byte at a time, not a line
                     | IEXTEN  // no Ctrl-V
                     | ISIG);  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_restore.raw = raw;
    g_restore.termios_fd = input_terminal;
    // TCSANOW, not TCSAFLUSH: keys typed ahead are kept.
    tcsetattr(input_terminal, TCSANOW, &raw);
  }
  for (const int sig : kFatalSignals) install(sig, on_fatal_signal);
  install(SIGTSTP, on_stop_signal);
  install(SIGCONT, on_continue_signal);
  install(SIGWINCH, on_resize_signal);
}

void TerminalSession::restore() {
  if (g_restore.termios_fd >= 0) tcsetattr(g_restore.termios_fd, TCSADRAIN, &g_restore.saved);
  g_restore.termios_fd = -1;
  for (const int sig : kFatalSignals) set_default(sig);
  set_default(SIGTSTP);
  set_default(SIGCONT);
  set_default(SIGWINCH);
}

TerminalSession::~TerminalSession() { restore(); }

}  // namespace console
