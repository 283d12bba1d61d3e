"""squarebox on a real terminal emulator: whole runs, screens compared whole."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_harness import Pane, TerminalTestCase, binary  # noqa: E402

SQUAREBOX = binary("squarebox")
PROMPT = "Введите дату рождения (формат: ДДММГГГГ): "

TITLE = [
    "",
    "Квадрат Пифагора",
    "",
    'Нумерологический анализ по системе "Квадрат Пифагора"основан на',
    "нумерологических методах древнегреческого математика,в основе метода -",
    "анализ цифр составляющих полную дату рождения человека.",
    "Теоретически квадрат Пифагора показыавет врождённые качества человека,",
    "которыми он наделён в зависимости от дня, месяца и года рождения.",
    "",
    "Программа squarebox: Квадрат Пифагора по дате рождения",
    "Проект squarebox и squaregrid, свободное программное обеспечение",
    "",
    "Использованная литература:",
    '- "Энкциклопедия нумерологии. В тайне чисел - мудрость жизни." Изд.: Пирамида',
    '- "Даты и судьбы. Нумерология. Тайна дня рождения." Автор: Н. Сидоров',
    "",
    "Нажмите любую клавишу для продолжения...",
]

TABLE_05031990 = [
    "Квадрат Пифагора для вашей даты рождения:",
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
    "",
]

SCREEN_1 = TABLE_05031990 + [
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
]

SCREEN_2 = TABLE_05031990 + [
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
]


class SquareboxOnTerminal(TerminalTestCase):
    def test_full_run_at_80x25(self):
        with Pane([SQUAREBOX]) as pane:
            pane.expect_screen(TITLE)
            self.assertEqual(pane.cursor(), (41, 17))
            pane.keys("F1")
            pane.expect_screen([PROMPT])
            self.assertEqual(pane.cursor(), (43, 1))
            pane.keys("Enter")  # an empty line keeps the prompt waiting
            pane.type("05031990")
            pane.expect_screen([PROMPT, "05031990"])
            pane.keys("Enter")
            pane.expect_screen(SCREEN_1)
            self.assertEqual(pane.cursor(), (56, 25))
            pane.keys("Up")
            pane.expect_screen(SCREEN_2)
            self.assertEqual(pane.cursor(), (34, 24))
            pane.type("q")
            self.assertEqual(pane.wait_exit(), 0)
            pane.expect_screen(SCREEN_2)  # left standing; the shell starts on row 25
            self.assertEqual(pane.cursor(), (1, 25))
            self.assert_terminal_restored(pane)

    def test_typed_ahead_burst_gives_the_same_screens(self):
        with Pane([SQUAREBOX]) as pane:
            pane.type("x05031990 rest of the line\rk")
            pane.expect_screen(SCREEN_2)
            pane.type("q")
            self.assertEqual(pane.wait_exit(), 0)

    def test_ctrl_c_on_screen_2(self):
        with Pane([SQUAREBOX]) as pane:
            pane.type("x05031990\r")
            pane.expect_screen(SCREEN_1)
            pane.type("k")
            pane.expect_screen(SCREEN_2)
            pane.keys("C-c")
            self.assertEqual(pane.wait_exit(), 255)
            pane.expect_screen(SCREEN_2[:-1] + [SCREEN_2[-1] + "^C"])
            self.assert_terminal_restored(pane)


if __name__ == "__main__":
    unittest.main()
