// What the screens of a run look like, written out row by row (in UTF-8, as
// the screen shows them), and a way to run the program on typed keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/testing.hpp"
#include "squarebox/squarebox.hpp"

namespace squarebox::expected {

using Rows = std::vector<std::string>;

// The whole screen in the form the console records it: the last 25 rows
// (earlier ones have scrolled away), trailing blanks removed, padded to 25.
inline std::string screen(Rows rows) {
  // With 26 rows the first is dropped, as one line of scrolling would do.
  if (rows.size() > 25) rows.erase(rows.begin(), rows.end() - 25);
  std::string out;
  for (std::size_t r = 0; r < 25; ++r) {
    std::string row = r < rows.size() ? rows[r] : "";
    // For an empty or blank row the search gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased. Otherwise the erase starts just behind the last visible character.
    row.erase(row.find_last_not_of(' ') + 1);
    out += row;
    // Line ends stand between the rows, 24 for 25 rows, with none after the last.
    if (r < 24) out += '\n';
  }
  return out;
}

// Ctrl-C writes "^C" at the cursor, which stands at the end of the last row,
// and a line end.
inline Rows with_break(Rows rows) {
  // rows must not be empty, since back() needs a last row to extend.
  rows.back() += "^C";
  // The empty row is the one the cursor moves to after the line end. On a full screen it is the
  // 26th, so screen() then drops the top row.
  rows.emplace_back();
  return rows;
}

// The final blank separates the prompt from the echoed word. If nothing follows it, screen() trims
// it away.
inline const std::string prompt = "Введите дату рождения (формат: ДДММГГГГ): ";

// The text is typed out again here instead of being taken from the program, so a change to the
// title screen has to be made in both places. The blank at the end of the fourth row is trimmed by
// screen().
inline Rows title_screen() {
  return {
      "",
      "Квадрат Пифагора",
      "",
      "Нумерологический анализ по системе \"Квадрат Пифагора\"основан на ",
      "нумерологических методах древнегреческого математика,в основе метода -",
      "анализ цифр составляющих полную дату рождения человека.",
      "Теоретически квадрат Пифагора показыавет врождённые качества человека,",
      "которыми он наделён в зависимости от дня, месяца и года рождения.",
      "",
      "Программа squarebox: Квадрат Пифагора по дате рождения",
      "Проект squarebox и squaregrid, свободное программное обеспечение",
      "",
      "Использованная литература:",
      "- \"Энкциклопедия нумерологии. В тайне чисел - мудрость жизни.\" Изд.: Пирамида",
      "- \"Даты и судьбы. Нумерология. Тайна дня рождения.\" Автор: Н. Сидоров",
      "",
      "Нажмите любую клавишу для продолжения...",
  };
}

// The legend starts at row 14: one header row, the 11 rows of a table and one empty row come
// before it. A table with a wrapped row pushes it down by one.
inline Rows with_table(const Rows& table, const Rows& legend) {
  Rows rows = {"Квадрат Пифагора для вашей даты рождения:"};
  rows.insert(rows.end(), table.begin(), table.end());
  rows.emplace_back();
  rows.insert(rows.end(), legend.begin(), legend.end());
  return rows;
}

// The 12 legend rows bring an 11-row table to exactly 25 rows, a full screen.
inline Rows screen_one(const Rows& table) {
  return with_table(table, {
                               "Расшифровка значений квадрата:",
                               "Ячейка 1: характер, воля, упорство",
                               "Ячейка 2: биоэнергетика, эмоциональность, чувственность",
                               "Ячейка 3: точность, конкретность, аккуратность",
                               "Ячейка 4: здоровье",
                               "Ячейка 5: интуиция, ясновидение",
                               "Ячейка 6: заземлённость, материальность, расчёт",
                               "Ячейка 7: везение",
                               "Ячейка 8: карма, долг, обязанность, ответственность",
                               "Ячейка 9: ум, мудрость",
                               "",
                               "Нажмите любую клавишу для дополнительной расшифровки...",
                           });
}

// With 11 legend rows the screen has 24 rows, and screen() pads the last one.
inline Rows screen_two(const Rows& table) {
  return with_table(table, {
                               "Расшифровка других значений квадрата:",
                               "Линия 1,4,7: целеустремлённость",
                               "Линия 2,5,8: качество семьянина",
                               "Линия 3,6,9: стабильность",
                               "Столбец 1,2,3: самооценка",
                               "Столбец 4,5,6: материальная независимость",
                               "Столбец 7,8,9: талант",
                               "Диагональ 3,5,7: темперамент",
                               "Диагональ 1,5,9: духовность",
                               "",
                               "Нажмите любую клавишу для выхода.",
                           });
}

// Without its zeros the word is 53199, whose digits add up to 27, and 2 + 7 gives 9. Then 27 - 2 *
// 5 = 17, and 1 + 7 gives 8. The series 53199 27 9 17 8 holds two ones, one 2, one 3, one 5, two
// sevens, one 8 and three nines. The top right sum counts the digits 1, 4 and 7: 2 + 0 + 2 = 4.
inline const Rows table_05031990 = {
    "┌───────────────────────────────┐",
    "│                             4 │",
    "╔═══════╦═══════╦═══════╗───────┤",
    "║    11 ║       ║    77 ║     4 │",
    "╠═══════╬═══════╬═══════╣───────┤",
    "║     2 ║     5 ║     8 ║     3 │",
    "╠═══════╬═══════╬═══════╣───────┤",
    "║     3 ║       ║   999 ║     4 │",
    "╚═══════╩═══════╩═══════╝───────┤",
    "│     4 │     1 │     6 │     6 │",
    "└───────┴───────┴───────┴───────┘",
};

// The word 12, as "12 05 1990" gives it.
inline const Rows table_12 = {
    "┌───────────────────────────────┐",
    "│                             2 │",
    "╔═══════╦═══════╦═══════╗───────┤",
    "║   111 ║       ║       ║     3 │",
    "╠═══════╬═══════╬═══════╣───────┤",
    "║     2 ║       ║       ║     1 │",
    "╠═══════╬═══════╬═══════╣───────┤",
    "║    33 ║       ║       ║     2 │",
    "╚═══════╩═══════╩═══════╝───────┤",
    "│     6 │     0 │     0 │     3 │",
    "└───────┴───────┴───────┴───────┘",
};

// The program on keys typed as a UTF-8 terminal sends them.
inline console::testing::Run run_squarebox(std::string_view keys) {
  // The keys must cover the whole run: one for the title screen, the word and its Enter, then one
  // for each result screen.
  return console::testing::run_scripted(squarebox::main, keys);
}

}  // namespace squarebox::expected
