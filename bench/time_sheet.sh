#!/usr/bin/env bash
# Times `aquivo sheet` as a whole process on a 500-reading test, the three
# styles side by side with `aquivo analyse` of the same file in one run
# (basic 17 pages, JGS1995 and JGS2003 18), and a one-page sheet beside the
# analysis of its file; then on logger-sized tests of 8,000 and 32,767
# readings (the graphs merge what the paper cannot show, so a page costs
# the same whatever the count), with the PDF's size per page.
# hyperfine's User and System columns are the CPU the ratios are taken of.
# Usage: bench/time_sheet.sh [path/to/aquivo]   (default build/src/app/aquivo)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
aquivo="${1:-$here/../build/src/app/aquivo}"
input="$here/../tests/data/sheet/jft500.jfe"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
styles=(basic jgs1995 jgs2003)
cmds=("$aquivo analyse --data-dir $tmp $input")
for s in "${styles[@]}"; do
    cmds+=("$aquivo sheet --data-dir $tmp --style $s $input -o $tmp/$s.pdf")
done
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --runs 20 -N "${cmds[@]}"
else
    for c in "${cmds[@]}"; do
        echo "$c"
        time (for _ in 1 2 3 4 5 6 7 8 9 10; do $c >/dev/null; done)
        echo "(ten runs)"
    done
fi
for s in "${styles[@]}"; do
    echo "$s: $(pdfinfo "$tmp/$s.pdf" 2>/dev/null | grep '^Pages' || true)"
done

# One page: 29 readings on the JGS2003 sheet.
page="$here/../tests/data/sheet/jft29.jfe"
one=("$aquivo analyse --data-dir $tmp $page" "$aquivo sheet --data-dir $tmp --style jgs2003 $page -o $tmp/one.pdf")
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --runs 20 -N "${one[@]}"
else
    for c in "${one[@]}"; do echo "$c"; time (for _ in 1 2 3 4 5 6 7 8 9 10; do $c >/dev/null; done); done
fi

# A logger's recovery, a reading a second, in a test file of count readings
# (the header of the 500-reading test) and a data folder that takes them.
logger_test() {
    local count="$1" out="$2"
    {
        head -n 9 "$input"
        awk -v n="$count" 'BEGIN { for (i = 0; i < n; ++i) printf "%d,%.4f\r\n", i, -18.2 * (1 - exp(-i / (n / 5))) }'
    } >"$out"
}
mkdir -p "$tmp/logger"
printf 'MaxData=32767\r\n' >"$tmp/logger/JFTSET.INI"
for count in 8000 32767; do
    logger_test "$count" "$tmp/logger/r$count.jfe"
    cmds=()
    for s in "${styles[@]}"; do
        cmds+=("$aquivo sheet --data-dir $tmp/logger --style $s $tmp/logger/r$count.jfe -o $tmp/logger/$s-$count.pdf")
    done
    runs=3
    [ "$count" -gt 10000 ] && runs=1
    if command -v hyperfine >/dev/null; then
        hyperfine --runs "$runs" -N "${cmds[@]}"
    else
        for c in "${cmds[@]}"; do echo "$c"; time $c >/dev/null; done
    fi
    for s in "${styles[@]}"; do
        pdf="$tmp/logger/$s-$count.pdf"
        pages=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
        size=$(stat -c %s "$pdf")
        echo "$s, $count readings: $pages pages, $((size / 1024)) KiB, $((size / ${pages:-1} / 1024)) KiB a page"
    done
done
