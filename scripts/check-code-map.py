#!/usr/bin/python3
"""Checks that every file, folder, type and function the code map names exists.

Each `quoted` name in docs/ARCHITECTURE.md is read as one of:
  - a path (it holds a '/' and begins with a folder of the repository): the file or folder
    must exist; a path without an extension may name a .h/.cpp pair (src/app/FieldInput);
  - a C++ name (Name, Class::member, Name(args)): each part must be a word of the sources
    (src, tests, bench, fuzz, scripts and the build files);
  - anything else (a command line, a text the program shows): not checked.
Qt's and the C library's names are the platform's, not the map's: names that begin with Q or q
and an upper-case letter are not looked up.
Prints every name that is missing and exits 1 when there is one.
"""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAP = os.path.join(ROOT, "docs", "ARCHITECTURE.md")
TOP_FOLDERS = ("src/", "tests/", "bench/", "fuzz/", "scripts/", "data/", "docs/", "packaging/")
SOURCE_FOLDERS = ("src", "tests", "bench", "fuzz", "scripts")
SOURCE_ENDINGS = (".h", ".cpp", ".sh", ".py", ".txt", ".cmake")
IDENTIFIER = re.compile(r"[A-Za-z_~][A-Za-z0-9_]*")
CPP_NAME = re.compile(r"^~?[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*(\(.*\))?$")


def source_words():
    # Every identifier of the sources, and the stem of every source file (a benchmark or a
    # script is named by its file).
    words = set()
    files = [os.path.join(ROOT, name) for name in ("CMakeLists.txt", "Makefile")]
    for folder in SOURCE_FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(ROOT, folder)):
            kept = [n for n in names if n.endswith(SOURCE_ENDINGS)]
            files += [os.path.join(dirpath, n) for n in kept]
            words.update(os.path.splitext(n)[0] for n in kept)
    for path in files:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                words.update(IDENTIFIER.findall(f.read()))
        except OSError:
            pass
    return words


def quoted_names(text):
    # Code blocks draw pictures; the names that count are those quoted in the prose and tables.
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    return re.findall(r"`([^`\n]+)`", text)


def expansions(name):
    # src/x/Name.{h,cpp} names both files.
    m = re.match(r"^(.*)\{([^{}]*)\}(.*)$", name)
    if not m:
        return [name]
    return [m.group(1) + alt + m.group(3) for alt in m.group(2).split(",")]


def path_exists(name):
    return all(one_path_exists(n) for n in expansions(name))


def one_path_exists(name):
    path = os.path.join(ROOT, name.rstrip("/"))
    if os.path.exists(path):
        return True
    return not os.path.splitext(name)[1] and any(os.path.exists(path + e) for e in (".h", ".cpp"))


def is_platform_name(part):
    return re.match(r"^[Qq][A-Z]", part) is not None


def main():
    with open(MAP, encoding="utf-8") as f:
        names = quoted_names(f.read())
    words = source_words()
    missing = []
    for name in names:
        name = name.strip()
        if name.startswith(TOP_FOLDERS):
            if "<" in name or "*" in name or " " in name:
                continue
            if not path_exists(name):
                missing.append(f"file or folder {name}")
            continue
        if not CPP_NAME.match(name):
            continue
        qualified = name.split("(", 1)[0]
        parts = [p.lstrip("~") for p in qualified.split("::")]
        if is_platform_name(parts[0]):
            continue
        absent = [p for p in parts if p not in words]
        if absent:
            missing.append(f"name {name} ({', '.join(absent)} not in the sources)")
    if not names:
        missing.append("no quoted names: is this the code map?")
    for line in missing:
        print(f"docs/ARCHITECTURE.md names a {line}")
    if missing:
        return 1
    print(f"docs/ARCHITECTURE.md: all {len(names)} quoted names exist")
    return 0


if __name__ == "__main__":
    sys.exit(main())
