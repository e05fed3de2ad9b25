#!/usr/bin/python3
"""Checks docs/ARCHITECTURE.md, the code map, against the tree it describes.

usage: check-code-map.py [ROOT]

1. Every `quoted` name of the map exists. A quoted name is read as one of:
   - a path (it holds a '/' and begins with a folder of the repository): the file or folder
     must exist; a path without an extension may name a .h/.cpp pair (src/ui/kit/FieldInput);
   - a C++ name (Name, Class::member, Name(args)): each part must be a word of the sources
     (src, tests, bench, fuzz, scripts and the build files);
   - anything else (a command line, a text the program shows): not checked.
   Qt's and the C library's names are the platform's, not the map's: names that begin with Q
   or q and an upper-case letter are not looked up.

2. Every `#include "folder/..."` of src/ follows the arrows of the drawing (the first code
   block under "## The rooms and the arrows"). The drawing is read as:
   - a line that begins with a word velquin... starts a library; the libraries are drawn from
     the top down, and every room of a library may include every room of the libraries drawn
     below it;
   - a line that begins with another word (not src/...) starts a group of rooms, the rooms
     named on it and on the lines after it up to the next label; the group's name stands for
     all of them in an arrow;
   - src/x is a room: the folder with its subfolders, except a subfolder that is a room of its
     own; src/main.cpp is a room of one file;
   - "A -> B -> C" on one line: every room of A may include every room of B, B's those of C;
   - arrows are followed on: a room may include what its arrows reach and what those reach;
   - text in parentheses is a comment.
   A room always includes itself. An include that no arrow allows fails, naming the file and
   the include. A folder of src/ that no room holds fails.

3. A function or type the map places in a file is defined there. The map places a name in a
   file, a .h/.cpp pair or a folder (F, quoted: `src/model/engine/MakeupCourse.cpp`,
   `src/model/engine/MakeupCourse` or `MakeupCourse` for the pair, `ModelValues.h` for the header and
   its .cpp, `src/ui/kit` for every file under it) in one of three ways:
   - "`F`: `A`, `B` ...": every quoted name after the colon, up to the end of the parenthesis
     the colon stands in, or else up to the next ';' or the end of the sentence;
   - "`F` (... `A` ... `B` ...)": every quoted name of the parenthesis right after F;
   - "`A` (`F`)": the name right before the parenthesis that opens with F;
   - "`A`, `B` and `C` in `F`": the names right before "in `F`", joined by ',', "and", "or".
   A bare file name (`MakeupCourse`, `ModelValues.h`) must name one file or one pair of src/;
   one that names none is not a place (it is a type, a namespace) and one that names several
   fails. "Defined" is a body: a function with its braces (or = 0, = default), a class,
   struct, enum or namespace with its braces, an enumerator, a using alias or a variable with
   its value; Class::member is looked up as Class::member( with a body or as member defined in
   F. A quoted name that is itself the stem of a file in F passes.

4. Only the change hub (src/ui/hub) calls the refresh operations (REFRESH_OPERATIONS: the
   calendar's, the preview's, the graphs' and the equivalent single course window's): a call
   of one, Name( in the code of any other file of src/ (comments and string literals left out, spaces
   before the parenthesis allowed),
   fails, naming the file and the line. Windows ask the hub by a named change instead.
   Nor does any other file of src/ reach a window through the views the hub refreshes it by
   (VIEWS: CalendarView, PlotView, EscView, PatientDatabaseView): a dynamic_cast< to one of
   them, or a call of one of their own operations on another object (VIEW_OPERATIONS, as
   ->Name( or .Name(), fails the same way. A window calls its own operations by their bare
   names.

5. The plan's active slot is read through Plan::ActiveSlot() and written through
   Plan::SetActiveSlot: outside the plan's own records (src/model/state, src/state in the
   checker's small trees) no code of src/ names the member courseIndex of an object
   (.courseIndex or ->courseIndex), which fails, naming the file and the line.

6. Every thread the program starts is named in the map: the sentence of the map that says which
   threads "touch no program state" quotes the file stem (FontDatabaseWarmUp for
   src/ui/app/FontDatabaseWarmUp.{h,cpp}) of every file of src/ whose code holds a std::thread or
   std::jthread, starts a QThread (QThread::create, a class derived from QThread) or runs work on
   a thread pool (QtConcurrent::run, QThreadPool's start); a stem it leaves out fails, and so
   does a stem it quotes whose files start no thread.

Prints every fault and exits 1 when there is one.
"""
import os
import re
import sys

