#!/usr/bin/env python3
"""The include-graph check on small trees, where it passes a layered one and fails each
fault, and on this repository, where the software unit includes base/ alone."""

import contextlib
import io
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import folder_includes  # noqa: E402

LAYERS = ("torvanix_folder(low base)\ntorvanix_folder(side base)\ntorvanix_folder(x87 base)\n"
          "torvanix_folder(high low)\n")
REPOSITORY = pathlib.Path(__file__).resolve().parents[2]


def run_on(files, layers=LAYERS):
    """Writes the files below src/ of a fresh tree and returns (problem count, output)."""
    with tempfile.TemporaryDirectory() as root:
        src = pathlib.Path(root) / "src"
        (src / "base").mkdir(parents=True)
        (src / "CMakeLists.txt").write_text(layers)
        for name, text in files.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            problems = folder_includes.check(pathlib.Path(root))
        return problems, output.getvalue()


class FolderIncludesTest(unittest.TestCase):
    def test_includes_down_the_layers_pass(self):
        problems, output = run_on({
            "low/a.h": '#include "base/types.h"\n',
            "high/b.cc": '#include "low/a.h"\n#include "base/types.h"\n#include <vector>\n',
            "main.cc": '#include "high/b.h"\n#include "side/c.h"\n',
            "x87/w.h": 'inline void Reset() { asm volatile("fninit"); }\n',
        })
        self.assertEqual(problems, 0, output)
        self.assertIn("high includes base (1), low (1)", " ".join(output.split()))

    def test_each_fault_is_reported(self):
        cases = [
            ("up the layers and round", {"low/a.h": '#include "high/b.h"\n',
                                         "high/b.h": '#include "low/a.h"\n'},
             LAYERS, ["low includes high, which it does not link (up the layers)",
                      "cycle: high -> low -> high"]),
            ("sideways", {"high/b.h": '#include "side/c.h"\n'}, LAYERS,
             ["high includes side, which it does not link (sideways)"]),
            ("undeclared folder", {"stray/d.h": "\n"}, LAYERS,
             ["stray/ is no library of src/CMakeLists.txt"]),
            ("link to a later folder", {}, "torvanix_folder(low high)\ntorvanix_folder(high)\n",
             ["low links high, which is not declared above it"]),
            ("assembly outside x87/", {"low/a.h": 'void Wait() { __asm__ __volatile__("fwait"); }',
                                       "main.cc": 'int main() { asm ("fninit"); }'}, LAYERS,
             ["src/low/a.h holds inline assembly, which only x87/ may",
              "src/main.cc holds inline assembly, which only x87/ may"]),
        ]
        for name, files, layers, expected in cases:
            with self.subTest(name):
                problems, output = run_on(files, layers)
                self.assertEqual(problems, len(expected), output)
                for message in expected:
                    self.assertIn("error: " + message, output)

    def test_the_software_unit_includes_and_links_base_alone(self):
        src = REPOSITORY / "src"
        order, links = folder_includes.read_layers(src)
        self.assertEqual(links["soft"], ["base"])
        graph = folder_includes.read_includes(src, set(order))
        self.assertEqual(set(graph["soft"]), {"base"})

    def test_help_and_a_tree_without_layers_answer_without_a_traceback(self):
        script = REPOSITORY / "tools" / "folder_includes.py"
        shown = subprocess.run([sys.executable, script, "--help"], capture_output=True,
                               text=True, check=False)
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        self.assertIn("usage: folder_includes.py [-h] [repository]", shown.stdout)
        with tempfile.TemporaryDirectory() as root:
            refused = subprocess.run([sys.executable, script, root], capture_output=True,
                                     text=True, check=False)
        self.assertEqual(refused.returncode, 2)
        self.assertIn("holds no src/CMakeLists.txt", refused.stderr)
        self.assertNotIn("Traceback", refused.stderr)


if __name__ == "__main__":
    unittest.main()
