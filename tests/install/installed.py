"""What the install tests share: the build they test, the programs run on
piped input, and the manual pages read as roff source.

The build comes in through the environment (tests/install/CMakeLists.txt):
SQUARE_BUILD_DIR, SQUARE_SOURCE_DIR, SQUARE_VERSION, CMAKE_COMMAND,
CPACK_COMMAND, SQUARE_PROGRAMS_FILE (the build's list of the programs) and
each built program as <PROGRAM>_BIN.
"""

import codecs
import gzip
import json
import os
import re
import shutil
import subprocess


def env(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError("%s is not set: run this test through ctest" % name)
    return value


with open(env("SQUARE_PROGRAMS_FILE"), encoding="utf-8") as _f:
    _LIST = json.load(_f)

PROGRAMS = tuple(p["name"] for p in _LIST["programs"])
PACKAGE = _LIST["package"]
LANGUAGES = ("en", "ru")

# Keys for a whole run of each program on standard input (its manual pages'
# example): a key for the title screen, the date and Enter, then a key for
# each result screen.  Declared as printf takes them.
RUN_KEYS = {p["name"]: codecs.escape_decode(p["example_keys"].encode())[0] for p in _LIST["programs"]}
# The screens such a run writes to a pipe: the title and every result screen.
RUN_SCREENS = {p["name"]: 1 + p["result_screens"] for p in _LIST["programs"]}
# Which of them the manual pages show, from 0.
SHOWN_SCREEN = {p["name"]: p["example_screen"] - 1 for p in _LIST["programs"]}

# Every file that an install puts under its prefix, and its mode: each
# program's, and the package's notices, icon and metainfo.
INSTALLED_FILES = {
    "share/doc/%s/copyright" % PACKAGE: 0o644,
    "share/doc/%s/changelog.gz" % PACKAGE: 0o644,
    "share/icons/hicolor/scalable/apps/%s.svg" % PACKAGE: 0o644,
    "share/metainfo/org.example.%s.metainfo.xml" % PACKAGE: 0o644,
}
for _program in PROGRAMS:
    INSTALLED_FILES.update({
        "bin/" + _program: 0o755,
        "share/man/man1/%s.1.gz" % _program: 0o644,
        "share/man/ru/man1/%s.1.gz" % _program: 0o644,
        "share/applications/%s.desktop" % _program: 0o644,
    })
# The desktop entries, one for each program, and the AppStream metainfo.
DESKTOP_ENTRIES = {program: "share/applications/%s.desktop" % program for program in PROGRAMS}
METAINFO = "share/metainfo/org.example.%s.metainfo.xml" % PACKAGE


def built_program(program):
    return env(program.upper() + "_BIN")


def scratch(name):
    """A new empty folder for one suite's files, in the build tree. The suite
    removes it when it ends; one killed on CTest's timeout cannot, and the
    next run of the suite starts by removing what it left."""
    path = os.path.join(env("SQUARE_BUILD_DIR"), "test-scratch", name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def require_tools(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        raise RuntimeError("needed on this machine: " + ", ".join(missing))


def emulated(argv):
    """How `argv` is started here: through the build's emulator (QEMU, for
    a build for another processor) where it has one."""
    emulator = os.environ.get("SQUARE_EMULATOR")
    return ([emulator] if emulator else []) + list(argv)


def run_piped(path, keys, cwd=None):
    """Runs a program with `keys` as its standard input and a pipe as its
    output; gives (exit status, output)."""
    done = subprocess.run(emulated([path]), input=keys, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          cwd=cwd, timeout=30, env=dict(os.environ, LANG="C.UTF-8", LC_ALL=""))
    return done.returncode, done.stdout


def screens(output):
    """The screens of a text dump: each is its rows, up to the form feed
    line that ends it."""
    text = output.decode("utf-8")
    parts = text.split("\f\n")
    if parts[-1] != "":
        raise AssertionError("the output does not end with a form feed line: %r" % parts[-1][-80:])
    return [part.split("\n")[:-1] for part in parts[:-1]]


def read_page(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        return f.read().decode("utf-8")


def built_page(language, program):
    """A manual page as the build makes it, its example session filled in."""
    return os.path.join(env("SQUARE_BUILD_DIR"), "man", language, program + ".1")


def rendered_page(path):
    """The lines of a page as man shows it on an 80-column terminal, without
    bold or underlining."""
    done = subprocess.run(["man", "-l", path], capture_output=True, timeout=60,
                          env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MANROFFSEQ="",
                                   MAN_KEEP_FORMATTING=""))
    if done.returncode != 0:
        raise AssertionError("man -l %s: %s" % (path, done.stderr.decode()))
    return done.stdout.decode("utf-8").splitlines()


def shows_rows(lines, rows):
    """Whether `lines` hold all of `rows` one after the other, each indented
    alike (as an example shows a screen), trailing blanks aside."""
    wanted = [row.rstrip() for row in rows]
    for indent in range(0, 16):
        block = [(" " * indent + row).rstrip() for row in wanted]
        for at in range(len(lines) - len(block) + 1):
            if [line.rstrip() for line in lines[at:at + len(block)]] == block:
                return True
    return False


# ==== Reading roff source ====

# The escapes that the pages use in the tags of their paragraphs, and what
# they show.
ESCAPES = [(r"\(aq", "'"), (r"\(dq", '"'), (r"\-", "-"), (r"\&", ""), (r"\e", "\\")]


def unescape(line):
    out, i = [], 0
    while i < len(line):
        for escape, shown in ESCAPES:
            if line.startswith(escape, i):
                out.append(shown)
                i += len(escape)
                break
        else:
            if line[i] == "\\":
                raise AssertionError("an escape the tests cannot read: %r" % line[i:])
            out.append(line[i])
            i += 1
    return "".join(out)


def sections(source):
    """The page's sections in order: (heading, lines of roff source)."""
    found = []
    for line in source.splitlines():
        m = re.match(r'^\.SH\s+(?:"(.*)"|(.*))$', line)
        if m:
            found.append((m.group(1) or m.group(2).strip(), []))
        elif found:
            found[-1][1].append(line)
    return found


def tagged_paragraphs(lines):
    """The tags of the .TP paragraphs among `lines`, as the page shows them."""
    tags = []
    for i, line in enumerate(lines[:-1]):
        if line == ".TP":
            tag = lines[i + 1]
            m = re.match(r"^\.(B|I|BR|RI)\s+(.*)$", tag)
            if m:
                # .B and .I show their words apart; .BR and .RI join them.
                words = [part.strip('"') for part in re.findall(r'"[^"]*"|\S+', m.group(2))]
                tag = (" " if len(m.group(1)) == 1 else "").join(words)
            tags.append(unescape(tag))
    return tags


def without_trailing_empty_rows(rows):
    rows = list(rows)
    while rows and rows[-1] == "":
        rows.pop()
    return rows
