"""The tarball of the static build (cmake/static_package.cmake), as cpack
makes it from the build tree: exactly its members and their modes, programs
that are static executables for the build's processor and run from the
unpacked folder with an empty environment (through the build's emulator where
the processor is another), the built manual pages, the README and the license."""

import glob
import os
import shutil
import struct
import subprocess
import tarfile
import unittest

import installed

PT_DYNAMIC, PT_INTERP, DT_NULL, DT_NEEDED = 2, 3, 0, 1
# The ELF machine of each processor a static build is made for.
ELF_MACHINES = {"x86_64": 62, "aarch64": 183}


def elf_linkage(path):
    """(machine, needs a loader, libraries named): the program interpreter and
    the DT_NEEDED entries of a 64-bit little-endian ELF file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        raise AssertionError("%s is no 64-bit little-endian ELF file" % path)
    machine, = struct.unpack_from("<H", data, 18)
    phoff, = struct.unpack_from("<Q", data, 32)
    phentsize, phnum = struct.unpack_from("<HH", data, 54)
    interpreter, needed = False, 0
    for i in range(phnum):
        p_type, _, p_offset, _, _, p_filesz = struct.unpack_from("<IIQQQQ", data, phoff + i * phentsize)
        if p_type == PT_INTERP:
            interpreter = True
        elif p_type == PT_DYNAMIC:
            for at in range(p_offset, p_offset + p_filesz, 16):
                tag, _ = struct.unpack_from("<qQ", data, at)
                if tag == DT_NULL:
                    break
                needed += tag == DT_NEEDED
    return machine, interpreter, needed


class StaticPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = installed.scratch("static-package")
        config = os.path.join(installed.env("SQUARE_BUILD_DIR"), "CPackConfig.cmake")
        cls.cpack = subprocess.run([installed.env("CPACK_COMMAND"), "--config", config, "-G", "TGZ",
                                    "-B", os.path.join(cls.work, "out")], capture_output=True, timeout=120)
        found = glob.glob(os.path.join(cls.work, "out", "*.tar.gz"))
        cls.tarball = found[0] if len(found) == 1 else None
        cls.top = "%s-%s-linux-%s" % (installed.PACKAGE, installed.env("SQUARE_VERSION"), installed.env("SQUARE_PROCESSOR"))
        cls.root = os.path.join(cls.work, "root")
        if cls.tarball:
            with tarfile.open(cls.tarball) as archive:
                cls.members = {m.name: m for m in archive.getmembers()}
                archive.extractall(cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.assertEqual(self.cpack.returncode, 0, self.cpack.stdout.decode() + self.cpack.stderr.decode())
        self.assertIsNotNone(self.tarball, "cpack made no single tarball")

    def unpacked(self, name):
        return os.path.join(self.root, self.top, name)

    def test_tarball_holds_the_programs_pages_readme_and_license_in_one_folder(self):
        self.assertEqual(os.path.basename(self.tarball), self.top + ".tar.gz")
        files = {"README": 0o644, "LICENSE": 0o644}
        for program in installed.PROGRAMS:
            files["bin/" + program] = 0o755
            for folder in ("share/man/man1", "share/man/ru/man1"):
                files["%s/%s.1.gz" % (folder, program)] = 0o644
        # Every folder below the top one (which the archive has no member of).
        folders = {os.path.dirname(name) for name in files} - {""}
        while any(os.path.dirname(f) not in folders | {""} for f in folders):
            folders |= {os.path.dirname(f) for f in folders} - {""}
        expected = {self.top + "/" + name: ("dir", 0o755) for name in folders}
        expected.update({self.top + "/" + name: ("file", mode) for name, mode in files.items()})
        self.assertEqual({name: ("dir" if m.isdir() else "file" if m.isfile() else "other", m.mode & 0o7777)
                          for name, m in self.members.items()}, expected)

    def test_programs_are_static_executables_that_run_with_an_empty_environment(self):
        machine = ELF_MACHINES[installed.env("SQUARE_PROCESSOR")]
        for program in installed.PROGRAMS:
            with self.subTest(program=program):
                path = self.unpacked("bin/" + program)
                self.assertEqual(elf_linkage(path), (machine, False, 0), "machine, loader, libraries")
                packaged = subprocess.run(installed.emulated([path]), input=installed.RUN_KEYS[program], capture_output=True,
                                          env={}, timeout=30)
                built_status, built_output = installed.run_piped(installed.built_program(program),
                                                                 installed.RUN_KEYS[program])
                self.assertEqual((packaged.returncode, packaged.stderr), (0, b""))
                self.assertEqual(len(installed.screens(packaged.stdout)), installed.RUN_SCREENS[program])
                self.assertEqual((packaged.returncode, packaged.stdout), (built_status, built_output))

    def test_manual_pages_are_the_built_ones(self):
        for language, folder in (("en", "share/man/man1"), ("ru", "share/man/ru/man1")):
            for program in installed.PROGRAMS:
                with self.subTest(language=language, program=program):
                    with open(installed.built_page(language, program), encoding="utf-8") as f:
                        built = f.read()
                    self.assertEqual(installed.read_page(self.unpacked("%s/%s.1.gz" % (folder, program))), built)

    def test_readme_is_the_built_one_and_names_every_program(self):
        # The README as the build made it from packaging/static/README.in:
        # every program and the processor named, nothing left to fill in.
        with open(os.path.join(installed.env("SQUARE_BUILD_DIR"), "static-package", "README"), "rb") as f:
            readme = f.read()
        with open(self.unpacked("README"), "rb") as f:
            self.assertEqual(f.read(), readme)
        text = readme.decode("utf-8")
        self.assertNotIn("@", text)
        title = text.split("\n", 1)[0]
        self.assertTrue(title.endswith(" на " + installed.env("SQUARE_PROCESSOR")), title)
        for program in installed.PROGRAMS:
            self.assertIn(program, title)
        with open(self.unpacked("LICENSE"), encoding="utf-8") as f:
            license_text = f.read()
        self.assertTrue(license_text.startswith("Copyright "), license_text[:80])
        self.assertIn("Permission is hereby granted, free of charge", license_text)
        self.assertNotIn("\r", license_text)


if __name__ == "__main__":
    unittest.main()
