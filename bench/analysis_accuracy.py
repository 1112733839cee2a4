#!/usr/bin/env python3
"""How well `aquivo analyse` recovers k from synthetic logger records.

Every record is made here from a known decay, turned into a test file by
`aquivo import` with a template and analysed with `aquivo analyse --json`;
the figures compare k, its interval and the warnings with what the decay
should give. It prints figures; it checks nothing.

Usage: bench/analysis_accuracy.py [--count N] [--seed S] [--binary PATH]
                                  [--kinds a,b,...] [--jobs J] [--keep]
"""

import argparse
import concurrent.futures
import csv
import errno
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BINARY = os.path.join(HERE, "..", "build", "src", "app", "aquivo")
DEFAULT_TEMPLATE = os.path.join(HERE, "data", "bench_template.JFE")

# Readings a test file holds with the factory settings (a fresh data folder).
TABLE_ROWS = 500
NOISE = 0.002  # m, on the level
WITHIN = 0.10  # "k is right" means within this share of the true k
BATCH = 50     # files per `analyse` call


# ---------------------------------------------------------------- program


class Aquivo:
    """The one place that runs the program. Each instance reads the binary
    afresh: its options, its warning codes and its JSON keys."""

    def __init__(self, binary, data_dir):
        self.binary = os.path.abspath(binary)
        self.env = dict(os.environ, AQUIVO_DATA_DIR=data_dir)
        self.version = self.run(["--version"]).stdout.strip()
        self.import_points = "--points" in self.usage("import")
        self.analyse_points = "--points" in self.usage("analyse")
        with open(self.binary, "rb") as f:
            self._image = f.read()

    def run(self, args):
        # The binary may be mid-rebuild (not there, or not executable yet).
        for attempt in range(60):
            try:
                return subprocess.run([self.binary] + args, env=self.env, capture_output=True,
                                      text=True, encoding="utf-8", errors="replace")
            except OSError as e:
                if e.errno not in (errno.ENOENT, errno.EACCES, errno.ETXTBSY) or attempt == 59:
                    raise
                time.sleep(2)

    def usage(self, command):
        done = self.run([command, "--help"])
        return done.stdout + done.stderr

    def knows_code(self, code):
        # Codes are built in as Latin-1 or UTF-16 literals.
        return code.encode() in self._image or code.encode("utf-16-le") in self._image

    def import_csv(self, template, csv_path, out, thin=None, points=None):
        args = ["import", "--template", template, "--time", "seconds", "--value", "level-m"]
        if thin:
            args += ["--thin", "every:%d" % thin]
        if points:
            args += ["--points", points]
        done = self.run(args + [csv_path, "-o", out])
        if done.returncode == 0:
            return None
        why = (done.stderr.strip().splitlines() or ["exit %d" % done.returncode])[-1]
        return why.replace(csv_path + ": ", "")

    def analyse(self, files, points=None):
        """JSON of each file by its path; a file the program could not read is missing."""
        args = ["analyse", "--json"] + (["--points", points] if points else [])
        results = {}
        for start in range(0, len(files), BATCH):
            done = self.run(args + files[start:start + BATCH])
            for line in done.stdout.splitlines():
                if line.startswith("{"):
                    item = json.loads(line)
                    results[item["file"]] = item
        return results


# ---------------------------------------------------------------- template


class Template:
    """Geometry and header of a JFT003 test file, read here rather than asked
    of the program, so the true k does not lean on it."""

    HEADER_LINES = 9

    def __init__(self, path):
        with open(path, "rb") as f:
            lines = f.read().decode("cp932").splitlines()
        fields = [next(csv.reader([line])) for line in lines[:self.HEADER_LINES]]
        if fields[0][0] != "JFT003":
            sys.exit("%s: not a JFT003 test file" % path)
        self.path = path
        self.lines = lines[:self.HEADER_LINES]
        self.length = abs(float(fields[2][1]) - float(fields[2][0]))
        self.ref = float(fields[3][1])
        self.hole = float(fields[3][2])
        self.equilibrium = float(fields[4][0])
        self.aquifer_case = int(fields[4][2])
        self.points = int(fields[5][0])
        self.de = float(fields[8][2])
        self._variants = {}

    @property
    def shape_b(self):
        # JGS 1314: B = 4 where L'/D < 4 (case 0), else 2.
        return 4.0 if self.aquifer_case == 0 else 2.0

    def true_k(self, time_constant):
        # Hvorslev with JGS's 2.3 for ln 10: k = 2.3² de² log10(B L/D) G / (8 L),
        # G = |d log10 s/dt| = 1/(T ln 10) for s = s0 exp(-t/T).
        gradient = 1.0 / (time_constant * math.log(10))
        return 2.3 ** 2 / 8 * self.de ** 2 * math.log10(self.shape_b * self.length / self.hole) * gradient / self.length

    def level(self, s):
        # The program takes s = |RefPointDepth + level - EquilibriumLevel|;
        # a positive s is water above the equilibrium level.
        return self.equilibrium - self.ref - s

    def header(self, calc=None):
        """Header lines, automatic or with manual calculation points."""
        line = "%d,%d,%d,%d" % ((self.points, 1, 1, 5) if calc is None else (self.points, 0) + tuple(calc))
        return self.lines[:5] + [line] + self.lines[6:]

    def variant(self, folder, calc=None):
        """A template file with these calculation points."""
        if calc not in self._variants:
            path = os.path.join(folder, "template-%s.JFE" % ("auto" if calc is None else "%d-%d" % calc))
            write_lines(path, self.header(calc))
            self._variants[calc] = path
        return self._variants[calc]


