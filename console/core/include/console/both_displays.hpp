// One display made of two.
#pragma once

#include "console/console.hpp"

namespace console {

// Two displays fed the same calls: the screens on the user's terminal and
// their text dump into a file.
class BothDisplays : public Display {
 public:
  BothDisplays(Display& first, Display& second) : first_(first), second_(second) {}
  void present(const Screen& screen) override;
  void redraw_all() override;
  void key_wait(const Screen& screen) override;
  void line_wait(const Screen& screen) override;
  void line_edited(const Screen& screen, std::string_view line, bool open) override;
  void finish(const Screen& screen) override;

 private:
  Display& first_;
  Display& second_;
};

}  // namespace console
