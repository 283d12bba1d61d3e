#include "squarebox/squarebox.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "console/cp866.hpp"
#include "squarebox/result_screens.hpp"
#include "squarebox/square.hpp"
#include "squarebox/title_screen.hpp"

namespace squarebox {
namespace {

using namespace console::cp866::literals;

// Ends with a blank and no line break: the date is echoed right after it.
constexpr std::string_view kPrompt = "Введите дату рождения (формат: ДДММГГГГ): "_cp866;

}  // namespace

void main(console::Console& con) {
  con.clear();
  write_title_screen(con);
  con.wait_key();

  con.clear();
  con.write(kPrompt);
  std::string a = con.read_word();

  const Square square = compute_square(std::move(a));
  show_result_screens(con, square);
}

}  // namespace squarebox
