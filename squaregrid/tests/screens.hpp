// Whole screens as the tests expect them, row by row in UTF-8 as the screen
// shows them (console::testing::rows puts them in the screen_text() form).
// Each text of the program is written out here once.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.hpp"
#include "console/testing.hpp"

namespace squaregrid::screens {

using Rows = std::vector<std::string>;

inline constexpr std::string_view kPrompt = "Введите дату рождения в формате ДДММГГГГ: ";
inline constexpr std::string_view kClosingLine = "Для выхода нажми на любую клавишу";

// The title page without its credit rows (3, 14 and 22), whose wording is
// free: they are checked for where they stand, not for what they say.
inline const Rows kTitleWithoutCredits = [] {
  Rows rows(console::kRows);
  rows[11] = console::testing::write_over("", 30, "ЧИСЛОВОЙ КВАДРАТ ПИФАГОРА");
  rows[23] = console::testing::write_over("", 45, "Нажми на любую клавишу");
  return rows;
}();

// The legends at column 30, by row.
inline const std::vector<std::pair<int, std::string_view>> kLegends = {
    {3, "РАСШИФРОВКА ЗНАЧЕНИЙ КВАДРАТА:"},
    {5, "Ячейка 1: характер, воля, упорство"},
    {6, "Ячейка 2: биоэнергетика, эмоции, чувственность"},
    {7, "Ячейка 3: точность, конкретность, аккуратность"},
    {8, "Ячейка 4: здоровье"},
    {9, "Ячейка 5: интуиция, ясновидение"},
    {10, "Ячейка 6: заземлённость, материальность, расчёт"},
    {11, "Ячейка 7: везение"},
    {12, "Ячейка 8: карма, долг, обязанность, ответственность"},
    {13, "Ячейка 9: ум, мудрость"},
    {15, "РАСШИФРОВКА ДРУГИХ ЗНАЧЕНИЙ КВАДРАТА:"},
    {16, "Линия 1,4,7:     целеустремлённость"},
    {17, "Линия 2,5,8:     качество семьянина"},
    {18, "Линия 3,6,9:     стабильность"},
    {19, "Столбец 1,2,3:   самооценка"},
    {20, "Столбец 4,5,6:   материальная независимость"},
    {21, "Столбец 7,8,9:   талант"},
    {22, "Диагональ 3,5,7: темперамент"},
    {23, "Диагональ 1,5,9: духовность"},
};

// The result page just before its closing line ends: rows 1 and 2 as the
// prompt left them, `left` from row 3 down as the square's title and grid
// wrote them, then the legends and the closing line written over them at
// their places.
inline Rows page_before_scroll(std::string_view row1, std::string_view row2, const Rows& left) {
  Rows rows(console::kRows);
  rows[0] = row1;
  rows[1] = row2;
  for (std::size_t i = 0; i < left.size(); ++i) rows[2 + i] = left[i];
  for (const auto& [row, legend] : kLegends)
    rows[static_cast<std::size_t>(row - 1)] =
        console::testing::write_over(rows[static_cast<std::size_t>(row - 1)], 30, legend);
  rows[24] = console::testing::write_over(rows[24], 45, kClosingLine);
  return rows;
}

// The same screen after a line end on row 25: every row one higher.
inline Rows one_row_higher(Rows rows) {
  rows.erase(rows.begin());
  rows.emplace_back();
  return rows;
}

inline const std::string kDashes = ":-----------------------:";

using Grid = std::array<std::string, 11>;  // rows 5 to 15

// The rows from the square's title down, for a grid within columns 1 to 25.
inline Rows title_and_grid(const Grid& grid) {
  Rows left = {"КВАДРАТ ПИФАГОРА", ""};
  left.insert(left.end(), grid.begin(), grid.end());
  return left;
}

inline const Grid kGrid12031985 = {
    kDashes,
    ":     :     :     : * 3*:",
    kDashes,
    ": 1111:     :    7:< 5 >:",
    kDashes,
    ":  222:    5:    8:< 5 >:",
    kDashes,
    ":    3:     :  999:< 4 >:",
    kDashes,
    ":= 8 =:= 1 =:= 5 =: *8* :",
    kDashes,
};

// The grid of an empty line: every cell blank, every sum 0.
inline const Grid kEmptyGrid = {
    kDashes,
    ":     :     :     : * 0*:",
    kDashes,
    ":     :     :     :< 0 >:",
    kDashes,
    ":     :     :     :< 0 >:",
    kDashes,
    ":     :     :     :< 0 >:",
    kDashes,
    ":= 0 =:= 0 =:= 0 =: *0* :",
    kDashes,
};

// The pages for the line 12031985 and for an empty line, just before their
// closing line ends.
inline const Rows kPage12031985 =
    page_before_scroll(std::string(kPrompt) + "12031985", "", title_and_grid(kGrid12031985));
inline const Rows kEmptyPage = page_before_scroll(kPrompt, "", title_and_grid(kEmptyGrid));

}  // namespace squaregrid::screens
