#!/usr/bin/env python3
"""The best continuous fit of a band set, for comparing the box's stepped fit
against. Reads each problem the test writes (grid, wanted curve, weights, null
points, limits, band types, one start and how many starts to try), one file a
problem, fits the same
number of bands of the same types with continuous frequency, gain and Q inside
the same limits, and prints "start RMS" (the start's error, as this script
computes it) and "optimum RMS" for each file in turn. One process answers
them all: loading SciPy costs more than a small fit. Its filters are the Audio EQ Cookbook's at 48 kHz, written out
here from the formulas; nothing is shared with the program under test."""

import math
import sys

import numpy as np
from scipy.optimize import least_squares

RATE = 48000.0
PEAKING, LOW_SHELF, HIGH_SHELF = 1, 2, 3
SHELF_SLOPE = (0.4, 1.6)
STARTS = 4
# Starts when a problem names none. The starts beyond the first are tried
# on every COARSE_EVERY-th point;
# those within PROMISE of the best there are fitted on all points. A start
# from the best so far sets HOP_BANDS of its bands anew.
COARSE_EVERY = 3
PROMISE = 1.1
HOP_BANDS = 3
# SciPy's forward-difference step, relative to a value's size.
STEP = np.sqrt(np.finfo(float).eps)


def coefficients(kind, q, a, cw, sw, root_a):
    """The numerator's and the denominator's coefficients of one band."""
    if kind == PEAKING:
        alpha = sw / (2.0 * q)
        return (1 + alpha * a, -2 * cw, 1 - alpha * a), (1 + alpha / a, -2 * cw, 1 - alpha / a)
    # Shelves: q is the slope S.
    alpha = sw / 2.0 * math.sqrt(max((a + 1.0 / a) * (1.0 / q - 1.0) + 2.0, 0.0))
    k = 2.0 * root_a * alpha
    if kind == LOW_SHELF:
        return ((a * ((a + 1) - (a - 1) * cw + k), 2 * a * ((a - 1) - (a + 1) * cw),
                 a * ((a + 1) - (a - 1) * cw - k)),
                ((a + 1) + (a - 1) * cw + k, -2 * ((a - 1) + (a + 1) * cw),
                 (a + 1) + (a - 1) * cw - k))
    return ((a * ((a + 1) + (a - 1) * cw + k), -2 * a * ((a - 1) + (a + 1) * cw),
             a * ((a + 1) + (a - 1) * cw - k)),
            ((a + 1) - (a - 1) * cw + k, 2 * ((a - 1) - (a + 1) * cw),
             (a + 1) - (a - 1) * cw - k))


def each_band_db(kinds, hz, q, gain, z):
    """Gain in dB at z = exp(-jw), a row, of each band given as arrays, one
    row a band."""
    # The powers, sines and cosines are NumPy's (its own, which differ from
    # the C library's in the last bit), a band's few coefficients plain
    # floats: NumPy's numbers without its cost per call on arrays of ten.
    a = 10.0 ** (np.asarray(gain) / 40.0)
    w0 = 2.0 * np.pi * np.asarray(hz) / RATE
    c = np.array([coefficients(*band) for band in zip(
        kinds, np.asarray(q).tolist(), a.tolist(), np.cos(w0).tolist(), np.sin(w0).tolist(),
        np.sqrt(a).tolist())])
    b = [c[:, 0, i, None] for i in range(3)]
    d = [c[:, 1, i, None] for i in range(3)]
    num = b[0] + b[1] * z + b[2] * z * z
    den = d[0] + d[1] * z + d[2] * z * z
    return 20.0 * np.log10(np.abs(num) / np.abs(den))


def read(path):
    points, bands, limits, starts = [], [], None, None
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith('#'):
                continue
            if words[0] == 'point':
                points.append([float(v) for v in words[1:5]])
            elif words[0] == 'limits':
                limits = [float(v) for v in words[1:7]]
            elif words[0] == 'starts':
                starts = int(words[1])
            elif words[0] == 'band':
                bands.append((int(words[1]), float(words[2]), float(words[3]), float(words[4])))
    return np.array(points), limits, bands, starts