ARGS = sys.argv[1:]
if len(ARGS) > 1 or any(a.startswith("--") for a in ARGS):
    sys.exit("usage: check-code-map.py [ROOT]")
ROOT = ARGS[0] if ARGS else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAP = os.path.join(ROOT, "docs", "ARCHITECTURE.md")
TOP_FOLDERS = ("src/", "tests/", "bench/", "fuzz/", "scripts/", "data/", "docs/", "packaging/")
SOURCE_FOLDERS = ("src", "tests", "bench", "fuzz", "scripts")
# The checker's own fixture tree is not part of the program: its names are no words of it.
FIXTURE = os.path.join("tests", "codemap")
SOURCE_ENDINGS = (".h", ".cpp", ".sh", ".py", ".txt", ".cmake")
IDENTIFIER = re.compile(r"[A-Za-z_~][A-Za-z0-9_]*")
CPP_NAME = re.compile(r"^~?[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*(\(.*\))?$")



def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def source_files(folder):
    out = []
    for dirpath, dirs, names in os.walk(os.path.join(ROOT, folder)):
        dirs.sort()
        if os.path.relpath(dirpath, ROOT).startswith(FIXTURE):
            continue
        out += [os.path.join(dirpath, n) for n in sorted(names)]
    return out


# --- 1. every quoted name exists ----------------------------------------------------------------


def source_words():
    # Every identifier of the sources, and the stem of every source file (a benchmark or a
    # script is named by its file).
    words = set()
    files = [os.path.join(ROOT, name) for name in ("CMakeLists.txt", "Makefile")]
    for folder in SOURCE_FOLDERS:
        kept = [p for p in source_files(folder) if p.endswith(SOURCE_ENDINGS)]
        files += kept
        words.update(os.path.splitext(os.path.basename(p))[0] for p in kept)
    for path in files:
        try:
            words.update(IDENTIFIER.findall(read(path)))
        except OSError:
            pass
    return words


def prose(text):
    # Code blocks draw pictures; the names that count are those quoted in the prose and tables.
    return re.sub(r"```.*?```", "", text, flags=re.S)


def expansions(name):
    # src/x/Name.{h,cpp} names both files.
    m = re.match(r"^(.*)\{([^{}]*)\}(.*)$", name)
    if not m:
        return [name]
    return [m.group(1) + alt + m.group(3) for alt in m.group(2).split(",")]


def one_path_exists(name):
    path = os.path.join(ROOT, name.rstrip("/"))
    if os.path.exists(path):
        return True
    return not os.path.splitext(name)[1] and any(os.path.exists(path + e) for e in (".h", ".cpp"))


def is_platform_name(part):
    return re.match(r"^[Qq][A-Z]", part) is not None


def check_names_exist(text):
    names = re.findall(r"`([^`\n]+)`", prose(text))
    words = source_words()
    faults = []
    for name in names:
        name = name.strip()
        if name.startswith(TOP_FOLDERS):
            if "<" in name or "*" in name or " " in name:
                continue
            if not all(one_path_exists(n) for n in expansions(name)):
                faults.append(f"names a file or folder {name} that does not exist")
            continue
        if not CPP_NAME.match(name):
            continue
        parts = [p.lstrip("~") for p in name.split("(", 1)[0].split("::")]
        if is_platform_name(parts[0]):
            continue
        absent = [p for p in parts if p not in words]
        if absent:
            faults.append(f"names {name} ({', '.join(absent)} not in the sources)")
    if not names:
        faults.append("has no quoted names: is this the code map?")
    return faults, len(names)


# --- 2. the includes follow the arrows ----------------------------------------------------------


def drawing(text):
    m = re.search(r"^## The rooms and the arrows\n(.*?)^```\n(.*?)^```", text, flags=re.S | re.M)
    return m.group(2) if m else None


