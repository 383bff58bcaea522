#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Include cycles among a folder's files: exit 1 and name them when one exists.

A header and the .cpp of the same name are one node. A .cpp without a header
of its own belongs to the node of each class whose members it defines (the
overlays' pieces live in several files). An edge is an include of another of
the folder's headers. Usage: include_cycles.py FOLDER...
"""
import os
import re
import sys
from collections import defaultdict


def nodes_and_edges(folder):
    files = sorted(f for f in os.listdir(folder) if f.endswith((".h", ".cpp")))
    text = {f: open(os.path.join(folder, f), encoding="utf-8").read() for f in files}
    headers = {f[:-2] for f in files if f.endswith(".h")}
    owner = {}  # class -> header stem declaring it
    for h in headers:
        for c in re.findall(r"^(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{]", text[h + ".h"], re.M):
            owner.setdefault(c, h)
    edges = defaultdict(set)
    for f in files:
        stem = f.rsplit(".", 1)[0]
        if stem in headers:
            belongs = {stem}
        else:
            defined = re.findall(r"^[\w:<>&\*\s,]*?\b(\w+)::~?\w+\(", text[f], re.M)
            belongs = {owner[c] for c in defined if c in owner} or {stem}
        for node in belongs:
            edges[node]
            for inc in re.findall(r'^#include "([\w/]+)\.h"', text[f], re.M):
                if inc in headers and inc != node:
                    edges[node].add(inc)
    return edges


def cycles(edges):
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(100000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def main():
    status = 0
    for folder in sys.argv[1:] or ["chart"]:
        edges = nodes_and_edges(folder)
        for c in cycles(edges):
            status = 1
            print(f"{folder}: a cycle of {len(c)}:")
            for v in c:
                inside = sorted(w for w in edges[v] if w in c)
                print(f"  {v} -> {', '.join(inside)}")
    return status


if __name__ == "__main__":
    sys.exit(main())
