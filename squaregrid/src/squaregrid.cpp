#include "squaregrid/squaregrid.hpp"

#include <string_view>

#include "console/cp866.hpp"
#include "squaregrid/result_page.hpp"
#include "squaregrid/square.hpp"
#include "squaregrid/text.hpp"
#include "squaregrid/title_page.hpp"

namespace squaregrid {
namespace {

using namespace console::cp866::literals;

// Written at column 1 of row 1; the date is typed right after its blank.
constexpr std::string_view kPrompt = "Введите дату рождения в формате ДДММГГГГ: "_cp866;

}  // namespace

void main(console::Console& con) {
  con.clear();
  write_title_page(con);
  con.wait_key();

  con.clear();
  con.write(kPrompt);
  const Text date = con.read_line();  // exactly as typed, at most 126 characters

  const Square square = compute_square(date);
  show_result_page(con, square);  // drawn over the prompt and the typed date
}

}  // namespace squaregrid
