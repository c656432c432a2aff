#!/usr/bin/env python3
# Zandrel Tessaly - GPL-3.0-or-later
# Fits the weights of the suggestion order (suggestionrank.cpp, Score) on
# the tuned halves of the benchmark's lists and shows the held-out halves:
#
#   zt_spelling_suggestion_bench --features=list.tsv
#   zt_spelling_suggestion_bench --misspellings=outside/spelling/bench/byear --features=byear.tsv
#   tune_weights.py list.tsv byear.tsv            # a grid search
#   tune_weights.py list.tsv byear.tsv W1,W2,...  # one set of weights
#
# The weights, in order: typing, sound, frequency, split, case, hunspell's
# place, not offered by hunspell, the sound-alikes' place, another first
# letter, letters lost (not a sound-alike), the near words' place, a near
# word alone, sounds lost (a sound-alike).  The objective: first right plus
# first five plus first five two or more edits away on the list, and half
# of first right plus first five on the spellings by ear.
import collections
import itertools
import math
import sys


def load(path):
    rows, words = collections.defaultdict(list), {}
    for line in open(path):
        f = line.rstrip('\n').split('\t')
        i, held, meant = int(f[0]), int(f[1]), f[3] == '1'
        weight = float(f[6])
        band = math.floor(weight / 1000) if weight > 0 else 0
        level = band + math.log10(1 + (weight - band * 1000)) / 3 if weight > 0 else 0
        rows[i].append(dict(typing=float(f[7]), sound=float(f[8]), level=level, split=int(f[9]),
                            case=int(f[10]), hunspell=int(f[4]), alike=int(f[5]), other=int(f[11]),
                            lost=int(f[12]), near=int(f[14]), lostSounds=int(f[15]), meant=meant))
        words[i] = (held, int(f[13]))
    return rows, words


def score(w, c):
    s = w[0] * c['typing'] + w[1] * c['sound'] - w[2] * c['level'] + w[3] * c['split'] + w[4] * c['case']
    s += -w[5] / (1 + c['hunspell']) if c['hunspell'] >= 0 else w[6]
    if c['alike'] >= 0:
        s -= w[7] / (1 + c['alike'])
    s += w[8] * c['other'] + (w[9] * c['lost'] if c['alike'] < 0 else w[12] * c['lostSounds'])
    if c['near'] >= 0:
        s -= w[10] / (1 + c['near'])
        if c['hunspell'] < 0 and c['alike'] < 0:
            s += w[11]
    return s


def figures(w, data, half):
    rows, words = data
    t = {1: [0, 0, 0], 2: [0, 0, 0]}  # words, first right, among the first five
    for i, cands in rows.items():
        held, edits = words[i]
        if held != half:
            continue
        k = 1 if edits <= 1 else 2
        ranked = sorted(range(len(cands)), key=lambda n: (score(w, cands[n]), n))
        t[k][0] += 1
        t[k][1] += cands[ranked[0]]['meant']
        t[k][2] += any(cands[n]['meant'] for n in ranked[:5])
    n = t[1][0] + t[2][0]
    pct = lambda a, b: 100.0 * a / max(b, 1)
    return dict(first=pct(t[1][1] + t[2][1], n), five=pct(t[1][2] + t[2][2], n),
                first1=pct(t[1][1], t[1][0]), five1=pct(t[1][2], t[1][0]),
                first2=pct(t[2][1], t[2][0]), five2=pct(t[2][2], t[2][0]), n1=t[1][0], n2=t[2][0])


def show(p):
    return ('first %.1f five %.1f | one edit (%d) %.1f %.1f | two or more (%d) %.1f %.1f' %
            (p['first'], p['five'], p['n1'], p['first1'], p['five1'], p['n2'], p['first2'], p['five2']))


def objective(w, lists, half=0):
    a, b = figures(w, lists[0], half), figures(w, lists[1], half)
    return a['first'] + a['five'] + a['five2'] + 0.5 * (b['first'] + b['five']), a, b


def main():
    lists = [load(p) for p in sys.argv[1:3]]
    if len(sys.argv) > 3:
        w = [float(x) for x in sys.argv[3].split(',')]
        for half, name in ((0, 'tuned'), (1, 'held out')):
            _, a, b = objective(w, lists, half)
            print(name, 'list:', show(a), '|| by ear:', show(b))
        return
    best = None
    grid = itertools.product([0.35, 0.4], [0.3, 0.5], [0, 0.3], [0.5, 0.8], [0.1, 0.2, 0.4], [0.1, 0.15],
                             [0.2, 0.4], [0.3, 0.5, 0.8])
    for c, hp, wf, wl, ha, wn, wno, wls in grid:
        w = [0.7, 0.3, c, 1.5, 0.8, hp, ha, 0.225, wf, wl, wn, wno, wls]
        o, a, b = objective(w, lists)
        if best is None or o > best[0]:
            best = (o, w)
            print('%.2f' % o, ','.join(str(x) for x in w), show(a), flush=True)
    print('best', ','.join(str(x) for x in best[1]))


main()
