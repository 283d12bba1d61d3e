"""scripts/requirements, which scripts/test runs before it builds anything,
for a user who is not root and has no sudo without a password, on a PATH
that lacks some of the tools it looks for: it installs nothing, prints the
one apt-get line that would install them and ends with status 2, and so
does scripts/test; on a machine without apt-get it names the missing tools.

Run as root (as CI does), the scripts run as the user nobody, from a copy in
a folder that nobody can read; run by another user, as that user with sudo
kept off the PATH, so that a password-less sudo of the developer's installs
nothing either."""

import hashlib
import os
import pwd
import shutil
import subprocess
import unittest

# Tools of the package list hidden from the scripts, with their packages:
# cmake among them, so that a scripts/test that went on would fail at once
# instead of building.
HIDDEN = {"cmake": "cmake", "tmux": "tmux", "zip": "zip"}
INSTALL_LINE = "apt-get install "


def env(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError("%s is not set: run this test through ctest" % name)
    return value


class RequirementsWithoutRoot(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A scratch folder that the user nobody can read, wherever the build
        # is, one for each build tree: the next run removes one that a run
        # killed on its timeout left.
        tree = hashlib.sha256(env("SQUARE_BUILD_DIR").encode()).hexdigest()[:12]
        cls.scratch = os.path.join("/tmp", "squarebox-requirements-test-" + tree)
        shutil.rmtree(cls.scratch, ignore_errors=True)
        os.makedirs(os.path.join(cls.scratch, "scripts"))
        for script in ("requirements", "packages.txt", "test"):
            shutil.copy(os.path.join(env("SQUARE_SOURCE_DIR"), "scripts", script),
                        os.path.join(cls.scratch, "scripts", script))
        for folder in (cls.scratch, os.path.join(cls.scratch, "scripts")):
            os.chmod(folder, 0o755)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def path_without(self, name, hidden):
        """A folder of links to every command on this PATH but `hidden`."""
        folder = os.path.join(self.scratch, name)
        os.mkdir(folder)
        os.chmod(folder, 0o755)
        for directory in os.environ["PATH"].split(os.pathsep):
            if not os.path.isdir(directory):
                continue
            for command in os.listdir(directory):
                link = os.path.join(folder, command)
                target = os.path.join(directory, command)
                if command in hidden or os.path.lexists(link) or not os.access(target, os.X_OK):
                    continue
                os.symlink(target, link)
        return folder

    def run_script(self, script, path):
        argv = [os.path.join(self.scratch, "scripts", script)]
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            argv = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid,
                    "--clear-groups"] + argv
        return subprocess.run(argv, capture_output=True, timeout=60, stdin=subprocess.DEVNULL,
                              env={"PATH": path, "HOME": "/nonexistent", "LANG": "C.UTF-8"})

    def never_root(self):
        # Without root, the user's own sudo stays out of reach.
        return set() if os.geteuid() == 0 else {"sudo"}

    def install_line(self, done):
        lines = done.stdout.decode().splitlines()
        self.assertEqual(len(lines), 1, done.stdout.decode() + done.stderr.decode())
        self.assertTrue(lines[0].startswith(INSTALL_LINE), lines[0])
        return lines[0][len(INSTALL_LINE):].split()

    def test_missing_tools_give_the_one_install_line_and_status_2(self):
        # What this machine lacks with every tool in place, to tell apart
        # from what the test hides.
        before = self.run_script("requirements", self.path_without("whole", self.never_root()))
        self.assertIn(before.returncode, (0, 2), before.stderr.decode())
        lacking = [] if before.returncode == 0 else self.install_line(before)

        path = self.path_without("hidden", self.never_root() | set(HIDDEN))
        for script in ("requirements", "test"):
            with self.subTest(script=script):
                done = self.run_script(script, path)
                self.assertEqual(done.returncode, 2, done.stderr.decode())
                self.assertEqual(sorted(self.install_line(done)), sorted(lacking + list(HIDDEN.values())))
                self.assertIn("missing on this machine:", done.stderr.decode())

    def test_without_apt_get_it_names_the_missing_tools(self):
        path = self.path_without("no-apt", self.never_root() | set(HIDDEN) | {"apt-get", "dpkg-query"})
        done = self.run_script("requirements", path)
        self.assertEqual(done.returncode, 2, done.stderr.decode())
        self.assertEqual(done.stdout.decode(), "")
        missing = [line for line in done.stderr.decode().splitlines() if "missing on this machine: " in line]
        self.assertEqual(len(missing), 1, done.stderr.decode())
        named = missing[0].split("missing on this machine: ", 1)[1].split()
        self.assertTrue(set(HIDDEN) <= set(named), named)
        self.assertIn("no apt-get", done.stderr.decode())


if __name__ == "__main__":
    unittest.main()
