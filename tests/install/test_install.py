"""`cmake --install` of the build into a scratch prefix: the files it puts
there, the installed programs run on piped input, man finding the installed
pages in English and in Russian, and the desktop entries and AppStream
metainfo, as the validators and a desktop read them."""

import configparser
import os
import re
import shutil
import stat
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree

import installed


def files_under(root):
    """Every file under `root`, by its path relative to it, with its mode."""
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, root)] = stat.S_IMODE(os.lstat(path).st_mode)
    return found


class InstallIntoScratchPrefix(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        installed.require_tools("man", "desktop-file-validate", "appstreamcli")
        cls.prefix = installed.scratch("install")
        cls.install = subprocess.run(
            [installed.env("CMAKE_COMMAND"), "--install", installed.env("SQUARE_BUILD_DIR"),
             "--prefix", cls.prefix],
            capture_output=True, timeout=120)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def setUp(self):
        self.assertEqual(self.install.returncode, 0, self.install.stderr.decode())

    def test_install_puts_programs_pages_and_notices_under_the_prefix(self):
        self.assertEqual(files_under(self.prefix), installed.INSTALLED_FILES)

    def test_installed_pages_are_the_built_pages(self):
        for language in installed.LANGUAGES:
            for program in installed.PROGRAMS:
                folder = "man1" if language == "en" else os.path.join(language, "man1")
                path = os.path.join(self.prefix, "share", "man", folder, program + ".1.gz")
                with self.subTest(page=path):
                    self.assertEqual(installed.read_page(path),
                                     installed.read_page(installed.built_page(language, program)))

    def test_installed_programs_print_what_the_built_ones_do_on_piped_input(self):
        for program in installed.PROGRAMS:
            with self.subTest(program=program):
                keys = installed.RUN_KEYS[program]
                status, output = installed.run_piped(os.path.join(self.prefix, "bin", program), keys)
                self.assertEqual(status, 0)
                self.assertEqual(output, installed.run_piped(installed.built_program(program), keys)[1])
                self.assertEqual(len(installed.screens(output)), installed.RUN_SCREENS[program])

    def test_installed_program_ends_with_status_255_after_ctrl_c(self):
        for program in installed.PROGRAMS:
            with self.subTest(program=program):
                status, _ = installed.run_piped(os.path.join(self.prefix, "bin", program), b"\n12\x03")
                self.assertEqual(status, 255)

    def test_man_finds_the_installed_pages_in_english_and_in_russian(self):
        manpath = os.path.join(self.prefix, "share", "man")
        env = dict(os.environ, MANPATH=manpath, LC_ALL="C.UTF-8", MANWIDTH="80")
        for language, folder, heading in (("en", "man1", "NAME"), ("ru", "ru/man1", "ИМЯ")):
            for program in installed.PROGRAMS:
                with self.subTest(language=language, program=program):
                    where = subprocess.run(["man", "-L", language, "-w", program], env=env,
                                           capture_output=True, timeout=60)
                    self.assertEqual(where.stdout.decode().strip(),
                                     os.path.join(manpath, folder, program + ".1.gz"))
                    shown = subprocess.run(["man", "-L", language, "-P", "cat", program], env=env,
                                           capture_output=True, timeout=60)
                    self.assertEqual(shown.returncode, 0, shown.stderr.decode())
                    self.assertEqual(shown.stdout.decode().splitlines()[2], heading)

    def test_desktop_entries_and_metainfo_validate_with_nothing_to_report(self):
        validators = [["desktop-file-validate", os.path.join(self.prefix, entry)]
                      for entry in installed.DESKTOP_ENTRIES.values()]
        validators.append(["appstreamcli", "validate", "--pedantic", "--no-net",
                           os.path.join(self.prefix, installed.METAINFO)])
        for command in validators:
            with self.subTest(command=command[0]):
                done = subprocess.run(command, capture_output=True, timeout=60,
                                      env=dict(os.environ, LC_ALL="C.UTF-8"))
                report = done.stdout.decode() + done.stderr.decode()
                self.assertEqual(done.returncode, 0, report)
                # desktop-file-validate prints only what it finds; appstreamcli
                # prints one line for each finding (E:, W:, I: or P:) and a verdict.
                self.assertEqual([line for line in report.splitlines() if re.match(r"^[EWIP]: ", line)
                                  or line.startswith(command[-1])], [], report)

    def test_each_desktop_entry_runs_its_program_in_a_terminal_in_english_and_russian(self):
        for program, entry in installed.DESKTOP_ENTRIES.items():
            with self.subTest(program=program):
                parser = configparser.ConfigParser(interpolation=None)
                parser.optionxform = str
                parser.read(os.path.join(self.prefix, entry), encoding="utf-8")
                keys = parser["Desktop Entry"]
                self.assertEqual((keys["Type"], keys["Exec"], keys["Terminal"]), ("Application", program, "true"))
                for key in ("Name", "Comment"):
                    self.assertRegex(keys[key], r"^[ -~]+$")
                    self.assertRegex(keys[key + "[ru]"], r"[А-Яа-яЁё]")
                icon = os.path.join("share/icons/hicolor/scalable/apps", keys["Icon"] + ".svg")
                self.assertIn(icon, installed.INSTALLED_FILES)
                ElementTree.parse(os.path.join(self.prefix, icon))  # a well-formed SVG document

    def test_metainfo_names_both_programs_their_entries_and_this_version(self):
        component = ElementTree.parse(os.path.join(self.prefix, installed.METAINFO)).getroot()
        self.assertEqual(component.get("type"), "console-application")
        self.assertEqual(sorted(b.text for b in component.iterfind("provides/binary")), list(installed.PROGRAMS))
        self.assertEqual(sorted(l.text for l in component.iterfind("launchable[@type='desktop-id']")),
                         sorted(os.path.basename(e) for e in installed.DESKTOP_ENTRIES.values()))
        self.assertEqual(component.find("releases/release").get("version"), installed.env("SQUARE_VERSION"))


if __name__ == "__main__":
    unittest.main()
