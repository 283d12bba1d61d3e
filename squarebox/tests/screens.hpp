// The screens of a run as the tests expect them, row by row in UTF-8 as
// the screen shows them, and the program run on typed keys.  Each text of
// the program is written out here once.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/testing.hpp"
#include "squarebox/squarebox.hpp"

namespace squarebox::screens {

using Rows = std::vector<std::string>;

inline const std::string kPrompt = "Введите дату рождения (формат: ДДММГГГГ): ";

inline const Rows kTitleScreen = {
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

// Both result screens: the header, the table, an empty row and a legend.
inline Rows with_table(const Rows& table, const Rows& legend) {
  Rows rows = {"Квадрат Пифагора для вашей даты рождения:"};
  rows.insert(rows.end(), table.begin(), table.end());
  rows.emplace_back();
  rows.insert(rows.end(), legend.begin(), legend.end());
  return rows;
}

inline Rows result_screen_1(const Rows& table) {
  return with_table(table,
                    {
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

inline Rows result_screen_2(const Rows& table) {
  return with_table(table,
                    {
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

// The rows that a screen of more than 25 keeps: the first have scrolled away.
inline Rows scrolled(Rows rows) {
  if (rows.size() > 25) rows.erase(rows.begin(), rows.end() - 25);
  return rows;
}

// Ctrl-C writes "^C" at the cursor, which stands at the end of the last
// row, and a line end, which scrolls the screen when that row is row 25.
inline Rows with_break(Rows rows) {
  rows.back() += "^C";
  rows.emplace_back();
  return scrolled(std::move(rows));
}

inline const Rows kTable05031990 = {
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
inline const Rows kTable12 = {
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
  return console::testing::run_scripted(squarebox::main, keys);
}

}  // namespace squarebox::screens
