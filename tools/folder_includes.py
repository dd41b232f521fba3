#!/usr/bin/env python3
"""Prints the include graph between the folders of src/ and checks it against the layers.

The layers are the library declarations of src/CMakeLists.txt, in their order: base first,
then one `torvanix_folder(<folder> <folders it links>...)` line per folder. A folder may
include the folders it links and, through them, everything they link. The check fails (exit
status 1) on an include of any other folder, which runs up the layers or sideways, on a folder
that is not declared or that links one declared after it, and on a cycle in the graph.

Usage: folder_includes.py [REPOSITORY]   (default: the repository this script lies in)
"""

import pathlib
import re
import sys

DECLARATION = re.compile(r"^\s*torvanix_folder\(\s*([\w]+)((?:\s+[\w]+)*)\s*\)", re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([\w]+)/', re.MULTILINE)
ROOT = "(root)"  # the files directly in src/: the program's entry, which may join any folders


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


def read_includes(src, folders):
    """Returns {from: {to: count}} for the includes of one src/ folder by another."""
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cc") or not path.is_file():
            continue
        relative = path.relative_to(src)
        source = relative.parts[0] if len(relative.parts) > 1 else ROOT
        edges = graph.setdefault(source, {})
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            if target in folders and target != source:
                edges[target] = edges.get(target, 0) + 1
    return graph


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
    for problem in problems:
        print("error: " + problem)
    if not problems:
        print("every include runs down the layers; no cycle")
    return len(problems)


def main(arguments):
    repository = pathlib.Path(arguments[1]) if len(arguments) > 1 else \
        pathlib.Path(__file__).resolve().parent.parent
    return 1 if check(repository) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