def parse_drawing(block):
    """Returns (rooms: {room: library index}, arrows: {room: set of rooms}) or raises ValueError."""
    rooms = {}
    groups = {}
    chains = []  # lists of segments, each a list of tokens (rooms or group names)
    library = -1
    group = None
    for raw in block.splitlines():
        line = raw
        while re.search(r"\([^()]*\)", line):
            line = re.sub(r"\([^()]*\)", " ", line)
        tokens = line.split()
        if not tokens:
            continue
        if not tokens[0].startswith("src/") and tokens[0] != "->":
            label = tokens[0]
            tokens = tokens[1:]
            if label.startswith("velquin"):
                library += 1
                group = None
            else:
                group = label
                groups.setdefault(group, [])
        if library < 0:
            raise ValueError("the drawing names a room before its first library")
        segments = [s.split() for s in " ".join(tokens).split("->")]
        if segments and not segments[0]:
            raise ValueError(f"an arrow that starts from nothing: {raw.strip()}")
        for segment in segments:
            for token in segment:
                if token.startswith("src/"):
                    room = token.rstrip(",;:")
                    if rooms.setdefault(room, library) != library:
                        raise ValueError(f"{room} is drawn in two libraries")
                    if group is not None and room not in groups[group]:
                        groups[group].append(room)
        chains.append(segments)

    def expand(token):
        if token.startswith("src/"):
            return [token.rstrip(",;:")]
        if token in groups:
            return groups[token]
        raise ValueError(f"the drawing's arrow names {token}, which is no room and no group")

    arrows = {room: set() for room in rooms}
    for segments in chains:
        for here, there in zip(segments, segments[1:]):
            for a in (r for t in here for r in expand(t)):
                arrows[a].update(r for t in there for r in expand(t))
    return rooms, arrows


def reach(arrows):
    # What each room may include through the arrows, followed on.
    closure = {}
    for start in arrows:
        seen = {start}
        todo = [start]
        while todo:
            for nxt in arrows[todo.pop()]:
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        closure[start] = seen
    return closure


def room_of(path, rooms):
    # The longest room that holds path (a subfolder drawn as a room before its folder).
    best = None
    for room in rooms:
        if path == room or path.startswith(room + "/"):
            if best is None or len(room) > len(best):
                best = room
    return best


# The roots the libraries include from, each library's own: "engine/X.h" is
# src/model/engine/X.h, "plan/X.h" src/ui/windows/plan/X.h, "kit/X.h" src/ui/kit/X.h.
INCLUDE_ROOTS = ("src/model", "src/ui/windows", "src/ui", "src")


def included_path(include):
    for root in INCLUDE_ROOTS:
        path = root + "/" + include
        if os.path.isfile(os.path.join(ROOT, path)):
            return path
    return "src/" + include


def check_includes(text):
    block = drawing(text)
    if block is None:
        return ["has no drawing under \"## The rooms and the arrows\""]
    try:
        rooms, arrows = parse_drawing(block)
    except ValueError as e:
        return [str(e)]
    closure = reach(arrows)
    faults = []
    src = os.path.join(ROOT, "src")
    for dirpath, dirs, names in os.walk(src):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(dirpath, name), ROOT)
            here = room_of(path, rooms)
            if here is None:
                faults.append(f"draws no room for {path}")
                continue
            for include in re.findall(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', read(os.path.join(ROOT, path)), re.M):
                if "/" not in include:
                    continue
                there = room_of(included_path(include), rooms)
                if there is None or there == here:
                    continue
                if there in closure[here] or rooms[there] > rooms[here]:
                    continue
                faults.append(f'{path}: #include "{include}": the drawing has no arrow from '
                              f"{here} to {there}")
    return faults


# --- 3. a name is defined in the file the map places it in --------------------------------------


def strip_code(code):
    # Comments and string literals hold no definitions.
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                         re.S)
    return pattern.sub(lambda m: " " if m.group(0)[0] in "/" else '""', code)


