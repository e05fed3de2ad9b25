#!/usr/bin/python3
"""scripts/check-code-map.py on a small tree of its own: a map whose drawing and places are true
passes, and a moved function, an include against an arrow, an undrawn folder, a file name that
names two files, a refresh operation called outside the hub and a window reached through a view
the hub refreshes, the plan's active slot named raw and a thread the map leaves out each fail,
named."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check-code-map.py")

MAP = """# Code map

## The rooms and the arrows

```
velquin            src/main.cpp
velquin_ui         src/app -> windows -> src/hub -> src/kit
  windows          src/plan -> src/preview src/storage/ui
                   src/preview
velquin_storage    src/storage
velquin_model      src/engine -> src/base
```

## The folders

- `src/engine`: the plan's evaluation (`Evaluate`: `RecalculatePlan`), the course `Course`.
- `src/hub`: the change hub (`ApplyChange` in `src/hub/Changes.cpp`), `Changes::Undo`
  (`src/hub/Changes.cpp`).
- `src/kit` (`TextField`, `kFieldWidth`, `FieldKind`, `Wide`).
"""

TREE = {
    "docs/ARCHITECTURE.md": MAP,
    "src/main.cpp": '#include "app/Shell.h"\nint main() { return Shell(); }\n',
    "src/app/Shell.h": "int Shell();\n",
    "src/app/Shell.cpp": '#include "app/Shell.h"\n#include "plan/PlanWndw.h"\n'
                         '#include "hub/Changes.h"\nint Shell() { return Show(); }\n',
    "src/plan/PlanWndw.h": '#include "kit/Field.h"\n#include "preview/Page.h"\nint Show();\n',
    "src/plan/PlanWndw.cpp": '#include "plan/PlanWndw.h"\n#include "hub/Changes.h"\n'
                             '#include "storage/ui/PatientWndw.h"\n#include "storage/Store.h"\n'
                             "int Show() { return 0; }\n",
    "src/preview/Page.h": '#include "kit/Field.h"\nstruct Page {};\n',
    "src/storage/ui/PatientWndw.h": '#include "storage/Store.h"\n#include "kit/Field.h"\n',
    "src/storage/Store.h": '#include "engine/Evaluate.h"\n',
    "src/hub/Changes.h": '#include "kit/Field.h"\n#include "engine/Evaluate.h"\n'
                         "void ApplyChange();\nclass Changes {\npublic:\n    void Undo();\n};\n",
    "src/hub/Changes.cpp": '#include "hub/Changes.h"\n'
                           "void ApplyChange() {\n    RecalculatePlan(1);\n}\n"
                           "void Changes::Undo() {}\n",
    "src/kit/Field.h": '#include "base/Color.h"\nstruct TextField {\n    int width;\n};\n'
                       "constexpr int kFieldWidth = 40;\nenum class FieldKind { Narrow, Wide };\n",
    "src/engine/Evaluate.h": '#include "base/Color.h"\ndouble RecalculatePlan(int days);\n'
                             "struct Course;\n",
    "src/engine/Evaluate.cpp": '#include "engine/Evaluate.h"\n'
                               "double RecalculatePlan(int days) {\n    return days * 2.0;\n}\n"
                               "struct Course {\n    int days;\n};\n",
    "src/base/Color.h": "struct Color {\n    int rgb;\n};\n",
}

# The function moves to another file of the same folder; what stays behind only calls it and
# talks of it in a comment.
MOVED = {
    "src/engine/Evaluate.cpp": '#include "engine/Evaluate.h"\n'
                               "// double RecalculatePlan(int days) { lives in Other.cpp }\n"
                               "double Twice(int days) {\n    return RecalculatePlan(days) * 2;\n}\n"
                               "struct Course {\n    int days;\n};\n",
    "src/engine/Other.cpp": '#include "engine/Evaluate.h"\n'
                            "double RecalculatePlan(int days) {\n    return days * 2.0;\n}\n",
}


class CodeMapCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="code-map-")
        self.write(TREE)

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, files):
        for path, text in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)

    def add_include(self, path, include):
        with open(os.path.join(self.root, path), encoding="utf-8") as f:
            text = f.read()
        self.write({path: f'#include "{include}"\n' + text})

    def run_check(self):
        done = subprocess.run([sys.executable, CHECKER, self.root],
                              capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout + done.stderr

    def check_cases(self, cases):
        """Each case (what it is, the files written over the tree, the faults): the check
        passes when the faults are none, else fails naming each of them, one line each."""
        for what, files, faults in cases:
            with self.subTest(what):
                self.write(TREE)
                self.write(files)
                code, out = self.run_check()
                self.assertEqual(code, 1 if faults else 0, out)
                for fault in faults:
                    self.assertIn(fault, out)
                if faults:
                    self.assertEqual(len(out.strip().splitlines()), len(faults), out)

    def expect_fault(self, *words):
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        for word in words:
            self.assertIn(word, out)
        return out

    def test_a_true_map_passes(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        self.assertIn("12 are defined where it places them", out)

    def test_a_moved_function_and_a_broken_arrow_are_both_named(self):
        self.write(MOVED)
        self.add_include("src/kit/Field.h", "hub/Changes.h")
        out = self.expect_fault("places RecalculatePlan in Evaluate, which does not define it",
                                'src/kit/Field.h: #include "hub/Changes.h"')
        self.assertEqual(len(out.strip().splitlines()), 2, out)

    def test_includes_against_the_arrows_fail_and_along_them_pass(self):
        cases = [
            # (file, include, breaks an arrow)
            ("src/kit/Field.h", "app/Shell.h", True),  # the kit includes the shell
            ("src/hub/Changes.cpp", "plan/PlanWndw.h", True),  # the hub includes a window
            ("src/hub/Changes.cpp", "app/Shell.h", True),  # the hub includes the shell
            ("src/preview/Page.h", "plan/PlanWndw.h", True),  # against the windows' arrow
            ("src/storage/ui/PatientWndw.h", "preview/Page.h", True),  # no arrow between them
            ("src/base/Color.h", "engine/Evaluate.h", True),  # up the model's order
            ("src/engine/Evaluate.h", "storage/ui/PatientWndw.h", True),  # the model, a window
            ("src/storage/Store.h", "storage/ui/PatientWndw.h", True),  # into its ui subfolder
            ("src/plan/PlanWndw.cpp", "base/Color.h", False),  # a library below
            ("src/plan/PlanWndw.cpp", "kit/Field.h", False),  # windows -> hub -> kit, followed
            ("src/app/Shell.cpp", "preview/Page.h", False),  # a room of the windows group
            ("src/main.cpp", "hub/Changes.h", False),  # the executable above every library
        ]
        for path, include, breaks in cases:
            with self.subTest(path=path, include=include):
                self.write(TREE)
                self.add_include(path, include)
                code, out = self.run_check()
                if breaks:
                    self.assertEqual(code, 1, out)
                    self.assertIn(f'{path}: #include "{include}"', out)
                else:
                    self.assertEqual(code, 0, out)

    def test_names_placed_wrong_fail(self):
        cases = [
            # (files written, what the fault says)
            ({"src/hub/Changes.cpp": '#include "hub/Changes.h"\nvoid ApplyChange();\n'
                                     "void Changes::Undo() {}\n"},
             "places ApplyChange in src/hub/Changes.cpp"),  # declared, never defined
            ({"src/hub/Changes.cpp": '#include "hub/Changes.h"\n'
                                     "void ApplyChange() {\n    RecalculatePlan(1);\n}\n"},
             "places Changes::Undo in src/hub/Changes.cpp"),  # the member left the file
            ({"src/kit/Field.h": '#include "base/Color.h"\nstruct TextField;\n'
                                 "constexpr int kFieldWidth = 40;\n"
                                 "enum class FieldKind { Narrow, Wide };\n"},
             "places TextField in src/kit"),  # only declared there
            ({"src/kit/Field.h": '#include "base/Color.h"\nstruct TextField {\n    int width;\n};\n'
                                 "enum class FieldKind { Narrow, Wide };\n",
              "src/base/Color.h": "struct Color {\n    int rgb;\n};\n"
                                  "constexpr int kFieldWidth = 40;\n"},
             "places kFieldWidth in src/kit"),  # a constant moved down
            ({"src/base/Evaluate.h": "int Weight();\n"},
             "Evaluate names files in src/base, src/engine: give its path"),
        ]
        for files, fault in cases:
            with self.subTest(fault=fault):
                self.write(TREE)
                for path in ("src/base/Evaluate.h",):
                    if os.path.exists(os.path.join(self.root, path)):
                        os.remove(os.path.join(self.root, path))
                self.write(files)
                self.expect_fault(fault)

    def test_a_refresh_operation_called_outside_the_hub_fails_by_file_and_line(self):
        cases = [
            # (file, its text, the faults, none when it passes)
            ("src/plan/PlanWndw.cpp",
             '#include "plan/PlanWndw.h"\nint Show() {\n    UpdateBEDGraph();\n    return 0;\n}\n',
             ("src/plan/PlanWndw.cpp:3: calls UpdateBEDGraph",)),
            ("src/preview/Page.h",  # after a comment of two lines, in a header
             '/* the page\n   of the preview */\nstruct Page {\n'
             "    void Show() { UpdatePreviewFrom (nullptr); MatchEquivalentCourse(); }\n};\n",
             ("src/preview/Page.h:4: calls UpdatePreviewFrom",
              "src/preview/Page.h:4: calls MatchEquivalentCourse")),
            ("src/hub/Changes.cpp",  # the hub's own call
             '#include "hub/Changes.h"\nvoid ApplyChange() {\n    RecalculatePlan(1);\n'
             "    UpdateCalendarWndw();\n}\nvoid Changes::Undo() {}\n", ()),
            ("src/plan/PlanWndw.cpp",  # named in a comment and a string, a longer name called
             '#include "plan/PlanWndw.h"\n// ends in UpdateBEDGraph() through the hub\n'
             'int Show() {\n    Log("RefreshEquivalentCourse(");\n    ReUpdateBEDGraph();\n'
             "    return 0;\n}\n", ()),
        ]
        self.check_cases([(f"{path} {faults}", {path: text}, faults)
                          for path, text, faults in cases])

    def test_a_window_reaching_another_through_a_refreshed_view_fails_by_file_and_line(self):
        cases = [
            # (file, its text, the faults, none when it passes)
            ("src/plan/PlanWndw.cpp",
             '#include "plan/PlanWndw.h"\nint Show() {\n'
             "    if (auto* p = dynamic_cast<PlotView*>(Existing())) {\n"
             "        p->UpdatePlots();\n    }\n    return 0;\n}\n",
             ("src/plan/PlanWndw.cpp:3: casts to PlotView",
              "src/plan/PlanWndw.cpp:4: calls UpdatePlots of another window")),
            ("src/preview/Page.h",  # through a reference, spaces before the parenthesis
             "struct Page {\n    void Show(Calendar& c) { c.UpdatePatientInfo (); }\n};\n",
             ("src/preview/Page.h:2: calls UpdatePatientInfo of another window",)),
            ("src/hub/Changes.cpp",  # the hub's own reach
             '#include "hub/Changes.h"\nvoid ApplyChange() {\n    RecalculatePlan(1);\n'
             "    dynamic_cast<CalendarView*>(Existing())->BuildCalendarCourseList();\n}\n"
             "void Changes::Undo() {}\n", ()),
            ("src/plan/PlanWndw.cpp",  # the window's own operation, a comment, a longer name
             '#include "plan/PlanWndw.h"\n// the hub calls plot->UpdatePlots()\n'
             "int Show() {\n    UpdatePlots();\n    dynamic_cast<PlotViewer*>(Existing());\n"
             "    return 0;\n}\n", ()),
        ]
        self.check_cases([(f"{path} {faults}", {path: text}, faults)
                          for path, text, faults in cases])

    def test_a_folder_the_drawing_leaves_out_fails(self):
        self.write({"src/extra/Tool.h": "int Tool();\n"})
        self.expect_fault("draws no room for src/extra/Tool.h")

    def test_a_drawing_arrow_to_no_room_fails(self):
        self.write({"docs/ARCHITECTURE.md": MAP.replace("-> windows ->", "-> windowz ->")})
        self.expect_fault("windowz, which is no room and no group")

    def test_the_active_slot_named_raw_outside_the_plans_records_fails_by_file_and_line(self):
        window = "src/plan/PlanWndw.cpp"
        self.check_cases([
            ("read", {window: '#include "plan/PlanWndw.h"\nint Show() {\n'
                              "    return gPlan.courseIndex;\n}\n"},
             ("src/plan/PlanWndw.cpp:3: reads or writes courseIndex",)),
            ("written and read", {window: '#include "plan/PlanWndw.h"\nint Show() {\n'
                                          "    plan->courseIndex = 2;\n"
                                          "    return plan . courseIndex;\n}\n"},
             ("src/plan/PlanWndw.cpp:3: reads or writes courseIndex",
              "src/plan/PlanWndw.cpp:4: reads or writes courseIndex")),
            # A parameter of that name, a comment and a string are no reads of the plan's member.
            ("named only", {window: '#include "plan/PlanWndw.h"\n'
                                    "// gPlan.courseIndex, through ActiveSlot()\n"
                                    'int Show(int courseIndex) {\n    Log("plan.courseIndex");\n'
                                    "    return courseIndex + gPlan.ActiveSlot();\n}\n"}, ()),
        ])

    def test_every_thread_the_sources_start_is_named_where_the_map_says_which(self):
        named = {"docs/ARCHITECTURE.md": MAP + (
            "\nThreads of their own touch no program state: the worker's\n"
            "(`Worker`, queued signals back).\n")}
        worker = {"src/kit/Worker.h": "#include <thread>\nclass Worker {\n    std::thread t_;\n};\n",
                  "src/kit/Worker.cpp": '#include "kit/Worker.h"\n'}
        pooled = {"src/kit/Worker.h": "class Worker {};\n",
                  "src/kit/Worker.cpp": '#include "kit/Worker.h"\nvoid Go() {\n'
                                        "    QThreadPool::globalInstance()->start([] {});\n}\n"}
        idle = {"src/kit/Worker.h": "// no std::thread here\nclass Worker {};\n",
                "src/kit/Worker.cpp": '#include "kit/Worker.h"\n'
                                      "void Go() {\n    QThread::msleep(1);\n}\n"}
        self.check_cases([
            ("a thread the map leaves out", worker, ("does not name Worker (src/kit/Worker.h)",)),
            ("a pool's work the map leaves out", pooled,
             ("does not name Worker (src/kit/Worker.cpp)",)),
            ("a thread named", {**worker, **named}, ()),
            ("a pool's work named", {**pooled, **named}, ()),
            ("named, but no thread", {**idle, **named},
             ("names Worker among the threads, but src/kit/Worker.cpp, src/kit/Worker.h "
              "start none",)),
            ("no thread, none named", idle, ()),
        ])

if __name__ == "__main__":
    unittest.main(verbosity=2)
