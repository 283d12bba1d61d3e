// The whole squarebox program on any input stream, through every back end.
// Besides what holds for any program run: however long the table grows,
// each result screen ends with its own closing line, the cursor right
// after it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checks.hpp"
#include "console/cp866.hpp"
#include "program_runs.hpp"
#include "squarebox/squarebox.hpp"

namespace {

using namespace console::cp866::literals;

void require_closing_line(const console::testing::Shot& shot, std::string_view closing) {
  const std::string row = fuzz::cells_of_row(shot, shot.row);
  FUZZ_REQUIRE(row.substr(0, closing.size()) == closing);
  FUZZ_REQUIRE(shot.column == static_cast<int>(closing.size()) + 1);
}

void each_result_screen_ends_with_its_closing_line(const console::testing::Run& run) {
  // The title, then the two result screens.
  require_closing_line(run.waits[1], "Нажмите любую клавишу для дополнительной расшифровки..."_cp866);
  require_closing_line(run.waits[2], "Нажмите любую клавишу для выхода."_cp866);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ProgramShape squarebox{squarebox::main, 3, each_result_screen_ends_with_its_closing_line};
  return fuzz::check_program_run(squarebox, data, size);
}
