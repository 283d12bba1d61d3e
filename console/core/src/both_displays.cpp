#include "console/both_displays.hpp"

namespace console {

void BothDisplays::present(const Screen& screen) {
  first_.present(screen);
  second_.present(screen);
}
void BothDisplays::redraw_all() {
  first_.redraw_all();
  second_.redraw_all();
}
void BothDisplays::key_wait(const Screen& screen) {
  first_.key_wait(screen);
  second_.key_wait(screen);
}
void BothDisplays::line_wait(const Screen& screen) {
  first_.line_wait(screen);
  second_.line_wait(screen);
}
void BothDisplays::line_edited(const Screen& screen, std::string_view line, bool open) {
  first_.line_edited(screen, line, open);
  second_.line_edited(screen, line, open);
}
void BothDisplays::finish(const Screen& screen) {
  first_.finish(screen);
  second_.finish(screen);
}

}  // namespace console