class Problem:
    """The sum of squares of the error of bands of `kinds` at the points
    `every` apart, its own Jacobian, and the RMS over those points."""

    def __init__(self, points, kinds, lower, upper, every=1):
        points = points[::every]
        self.hz, self.want, self.weight = points[:, 0], points[:, 1], points[:, 2]
        self.null = points[:, 3] > 0
        self.z = np.exp(-1j * (2.0 * math.pi * self.hz / RATE))[None, :]
        self.kinds, self.lower, self.upper = kinds, lower, upper

    def each_band(self, x):
        return each_band_db(self.kinds, np.exp(x[0::3]), np.exp(x[2::3]), x[1::3], self.z)

    def residuals_of(self, eq):
        return np.where(self.null, np.maximum(eq, 0.0), self.weight * (eq - self.want))

    def residuals(self, x):
        return self.residuals_of(np.sum(self.each_band(x), axis=0))

    def jacobian(self, x):
        # SciPy's forward differences, its steps turned back at the bounds as
        # it turns them; but a band's gain depends on its own three values
        # only, so each step computes one band again, not every band. The
        # bands are summed as residuals() sums them: the columns are the ones
        # SciPy would find, for a fraction of the work.
        lower, upper = self.lower, self.upper
        h = STEP * np.where(x >= 0.0, 1.0, -1.0) * np.maximum(1.0, np.abs(x))
        h = np.where(((x + h < lower) | (x + h > upper))
                     & (np.abs(h) <= np.maximum(x - lower, upper - x)), -h, h)
        column = np.arange(x.size)
        band = column // 3
        values = x.reshape(-1, 3)[band]
        values[column, column % 3] += h
        dx = values[column, column % 3] - x
        base = self.each_band(x)
        rows = np.repeat(base[None, :, :], x.size, axis=0)
        rows[column, band] = each_band_db(np.repeat(self.kinds, 3), np.exp(values[:, 0]),
                                          np.exp(values[:, 2]), values[:, 1], self.z)
        steps = self.residuals_of(np.sum(rows, axis=1)) - self.residuals_of(np.sum(base, axis=0))
        return (steps / dx[:, None]).T

    def fit(self, x0, evaluations):
        return least_squares(self.residuals, x0, bounds=(self.lower, self.upper), method='trf',
                             x_scale='jac', max_nfev=evaluations, jac=self.jacobian).x

    def rms(self, x):
        r = self.residuals(x)
        return math.sqrt(float(np.sum(r * r)) / float(np.sum(self.weight)))


def solve(path, starts):
    """The start's RMS and the best RMS after each start in turn; `starts`,
    when given, instead of the problem's own number of starts."""
    points, limits, bands, own_starts = read(path)
    starts = starts or own_starts or STARTS
    low_hz, high_hz, max_boost, max_cut, min_q, max_q = limits
    kinds = [b[0] for b in bands]

    lower, upper = [], []
    for kind in kinds:
        q_range = (min_q, max_q) if kind == PEAKING else SHELF_SLOPE
        lower += [math.log(low_hz), -max_cut, math.log(q_range[0])]
        upper += [math.log(high_hz), max_boost, math.log(q_range[1])]
    lower, upper = np.array(lower), np.array(upper)
    full = Problem(points, kinds, lower, upper)

    start = []
    for kind, f, q, gain in bands:
        start += [math.log(f), gain, math.log(q)]
    start = np.clip(np.array(start), lower, upper)
    if not kinds:
        return full.rms(start), [full.rms(start)]

    # A sum of bands has many local optima: from the stepped fit's bands
    # alone SciPy can stop 20 % above the best it finds elsewhere. The
    # other starts alternate between anywhere in the bounds and the best so
    # far with a few bands set anew; each is fitted on every third point,
    # and one that comes near the best is fitted again on all of them.
    # Seeded, so each run finds the same.
    coarse = Problem(points, kinds, lower, upper, COARSE_EVERY)
    rng = np.random.default_rng(1)
    best = full.fit(start, 200)
    best_rms, best_coarse = full.rms(best), coarse.rms(best)
    history = [best_rms]
    for n in range(1, starts):
        if n % 2:
            x0 = lower + rng.uniform(0.1, 0.9, size=lower.size) * (upper - lower)
        else:
            x0 = best.copy()
            for b in rng.choice(len(kinds), size=min(HOP_BANDS, len(kinds)), replace=False):
                at = slice(3 * b, 3 * b + 3)
                x0[at] = lower[at] + rng.uniform(0.1, 0.9, size=3) * (upper[at] - lower[at])
        x = coarse.fit(x0, 50)
        if coarse.rms(x) < PROMISE * best_coarse:
            x = full.fit(x, 200)
            if full.rms(x) < best_rms:
                best, best_rms, best_coarse = x, full.rms(x), coarse.rms(x)
        history.append(best_rms)
    return full.rms(start), history


def main():
    args = sys.argv[1:]
    # --starts N: how many starts (instead of the problem's own, or
    # STARTS); --history: print the best after each start too, to see where
    # more starts stop paying.
    starts, history = None, False
    while args and args[0].startswith('--'):
        option = args.pop(0)
        if option == '--starts':
            starts = int(args.pop(0))
        elif option == '--history':
            history = True
    for path in args:
        start, best = solve(path, starts)
        print(f'start {start:.6f}')
        print(f'optimum {best[-1]:.6f}')
        if history:
            print('# history ' + ' '.join(f'{b:.4f}' for b in best), flush=True)


if __name__ == '__main__':
    main()
