#!/usr/bin/env python3
"""Lists the circles in the include graph of the product code.

A unit is a header with its source (same folder, same base name). Tests,
benchmarks, fuzzers, the test support and the tools are left out: they sit
on top of the product and may include anything. Includes are written by bare
file name, so a name is resolved as the compiler would find it: first beside
the including file, then anywhere in the tree.

    tools/include-circles.py [ROOT]      exit 1 when there is a circle
    tools/include-circles.py --rooms     also prints each room's includes
"""
import os
import re
import sys
from collections import defaultdict

LEFT_OUT = {'tests', 'benchmarks', 'fuzz', 'testsupport', 'tools', 'node_modules', '.git'}
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def source_files(root):
    for folder, subfolders, names in os.walk(root):
        at_top = os.path.samefile(folder, root)
        subfolders[:] = [s for s in subfolders
                         if s not in LEFT_OUT and not (at_top and s.startswith('build'))]
        for name in names:
            if name.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(folder, name), root)


def unit_of(path):
    return os.path.splitext(path)[0]


def include_graph(root):
    files = list(source_files(root))
    by_name = defaultdict(list)
    for path in files:
        by_name[os.path.basename(path)].append(path)

    def resolve(name, includer):
        found = by_name.get(os.path.basename(name), [])
        beside = [p for p in found if os.path.dirname(p) == os.path.dirname(includer)]
        return (beside or found or [None])[0]

    graph = defaultdict(set)
    for path in files:
        unit = unit_of(path)
        graph[unit]
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as text:
            for line in text:
                match = INCLUDE.match(line)
                target = match and resolve(match.group(1), path)
                if target and unit_of(target) != unit:
                    graph[unit].add(unit_of(target))
    return graph


def circles(graph):
    """Strongly connected components of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(start):
        # Iterative, so a long chain of includes cannot exhaust Python's stack.
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, targets = work[-1]
            target = next(targets, None)
            if target is not None:
                if target not in index:
                    index[target] = low[target] = len(index)
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph[target]))))
                elif target in on_stack:
                    low[unit] = min(low[unit], index[target])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == unit:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


def print_rooms(graph):
    rooms = defaultdict(set)
    for unit, targets in graph.items():
        for target in targets:
            if os.path.dirname(target) != os.path.dirname(unit):
                rooms[os.path.dirname(unit)].add(os.path.dirname(target))
    for room in sorted({os.path.dirname(u) for u in graph}):
        print(f'{room}: {", ".join(sorted(rooms[room])) or "-"}')


def main(arguments):
    show_rooms = '--rooms' in arguments
    roots = [a for a in arguments if a != '--rooms']
    root = roots[0] if roots else os.path.join(os.path.dirname(__file__), '..')
    graph = include_graph(root)
    if show_rooms:
        print_rooms(graph)
    found = circles(graph)
    for component in found:
        print(f'circle of {len(component)} units:')
        for unit in component:
            print('   ', unit)
    print(f'{len(graph)} units, {len(found)} circles')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
