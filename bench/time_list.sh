#!/usr/bin/env bash
# Times `aquivo list` compiling five groups of 100 test files (500 tests,
# each with its group's strata file) into a text file, against `cat` over
# the same files, both as whole processes.
# Usage: bench/time_list.sh [path/to/aquivo]   (default build/src/app/aquivo)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
aquivo="$(realpath "${1:-$here/../build/src/app/aquivo}")"
data="$here/../tests/data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/data"

# Tests of 9 and 60 readings in turn, as a site investigation gathers them.
groups=()
for g in A B C D E; do
    mkdir "$tmp/$g"
    for n in $(seq -w 0 99); do
        if (( 10#$n % 2 )); then src="$data/sheet/ns60.jfe"; else src="$data/list/site/K00.JFE"; fi
        cp "$src" "$tmp/$g/BH$n.JFE"
    done
    cp "$data/list/site/K.CLM" "$tmp/$g/BH.CLM"
    groups+=("$tmp/$g/BH" --strata "$tmp/$g/BH.CLM")
done
files=$(ls "$tmp"/[A-E]/BH*.JFE "$tmp"/[A-E]/BH.CLM | tr '\n' ' ')
list="$aquivo list --data-dir $tmp/data ${groups[*]} -o $tmp/out.txt"
cat_all="cat $files"

"$aquivo" list --data-dir "$tmp/data" "${groups[@]}" -o "$tmp/out.txt"
if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 3 --runs 30 --export-json "$tmp/times.json" \
        -n "cat (500 tests, 5 strata files)" "$cat_all" -n "aquivo list -o out.txt" "$list"
    python3 - "$tmp/times.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(f"aquivo list / cat = {r[1]['mean'] / r[0]['mean']:.2f} (limit 3)")
PY
else
    time (for _ in 1 2 3 4 5 6 7 8 9 10; do $cat_all >/dev/null; done)
    time (for _ in 1 2 3 4 5 6 7 8 9 10; do $list >/dev/null; done)
    echo "(ten runs each)"
fi