class Sources:
    def __init__(self):
        self.files = [os.path.relpath(p, ROOT) for p in source_files("src") if p.endswith((".h", ".cpp"))]
        self.code = {}

    def text(self, path):
        if path not in self.code:
            self.code[path] = strip_code(read(os.path.join(ROOT, path)))
        return self.code[path]

    def place(self, quoted):
        """The files a quoted name stands for, [] when it is no file, or a fault string."""
        if quoted.startswith("src/"):
            if os.path.isdir(os.path.join(ROOT, quoted)):
                return [f for f in self.files if f.startswith(quoted.rstrip("/") + "/")]
            return self.pair(quoted)
        if "/" in quoted or not re.match(r"^[A-Za-z_][A-Za-z0-9_]*(\.h|\.cpp)?$", quoted):
            return []
        stem, ext = os.path.splitext(quoted)
        folders = sorted({os.path.dirname(f) for f in self.files
                          if os.path.splitext(os.path.basename(f))[0] == stem
                          and (not ext or os.path.basename(f) == quoted)})
        if len(folders) > 1:
            return f"{quoted} names files in {', '.join(folders)}: give its path"
        return self.pair(folders[0] + "/" + quoted) if folders else []

    def pair(self, path):
        stem, ext = os.path.splitext(path)
        wanted = [path] if ext == ".cpp" else [stem + ".h", stem + ".cpp"]
        return [f for f in wanted if f in self.files]

    def defines(self, name, files):
        qualified = name.split("(", 1)[0]
        parts = qualified.split("::")
        last = parts[-1]
        stems = {os.path.splitext(os.path.basename(f))[0] for f in files}
        if len(parts) == 1 and last in stems:
            return True
        for f in files:
            code = self.text(f)
            if len(parts) > 1 and function_defined(code, re.escape(parts[-2]) + r"\s*::\s*" + re.escape(last)):
                return True
            if defined(code, last):
                return True
        return False


