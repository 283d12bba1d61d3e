// The whole squaregrid program on any input stream, through every back end.
// Besides what holds for any program run: however far the square's rows
// wrap, the page ends with its closing line at column 45 one row above the
// bottom (the last line end scrolled it up), a blank bottom row and the
// cursor at its start.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checks.hpp"
#include "console/cp866.hpp"
#include "program_runs.hpp"
#include "squaregrid/squaregrid.hpp"

namespace {

using namespace console::cp866::literals;

void page_ends_with_its_closing_line(const console::testing::Run& run) {
  const console::testing::Shot& page = run.waits[1];  // after the title
  constexpr std::string_view closing = "Для выхода нажми на любую клавишу"_cp866;
  FUZZ_REQUIRE(fuzz::cells_of_row(page, 24).substr(44, closing.size()) == closing);
  FUZZ_REQUIRE(fuzz::cells_of_row(page, 25) == std::string(console::kColumns, ' '));
  FUZZ_REQUIRE(page.column == 1 && page.row == 25);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ProgramShape squaregrid{squaregrid::main, 2, page_ends_with_its_closing_line};
  return fuzz::check_program_run(squaregrid, data, size);
}
