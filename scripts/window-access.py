#!/usr/bin/env python3
"""Counts member accesses from code outside a window class into that window.

An access is `frmX::get()->m`, `v->m` on a variable or parameter of type
frmX*, or frmX::get() (or such a variable) handed to other code, in a file
that is not frmX's own: neither its header, nor a file whose first include is
that header, nor one that defines frmX's methods. Each access is a call of a
public method ("call"), a touch of a control or field ("widget/field"), or the
window handed on ("handed"). Opening and closing another window through the
form registry (showForm, unload, loaded) is counted apart.

    scripts/window-access.py [folder] [-v] [--max=N]    # -v lists every access

With --max=N it fails (exit status 1) when there are more than N member
accesses: ctest runs it with the figure reached so far, so the count only
goes down."""
import re, sys, os, collections
limit = None
for a in sys.argv[1:]:
    if a.startswith('--max='): limit = int(a[len('--max='):])
args = [a for a in sys.argv[1:] if a != '-v' and not a.startswith('--max=')]
root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
verbose = '-v' in sys.argv
folders = ['sim', 'views', 'startup', 'table', 'elements', 'approach', 'ui']
wins = set()
for d in folders:
    for f in os.listdir(os.path.join(root, d)):
        if f.endswith('.h'):
            for m in re.finditer(r'class (frm\w+) : public FormWindow', open(os.path.join(root, d, f)).read()):
                wins.add(m.group(1))
total = collections.Counter(); kinds = collections.Counter(); reg = collections.Counter()
for d in folders + ['.']:
    p = os.path.join(root, d)
    for f in sorted(os.listdir(p)):
        if not f.endswith(('.cpp', '.h')): continue
        path = os.path.join(p, f)
        src = open(path, encoding='utf-8').read()
        lines = [re.sub(r'//.*', '', l) for l in src.split('\n')]
        own = set()
        for l in lines:
            for m in re.finditer(r'^(?:[\w:<>*&]+ \**)*(frm\w+)::~?\w+\(', l):
                if not re.search(r'=|return|\bif\b', l.split(m.group(1))[0]): own.add(m.group(1))
        first = re.search(r'^#include "(?:\w+/)?(\w+)\.h"', src, re.M)
        if first and first.group(1) in wins: own.add(first.group(1))  # the window's implementation file
        lines = ['' if l.startswith('#') else l for l in lines]
        base = os.path.splitext(f)[0]
        if base in wins: own.add(base)
        var = {}
        for l in lines:
            for m in re.finditer(r'\b(frm\w+)\s*\*\s*(\w+)\s*[=,)]', l):
                if m.group(1) in wins: var[m.group(2)] = m.group(1)
        for i, l in enumerate(lines, 1):
            hits = []
            for m in re.finditer(r'\b(frm\w+)::get\(\)(->)?', l):
                c = m.group(1)
                if c in own: continue
                pre = l[:m.start()]
                if re.search(r'\b' + c + r'\s*\*\s*\w+\s*=\s*$', pre): continue  # declaration, counted at use
                if m.group(2):
                    call = re.match(r'\w+\s*\(', l[m.end():])
                    hits.append((c, 'call' if call else 'widget/field'))
                else:
                    hits.append((c, 'handed'))
            for v, c in var.items():
                if c in own: continue
                for m in re.finditer(r'\b' + v + r'\b(->)?', l):
                    if m.group(1):
                        call = re.match(r'\w+\s*\(', l[m.end():])
                        hits.append((c, 'call' if call else 'widget/field'))
                    elif not re.search(r'\b' + c + r'\s*\*\s*$', l[:m.start()]): hits.append((c, 'handed'))
            for m in re.finditer(r'\b(frm\w+)::(showForm|unload|loaded)\(', l):
                if m.group(1) not in own: reg[d] += 1
            for c, how in hits:
                total[(d)] += 1
                kinds[(d, how)] += 1
                if verbose: print(f'{path}:{i}: {c} via {how}: {l.strip()}')
print('member accesses into other windows:', sum(total.values()), dict(total))
print('by kind:', dict(sorted(kinds.items())))
print('registry calls (show/unload/loaded) on other windows:', sum(reg.values()), dict(reg))
if limit is not None and sum(total.values()) > limit:
    print(f'more member accesses into other windows than the {limit} allowed: use a public method named for the work')
    sys.exit(1)