def write_lines(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


# ---------------------------------------------------------------- records


class Record:
    def __init__(self, kind, index, times, s, tpl, rng, noise=NOISE, step=None, true_k=None, calc=None, **info):
        self.kind = kind
        self.name = "%s-%03d" % (kind, index)
        self.times = times
        self.levels = read_levels(tpl, rng, s, noise, step)
        self.digits = 6 if step is None else max(0, round(-math.log10(step)))
        self.true_k = true_k
        self.calc = calc          # manual calculation points (reading numbers), None for automatic
        self.thin = math.ceil(len(times) / TABLE_ROWS) if len(times) > TABLE_ROWS else None
        assert not (calc and self.thin), "thinning would move the calculation points"
        self.info = info
        self.import_error = None
        self.test_file = None
        self.result = None        # JSON of `analyse`
        self.recommended = None   # JSON with the recommended range, when the program offers it

    def write_csv(self, path):
        with open(path, "w") as f:
            f.write("elapsed_s,level_m\n")
            for t, level in zip(self.times, self.levels):
                f.write("%.10g,%.*f\n" % (t, self.digits, level))

    def write_test_file(self, tpl, path):
        # For records the import refuses: the readings straight into a test file.
        write_lines(path, tpl.header(self.calc) + ["%.10g,%.*f" % (t, self.digits, v)
                                                   for t, v in zip(self.times, self.levels)])


def read_levels(tpl, rng, s, noise, step):
    """Levels as a logger writes them: noise, then its resolution."""
    levels = []
    for value in s:
        level = tpl.level(value) + (rng.gauss(0, noise) if noise else 0)
        levels.append(round(level / step) * step if step else level)
    return levels


def log_times(end, first=0.5, per_decade=20, resolution=0.1):
    """A logger in log mode: dense at first, per_decade readings a decade."""
    times, k = [0.0], 0
    while True:
        t = round(first * 10 ** (k / per_decade) / resolution) * resolution
        k += 1
        if t > end:
            return times
        if t > times[-1]:
            times.append(t)


def step_times(step, end):
    return [i * step for i in range(int(end / step) + 1)]


def sample(rng, sampling, end):
    if sampling == "log":
        return log_times(end)
    return step_times({"1s": 1.0, "10s": 10.0}[sampling], end)


def loguniform(rng, low, high):
    return math.exp(rng.uniform(math.log(low), math.log(high)))


def decay(times, s0, T):
    return [s0 * math.exp(-t / T) for t in times]


def clean(tpl, rng, count, sampling="log", step=None, kind="clean-log"):
    """s0·exp(-t/T) with 2 mm noise, run until s/s0 is about 0.05."""
    out = []
    for i in range(count):
        s0, T = rng.uniform(0.3, 3.0), loguniform(rng, 5, 5000)
        pick = sampling if sampling != "any" else rng.choice(["log", "1s", "10s"])
        times = sample(rng, pick, T * math.log(1 / rng.uniform(0.04, 0.06)))
        out.append(Record(kind, i, times, decay(times, s0, T), tpl, rng, step=step,
                          true_k=tpl.true_k(T), sampling=pick))
    return out


def flat_windows(tpl, rng, count):
    """A slow decay read to 1 mm without noise: runs of equal readings."""
    out = []
    for i in range(count):
        s0, T = rng.uniform(0.3, 0.8), rng.uniform(800, 1600)
        times = step_times(10.0, T * math.log(20))
        r = Record("flat-1mm", i, times, decay(times, s0, T), tpl, rng, noise=0, step=0.001,
                   true_k=tpl.true_k(T))
        r.info["flat"] = longest_run(r.levels) >= tpl.points
        out.append(r)
    return out


def longest_run(values):
    best = run = 1
    for a, b in zip(values, values[1:]):
        run = run + 1 if a == b else 1
        best = max(best, run)
    return best


def equal_stamps(tpl, rng, count, first=1.0, kind="equal-stamps"):
    """Log mode written in whole seconds: several readings share a time.
    first=0.5 also gives more than one reading at 0 s."""
    out = []
    for i in range(count):
        s0, T = rng.uniform(0.3, 3.0), loguniform(rng, 5, 5000)
        exact = log_times(T * math.log(20), first=first, resolution=0.01)
        times = [float(math.floor(t)) for t in exact]
        out.append(Record(kind, i, times, decay(exact, s0, T), tpl, rng, true_k=tpl.true_k(T)))
    return out


def underdamped(tpl, rng, count):
    """s0·exp(-t/τ)·cos ωt: the level crosses the equilibrium level and comes back."""
    out = []
    for i in range(count):
        s0, period = rng.uniform(0.3, 3.0), rng.uniform(4, 30)
        tau = period * rng.uniform(0.5, 2.0)
        times = step_times(0.5, min(5 * tau, 0.5 * (TABLE_ROWS - 1)))
        s = [s0 * math.exp(-t / tau) * math.cos(2 * math.pi * t / period) for t in times]
        out.append(Record("underdamped", i, times, s, tpl, rng))
    return out


def early_oscillation(tpl, rng, count):
    """A clean decay with a damped oscillation over its first part, each analysed
    twice: automatic, and by hand from reading 1 to s/s0 ≈ 0.37 (t = T)."""
    out = []
    for i in range(count):
        s0, T = rng.uniform(0.3, 3.0), rng.uniform(30, 160)
        period, tau, amplitude = T * rng.uniform(0.1, 0.25), T * rng.uniform(0.15, 0.3), s0 * rng.uniform(0.05, 0.15)
        times = step_times(1.0, T * math.log(20))
        s = [s0 * math.exp(-t / T) + amplitude * math.exp(-t / tau) * math.sin(2 * math.pi * t / period) for t in times]
        state = rng.getstate()
        out.append(Record("early-osc", i, times, s, tpl, rng, true_k=tpl.true_k(T)))
        rng.setstate(state)  # the same noise for both
        last = min(range(len(times)), key=lambda j: abs(times[j] - T)) + 1
        out.append(Record("early-osc-manual", i, times, s, tpl, rng, true_k=tpl.true_k(T), calc=(1, last)))
    return out


def stopped_early(tpl, rng, count):
    """Stopped while s/s0 is still about 0.83."""
    out = []
    for i in range(count):
        s0, T = rng.uniform(0.3, 3.0), loguniform(rng, 5, 5000)
        times = log_times(T * math.log(1 / rng.uniform(0.80, 0.86)))
        out.append(Record("stopped-early", i, times, decay(times, s0, T), tpl, rng, true_k=tpl.true_k(T)))
    return out


def poor_fit(tpl, rng, count):
    """Log mode with noise of 2-5 % of s0: most fitted ranges have |r| < 0.99."""
    out = []
    for i in range(count):
        s0, T = rng.uniform(0.3, 3.0), loguniform(rng, 5, 5000)
        times = log_times(T * math.log(20))
        out.append(Record("poor-fit", i, times, decay(times, s0, T), tpl, rng,
                          noise=s0 * rng.uniform(0.02, 0.05), true_k=tpl.true_k(T)))
    return out


def manual_long(tpl, rng, count):
    """Clean 2 mm-noise log-mode records, the range typed from reading 2 to the last."""
    out = []
    for i in range(count):
        s0, T = rng.uniform(0.3, 3.0), loguniform(rng, 5, 5000)
        times = log_times(T * math.log(1 / rng.uniform(0.04, 0.06)))
        out.append(Record("manual-long", i, times, decay(times, s0, T), tpl, rng,
                          true_k=tpl.true_k(T), calc=(2, len(times))))
    return out


def manual_long_steady(tpl, rng, count):
    """Clean 2 mm-noise records read every 10 s, the range typed from reading 2
    to the last reading above s/s0 = 0.15, where the noise is still small
    against s: the long windows of a hand-chosen range."""
    out = []
    for i in range(count):
        s0, T = rng.uniform(0.3, 3.0), rng.uniform(300, 1500)
        times = step_times(10.0, T * math.log(20))
        last = max(j for j, t in enumerate(times) if math.exp(-t / T) >= 0.15) + 1
        out.append(Record("manual-long-10s", i, times, decay(times, s0, T), tpl, rng,
                          true_k=tpl.true_k(T), calc=(2, last)))
    return out


KINDS = {
    "clean-log": lambda t, r, n: clean(t, r, n, "log", kind="clean-log"),
    "clean-1s": lambda t, r, n: clean(t, r, n, "1s", kind="clean-1s"),
    "clean-10s": lambda t, r, n: clean(t, r, n, "10s", kind="clean-10s"),
    "clean-1mm": lambda t, r, n: clean(t, r, n, "any", 0.001, kind="clean-1mm"),
    "clean-1cm": lambda t, r, n: clean(t, r, n, "any", 0.01, kind="clean-1cm"),
    "flat-1mm": flat_windows,
    "equal-stamps": equal_stamps,
    "equal-stamps-zero": lambda t, r, n: equal_stamps(t, r, n, first=0.5, kind="equal-stamps-zero"),
    "underdamped": underdamped,
    "early-osc": early_oscillation,
    "stopped-early": stopped_early,
    "poor-fit": poor_fit,
    "manual-long": manual_long,
    "manual-long-10s": lambda t, r, n: manual_long_steady(t, r, n),
}
CLEAN = ["clean-log", "clean-1s", "clean-10s", "clean-1mm", "clean-1cm"]


# ---------------------------------------------------------------- running


def set_calc_points(tpl, path, calc):
    with open(path, "rb") as f:
        lines = f.read().decode("cp932").split("\r\n")
    lines[5] = "%d,0,%d,%d" % ((tpl.points,) + tuple(calc))
    with open(path, "wb") as f:
        f.write("\r\n".join(lines).encode("cp932"))


def make_test_files(program, tpl, records, folder, jobs):
    """Import every record; one the import refuses is written directly, so
    the analysis still sees it."""
    for r in records:  # the template files first, not written from two threads
        tpl.variant(folder, r.calc)

    def one(r):
        csv_path = os.path.join(folder, r.name + ".csv")
        r.test_file = os.path.join(folder, r.name + ".JFE")
        r.write_csv(csv_path)
        r.import_error = program.import_csv(tpl.variant(folder, r.calc), csv_path, r.test_file, r.thin)
        if r.import_error:
            r.write_test_file(tpl, r.test_file)
        elif r.calc:
            # The import sets its own points (--points, automatic by
            # default): the range typed by hand goes in afterwards.
            set_calc_points(tpl, r.test_file, r.calc)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(one, records))


