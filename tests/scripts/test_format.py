"""The C++ sources laid out as .clang-format says: every C++ file of the
checkout (tracked, or new and not ignored) passes clang-format --dry-run
-Werror.  SQUARE_SOURCE_DIR and CLANG_FORMAT come from the build."""

import os
import subprocess
import unittest

PATTERNS = ["*.cpp", "*.hpp", "*.c", "*.h"]


def cxx_files(source):
    done = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard", "--"]
                          + PATTERNS, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise RuntimeError("the sources are no git checkout: " + done.stderr.decode())
    return sorted({name for name in done.stdout.decode().split("\0") if name})


class Format(unittest.TestCase):
    def test_every_cxx_file_is_as_clang_format_lays_it_out(self):
        source = os.environ["SQUARE_SOURCE_DIR"]
        files = cxx_files(source)
        self.assertIn("console/core/src/renderer.cpp", files)
        done = subprocess.run([os.environ["CLANG_FORMAT"], "--dry-run", "-Werror", "--"] + files, cwd=source,
                              capture_output=True, timeout=240)
        self.assertEqual(done.returncode, 0, done.stderr.decode()[-8000:])


if __name__ == "__main__":
    unittest.main()
