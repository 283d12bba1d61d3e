"""The Windows edition as its zip holds it: `cmake --install` of this build
into a scratch folder gives exactly the zip's files, and every program is
a 64-bit Windows executable that imports no DLL beyond Windows' own."""

import codecs
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = os.environ["SQUARE_BUILD_DIR"]
OBJDUMP = os.environ.get("SQUARE_OBJDUMP", "x86_64-w64-mingw32-objdump")
with open(os.environ["SQUARE_PROGRAMS_FILE"], encoding="utf-8") as _f:
    _LIST = json.load(_f)
PACKAGE = _LIST["package"]
EXECUTABLES = [p["name"] + ".exe" for p in _LIST["programs"]]
# The DLLs every Windows has: the kernel and the C runtime that mingw-w64
# programs use.  No libstdc++, libgcc or winpthread DLL.
WINDOWS_OWN = {"kernel32.dll", "msvcrt.dll", "ntdll.dll", "user32.dll", "advapi32.dll"}


class Package(unittest.TestCase):
    def setUp(self):
        self.prefix = tempfile.mkdtemp(prefix="windows-package-")
        self.addCleanup(shutil.rmtree, self.prefix, ignore_errors=True)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", self.prefix, "--strip"], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)

    def test_the_zip_holds_the_programs_a_readme_and_the_license(self):
        self.assertEqual(sorted(os.listdir(self.prefix)), sorted(["LICENSE.txt", "README.txt"] + EXECUTABLES))
        with open(os.path.join(self.prefix, "README.txt"), "rb") as f:
            readme = f.read().decode("utf-8")
        self.assertIn("Windows 10", readme)
        title = readme.split("\r\n", 1)[0]
        self.assertTrue(title.endswith(" для Windows"), title)
        for executable in EXECUTABLES:
            self.assertIn(os.path.splitext(executable)[0], title)
        self.assertNotIn("\n", readme.replace("\r\n", ""), "Windows line ends")
        with open(os.path.join(self.prefix, "LICENSE.txt")) as f:
            self.assertTrue(f.read().startswith(
                "Copyright 2026 the %s developers\n\nPermission is hereby granted" % PACKAGE))

    def test_the_readme_has_no_byte_order_mark_and_names_the_programs_as_powershell_runs_them(self):
        with open(os.path.join(self.prefix, "README.txt"), "rb") as f:
            raw = f.read()
        # Notepad reads UTF-8 without one; `type` shows one as "∩╗┐".
        self.assertFalse(raw.startswith(codecs.BOM_UTF8), "a byte order mark")
        # The command lines are the indented ones that name a program.
        # PowerShell runs no program of the current folder by its bare name.
        programs = [name for name in os.listdir(self.prefix) if name.endswith(".exe")]
        named = re.compile(r"\b(?:%s)" % "|".join(re.escape(name) for name in programs))
        commands = [line for line in raw.decode("utf-8").split("\r\n") if line.startswith(" ") and named.search(line)]
        self.assertTrue(commands, "no command line")
        for line in commands:
            with self.subTest(line=line):
                self.assertEqual([m.start() for m in named.finditer(line) if line[m.start() - 2:m.start()] != ".\\"], [])

    def test_the_programs_are_static_64_bit_windows_executables(self):
        for program in EXECUTABLES:
            with self.subTest(program=program):
                headers = subprocess.run([OBJDUMP, "-p", os.path.join(self.prefix, program)], check=True,
                                         capture_output=True, text=True, timeout=30).stdout
                self.assertIn("file format pei-x86-64", headers)
                self.assertIn("(Windows CUI)", headers)
                dlls = {line.split("DLL Name:")[1].strip().lower() for line in headers.splitlines()
                        if "DLL Name:" in line}
                self.assertTrue(dlls, "no imports found")
                self.assertLessEqual(dlls, WINDOWS_OWN)


if __name__ == "__main__":
    unittest.main()
