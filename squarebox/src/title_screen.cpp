/*
 * Holds the title page as one literal and writes it with a single call. The line breaks inside the
 * text do the whole layout, so the cursor has to start at the top left.
 */
#include "squarebox/title_screen.hpp"

#include <string_view>

#include "console/cp866.hpp"

namespace squarebox {
namespace {

using namespace console::cp866::literals;

// The texts are exact as the program has always shown them, their
// misspellings ("показыавет", "Энкциклопедия") and missing blanks included.
constexpr std::string_view kTitleScreen =
    "\n"
    "Квадрат Пифагора\n"
    "\n"
    "Нумерологический анализ по системе \"Квадрат Пифагора\"основан на \n"
    "нумерологических методах древнегреческого математика,в основе метода -\n"
    "анализ цифр составляющих полную дату рождения человека.\n"
    "Теоретически квадрат Пифагора показыавет врождённые качества человека,\n"
    "которыми он наделён в зависимости от дня, месяца и года рождения.\n"
    "\n"
    "Программа squarebox: Квадрат Пифагора по дате рождения\n"
    "Проект squarebox и squaregrid, свободное программное обеспечение\n"
    "\n"
    "Использованная литература:\n"
    "- \"Энкциклопедия нумерологии. В тайне чисел - мудрость жизни.\" Изд.: Пирамида\n"
    "- \"Даты и судьбы. Нумерология. Тайна дня рождения.\" Автор: Н. Сидоров\n"
    "\n"
    "Нажмите любую клавишу для продолжения..."_cp866;

}  // namespace

// The text has 16 line breaks for its 17 rows: the leading one leaves row 1 empty, and none
// follows the last row, so the cursor waits for the key right behind the dots.
void write_title_screen(console::Console& con) { con.write(kTitleScreen); }

}  // namespace squarebox