def analyse_all(program, files, jobs, points=None):
    chunks = [files[i:i + BATCH] for i in range(0, len(files), BATCH)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for part in pool.map(lambda c: program.analyse(c, points), chunks):
            results.update(part)
    return results


def recommended_pass(program, tpl, records, folder, jobs):
    """k with the recommended range, by whichever command offers it. Returns
    which one it was, None when the binary offers neither."""
    if program.analyse_points:
        results = analyse_all(program, [r.test_file for r in records], jobs, "recommended")
        for r in records:
            r.recommended = results.get(r.test_file)
        return "analyse --points recommended"
    if program.import_points:
        def one(r):
            path = os.path.join(folder, r.name + "-recommended.JFE")
            if not program.import_csv(tpl.variant(folder), os.path.join(folder, r.name + ".csv"), path, r.thin,
                                      "recommended"):
                return path
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            paths = list(pool.map(one, records))
        results = analyse_all(program, [p for p in paths if p], jobs)
        for r, p in zip(records, paths):
            r.recommended = results.get(p) if p else None
        return "import --points recommended"
    return None


# ---------------------------------------------------------------- figures


def k_of(result):
    text = result and result.get("k")
    return float(text) if text else None


def codes(result):
    return {w["code"] for w in (result or {}).get("warnings", [])}


def right(r, result=None):
    k = k_of(result if result is not None else r.result)
    return k is not None and r.true_k and abs(k / r.true_k - 1) <= WITHIN


def share(hits, total):
    return "%d/%d (%.1f%%)" % (hits, total, 100.0 * hits / total) if total else "%d/0" % hits


def tally(items):
    counts = {}
    for item in items:
        counts[item] = counts.get(item, 0) + 1
    return ", ".join("%s %d" % (k, v) for k, v in sorted(counts.items(), key=lambda kv: -kv[1]))


def code_figure(program, records, names):
    """How often the codes fire on the records that got k."""
    with_k = [r for r in records if k_of(r.result) is not None]
    if not with_k:
        return "n/a (no record of %d got k)" % len(records)
    known = [c for c in names if program.knows_code(c)]
    if not known:
        return "n/a (this binary has no %s warning)" % " or ".join("`%s`" % c for c in names)
    parts = ["%s %d" % (c, sum(c in codes(r.result) for r in with_k)) if c in known else "%s n/a" % c
             for c in names]
    either = sum(bool(codes(r.result) & set(known)) for r in with_k)
    return "%s of records with k (%s; %d of %d records got k)" % (share(either, len(with_k)), ", ".join(parts),
                                                                   len(with_k), len(records))


def interval_holds(r, low_key, high_key, parse):
    result = r.result
    low, high = parse(result.get(low_key)), parse(result.get(high_key))
    if high is None:
        return None
    return (low or 0.0) <= r.true_k <= high


def print_figures(program, tpl, by_kind, recommended_how):
    p = print
    p("\nk given at all (no refusal), by kind; 'right' = within %d%% of the true k:" % round(WITHIN * 100))
    for kind, records in by_kind.items():
        got = [r for r in records if k_of(r.result) is not None]
        line = "  %-18s k %s" % (kind, share(len(got), len(records)))
        if records[0].true_k:
            line += "; right %s" % share(sum(right(r) for r in records), len(records))
        refused = [r.result["reason"]["code"] if r.result and r.result.get("reason") else "unreadable"
                   for r in records if k_of(r.result) is None]
        if refused:
            line += "; refused: " + tally(refused)
        imported = [r for r in records if not r.import_error]
        if len(imported) < len(records):
            line += "; import refused %d (written directly), e.g. %s" % (
                len(records) - len(imported), next(r.import_error for r in records if r.import_error))
        thinned = sum(r.thin is not None for r in records)
        if thinned:
            line += "; %d thinned by --thin every:N to fit %d readings" % (thinned, TABLE_ROWS)
        if kind == "flat-1mm":
            line += "; %d hold a run of %d equal readings" % (sum(r.info["flat"] for r in records), tpl.points)
        p(line)

    if "clean-log" in by_kind:
        logs = by_kind["clean-log"]
        p("\nRecommended range against the automatic one, %d clean log-mode records, 2 mm noise:" % len(logs))
        if recommended_how:
            p("  %-34s right %s" % ("with %s:" % recommended_how, share(sum(right(r, r.recommended) for r in logs), len(logs))))
        else:
            p("  %-34s n/a (neither import nor analyse has --points in this binary)" % "with --points recommended:")
        p("  %-34s right %s" % ("automatic range:", share(sum(right(r) for r in logs), len(logs))))
        band = [r for r in logs if r.result and r.result.get("kRecommendedRange")]
        p("  kRecommendedRange of the automatic run (readings with s/s0 0.15-0.25): present %s, right %s" % (
            share(len(band), len(logs)),
            share(sum(abs(float(r.result["kRecommendedRange"]) / r.true_k - 1) <= WITHIN for r in band), len(logs))))

    osc = ["oscillation", "underdamped"]
    p("\n`oscillation` or `underdamped` warnings:")
    for kind, label in [("underdamped", "underdamped records, automatic range"),
                        ("early-osc", "early oscillation, automatic range"),
                        ("early-osc-manual", "early oscillation, manual range over it"),
                        ("manual-long", "clean 2 mm noise, long manual range")]:
        if kind in by_kind:
            p("  %-42s %s" % (label + ":", code_figure(program, by_kind[kind], osc)))

    clean = [r for kind in CLEAN for r in by_kind.get(kind, [])]
    if clean:
        good = [r for r in clean if right(r)]
        code = "better-window-after-stop"
        if program.knows_code(code):
            fired = [r for r in good if code in codes(r.result)]
            p("\n`%s` on clean records whose automatic k is right: %s (by kind: %s)" % (
                code, share(len(fired), len(good)), tally(r.kind for r in fired) or "none"))
        else:
            p("\n`%s` on clean records whose automatic k is right: n/a (this binary has no such warning)" % code)

    for kind in ("manual-long", "manual-long-10s"):
        if kind not in by_kind:
            continue
        records = [r for r in by_kind[kind] if k_of(r.result) is not None]
        p("\n95%% interval of k holds the true k, %s (%d records with k):" % (kind, len(records)))
        text = [interval_holds(r, "kLow", "kHigh", lambda v: float(v) if v else None) for r in records]
        text = [h for h in text if h is not None]
        same = sum(r.result["kLow"] == r.result["kHigh"] for r in records)
        p("  printed kLow..kHigh texts:   %s (the two print alike on %d)" % (share(sum(text), len(text)), same))
        if records and "kLowValue" in records[0].result:
            values = [interval_holds(r, "kLowValue", "kHighValue", lambda v: float(v) if v is not None else None)
                      for r in records]
            values = [h for h in values if h is not None]
            p("  unrounded kLowValue..kHighValue: %s" % share(sum(values), len(values)))
        else:
            p("  unrounded bounds:            n/a (the JSON has no kLowValue/kHighValue)")

    p("\n`incomplete-recovery` and `poor-fit`:")
    rows = [("stopped-early", by_kind.get("stopped-early", [])), ("poor-fit", by_kind.get("poor-fit", [])),
            ("clean (all clean kinds)", clean)]
    for label, records in rows:
        if not records:
            continue
        p("  %-24s %s" % (label + ":", code_figure(program, records, ["incomplete-recovery", "poor-fit"])))
    poor = [r for r in by_kind.get("poor-fit", []) if r.result and r.result.get("correlation")]
    if poor:
        low = [r for r in poor if float(r.result["correlation"]) < 0.99]
        fired = sum("poor-fit" in codes(r.result) for r in low)
        p("  poor-fit records whose fitted |r| < 0.99: %d of %d with r; `poor-fit` on them: %s" % (
            len(low), len(poor), share(fired, len(low)) if program.knows_code("poor-fit") else "n/a (no such warning)"))

    p("\nEvery warning code, by kind (records with k):")
    for kind, records in by_kind.items():
        with_k = [r for r in records if k_of(r.result) is not None]
        p("  %-18s %s" % (kind, tally(c for r in with_k for c in codes(r.result)) or "none"))


# ---------------------------------------------------------------- main


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--count", type=int, default=100, help="records per kind (default 100)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--binary", default=DEFAULT_BINARY)
    ap.add_argument("--template", default=DEFAULT_TEMPLATE)
    ap.add_argument("--kinds", default=",".join(KINDS), help="comma-separated, of: " + ", ".join(KINDS))
    ap.add_argument("--jobs", type=int, default=max(2, os.cpu_count() or 2))
    ap.add_argument("--keep", action="store_true", help="keep the temporary folder and say where it is")
    args = ap.parse_args()
    kinds = [k.strip() for k in args.kinds.split(",") if k.strip()]
    unknown = [k for k in kinds if k not in KINDS]
    if unknown:
        ap.error("unknown kind: " + ", ".join(unknown))

    started = time.time()
    tpl = Template(args.template)
    folder = tempfile.mkdtemp(prefix="aquivo-accuracy-")
    try:
        data_dir = os.path.join(folder, "data")
        os.mkdir(data_dir)
        program = Aquivo(args.binary, data_dir)
        # A generator of its own per kind: a kind's records do not depend on
        # which other kinds run.
        records = [r for kind in kinds for r in KINDS[kind](tpl, random.Random("%d/%s" % (args.seed, kind)), args.count)]
        by_kind = {}
        for r in records:
            by_kind.setdefault(r.kind, []).append(r)

        print("%s (%s); seed %d, %d records per kind" % (program.version, os.path.relpath(program.binary), args.seed,
                                                        args.count))
        print("template %s: L %.3f m, D %.3f m, de %.3f m, B %g, %d regression points; true k = 2.3² de² log10(BL/D) G/(8L)"
              % (os.path.relpath(tpl.path), tpl.length, tpl.hole, tpl.de, tpl.shape_b, tpl.points))
        print("import --points: %s; analyse --points: %s" % ("yes" if program.import_points else "no",
                                                              "yes" if program.analyse_points else "no"))

        make_test_files(program, tpl, records, folder, args.jobs)
        results = analyse_all(program, [r.test_file for r in records], args.jobs)
        for r in records:
            r.result = results.get(r.test_file)
        how = recommended_pass(program, tpl, by_kind["clean-log"], folder, args.jobs) if "clean-log" in by_kind else None

        print_figures(program, tpl, by_kind, how)
        print("\n%d records in %.0f s" % (len(records), time.time() - started))
    finally:
        if args.keep:
            print("files kept in " + folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