def matching_paren(code, at):
    depth = 0
    for i in range(at, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def function_defined(code, name_pattern):
    # Class::Name( counts for Name: a member is defined outside its class.
    for m in re.finditer(r"(?<![\w.>])" + name_pattern + r"\s*\(", code):
        close = matching_paren(code, m.end() - 1)
        if close < 0:
            continue
        after = code[close + 1:close + 400]
        # Qualifiers, a trailing return type, then the body, an initialiser list or = 0.
        if re.match(r"\s*(const|noexcept(\([^)]*\))?|override|final|&|&&|\s)*(->[^;{]*)?"
                    r"(\{|:(?!:)|=\s*(0|default|delete)\s*;)", after):
            before = code[max(0, m.start() - 40):m.start()]
            if re.search(r"(\breturn|\bnew|[=,(!&|?]|\bif|\bwhile)\s*$", before):
                continue
            return True
    return False


def defined(code, name):
    n = re.escape(name)
    if function_defined(code, n):
        return True
    if re.search(r"\b(class|struct|union|enum(\s+class|\s+struct)?|namespace)\s+(\[\[[^\]]*\]\]\s*)?"
                 + n + r"\b[^;{()]*\{", code):
        return True
    if re.search(r"\busing\s+" + n + r"\s*=", code) or re.search(r"#\s*define\s+" + n + r"\b", code):
        return True
    # A variable or constant with its value: a type before it, "=", "{" or "[" after it.
    if re.search(r"[\w>*&]\s+(const\s+)?" + n + r"\s*(\[[^\]]*\])?\s*(=(?!=)|\{)", code):
        return True
    # A variable of namespace scope or a data member, without a value.
    if re.search(r"^(?![ \t]*(extern|return|using|typedef|delete|throw|class|struct|union|enum|friend)\b)[ \t]*[\w:<>*&, ]*[\w>*&][ \t*&]+"
                 + n + r"\s*(\[[^\]]*\])?\s*;", code, re.M):
        return True
    # An enumerator.
    for body in re.finditer(r"\benum\b[^;{]*\{([^}]*)\}", code):
        if re.search(r"(^|,)\s*" + n + r"\s*(=[^,]*)?\s*(,|$)", body.group(1).strip()):
            return True
    return False


TOKEN = re.compile(r"`[^`\n]+`|\n\s*\n|\n-\s|\(|\)|:|;|\.(?=\s|$)|,|[A-Za-z_]+|\S")


def ties(text):
    """Yields (place, name) for every name the map places in a file or folder."""
    tokens = [t for t in TOKEN.findall(prose(text))]
    depth = 0
    depths = []
    for t in tokens:
        if t == "(":
            depth += 1
        depths.append(depth)
        if t == ")":
            depth = max(0, depth - 1)
    quoted = lambda t: t.startswith("`") and t.endswith("`")  # noqa: E731
    ends_paragraph = lambda t: t.startswith("\n")  # noqa: E731
    for i, t in enumerate(tokens):
        if not quoted(t):
            continue
        place = t[1:-1]
        nxt = tokens[i + 1] if i + 1 < len(tokens) else ""
        if nxt == ":":
            # `F`: the names to the end of the parenthesis, the clause or the sentence.
            d = depths[i + 1]
            for j in range(i + 2, len(tokens)):
                if ends_paragraph(tokens[j]) or depths[j] < d or (depths[j] == d and tokens[j] in (";", ".", ")")):
                    break
                if quoted(tokens[j]):
                    yield place, tokens[j][1:-1]
        elif nxt == "(":
            if i + 2 < len(tokens) and quoted(tokens[i + 2]) and tokens[i + 2][1:-1].startswith("src/"):
                continue  # `A` (`src/...`): below, from the path's side
            # `F` (...): the names of the parenthesis.
            d = depths[i + 1]
            for j in range(i + 2, len(tokens)):
                if ends_paragraph(tokens[j]) or (depths[j] == d and tokens[j] == ")"):
                    break
                if quoted(tokens[j]):
                    yield place, tokens[j][1:-1]
        # `A` (`F`) and `A`, `B` and `C` in `F`: the names right before.
        prev = tokens[i - 1] if i else ""
        before = i - 1
        if prev == "(" and tokens[i - 2:i - 1] and quoted(tokens[i - 2]):
            before = i - 2
        elif prev == "in" and i >= 2 and quoted(tokens[i - 2]):
            before = i - 2
        else:
            continue
        j = before
        while j >= 0 and quoted(tokens[j]):
            yield place, tokens[j][1:-1]
            if prev == "in" and j >= 2 and tokens[j - 1] in (",", "and", "or") and quoted(tokens[j - 2]):
                j -= 2
            else:
                break


def check_places(text):
    sources = Sources()
    faults = []
    count = 0
    for place, name in ties(text):
        name = name.strip()
        if name.startswith(TOP_FOLDERS) or not CPP_NAME.match(name) or is_platform_name(name):
            continue
        if re.match(r"^[A-Za-z_][A-Za-z0-9_]*\.(h|cpp)$", name):
            continue
        files = sources.place(place)
        if isinstance(files, str):
            faults.append(f"places {name} in {files}")
            continue
        if not files:
            continue
        count += 1
        if not sources.defines(name, files):
            faults.append(f"places {name} in {place}, which does not define it")
    return faults, count


# --- 4. only the hub calls the refresh operations ------------------------------------------------

REFRESH_OPERATIONS = ("UpdateBEDGraph", "UpdatePreviewFrom", "UpdateCalendarWndw",
                      "RefreshEquivalentCourse", "MatchEquivalentCourse")
# The hub's folder: src/ui/hub (src/hub in the checker's own small trees).
HUB = next((h for h in (os.path.join("src", "ui", "hub"), os.path.join("src", "hub"))
            if os.path.isdir(os.path.join(ROOT, h))), os.path.join("src", "ui", "hub"))
VIEWS = ("CalendarView", "PlotView", "EscView", "PatientDatabaseView")
VIEW_OPERATIONS = ("UpdatePlots", "BuildCalendarCourseList", "UpdatePatientInfo")


def blank_non_code(code):
    """The code with its comments and string literals blanked out, its lines where they were."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                         re.S)
    return pattern.sub(lambda m: " " + "\n" * m.group(0).count("\n"), code)


def check_refresh_calls():
    call = re.compile(r"\b(" + "|".join(REFRESH_OPERATIONS) + r")\s*\(")
    cast = re.compile(r"\bdynamic_cast\s*<\s*(" + "|".join(VIEWS) + r")\b")
    member = re.compile(r"(?:->|\.)\s*(" + "|".join(VIEW_OPERATIONS) + r")\s*\(")
    faults = []
    for dirpath, dirs, names in os.walk(os.path.join(ROOT, "src")):
        dirs.sort()
        for name in sorted(names):
            path = os.path.relpath(os.path.join(dirpath, name), ROOT)
            if not name.endswith((".h", ".cpp")) or path.startswith(HUB + os.sep):
                continue
            code = blank_non_code(read(os.path.join(ROOT, path)))
            for found in call.finditer(code):
                line = code.count("\n", 0, found.start()) + 1
                faults.append(f"{path}:{line}: calls {found.group(1)}, a refresh operation of the "
                              "hub: a window asks the hub by a named change (PlanChanges.h)")
            reaches = [(m.start(), f"casts to {m.group(1)}") for m in cast.finditer(code)]
            reaches += [(m.start(), f"calls {m.group(1)} of another window")
                        for m in member.finditer(code)]
            for start, what in sorted(reaches):
                line = code.count("\n", 0, start) + 1
                faults.append(f"{path}:{line}: {what}, a view the hub refreshes: a window asks "
                              "the hub by a named change (PlanChanges.h)")
    return faults


# --- 5. the active slot through the plan's own functions -------------------------------------

STATE = next((h for h in (os.path.join("src", "model", "state"), os.path.join("src", "state"))
              if os.path.isdir(os.path.join(ROOT, h))), os.path.join("src", "model", "state"))


def src_code_files():
    """(path relative to ROOT, code with comments and strings blanked) of every .h/.cpp of src."""
    for dirpath, dirs, names in os.walk(os.path.join(ROOT, "src")):
        dirs.sort()
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(dirpath, name), ROOT)
                yield path, blank_non_code(read(os.path.join(ROOT, path)))


def check_active_slot():
    raw = re.compile(r"(?:\.|->)\s*courseIndex\b")
    faults = []
    for path, code in src_code_files():
        if path.startswith(STATE + os.sep):
            continue
        for found in raw.finditer(code):
            line = code.count("\n", 0, found.start()) + 1
            faults.append(f"{path}:{line}: reads or writes courseIndex: the active slot is "
                          "Plan::ActiveSlot() and Plan::SetActiveSlot")
    return faults


# --- 6. every thread named --------------------------------------------------------------------

THREAD_START = re.compile(r"\bstd::j?thread\b|\bQThread::create\b|\bQtConcurrent::run\b|"
                          r"\bQThreadPool\b[^;]*\bstart\s*\(|\bpublic\s+QThread\b")
THREADS_SENTENCE = re.compile(r"[^.]*touch\s+no\s+program\s+state[^.]*(?:\.[^\s][^.]*)*\.", re.S)


def check_threads(text):
    stems = {}
    for path, code in src_code_files():
        stem = os.path.splitext(os.path.basename(path))[0]
        stems.setdefault(stem, []).append(path)
        if THREAD_START.search(code):
            stems.setdefault("starts " + stem, []).append(path)
    starting = {k[len("starts "):] for k in stems if k.startswith("starts ")}
    sentence = THREADS_SENTENCE.search(prose(text))
    named = set(re.findall(r"`([^`]+)`", sentence.group(0))) if sentence else set()
    faults = []
    for stem in sorted(starting - named):
        faults.append(f"does not name {stem} ({', '.join(stems['starts ' + stem])}), which starts "
                      "a thread, where it says which threads touch no program state")
    for stem in sorted((named & set(stems)) - starting):
        faults.append(f"names {stem} among the threads, but {', '.join(stems[stem])} start none")
    return faults


def main():
    text = read(MAP)
    faults, names = check_names_exist(text)
    faults += check_includes(text)
    place_faults, placed = check_places(text)
    faults += place_faults
    faults += check_refresh_calls()
    faults += check_active_slot()
    faults += check_threads(text)
    for line in dict.fromkeys(faults):
        print(f"docs/ARCHITECTURE.md {line}" if not line.startswith("src/") else line)
    if faults:
        return 1
    print(f"docs/ARCHITECTURE.md: all {names} quoted names exist, {placed} are defined where it "
          "places them, every include of src/ follows its arrows, and only the hub calls the "
          "refresh operations and reaches the views they refresh; the active slot is read and "
          "written through the plan's own functions, and every thread is named")
    return 0


if __name__ == "__main__":
    sys.exit(main())
