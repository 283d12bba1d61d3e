// The display that draws the screen model on a terminal emulator through
// the renderer: the same bytes on a Unix terminal, a Windows console with
// virtual terminal processing, and a pipe in the tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/byte_sink.hpp"
#include "console/console.hpp"
#include "console/encoding.hpp"
#include "console/renderer.hpp"

namespace console {

// A terminal as a back end reaches it.
class TerminalOutput : public ByteSink {
 public:
  // Its size now; the model's 80×25 where it cannot tell.
  virtual TerminalSize size() const = 0;
  // The bytes that put the terminal back should the run end abruptly (a
  // signal, a closed window), kept up to date after every frame and
  // cleared once the display has written them itself.
  virtual void keep_restore_sequence(std::string_view) {}
};

class TerminalDisplay : public Display {
 public:
  TerminalDisplay(TerminalOutput& terminal, Encoding encoding);
  void present(const Screen& screen) override;
  void redraw_all() override;
  void finish(const Screen& screen) override;

  // Bytes sent so far, for measurements.
  std::uint64_t bytes_sent() const { return bytes_sent_; }

 private:
  void send(const std::string& bytes);

  TerminalOutput& terminal_;
  Renderer renderer_;
  std::uint64_t bytes_sent_ = 0;
};

}  // namespace console
