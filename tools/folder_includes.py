#!/usr/bin/env python3
"""Prints the include graph between the folders of src/ and checks it against the layers.

The layers are the library declarations of src/CMakeLists.txt, in their order: base first,
then one `torvanix_folder(<folder> <folders it links>...)` line per folder. A folder may
include the folders it links and, through them, everything they link. The check fails (exit
status 1) on an include of any other folder, which runs up the layers or sideways, on a folder
that is not declared or that links one declared after it, on a cycle in the graph, and on
inline assembly outside x87/, the one folder that writes the x87's instructions.

Usage: folder_includes.py [REPOSITORY]   (default: the repository this script lies in)
"""

import argparse
import pathlib
import re
import sys

DECLARATION = re.compile(r"^\s*torvanix_folder\(\s*([\w]+)((?:\s+[\w]+)*)\s*\)", re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([\w]+)/', re.MULTILINE)
ROOT = "(root)"  # the files directly in src/: the program's entry, which may join any folders
ASSEMBLY = re.compile(r"\b(?:asm|__asm__)\s*(?:volatile|__volatile__)?\s*\(")
ASSEMBLY_FOLDER = "x87"


def read_layers(src):
    """Returns the folders in layer order and what each links, from src/CMakeLists.txt."""
    text = (src / "CMakeLists.txt").read_text()
    order = ["base"]
    links = {"base": []}
    for folder, linked in DECLARATION.findall(text):
        order.append(folder)
        links[folder] = linked.split()
    return order, links


def reachable(links):
    """Returns, for each folder, every folder it links directly or through others."""
    closure = {}

    def visit(folder, seen):
        for linked in links.get(folder, []):
            if linked not in seen:
                seen.add(linked)
                visit(linked, seen)
        return seen

    for folder in links:
        closure[folder] = visit(folder, set())
    return closure


def source_files(src):
    """Yields (folder, path, text) for every .h and .cc file below src/, the folder ROOT for
    the files directly in it."""
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cc") or not path.is_file():
            continue
        relative = path.relative_to(src)
        folder = relative.parts[0] if len(relative.parts) > 1 else ROOT
        yield folder, path, path.read_text(errors="replace")


def read_includes(src, folders):
    """Returns {from: {to: count}} for the includes of one src/ folder by another."""
    graph = {}
    for source, _, text in source_files(src):
        edges = graph.setdefault(source, {})
        for target in INCLUDE.findall(text):
            if target in folders and target != source:
                edges[target] = edges.get(target, 0) + 1
    return graph


def assembly_outside(src):
    """Returns the files below src/ outside x87/ that hold inline assembly."""
    return [path.relative_to(src.parent) for folder, path, text in source_files(src)
            if folder != ASSEMBLY_FOLDER and ASSEMBLY.search(text)]


def find_cycle(graph):
    """Returns one cycle of the graph as a list of folders, or None."""
    state = {}  # 1 while on the path, 2 when finished

    def visit(folder, path):
        state[folder] = 1
        for target in sorted(graph.get(folder, {})):
            if state.get(target) == 1:
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target, path + [target])
                if cycle:
                    return cycle
        state[folder] = 2
        return None

    for folder in sorted(graph):
        if folder not in state:
            cycle = visit(folder, [folder])
            if cycle:
                return cycle
    return None


def check(repository):
    """Prints the graph and the problems found; returns the number of problems."""
    src = repository / "src"
    order, links = read_layers(src)
    rank = {folder: index for index, folder in enumerate(order)}
    folders = {path.name for path in src.iterdir() if path.is_dir()}
    problems = []
    for folder in sorted(folders - set(order)):
        problems.append(f"{folder}/ is no library of src/CMakeLists.txt")
    for folder in order[1:]:
        for linked in links[folder]:
            if rank.get(linked, len(order)) >= rank[folder]:
                problems.append(f"{folder} links {linked}, which is not declared above it")
    graph = read_includes(src, folders | set(order))
    closure = reachable(links)
    width = max(len(name) for name in order + [ROOT])
    print("layers, lowest first: " + " ".join(order))
    for folder in [name for name in order if name in folders or name in graph] + [ROOT]:
        edges = graph.get(folder, {})
        listed = ", ".join(f"{target} ({edges[target]})" for target in
                           sorted(edges, key=lambda name: rank.get(name, len(order))))
        print(f"{folder:<{width}}  includes {listed or 'no other folder'}")
        if folder == ROOT:
            continue
        for target in edges:
            if target not in closure.get(folder, set()):
                way = "up the layers" if rank.get(target, 0) > rank.get(folder, 0) else "sideways"
                problems.append(f"{folder} includes {target}, which it does not link ({way})")
    cycle = find_cycle({name: edges for name, edges in graph.items() if name != ROOT})
    if cycle:
        problems.append("cycle: " + " -> ".join(cycle))
    for path in assembly_outside(src):
        problems.append(f"{path} holds inline assembly, which only {ASSEMBLY_FOLDER}/ may")
    for problem in problems:
        print("error: " + problem)
    if not problems:
        print("every include runs down the layers; no cycle; inline assembly in "
              f"{ASSEMBLY_FOLDER}/ alone")
    return len(problems)


def main(arguments):
    parser = argparse.ArgumentParser(
        prog="folder_includes.py", formatter_class=argparse.RawDescriptionHelpFormatter,
        description=__doc__.split("\n\nUsage:")[0])
    parser.add_argument("repository", nargs="?", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the repository to check (default: the one this script lies in)")
    repository = parser.parse_args(arguments[1:]).repository
    if not (repository / "src" / "CMakeLists.txt").is_file():
        parser.error(f"{repository} holds no src/CMakeLists.txt")
    return 1 if check(repository) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
