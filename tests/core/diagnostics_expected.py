#!/usr/bin/env python3
"""Expected values of tst_diagnostics, computed apart from the program.

Plain python3 (no numpy): float32 steps are emulated with struct, the
statistics are summed in double, and Student's t quantile is found by
bisection on a Simpson integration of the t density (not by the incomplete
beta function the program uses). Run it and paste its output into the
fixture table when a case changes.
"""
import math
import struct
from decimal import Decimal, ROUND_HALF_UP


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


LN10F = f32(math.log(10.0))


def t_quantile(df, alpha=0.05):
    c = math.exp(math.lgamma((df + 1) / 2) - math.lgamma(df / 2)) / math.sqrt(df * math.pi)

    def density(t):
        return c * (1 + t * t / df) ** (-(df + 1) / 2)

    def central(t, steps=20000):  # P(|T| < t), Simpson's rule
        h = t / steps
        s = density(0) + density(t)
        for i in range(1, steps):
            s += (4 if i % 2 else 2) * density(i * h)
        return 2 * s * h / 3

    lo, hi = 0.0, 1.0
    while central(hi) < 1 - alpha:
        lo, hi = hi, hi * 2
    for _ in range(60):
        mid = (lo + hi) / 2
        if central(mid) < 1 - alpha:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def e_form(x):
    """The "0.00E-0" form: 15 significant digits first, then halves up."""
    if x <= 0:
        return ''
    d = Decimal(repr(float('%.15g' % x)))
    e = d.adjusted()
    m = (d.scaleb(-e)).quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)
    if m >= 10:
        m = (m / 10).quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)
        e += 1
    return '%sE%d' % (m, e)


def bound_form(x, up, digits=3):
    """An interval end in the "0.00E-0" form rounded outward: down for the
    low end, up for the high one, from the 15 significant digits a double
    is reduced to."""
    from decimal import ROUND_CEILING, ROUND_FLOOR
    d = Decimal(repr(float('%.15g' % x)))
    e = d.adjusted()
    m = d.scaleb(-e).quantize(Decimal(1).scaleb(1 - digits), rounding=ROUND_CEILING if up else ROUND_FLOOR)
    if m >= 10:
        m = (m / 10).quantize(Decimal(1).scaleb(1 - digits), rounding=ROUND_CEILING)
        e += 1
    return '%sE%d' % (m, e)


def interval_forms(low, high):
    """Both ends outward, a digit more (up to five) while they print alike."""
    for digits in (3, 4, 5):
        lo = bound_form(low, False, digits) if low > 0 else ''
        hi = bound_form(high, True, digits)
        if lo != hi:
            break
    return lo, hi


def points(times, levels):
    pts = []
    for i, (t, lv) in enumerate(zip(times, levels), start=1):
        s = f32(abs(f32(lv)))
        if s > 0:
            pts.append((f32(t), f32(math.log(s) / LN10F), i))
    return pts


def k_of(geo, a, b, x1, x2):
    a, b = f32(a), f32(b)
    l1 = f32(a + f32(b * x1))
    l2 = f32(a + f32(b * x2))
    g = f32(abs(f32(f32(l1 - l2) / f32(x2 - x1))))
    L = f32(abs(f32(geo['top'] + 1.0) - f32(geo['top'])))
    de, D = f32(geo['de']), f32(geo['D'])
    B = 4.0 if geo['aquifer'] == 0 else 2.0
    return 0.66125 * de * de * (math.log(B * L / D) / LN10F) * g / L


def line(pts):
    n = len(pts)
    mx = sum(p[0] for p in pts) / n
    my = sum(p[1] for p in pts) / n
    qxx = sum((p[0] - mx) ** 2 for p in pts)
    qyy = sum((p[1] - my) ** 2 for p in pts)
    qxy = sum((p[0] - mx) * (p[1] - my) for p in pts)
    b = qxy / qxx
    a = my - b * mx
    return a, b, qxy / math.sqrt(qxx * qyy), qxx


def k_of_points(geo, pts):
    """k with these points taken as the range, as the fit gives it."""
    a, b, _, _ = line(pts)
    return k_of(geo, a, b, pts[0][0], pts[-1][0])


def neighbours(geo, pts, rng):
    """k of the windows of the range's length one point earlier and later."""
    i = pts.index(rng[0])
    n = len(rng)
    earlier = e_form(k_of_points(geo, pts[i - 1:i - 1 + n])) if i > 0 else ''
    later = e_form(k_of_points(geo, pts[i + 1:i + 1 + n])) if i + n < len(pts) else ''
    return earlier, later


