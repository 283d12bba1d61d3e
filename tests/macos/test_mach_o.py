"""The macOS build, which cannot run here: both programs and the test
executables are Mach-O executables for the build's processor, position
independent (and signed, for Apple silicon), with every symbol resolved at
link time, each to a library that every macOS has (libSystem and
libiconv)."""

import os
import re
import shutil
import subprocess
import unittest

SYSTEM_LIBRARIES = {"libSystem": "/usr/lib/libSystem.B.dylib", "libiconv": "/usr/lib/libiconv.2.dylib"}
CPU_TYPES = {"arm64": "ARM64", "x86_64": "X86_64"}


def tool(names):
    for name in names:
        if shutil.which(name):
            return name
    raise RuntimeError("needed on this machine: " + " or ".join(names))


def output(argv):
    done = subprocess.run(argv, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError("%s: %s" % (" ".join(argv), done.stderr))
    return done.stdout


class MachO(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.objdump = tool(["llvm-objdump", "llvm-objdump-14"])
        cls.nm = tool(["llvm-nm", "llvm-nm-14"])
        cls.executables = os.environ["SQUARE_EXECUTABLES"].split(";")
        cls.cpu = CPU_TYPES[os.environ["SQUARE_PROCESSOR"]]

    def test_executables_are_position_independent_for_this_processor_with_no_undefined_symbol(self):
        for path in self.executables:
            with self.subTest(executable=os.path.basename(path)):
                header = output([self.objdump, "--macho", "--private-header", path]).splitlines()
                fields = header[header.index(next(l for l in header if l.split()[:1] == ["magic"])) + 1].split()
                self.assertEqual(fields[:2], ["MH_MAGIC_64", self.cpu])
                self.assertEqual(fields[4], "EXECUTE")
                self.assertTrue({"NOUNDEFS", "DYLDLINK", "TWOLEVEL", "PIE"} <= set(fields[7:]), fields)
                if self.cpu == "ARM64":  # macOS on Apple silicon runs no unsigned code: signed ad hoc
                    commands = output([self.objdump, "--macho", "--private-headers", path]).splitlines()
                    self.assertIn("LC_CODE_SIGNATURE", [l.split()[1] for l in commands if l.split()[:1] == ["cmd"]])

    def test_every_symbol_the_executables_take_comes_from_a_system_library(self):
        for path in self.executables:
            with self.subTest(executable=os.path.basename(path)):
                undefined = output([self.nm, "-m", "-u", path]).splitlines()
                self.assertNotEqual(undefined, [])
                sources = {re.search(r"\(from (\S+)\)$", line).group(1) if re.search(r"\(from (\S+)\)$", line)
                           else line for line in undefined}
                self.assertLessEqual(sources, set(SYSTEM_LIBRARIES), "libraries other than the system's")
                used = output([self.objdump, "--macho", "--dylibs-used", path]).splitlines()[1:]
                linked = {line.split()[0] for line in used}
                self.assertLessEqual(linked, set(SYSTEM_LIBRARIES.values()))
                self.assertLessEqual({SYSTEM_LIBRARIES[s] for s in sources}, linked)


if __name__ == "__main__":
    unittest.main()
