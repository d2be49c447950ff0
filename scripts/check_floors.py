#!/usr/bin/env python3
"""Checks the floor plan of the runner (docs/ARCHITECTURE.md): a unit (a
source and its header taken as one) includes only units of its own floor or
below, and no units include each other in a circle.

Usage: scripts/check_floors.py [ROOT] [--report]
  --report  prints the figures (arrows between areas, arrows up, circles,
            the largest tangle) even when the plan holds.
Exits 1 with the list of breaches.
"""
import os
import re
import sys

# The floors from the ground up; folders on one floor may include each
# other, as long as no circle forms.
FLOORS = [
    ["Platform"],
    ["Support"],
    ["Values"],
    ["Sound"],
    ["World"],
    ["Code"],
    ["Graphics"],
    ["Run"],
    ["Windows"],
    ["Functions"],
    ["Runner"],
]
FLOOR_OF = {area: i for i, areas in enumerate(FLOORS) for area in areas}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def area_of(rel):
    parts = rel.split("/")
    if parts[:2] == ["src", "Files"] and len(parts) >= 4:
        return parts[2]
    if parts[0] == "src":
        return "Runner"
    return None


def read_units(root):
    """Returns {unit: set(units it includes)} and {unit: area}."""
    files = {}
    for base, _, names in os.walk(os.path.join(root, "src")):
        for name in names:
            if name.endswith((".cpp", ".h", ".inc")):
                rel = os.path.relpath(os.path.join(base, name), root)
                files[rel] = None
    by_name = {}
    for rel in files:
        by_name.setdefault(os.path.basename(rel), []).append(rel)

    def unit_of(rel):
        stem, ext = os.path.splitext(rel)
        return rel if ext == ".inc" else stem

    deps, areas = {}, {}
    for rel in sorted(files):
        unit = unit_of(rel)
        areas[unit] = area_of(rel)
        deps.setdefault(unit, set())
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                cands = [target] if target in files else []
                if not cands:
                    near = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                    if near in files:
                        cands = [near]
                    elif "src/" + target in files:
                        cands = ["src/" + target]
                    else:
                        cands = by_name.get(os.path.basename(target), [])
                for c in cands[:1]:
                    other = unit_of(c)
                    if other != unit:
                        deps[unit].add(other)
    return deps, areas


def circles(deps):
    """Strongly connected components with more than one unit (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]
    sys.setrecursionlimit(10000)

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in deps.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(deps):
        if v not in index:
            visit(v)
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    report = "--report" in sys.argv
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    deps, areas = read_units(root)
    breaches = []
    for unit, area in sorted(areas.items()):
        if area not in FLOOR_OF:
            breaches.append(f"{unit}: folder '{area}' is on no floor")
    area_arrows, up = set(), []
    for unit, targets in sorted(deps.items()):
        for t in sorted(targets):
            a, b = areas[unit], areas[t]
            if a != b:
                area_arrows.add((a, b))
            if a in FLOOR_OF and b in FLOOR_OF and FLOOR_OF[b] > FLOOR_OF[a]:
                up.append(f"{unit} ({a}) includes {t} ({b}), a floor above")
    circ = circles(deps)
    breaches += up
    for c in circ:
        breaches.append("circle of %d units: %s" % (len(c), ", ".join(c)))
    if report:
        up_areas = {(a, b) for a, b in area_arrows
                    if a in FLOOR_OF and b in FLOOR_OF and FLOOR_OF[b] > FLOOR_OF[a]}
        print(f"units: {len(deps)}; arrows between areas: {len(area_arrows)}, "
              f"running up: {len(up_areas)}; unit arrows running up: {len(up)}; "
              f"circles: {len(circ)}; largest tangle: {max((len(c) for c in circ), default=0)} units")
    if breaches:
        print("check_floors: the floor plan (docs/ARCHITECTURE.md) is broken:", file=sys.stderr)
        for b in breaches:
            print("  " + b, file=sys.stderr)
        return 1
    print("check_floors: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
