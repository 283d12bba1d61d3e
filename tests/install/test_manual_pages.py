"""Each program's manual pages, English and Russian, as the build makes
them: they render with no warning, name their program for
whatis, cover the topics a user looks up, and show an example session whose
command, typed as man shows it, writes the screen the page shows."""

import os
import re
import subprocess
import tempfile
import unittest

import installed

HEADINGS = {
    "en": ["NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "EXIT STATUS", "PIPES AND FILES",
           "TERMINALS AND ENCODINGS", "EXAMPLES", "SEE ALSO"],
    "ru": ["ИМЯ", "СИНТАКСИС", "ОПИСАНИЕ", "КЛАВИШИ", "КОД ВОЗВРАТА", "КАНАЛЫ И ФАЙЛЫ",
           "ТЕРМИНАЛЫ И КОДИРОВКИ", "ПРИМЕРЫ", "СМОТРИТЕ ТАКЖЕ"],
}
KEYS = {
    "en": ["Enter", "Backspace", "Esc", "Function and cursor keys, Alt with a key", "Ctrl-D, Ctrl-Z", "Ctrl-C"],
    "ru": ["Enter", "Backspace", "Esc", "Функциональные клавиши, клавиши курсора, Alt с клавишей",
           "Ctrl-D, Ctrl-Z", "Ctrl-C"],
}
EXIT_STATUSES = ["0", "255", "1", "128+n"]
# What a font change shows when its escape is broken (a form feed typed for
# \f, a lost backslash): its letters glued to the word it marks, as
# "BmetaSendsEscapeP" for \fBmetaSendsEscape\fP.
GLUED_FONT_LETTERS = re.compile(r"(?<!\S)\W*f?[BI][a-z]\S*[a-z0-9)]f?[PR]\W*(?!\S)")


def pages():
    for language in installed.LANGUAGES:
        for program in installed.PROGRAMS:
            yield language, program, installed.built_page(language, program)


class ManualPages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        installed.require_tools("man", "groff", "lexgrog")

    def test_pages_render_without_warnings(self):
        # As lintian checks a page, and groff with every warning on.
        env = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
        for language, program, page in pages():
            with self.subTest(page=page):
                for argv in (["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page],
                             ["groff", "-ww", "-k", "-man", "-Tutf8", "-z", page]):
                    done = subprocess.run(argv, capture_output=True, env=env, timeout=60)
                    self.assertEqual(done.stderr.decode(), "", argv[0])
                    self.assertEqual(done.returncode, 0, argv[0])
                text = subprocess.run(["man", "-l", "-Tutf8", page], capture_output=True, env=env,
                                      timeout=60).stdout.decode()
                self.assertIn(program.upper() + "(1)", text.splitlines()[0])

    def test_pages_hold_no_control_byte_and_no_broken_font_change(self):
        for language, program, page in pages():
            with self.subTest(page=page):
                with open(page, "rb") as f:
                    source = f.read()
                controls = sorted({b for b in source if (b < 0x20 and b != 0x0A) or b == 0x7F})
                self.assertEqual(controls, [], "control bytes in the page")
                glued = [line for line in installed.rendered_page(page) if GLUED_FONT_LETTERS.search(line)]
                self.assertEqual(glued, [], "font letters glued to words")

    def test_whatis_entry_names_the_program(self):
        for language, program, page in pages():
            with self.subTest(page=page):
                done = subprocess.run(["lexgrog", page], capture_output=True, timeout=60)
                self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
                entry = done.stdout.decode().split(": ", 1)[1].strip().strip('"')
                self.assertRegex(entry, r"^%s - \S" % program)

    def test_pages_cover_keys_exit_status_pipes_terminals_and_an_example(self):
        for language, program, page in pages():
            with self.subTest(page=page):
                found = installed.sections(installed.read_page(page))
                self.assertEqual([heading for heading, _ in found], HEADINGS[language])
                body = dict(found)
                self.assertEqual(installed.tagged_paragraphs(body[HEADINGS[language][3]]), KEYS[language])
                self.assertEqual(installed.tagged_paragraphs(body[HEADINGS[language][4]]), EXIT_STATUSES)

    def test_example_session_is_what_the_program_prints(self):
        for language, program, page in pages():
            lines = installed.rendered_page(page)
            commands = [line.strip()[2:] for line in lines if line.strip().startswith("$ ")]
            with self.subTest(page=page), tempfile.TemporaryDirectory(prefix="man-example-") as folder:
                self.assertEqual(len(commands), 1, "the page shows one command")
                # The command as a user types it, with the built program first on PATH.
                bin_dir = os.path.join(folder, "bin")
                os.mkdir(bin_dir)
                os.symlink(installed.built_program(program), os.path.join(bin_dir, program))
                env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], LANG="C.UTF-8", LC_ALL="")
                done = subprocess.run(["sh", "-c", commands[0]], cwd=folder, env=env, capture_output=True,
                                      timeout=30)
                self.assertEqual(done.returncode, 0, done.stderr.decode())
                with open(os.path.join(folder, "reading.txt"), "rb") as f:
                    screens = installed.screens(f.read())
                # The piped example leaves the title and the result screens
                # in its file, as the pages say.
                self.assertEqual(len(screens), installed.RUN_SCREENS[program])
                shown = installed.without_trailing_empty_rows(screens[installed.SHOWN_SCREEN[program]])
                self.assertTrue(installed.shows_rows(lines, shown),
                                "the page does not show this screen:\n" + "\n".join(shown))


if __name__ == "__main__":
    unittest.main()
