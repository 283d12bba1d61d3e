"""The Debian package that cpack builds from the build tree: its metadata,
its contents, the programs unpacked into a scratch root and run on piped
input, their hardening and their C++ runtime, and lintian's verdict."""

import glob
import gzip
import os
import re
import shutil
import subprocess
import unittest

import installed

SUMMARY = "Pythagorean square reading of a birth date, in a text console"


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, timeout=120, **kwargs)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        installed.require_tools("dpkg", "dpkg-deb", "dpkg-shlibdeps", "file", "lintian", "hardening-check",
                                "objdump")
        cls.work = installed.scratch("debian-package")
        config = os.path.join(installed.env("SQUARE_BUILD_DIR"), "CPackConfig.cmake")
        cls.cpack = run([installed.env("CPACK_COMMAND"), "--config", config, "-G", "DEB",
                         "-B", os.path.join(cls.work, "out")])
        found = glob.glob(os.path.join(cls.work, "out", "*.deb"))
        cls.deb = found[0] if len(found) == 1 else None
        cls.root = os.path.join(cls.work, "root")
        cls.unpacked = cls.deb is not None and run(["dpkg-deb", "-x", cls.deb, cls.root]).returncode == 0

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.assertEqual(self.cpack.returncode, 0, self.cpack.stdout.decode() + self.cpack.stderr.decode())
        self.assertIsNotNone(self.deb, "cpack made no single .deb")
        self.assertTrue(self.unpacked, "dpkg-deb -x failed")

    def packaged_program(self, program):
        return os.path.join(self.root, "usr", "bin", program)

    def field(self, name):
        done = run(["dpkg-deb", "--field", self.deb, name])
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return done.stdout.decode().rstrip("\n")

    def test_package_is_named_versioned_and_filed_for_its_architecture(self):
        architecture = run(["dpkg", "--print-architecture"]).stdout.decode().strip()
        version = installed.env("SQUARE_VERSION")
        self.assertEqual(os.path.basename(self.deb), "%s_%s_%s.deb" % (installed.PACKAGE, version, architecture))
        self.assertEqual(
            {name: self.field(name) for name in ("Package", "Version", "Architecture", "Section", "Priority",
                                                 "Maintainer")},
            {"Package": installed.PACKAGE, "Version": version, "Architecture": architecture, "Section": "misc",
             "Priority": "optional",
             "Maintainer": "{0} developers <{0}@example.invalid>".format(installed.PACKAGE)})

    def test_description_has_a_summary_and_a_long_text(self):
        lines = self.field("Description").split("\n")
        self.assertEqual(lines[0], SUMMARY)
        self.assertGreater(len(lines), 3)
        for line in lines[1:]:
            self.assertRegex(line, r"^ (\S.*|\.)$")
            self.assertLessEqual(len(line), 80)

    def test_dependencies_are_the_libraries_the_binaries_link(self):
        # Computed by dpkg-shlibdeps from the binaries, each with the
        # lowest version that the binaries need.
        depends = [d.strip() for d in self.field("Depends").split(",")]
        names = {}
        for d in depends:
            m = re.match(r"^([a-z0-9][a-z0-9+.-]*) \(>= [0-9][^)]*\)$", d)
            self.assertIsNotNone(m, "an unversioned or malformed dependency: %r" % d)
            names[m.group(1)] = d
        # Every package that holds a library the programs need is named.
        needed = set()
        for program in installed.PROGRAMS:
            dump = run(["objdump", "-p", installed.built_program(program)]).stdout.decode()
            needed |= set(re.findall(r"^\s*NEEDED\s+(\S+)$", dump, re.M))
        owners = {"libstdc++.so.6": "libstdc++6", "libgcc_s.so.1": "libgcc-s1"}  # the rest is libc6's
        self.assertIn("libc.so.6", needed)
        self.assertEqual({owners.get(lib, "libc6") for lib in needed}, set(names))

    def test_package_holds_the_programs_pages_and_notices_owned_by_root(self):
        listing = run(["dpkg-deb", "--contents", self.deb]).stdout.decode().splitlines()
        entries = {}
        for line in listing:
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            entries[path] = (mode, owner)
        expected = {}
        for relative, permissions in installed.INSTALLED_FILES.items():
            path = "./usr/" + relative
            expected[path] = ("-rwxr-xr-x" if permissions == 0o755 else "-rw-r--r--", "root/root")
            folder = os.path.dirname(path)
            while folder != ".":
                expected[folder + "/"] = ("drwxr-xr-x", "root/root")
                folder = os.path.dirname(folder)
        self.assertEqual(entries, expected)

    def test_changelog_names_the_package_version(self):
        with gzip.open(os.path.join(self.root, "usr/share/doc", installed.PACKAGE, "changelog.gz"), "rt") as f:
            first = f.readline()
        self.assertRegex(first, r"^%s \(%s\) " % (re.escape(installed.PACKAGE),
                                                   re.escape(installed.env("SQUARE_VERSION"))))

    def test_unpacked_programs_run_on_piped_input(self):
        for program in installed.PROGRAMS:
            with self.subTest(program=program):
                keys = installed.RUN_KEYS[program]
                status, output = installed.run_piped(self.packaged_program(program), keys)
                self.assertEqual(status, 0)
                self.assertEqual(len(installed.screens(output)), installed.RUN_SCREENS[program])
                self.assertEqual(output, installed.run_piped(installed.built_program(program), keys)[1])

    def test_packaged_programs_are_hardened(self):
        # Every check of hardening-check but control-flow protection (CET):
        # Debian 12 builds without it, and its C start files lack the
        # property, so no program linked there can have it.
        for program in installed.PROGRAMS:
            with self.subTest(program=program):
                done = run(["hardening-check", "--nocfprotection", self.packaged_program(program)])
                report = done.stdout.decode() + done.stderr.decode()
                self.assertEqual(done.returncode, 0, report)
                for check in ("Position Independent Executable", "Stack protected", "Fortify Source functions",
                              "Read-only relocations", "Immediate binding"):
                    self.assertRegex(report, r"\n %s: yes" % check)

    def test_packaged_programs_use_the_shared_cxx_runtime(self):
        for program in installed.PROGRAMS:
            with self.subTest(program=program):
                dump = run(["objdump", "-p", self.packaged_program(program)]).stdout.decode()
                self.assertIn("libstdc++.so.6", re.findall(r"^\s*NEEDED\s+(\S+)$", dump, re.M))
        self.assertRegex(self.field("Depends"), r"(^|, )libstdc\+\+6 \(>= ")

    def test_lintian_reports_nothing_even_pedantic(self):
        # Not one tag, of any severity. (A tag that had to stay would be
        # overridden in the package, with its reason, and then not shown.)
        done = run(["lintian", "--pedantic", "--display-info", "--fail-on", "none", self.deb])
        report = done.stdout.decode()
        self.assertEqual(done.returncode, 0, report + done.stderr.decode())
        self.assertEqual(report, "")


if __name__ == "__main__":
    unittest.main()