def recommended(pts, s0):
    """The recommended range: the points from the first to the last whose
    s/s0 lies in 0.15-0.25; with none there, the two that straddle it; then
    grown to three by the neighbour nearer the band, the later on a tie."""
    ratios = [10 ** p[1] / s0 for p in pts]
    far = [max(q - 0.25, 0.15 - q, 0) for q in ratios]
    inside = [i for i, d in enumerate(far) if d == 0]
    if inside:
        lo, hi = inside[0], inside[-1]
    else:
        below = [i for i, q in enumerate(ratios) if q < 0.15 and i > 0]
        if not below:
            return []
        lo, hi = below[0] - 1, below[0]
    while hi - lo + 1 < 3 and (lo > 0 or hi + 1 < len(pts)):
        if hi + 1 < len(pts) and (lo == 0 or far[hi + 1] <= far[lo - 1]):
            hi += 1
        else:
            lo -= 1
    return pts[lo:hi + 1]


def band_k(geo, pts, s0):
    """k of the recommended range."""
    band = recommended(pts, s0)
    return e_form(k_of_points(geo, band)) if len(band) >= 2 else ''


def case(name, times, levels, first, last, geo):
    pts = points(times, levels)
    rng = [p for p in pts if first <= p[2] <= last]
    n = len(rng)
    a, b, r, qxx = line(rng)
    rss = sum((p[1] - a - b * p[0]) ** 2 for p in rng)
    se = math.sqrt(rss / (n - 2))
    sg = se / math.sqrt(qxx)
    q = t_quantile(n - 2)
    k = k_of(geo, a, b, rng[0][0], rng[-1][0])
    g = abs(b)
    low = k * (g - q * sg) / g
    high = k * (g + q * sg) / g
    s0 = f32(levels[0]) if f32(levels[0]) > 0 else 10 ** pts[0][1]
    af, bf = f32(a), f32(b)
    h1 = 10 ** f32(af + f32(bf * rng[0][0])) / s0
    h2 = 10 ** f32(af + f32(bf * rng[-1][0])) / s0
    # r as the fit holds it: in single precision, squared from there.
    r2 = f32(r) ** 2
    earlier, later = neighbours(geo, pts, rng)
    print('    // %s: points %d-%d, n = %d, t(%d) = %.12f' % (name, first, last, n, n - 2, q))
    print('    {"%s", %d, %d, %.12g, %.12g, "%s", "%s", "%s", %.12g, %.12g, "%s", "%s", "%s"},'
          % ((name, first, last, r2, sg, e_form(k)) + interval_forms(low, high) + (h1, h2,
             earlier, later, band_k(geo, pts, s0))))


WORKED_T = [0, 30, 60, 120, 180, 240, 300, 420, 600]
WORKED_L = [9.0, 7.2, 6.0, 4.6, 3.55, 2.75, 2.12, 1.30, 0.62]
GEO = {'top': 10.0, 'D': 0.066, 'de': 0.04, 'aquifer': 1}

if __name__ == '__main__':
    for df in (1, 2, 3, 5, 10, 30, 100):
        print('t quantile df %d: %.12f' % (df, t_quantile(df)))
    case('worked', WORKED_T, WORKED_L, 4, 7, GEO)
    case('three points', [0, 60, 120, 180, 240], [5.0, 3.1, 2.05, 1.3, 0.9], 2, 4, GEO)
    noisy_t = [0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220]
    noisy_l = [6.0, 5.2, 4.31, 3.95, 3.1, 2.86, 2.31, 2.12, 1.66, 1.58, 1.21, 1.13]
    case('noisy', noisy_t, noisy_l, 2, 12, GEO)
    curved_t = [0, 60, 120, 180, 240, 300, 360, 420, 480, 540]
    curved_l = [8.0, 5.0, 3.4, 2.5, 1.95, 1.6, 1.38, 1.22, 1.11, 1.04]
    case('curved', curved_t, curved_l, 2, 10, GEO)
    # The worked example's window table: |r| and k of each window of four.
    pts = points(WORKED_T, WORKED_L)
    for w in range(len(pts) - 3):
        win = pts[w:w + 4]
        a, b, r, _ = line(win)
        print('    {%d, %d, %.9f, "%s"},' % (win[0][2], win[-1][2], abs(r), e_form(k_of(GEO, a, b, win[0][0], win[-1][0]))))
    # What leaving reading 1 out of the range 1-4 does to k: the window
    # 2-5 against it.
    k14 = k_of_points(GEO, pts[0:4])
    k25 = k_of_points(GEO, pts[1:5])
    print('    // worked 1-4 against 2-5: %+.2f%%' % ((k25 / k14 - 1) * 100))
    # The curved record's range 2-5 against the readings in the band.
    cpts = points(curved_t, curved_l)
    band = recommended(cpts, f32(curved_l[0]))
    k_band = k_of_points(GEO, band)
    k_early = k_of_points(GEO, cpts[1:5])
    print('    // curved 2-5 (%s) against band %s (%s): %+.2f%%'
          % (e_form(k_early), [p[2] for p in band], e_form(k_band), (k_band / k_early - 1) * 100))
