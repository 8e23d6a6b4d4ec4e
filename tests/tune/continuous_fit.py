#!/usr/bin/env python3
"""The best continuous fit of a band set, for comparing the box's stepped fit
against. Reads the problem the test writes (grid, wanted curve, weights, null
points, limits, band types and one start), fits the same number of bands of the
same types with continuous frequency, gain and Q inside the same limits, and
prints "start RMS" (the start's error, as this script computes it) and
"optimum RMS". Its filters are the Audio EQ Cookbook's at 48 kHz, written out
here from the formulas; nothing is shared with the program under test."""

import math
import sys

import numpy as np
from scipy.optimize import least_squares

RATE = 48000.0
PEAKING, LOW_SHELF, HIGH_SHELF = 1, 2, 3
SHELF_SLOPE = (0.4, 1.6)


def bands_db(kinds, hz, q, gain, w):
    """Summed gain in dB at w of bands given as arrays, one entry a band."""
    kinds = np.asarray(kinds)[:, None]
    a = (10.0 ** (np.asarray(gain) / 40.0))[:, None]
    w0 = (2.0 * np.pi * np.asarray(hz) / RATE)[:, None]
    q = np.asarray(q)[:, None]
    cw, sw = np.cos(w0), np.sin(w0)
    # Peaking.
    alpha = sw / (2.0 * q)
    peak_b = [1 + alpha * a, -2 * cw, 1 - alpha * a]
    peak_a = [1 + alpha / a, -2 * cw, 1 - alpha / a]
    # Shelves: q is the slope S.
    alpha = sw / 2.0 * np.sqrt(np.maximum((a + 1.0 / a) * (1.0 / q - 1.0) + 2.0, 0.0))
    k = 2.0 * np.sqrt(a) * alpha
    low_b = [a * ((a + 1) - (a - 1) * cw + k), 2 * a * ((a - 1) - (a + 1) * cw),
             a * ((a + 1) - (a - 1) * cw - k)]
    low_a = [(a + 1) + (a - 1) * cw + k, -2 * ((a - 1) + (a + 1) * cw),
             (a + 1) + (a - 1) * cw - k]
    high_b = [a * ((a + 1) + (a - 1) * cw + k), -2 * a * ((a - 1) + (a + 1) * cw),
              a * ((a + 1) + (a - 1) * cw - k)]
    high_a = [(a + 1) - (a - 1) * cw + k, 2 * ((a - 1) - (a + 1) * cw),
              (a + 1) - (a - 1) * cw - k]

    def pick(peak, low, high):
        return [np.where(kinds == PEAKING, p, np.where(kinds == LOW_SHELF, lo, hi))
                for p, lo, hi in zip(peak, low, high)]

    b = pick(peak_b, low_b, high_b)
    d = pick(peak_a, low_a, high_a)
    z = np.exp(-1j * w)[None, :]
    num = b[0] + b[1] * z + b[2] * z * z
    den = d[0] + d[1] * z + d[2] * z * z
    return np.sum(20.0 * np.log10(np.abs(num) / np.abs(den)), axis=0)


def read(path):
    points, bands, limits = [], [], None
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith('#'):
                continue
            if words[0] == 'point':
                points.append([float(v) for v in words[1:5]])
            elif words[0] == 'limits':
                limits = [float(v) for v in words[1:7]]
            elif words[0] == 'band':
                bands.append((int(words[1]), float(words[2]), float(words[3]), float(words[4])))
    return np.array(points), limits, bands


def main():
    points, limits, bands = read(sys.argv[1])
    hz, want, weight, null = points[:, 0], points[:, 1], points[:, 2], points[:, 3] > 0
    w = 2.0 * math.pi * hz / RATE
    low_hz, high_hz, max_boost, max_cut, min_q, max_q = limits
    kinds = [b[0] for b in bands]

    lower, upper = [], []
    for kind in kinds:
        q_range = (min_q, max_q) if kind == PEAKING else SHELF_SLOPE
        lower += [math.log(low_hz), -max_cut, math.log(q_range[0])]
        upper += [math.log(high_hz), max_boost, math.log(q_range[1])]
    lower, upper = np.array(lower), np.array(upper)

    def residuals(x):
        eq = bands_db(kinds, np.exp(x[0::3]), np.exp(x[2::3]), x[1::3], w)
        return np.where(null, np.maximum(eq, 0.0), weight * (eq - want))

    def rms(x):
        r = residuals(x)
        return math.sqrt(float(np.sum(r * r)) / float(np.sum(weight)))

    start = []
    for kind, f, q, gain in bands:
        start += [math.log(f), gain, math.log(q)]
    start = np.clip(np.array(start), lower, upper)
    starts = [start]
    rng = np.random.default_rng(1)
    for _ in range(3):
        starts.append(lower + rng.uniform(0.1, 0.9, size=lower.size) * (upper - lower))

    best = math.inf
    for x0 in starts:
        if not kinds:
            best = rms(x0)
            break
        fit = least_squares(residuals, x0, bounds=(lower, upper), method='trf',
                            x_scale='jac', max_nfev=200)
        best = min(best, rms(fit.x))
    print(f'start {rms(start):.6f}')
    print(f'optimum {best:.6f}')


if __name__ == '__main__':
    main()
