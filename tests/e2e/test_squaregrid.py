"""squaregrid on a real terminal emulator: whole runs, screens compared whole."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_harness import Pane, TerminalTestCase, binary  # noqa: E402

SQUAREGRID = binary("squaregrid")
PROMPT = "Введите дату рождения в формате ДДММГГГГ: "


def at(column, text):
    return " " * (column - 1) + text


TITLE = [""] * 25
TITLE[2] = at(15, "Проект squarebox: квадрат Пифагора в текстовой консоли")
TITLE[11] = at(30, "ЧИСЛОВОЙ КВАДРАТ ПИФАГОРА")
TITLE[13] = at(30, "Программа squaregrid")
TITLE[21] = at(20, "Проект squarebox, 2026 год")
TITLE[23] = at(45, "Нажми на любую клавишу")

LEGENDS = {
    3: "РАСШИФРОВКА ЗНАЧЕНИЙ КВАДРАТА:",
    5: "Ячейка 1: характер, воля, упорство",
    6: "Ячейка 2: биоэнергетика, эмоции, чувственность",
    7: "Ячейка 3: точность, конкретность, аккуратность",
    8: "Ячейка 4: здоровье",
    9: "Ячейка 5: интуиция, ясновидение",
    10: "Ячейка 6: заземлённость, материальность, расчёт",
    11: "Ячейка 7: везение",
    12: "Ячейка 8: карма, долг, обязанность, ответственность",
    13: "Ячейка 9: ум, мудрость",
    15: "РАСШИФРОВКА ДРУГИХ ЗНАЧЕНИЙ КВАДРАТА:",
    16: "Линия 1,4,7:     целеустремлённость",
    17: "Линия 2,5,8:     качество семьянина",
    18: "Линия 3,6,9:     стабильность",
    19: "Столбец 1,2,3:   самооценка",
    20: "Столбец 4,5,6:   материальная независимость",
    21: "Столбец 7,8,9:   талант",
    22: "Диагональ 3,5,7: темперамент",
    23: "Диагональ 1,5,9: духовность",
}

DASH = ":-----------------------:"


def page(date, grid):
    """The result page after its closing line end: one row higher than drawn."""
    rows = [PROMPT + date, "", "КВАДРАТ ПИФАГОРА", ""] + [DASH, grid[0], DASH, grid[1], DASH, grid[2], DASH,
                                                          grid[3], DASH, grid[4], DASH] + [""] * 10
    for row, text in LEGENDS.items():
        rows[row - 1] = rows[row - 1].ljust(29) + text
    rows[24] = at(45, "Для выхода нажми на любую клавишу")
    return rows[1:] + [""]


PAGE_12031985 = page("12031985", [
    ":     :     :     : * 3*:",
    ": 1111:     :    7:< 5 >:",
    ":  222:    5:    8:< 5 >:",
    ":    3:     :  999:< 4 >:",
    ":= 8 =:= 1 =:= 5 =: *8* :",
])

PAGE_EMPTY = page("", [
    ":     :     :     : * 0*:",
    ":     :     :     :< 0 >:",
    ":     :     :     :< 0 >:",
    ":     :     :     :< 0 >:",
    ":= 0 =:= 0 =:= 0 =: *0* :",
])


class SquaregridOnTerminal(TerminalTestCase):
    def test_full_run_at_80x25(self):
        with Pane([SQUAREGRID]) as pane:
            pane.expect_screen(TITLE)
            self.assertEqual(pane.cursor(), (1, 25))
            pane.hex("1b", "4f", "50")  # F1: a key press that types nothing
            pane.expect_screen([PROMPT])
            pane.type("12031985")
            pane.expect_screen([PROMPT + "12031985"])
            pane.keys("Enter")
            pane.expect_screen(PAGE_12031985)
            self.assertEqual(pane.cursor(), (1, 25))
            pane.type("q")
            self.assertEqual(pane.wait_exit(), 0)
            # Row 25 held the cursor and nothing else: the shell starts there.
            pane.expect_screen(PAGE_12031985)
            self.assert_terminal_restored(pane)

    def test_empty_date_and_typed_ahead_keys(self):
        # Everything typed in one burst before the program reads it.
        with Pane([SQUAREGRID]) as pane:
            pane.hex("20", "0d", "71")
            self.assertEqual(pane.wait_exit(), 0)
            pane.expect_screen(PAGE_EMPTY)

    def test_ctrl_c_at_the_prompt(self):
        with Pane([SQUAREGRID]) as pane:
            pane.expect_screen(TITLE)
            pane.type("x12")
            pane.expect_screen([PROMPT + "12"])
            pane.keys("C-c")
            self.assertEqual(pane.wait_exit(), 255)
            pane.expect_screen([PROMPT + "12^C"])
            self.assert_terminal_restored(pane)


if __name__ == "__main__":
    unittest.main()
