"""The release files that scripts/release makes (dist/, or SQUARE_DIST):
exactly the expected set, each named with the version and its platform,
SHA256SUMS matching every one, and each archive holding what its platform's
users need: the programs for that platform, their manual pages, the README
and the license.  Run after scripts/release (SQUARE_PROGRAMS_FILE names the programs' list,
the release build's by default):

    python3 tests/release/test_release_files.py
"""

import hashlib
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "install"))
# The programs, as the release build lists them: the release files come
# from the presets' builds (scripts/release).
os.environ.setdefault("SQUARE_PROGRAMS_FILE", os.path.join(SOURCE, "build", "release", "programs.json"))
import installed  # noqa: E402
from test_static_package import ELF_MACHINES, elf_linkage  # noqa: E402

DIST = os.path.abspath(os.environ.get("SQUARE_DIST", os.path.join(SOURCE, "dist")))
PAGES = ["share/man/man1/%s.1.gz" % p for p in installed.PROGRAMS] + \
        ["share/man/ru/man1/%s.1.gz" % p for p in installed.PROGRAMS]
# A prefix's files, as the static and macOS archives lay them out.
PREFIX_FILES = ["bin/%s" % p for p in installed.PROGRAMS] + PAGES + ["README", "LICENSE"]
PE_MACHINE_X64 = 0x8664


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        return re.search(r"^  VERSION ([0-9.]+)$", f.read(), re.M).group(1)


VERSION = project_version()
P = installed.PACKAGE
NAMES = {
    "deb": "%s_%s_amd64.deb" % (P, VERSION),
    "rpm": "%s-%s-1.x86_64.rpm" % (P, VERSION),
    "srpm": "%s-%s-1.src.rpm" % (P, VERSION),
    "source": "%s-%s.tar.gz" % (P, VERSION),
    "linux-x86_64": "%s-%s-linux-x86_64.tar.gz" % (P, VERSION),
    "linux-aarch64": "%s-%s-linux-aarch64.tar.gz" % (P, VERSION),
    "macos": "%s-%s-macos-universal.tar.gz" % (P, VERSION),
    "windows": "%s-%s-windows-x64.zip" % (P, VERSION),
    "web": "%s-%s-web.zip" % (P, VERSION),
}


def path(kind):
    return os.path.join(DIST, NAMES[kind])


def run(argv, **kwargs):
    done = subprocess.run(argv, capture_output=True, timeout=120, **kwargs)
    if done.returncode != 0:
        raise AssertionError("%s: status %d\n%s%s" % (" ".join(argv), done.returncode,
                                                      done.stdout.decode(errors="replace"),
                                                      done.stderr.decode(errors="replace")))
    return done.stdout.decode()


def files_of_tarball(tarball):
    """{member below the top folder: mode} of a tarball's files, and the
    top folder's name."""
    with tarfile.open(tarball) as archive:
        members = archive.getmembers()
    tops = {m.name.split("/")[0] for m in members}
    top = tops.pop() if len(tops) == 1 else None
    return top, {m.name[len(top) + 1:]: m.mode & 0o7777 for m in members if m.isfile()}


class ReleaseFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="release-files-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def unpacked(self, kind):
        """The archive unpacked into a folder of this suite; its top folder."""
        root = os.path.join(self.work, kind)
        if not os.path.isdir(root):
            with tarfile.open(path(kind)) as archive:
                archive.extractall(root)
        return os.path.join(root, os.listdir(root)[0])

    def test_the_folder_holds_every_release_file_and_the_checksums_alone(self):
        self.assertEqual(sorted(os.listdir(DIST)), sorted(list(NAMES.values()) + ["SHA256SUMS"]))

    def test_checksums_list_every_file_once_and_match(self):
        with open(os.path.join(DIST, "SHA256SUMS")) as f:
            lines = f.read().splitlines()
        listed = {}
        for line in lines:
            digest, name = re.fullmatch(r"([0-9a-f]{64})  (\S+)", line).groups()
            self.assertNotIn(name, listed)
            listed[name] = digest
        self.assertEqual(sorted(listed), sorted(NAMES.values()))
        for name, digest in listed.items():
            with self.subTest(file=name), open(os.path.join(DIST, name), "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(), digest)

    def test_static_tarballs_hold_static_programs_for_their_processor_pages_readme_and_license(self):
        for processor in ("x86_64", "aarch64"):
            kind = "linux-" + processor
            with self.subTest(processor=processor):
                top, files = files_of_tarball(path(kind))
                self.assertEqual(top, "%s-%s-linux-%s" % (P, VERSION, processor))
                self.assertEqual(sorted(files), sorted(PREFIX_FILES))
                folder = self.unpacked(kind)
                with open(os.path.join(folder, "README"), encoding="utf-8") as f:
                    self.assertIn("Linux на %s" % processor, f.read())
                for program in installed.PROGRAMS:
                    executable = os.path.join(folder, "bin", program)
                    self.assertEqual(elf_linkage(executable), (ELF_MACHINES[processor], False, 0))
                    argv = [executable] if processor == "x86_64" else ["qemu-aarch64-static", executable]
                    done = subprocess.run(argv, input=installed.RUN_KEYS[program], capture_output=True,
                                          env={}, timeout=60)
                    self.assertEqual((done.returncode, done.stderr), (0, b""))
                    self.assertEqual(len(installed.screens(done.stdout)), installed.RUN_SCREENS[program])

    def test_macos_archive_holds_universal_programs_pages_readme_and_license(self):
        top, files = files_of_tarball(path("macos"))
        self.assertEqual(top, "%s-%s-macos-universal" % (P, VERSION))
        self.assertEqual(sorted(files), sorted(PREFIX_FILES))
        folder = self.unpacked("macos")
        with open(os.path.join(folder, "README"), encoding="utf-8") as f:
            readme = f.read()
        self.assertIn("xattr -d com.apple.quarantine " + " ".join("bin/" + p for p in installed.PROGRAMS), readme)
        executables = [os.path.join(folder, "bin", p) for p in installed.PROGRAMS]
        checked = subprocess.run([sys.executable, os.path.join(SOURCE, "tests", "macos", "test_mach_o.py")],
                                 capture_output=True, text=True, timeout=120,
                                 env=dict(os.environ, SQUARE_PROCESSOR="universal",
                                          SQUARE_EXECUTABLES=";".join(executables)))
        self.assertEqual(checked.returncode, 0, checked.stderr)

    def test_debian_package_holds_the_installed_files(self):
        listing = run(["dpkg-deb", "--contents", path("deb")])
        files = {line.split()[-1][len("./usr/"):] for line in listing.splitlines() if not line.startswith("d")}
        self.assertEqual(files, set(installed.INSTALLED_FILES))
        self.assertEqual(run(["dpkg-deb", "--field", path("deb"), "Version", "Architecture"]).split(),
                         ["Version:", VERSION, "Architecture:", "amd64"])

    def test_rpm_holds_programs_pages_desktop_entries_metainfo_and_license_and_rpmlint_is_silent(self):
        files = set(run(["rpm", "-qlp", path("rpm")]).split())
        expected = {"/usr/" + name for name in installed.INSTALLED_FILES if not name.startswith("share/doc/")}
        doc, licenses = "/usr/share/doc/%s-%s" % (P, VERSION), "/usr/share/licenses/%s-%s" % (P, VERSION)
        expected |= {licenses + "/LICENSE", doc + "/README.md"}
        self.assertEqual({f for f in files if not f.startswith("/usr/lib/.build-id")} - {doc, licenses}, expected)
        self.assertEqual(run(["rpm", "-qp", "--qf", "%{VERSION} %{ARCH}", path("rpm")]), VERSION + " x86_64")
        self.assertEqual(sorted(run(["rpm", "-qlp", path("srpm")]).split()), sorted([NAMES["source"], P + ".spec"]))
        lint = subprocess.run(["rpmlint", "-c", os.path.join(SOURCE, "packaging", "rpm", "rpmlint.toml"),
                               path("rpm"), path("srpm"), os.path.join(SOURCE, "packaging", "rpm", P + ".spec")],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(lint.returncode, 0, lint.stdout + lint.stderr)
        self.assertIn(" 0 errors, 0 warnings,", lint.stdout)

    def test_source_archive_holds_the_tracked_files(self):
        with tarfile.open(path("source")) as archive:
            names = {m.name for m in archive.getmembers() if m.isfile()}
        tracked = run(["git", "-C", SOURCE, "ls-files"]).splitlines()
        self.assertEqual(names, {"%s-%s/%s" % (P, VERSION, name) for name in tracked})

    def test_windows_zip_holds_x64_programs_readme_and_license(self):
        top = "%s-%s-windows-x64/" % (P, VERSION)
        with zipfile.ZipFile(path("windows")) as archive:
            names = [n for n in archive.namelist() if not n.endswith("/")]
            self.assertEqual(sorted(names), sorted(top + name for name in
                                                   [p + ".exe" for p in installed.PROGRAMS] + ["README.txt", "LICENSE.txt"]))
            for program in installed.PROGRAMS:
                data = archive.read(top + program + ".exe")
                pe, = struct.unpack_from("<I", data, 0x3C)
                self.assertEqual((data[:2], data[pe:pe + 4]), (b"MZ", b"PE\0\0"))
                self.assertEqual(struct.unpack_from("<H", data, pe + 4)[0], PE_MACHINE_X64)

    def test_web_zip_holds_the_page_folder_that_works_from_a_file(self):
        top = "%s-%s-web/" % (P, VERSION)
        with zipfile.ZipFile(path("web")) as archive:
            names = [n for n in archive.namelist() if not n.endswith("/")]
            self.assertTrue(all(n.startswith(top) for n in names), names)
            for name in ("index.html", "page.js", "page.css", "square.js"):
                self.assertIn(top + name, names)
            index = archive.read(top + "index.html").decode("utf-8")
        # Every file the page names by a relative path is in the folder.
        for ref in re.findall(r'(?:src|href)="([^":#?]+)"', index):
            self.assertIn(top + ref, names)


if __name__ == "__main__":
    unittest.main()
