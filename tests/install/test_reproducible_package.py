"""Reproducible builds: two builds of the package from the same commit, in
two folders of different names, at different times and under different
umasks, give the same bytes. Each build is the release workflow (configure,
build, package) in a copy of the source made a git checkout of its own, whose
one commit has the time of the source's last commit. When the packages
differ, the test names every file that differs, down to the members of the
archives inside; diffoscope, where it is installed, then says how.

Also: the package's time stamps are that commit's time, no binary names a
folder of the build, and outside a git checkout the time is the date of the
changelog's latest entry."""

import email.utils
import io
import os
import shutil
import subprocess
import tarfile
import time
import unittest

import installed

# Two folders whose paths differ in length too, and two umasks.
BUILDS = (("first", 0o022), ("the-second-build-folder", 0o002))
# Each build's limit, and diffoscope's: all stay under the CTest timeout
# (900 s), so that the suite ends by itself and removes its folders.
BUILD_SECONDS = 360
DIFFOSCOPE_SECONDS = 60


def build_environment():
    env = {k: v for k, v in os.environ.items() if k not in ("SOURCE_DATE_EPOCH", "MAKEFLAGS")}
    env["CMAKE_BUILD_PARALLEL_LEVEL"] = "2"
    return env


def git_environment(epoch):
    stamp = "@%d +0000" % epoch
    return dict(os.environ, GIT_AUTHOR_NAME="test", GIT_AUTHOR_EMAIL="test@example.invalid",
                GIT_COMMITTER_NAME="test", GIT_COMMITTER_EMAIL="test@example.invalid",
                GIT_AUTHOR_DATE=stamp, GIT_COMMITTER_DATE=stamp, GIT_CONFIG_GLOBAL=os.devnull,
                GIT_CONFIG_NOSYSTEM="1")


def last_commit_time(source):
    done = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"], capture_output=True, timeout=60)
    if done.returncode == 0 and done.stdout.strip().isdigit():
        return int(done.stdout)
    return int(time.time()) - 86400  # not a checkout: any time that both builds share


def copy_source(source, target, skip):
    """The source tree without its build folders and its repository; files
    keep their modes but not their times."""
    def ignored(folder, names):
        return {n for n in names if n in (".git", "__pycache__") or os.path.join(folder, n) in skip
                or (folder == source and n == "build")}
    shutil.copytree(source, target, ignore=ignored, copy_function=shutil.copy)


def ar_members(path):
    """The members of an ar archive: (name, header fields, data), in order."""
    with open(path, "rb") as f:
        blob = f.read()
    if not blob.startswith(b"!<arch>\n"):
        raise AssertionError("%s is no ar archive" % path)
    members, at = [], 8
    while at < len(blob):
        header = blob[at:at + 60]
        name = header[:16].decode().strip().rstrip("/")
        size = int(header[48:58])
        members.append((name, header[16:48].split(), blob[at + 60:at + 60 + size]))
        at += 60 + size + (size % 2)
    return members


def tar_members(data):
    """The members of a compressed tar archive: name -> (mode, owner, time, contents)."""
    found = {}
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        for m in tar.getmembers():
            contents = tar.extractfile(m).read() if m.isfile() else b""
            found[m.name] = (oct(m.mode), (m.uid, m.gid, m.uname, m.gname), m.mtime, contents)
        order = [m.name for m in tar.getmembers()]
    return found, order


def differences(first, second):
    """Each way the two .deb files differ, as a line naming the file."""
    found = []
    a, b = ar_members(first), ar_members(second)
    if [m[0] for m in a] != [m[0] for m in b]:
        found.append("the .deb members: %s against %s" % ([m[0] for m in a], [m[0] for m in b]))
    for (name, header_a, data_a), (_, header_b, data_b) in zip(a, b):
        if header_a != header_b:
            found.append("%s: its ar header (time, owner, mode or size): %s against %s" % (name, header_a, header_b))
        if data_a == data_b:
            continue
        if ".tar" not in name:
            found.append("%s: its contents" % name)
            continue
        before = len(found)
        (files_a, order_a), (files_b, order_b) = tar_members(data_a), tar_members(data_b)
        if order_a != order_b:
            found.append("%s: the order or the set of its files" % name)
        for path in sorted(set(files_a) & set(files_b)):
            for what, x, y in zip(("mode", "owner", "time", "contents"), files_a[path], files_b[path]):
                if x != y:
                    found.append("%s: %s: its %s" % (name, path, what))
        if len(found) == before:
            found.append("%s: its compressed bytes (the same files)" % name)
    if not found:
        found.append("the bytes, though every member is the same")
    return found


class ReproduciblePackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        installed.require_tools("git", "dpkg-shlibdeps")
        source = installed.env("SQUARE_SOURCE_DIR")
        cls.work = installed.scratch("reproducible-package")
        cls.epoch = last_commit_time(source)
        cls.builds = []
        for number, (name, umask) in enumerate(BUILDS):
            copy = os.path.join(cls.work, name)
            copy_source(source, copy, skip={installed.env("SQUARE_BUILD_DIR")})
            if number > 0:
                # A later checkout: every file a day older than the first build's.
                day_before = time.time() - 86400
                for folder, _, names in os.walk(copy):
                    for n in names:
                        os.utime(os.path.join(folder, n), (day_before, day_before), follow_symlinks=False)
            env = git_environment(cls.epoch)
            for command in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "the source under test"]):
                subprocess.run(["git"] + command, cwd=copy, env=env, check=True, capture_output=True, timeout=60)
            done = subprocess.run([installed.env("CMAKE_COMMAND"), "--workflow", "--preset", "release"], cwd=copy,
                                  env=build_environment(), preexec_fn=lambda mask=umask: os.umask(mask),
                                  capture_output=True, timeout=BUILD_SECONDS)
            package = os.path.join(copy, "build", "package", "%s_%s_%s.deb" % (
                installed.PACKAGE, installed.env("SQUARE_VERSION"),
                subprocess.run(["dpkg", "--print-architecture"], capture_output=True).stdout.decode().strip()))
            cls.builds.append((copy, done, package))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        for copy, done, package in self.builds:
            self.assertEqual(done.returncode, 0, "the release workflow failed in %s:\n%s%s" % (
                copy, done.stdout.decode()[-3000:], done.stderr.decode()[-3000:]))
            self.assertTrue(os.path.isfile(package), package)

    def test_two_builds_in_two_folders_give_the_same_bytes(self):
        first, second = (package for _, _, package in self.builds)
        with open(first, "rb") as a, open(second, "rb") as b:
            if a.read() == b.read():
                return
        report = "the two packages differ:\n  " + "\n  ".join(differences(first, second))
        if shutil.which("diffoscope"):
            try:
                shown = subprocess.run(["diffoscope", "--text", "-", first, second], capture_output=True,
                                       timeout=DIFFOSCOPE_SECONDS)
                report += "\ndiffoscope says:\n" + "\n".join(
                    shown.stdout.decode(errors="replace").splitlines()[:200])
            except subprocess.TimeoutExpired:
                report += "\n(diffoscope took more than %d s)" % DIFFOSCOPE_SECONDS
        self.fail(report)

    def test_every_time_stamp_in_the_package_is_the_commit_time(self):
        _, _, package = self.builds[0]
        for name, header, data in ar_members(package):
            self.assertEqual(int(header[0]), self.epoch, name)
            if ".tar" in name:
                files, _ = tar_members(data)
                self.assertEqual({path: f[2] for path, f in files.items() if f[2] != self.epoch}, {}, name)

    def test_no_binary_names_a_folder_of_its_build(self):
        for copy, _, package in self.builds:
            root = os.path.join(copy, "unpacked")
            subprocess.run(["dpkg-deb", "-x", package, root], check=True, timeout=60)
            # The packaged files, and the programs as linked, before stripping.
            files = [os.path.join(folder, n) for folder, _, names in os.walk(root) for n in names]
            files += [os.path.join(copy, "build", "release", p, p) for p in installed.PROGRAMS]
            for path in files:
                with self.subTest(file=os.path.relpath(path, copy)), open(path, "rb") as f:
                    contents = f.read()
                    for folder in {copy, os.path.realpath(copy)}:
                        self.assertFalse(folder.encode() in contents, "the file names " + folder)


class SourceTimeOutsideACheckout(unittest.TestCase):
    """Without git history (an unpacked source archive), the package's time
    is the date of the changelog's latest entry; SOURCE_DATE_EPOCH, when
    given, comes first."""

    def epoch(self, changelog_date, env_epoch=None):
        folder = os.path.join(installed.scratch("source-time"), "source")
        os.makedirs(os.path.join(folder, "packaging"))
        with open(os.path.join(folder, "packaging", "changelog"), "w") as f:
            f.write("{p} (1.0.0) unstable; urgency=medium\n\n  * An entry.\n\n"
                    " -- {p} developers <{p}@example.invalid>  {date}\n\n"
                    "{p} (0.9.0) unstable; urgency=medium\n\n  * An older entry.\n\n"
                    " -- {p} developers <{p}@example.invalid>  Mon, 01 Jan 2001 00:00:00 +0000\n"
                    .format(p=installed.PACKAGE, date=changelog_date))
        script = os.path.join(folder, "epoch.cmake")
        with open(script, "w") as f:
            f.write('include("%s/cmake/source_date_epoch.cmake")\n'
                    'square_source_date_epoch("%s" epoch)\nmessage("${epoch}")\n'
                    % (installed.env("SQUARE_SOURCE_DIR"), folder))
        env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
        if env_epoch is not None:
            env["SOURCE_DATE_EPOCH"] = env_epoch
        # The scratch folder is in the build tree, often inside the source's
        # checkout: then this is a source archive unpacked in a repository
        # that is not its own, whose commits must not count either.
        done = subprocess.run([installed.env("CMAKE_COMMAND"), "-P", script], capture_output=True, env=env,
                              timeout=60)
        shutil.rmtree(os.path.dirname(folder), ignore_errors=True)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return int(done.stderr.decode().strip())

    def test_the_latest_entry_of_the_changelog_gives_the_time(self):
        for date in ("Tue, 22 Dec 2026 00:00:00 +0000", "Thu, 29 Feb 2024 13:14:15 +0230",
                     "Sat, 01 Jan 2000 23:59:59 -0500", "Mon, 01 Mar 2100 00:00:00 +0000"):
            with self.subTest(date=date):
                self.assertEqual(self.epoch(date), int(email.utils.parsedate_to_datetime(date).timestamp()))

    def test_source_date_epoch_in_the_environment_comes_first(self):
        self.assertEqual(self.epoch("Tue, 22 Dec 2026 00:00:00 +0000", env_epoch="1234567890"), 1234567890)


if __name__ == "__main__":
    unittest.main()
