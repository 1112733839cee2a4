#!/usr/bin/env bash
# Times `aquivo sheet` as a whole process on a 500-reading test, the three
# styles side by side in one run (basic 17 pages, JGS1995 and JGS2003 18).
# Usage: bench/time_sheet.sh [path/to/aquivo]   (default build/src/app/aquivo)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
aquivo="${1:-$here/../build/src/app/aquivo}"
input="$here/../tests/data/sheet/jft500.jfe"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
styles=(basic jgs1995 jgs2003)
cmds=()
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
