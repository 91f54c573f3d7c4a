#!/usr/bin/env python3
"""Checks that the units of core/ include each other without new cycles.

A unit is a header and its source (core/x.h with core/x.cpp); unit a needs
unit b when either file of a includes core/b.h. Every cycle of units that is
not one of the known pairs below is printed, and the script exits 1.
"""
import os
import re
import sys

# Pairs that need each other by design: the calendar and the date state it
# fills, the sky's date and the stars placed by it.
KNOWN = [{"calendar", "state"}, {"skydate", "stars"}]

INCLUDE = re.compile(r'^\s*#\s*include\s+"core/([^"/]+)\.h"', re.M)


def graph(core):
    needs = {}
    for name in sorted(os.listdir(core)):
        unit, ext = os.path.splitext(name)
        if ext not in (".h", ".cpp"):
            continue
        with open(os.path.join(core, name), encoding="utf-8") as f:
            found = set(INCLUDE.findall(f.read()))
        found.discard(unit)
        needs.setdefault(unit, set()).update(found)
    for targets in list(needs.values()):
        for t in targets:
            needs.setdefault(t, set())
    return needs


def cycles(needs):
    """Strongly connected components of more than one unit (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(needs[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = set()
            while True:
                w = stack.pop()
                on.discard(w)
                comp.add(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(comp)

    sys.setrecursionlimit(10000)
    for v in sorted(needs):
        if v not in index:
            visit(v)
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    bad = [c for c in cycles(graph(os.path.join(root, "core"))) if c not in KNOWN]
    for c in bad:
        print("include cycle in core/: " + " ".join(sorted(c)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
