"""The macOS build, which cannot run here: both programs and the test
executables are Mach-O executables for the build's processor, position
independent (and signed, for Apple silicon), with every symbol resolved at
link time, each to a library that every macOS has (libSystem and
libiconv).  With SQUARE_PROCESSOR=universal (the macOS archive's programs),
each executable is a universal file of both processors, and each of its two
parts is checked so."""

import os
import re
import shutil
import subprocess
import unittest

SYSTEM_LIBRARIES = {"libSystem": "/usr/lib/libSystem.B.dylib", "libiconv": "/usr/lib/libiconv.2.dylib"}
CPU_TYPES = {"arm64": "ARM64", "x86_64": "X86_64"}
UNIVERSAL = "universal"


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
        cls.lipo = tool(["llvm-lipo", "llvm-lipo-14"])
        cls.executables = os.environ["SQUARE_EXECUTABLES"].split(";")
        processor = os.environ["SQUARE_PROCESSOR"]
        cls.processors = sorted(CPU_TYPES) if processor == UNIVERSAL else [processor]

    def parts(self):
        """(executable, processor, the tools' option for that part) for each
        part of each executable to check."""
        for path in self.executables:
            for processor in self.processors:
                yield path, processor, (["--arch=" + processor] if len(self.processors) > 1 else [])

    def test_universal_executables_hold_both_processors_and_nothing_else(self):
        if len(self.processors) == 1:
            self.skipTest("a build for one processor")
        for path in self.executables:
            with self.subTest(executable=os.path.basename(path)):
                self.assertEqual(output([self.lipo, "-info", path]).split(":")[0].strip(),
                                 "Architectures in the fat file")
                self.assertEqual(sorted(output([self.lipo, "-archs", path]).split()), self.processors)

    def test_executables_are_position_independent_for_this_processor_with_no_undefined_symbol(self):
        for path, processor, arch in self.parts():
            with self.subTest(executable=os.path.basename(path), processor=processor):
                header = output([self.objdump, "--macho", "--private-header"] + arch + [path]).splitlines()
                fields = header[header.index(next(l for l in header if l.split()[:1] == ["magic"])) + 1].split()
                self.assertEqual(fields[:2], ["MH_MAGIC_64", CPU_TYPES[processor]])
                self.assertEqual(fields[4], "EXECUTE")
                self.assertTrue({"NOUNDEFS", "DYLDLINK", "TWOLEVEL", "PIE"} <= set(fields[7:]), fields)
                if processor == "arm64":  # macOS on Apple silicon runs no unsigned code: signed ad hoc
                    commands = output([self.objdump, "--macho", "--private-headers"] + arch + [path]).splitlines()
                    self.assertIn("LC_CODE_SIGNATURE", [l.split()[1] for l in commands if l.split()[:1] == ["cmd"]])

    def test_every_symbol_the_executables_take_comes_from_a_system_library(self):
        for path, processor, arch in self.parts():
            with self.subTest(executable=os.path.basename(path), processor=processor):
                undefined = output([self.nm, "-m", "-u"] + arch + [path]).splitlines()
                self.assertNotEqual(undefined, [])
                sources = {re.search(r"\(from (\S+)\)$", line).group(1) if re.search(r"\(from (\S+)\)$", line)
                           else line for line in undefined}
                self.assertLessEqual(sources, set(SYSTEM_LIBRARIES), "libraries other than the system's")
                used = output([self.objdump, "--macho", "--dylibs-used"] + arch + [path]).splitlines()[1:]
                linked = {line.split()[0] for line in used}
                self.assertLessEqual(linked, set(SYSTEM_LIBRARIES.values()))
                self.assertLessEqual({SYSTEM_LIBRARIES[s] for s in sources}, linked)


if __name__ == "__main__":
    unittest.main()
