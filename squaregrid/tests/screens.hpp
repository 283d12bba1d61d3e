// Whole screens as the tests expect them, in the form of screen_text():
// 25 UTF-8 lines, trailing blanks removed.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.hpp"

namespace squaregrid::screens {

inline constexpr std::string_view kPrompt = "Введите дату рождения в формате ДДММГГГГ: ";
inline constexpr std::string_view kClosingLine = "Для выхода нажми на любую клавишу";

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

// A UTF-8 row as characters (code points), so that columns can be counted.
inline std::u32string characters(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out += cp;
    i += length;
  }
  return out;
}

inline std::string utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t cp : text) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// `row` with `text` written over it from `column` on.
inline std::string write_over(std::string_view row, int column, std::string_view text) {
  std::u32string cells = characters(row);
  const std::u32string over = characters(text);
  const std::size_t from = static_cast<std::size_t>(column - 1);
  if (cells.size() < from + over.size()) cells.resize(from + over.size(), U' ');
  cells.replace(from, over.size(), over);
  return utf8(cells);
}

// Joins 25 rows into the screen_text() form, trailing blanks removed.
inline std::string join(const std::vector<std::string>& rows) {
  std::string out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string row = rows[r];
    row.erase(row.find_last_not_of(' ') + 1);
    out += row;
    if (r + 1 < rows.size()) out += '\n';
  }
  return out;
}

// The result page just before its closing line ends: rows 1 and 2 as the
// prompt left them, `left` from row 3 down as the square's title and grid
// wrote them, then the legends and the closing line written over them at
// their places.
inline std::string page_before_scroll(std::string_view row1, std::string_view row2,
                                      const std::vector<std::string>& left) {
  std::vector<std::string> rows(console::kRows);
  rows[0] = row1;
  rows[1] = row2;
  for (std::size_t i = 0; i < left.size(); ++i) rows[2 + i] = left[i];
  for (const auto& [row, legend] : kLegends) {
    const auto at = static_cast<std::size_t>(row - 1);
    rows[at] = write_over(rows[at], 30, legend);
  }
  rows[24] = write_over(rows[24], 45, kClosingLine);
  return join(rows);
}

// The same screen after a line end on row 25: every row one higher.
inline std::string one_row_higher(const std::string& screen) {
  return screen.substr(screen.find('\n') + 1) + "\n";
}

// The rows from the square's title down, for a grid within columns 1 to 25.
inline std::vector<std::string> title_and_grid(const std::array<std::string, 11>& grid) {
  std::vector<std::string> left = {"КВАДРАТ ПИФАГОРА", ""};
  left.insert(left.end(), grid.begin(), grid.end());
  return left;
}

// The screen with row `row` (from 1) replaced by `text`.
inline std::string with_row(const std::string& screen, int row, std::string_view text) {
  std::vector<std::string> rows;
  for (std::size_t from = 0;;) {
    const std::size_t to = screen.find('\n', from);
    rows.push_back(screen.substr(from, to - from));
    if (to == std::string::npos) break;
    from = to + 1;
  }
  rows.at(static_cast<std::size_t>(row - 1)) = text;
  return join(rows);
}

inline const std::string kDashes = ":-----------------------:";

// The page for the line 12031985 just before its closing line ends.
inline const std::string kPage12031985 = join({
    "Введите дату рождения в формате ДДММГГГГ: 12031985",
    "",
    "КВАДРАТ ПИФАГОРА             РАСШИФРОВКА ЗНАЧЕНИЙ КВАДРАТА:",
    "",
    ":-----------------------:    Ячейка 1: характер, воля, упорство",
    ":     :     :     : * 3*:    Ячейка 2: биоэнергетика, эмоции, чувственность",
    ":-----------------------:    Ячейка 3: точность, конкретность, аккуратность",
    ": 1111:     :    7:< 5 >:    Ячейка 4: здоровье",
    ":-----------------------:    Ячейка 5: интуиция, ясновидение",
    ":  222:    5:    8:< 5 >:    Ячейка 6: заземлённость, материальность, расчёт",
    ":-----------------------:    Ячейка 7: везение",
    ":    3:     :  999:< 4 >:    Ячейка 8: карма, долг, обязанность, ответственность",
    ":-----------------------:    Ячейка 9: ум, мудрость",
    ":= 8 =:= 1 =:= 5 =: *8* :",
    ":-----------------------:    РАСШИФРОВКА ДРУГИХ ЗНАЧЕНИЙ КВАДРАТА:",
    "                             Линия 1,4,7:     целеустремлённость",
    "                             Линия 2,5,8:     качество семьянина",
    "                             Линия 3,6,9:     стабильность",
    "                             Столбец 1,2,3:   самооценка",
    "                             Столбец 4,5,6:   материальная независимость",
    "                             Столбец 7,8,9:   талант",
    "                             Диагональ 3,5,7: темперамент",
    "                             Диагональ 1,5,9: духовность",
    "",
    "                                            Для выхода нажми на любую клавишу",
});

// The grid of an empty line: every cell blank, every sum 0.
inline const std::array<std::string, 11> kEmptyGrid = {
    kDashes, ":     :     :     : * 0*:",
    kDashes, ":     :     :     :< 0 >:",
    kDashes, ":     :     :     :< 0 >:",
    kDashes, ":     :     :     :< 0 >:",
    kDashes, ":= 0 =:= 0 =:= 0 =: *0* :",
    kDashes,
};

// The page of an empty line just before its closing line ends.
inline const std::string kEmptyPage =
    page_before_scroll(kPrompt, "", title_and_grid(kEmptyGrid));

}  // namespace squaregrid::screens
