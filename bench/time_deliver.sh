#!/usr/bin/env bash
# Times `aquivo deliver` writing the pairs of 100 tests (data sheet PDF and
# exchange XML, JGS2003 style) against 100 separate `aquivo sheet` plus
# `aquivo xml` runs over the same files, both as whole processes.
# Usage: bench/time_deliver.sh [path/to/aquivo] [runs]   (default build/src/app/aquivo, 5 runs)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
aquivo="$(realpath "${1:-$here/../build/src/app/aquivo}")"
runs="${2:-5}"
data="$here/../tests/data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/data" "$tmp/tests"
cp "$data/exchange/JFTEXCH.INI" "$tmp/data/"

# Tests of 9 and 60 readings in turn, of both methods.
files=()
for n in $(seq -w 1 100); do
    case $((10#$n % 3)) in
        0) src="$data/exchange/worked_jft.jfe" ;;
        1) src="$data/exchange/worked_nonsteady.jfe" ;;
        2) src="$data/sheet/ns60.jfe" ;;
    esac
    cp "$src" "$tmp/tests/BH$n.JFE"
    files+=("$tmp/tests/BH$n.JFE")
done

cat > "$tmp/deliver.sh" <<SH
exec "$aquivo" deliver --data-dir "$tmp/data" --style jgs2003 --flat --overwrite ${files[*]} -o "$tmp/one" >/dev/null 2>&1
SH
cat > "$tmp/separate.sh" <<SH
mkdir -p "$tmp/many"
n=1
for f in ${files[*]}; do
    name=\$(printf 'TS000%03d' \$n)
    "$aquivo" sheet --data-dir "$tmp/data" --style jgs2003 "\$f" -o "$tmp/many/\$name.PDF" >/dev/null 2>&1
    "$aquivo" xml --data-dir "$tmp/data" "\$f" -o "$tmp/many/\$name.XML" >/dev/null 2>&1
    n=\$((n + 1))
done
SH

if command -v hyperfine >/dev/null; then
    hyperfine --warmup 1 --runs "$runs" --export-json "$tmp/times.json" \
        -n "100 x (aquivo sheet + aquivo xml)" "bash $tmp/separate.sh" \
        -n "aquivo deliver (100 tests)" "bash $tmp/deliver.sh"
    python3 - "$tmp/times.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(f"aquivo deliver / separate runs = {r[1]['mean'] / r[0]['mean']:.2f} (limit 1)")
PY
else
    time bash "$tmp/separate.sh"
    time bash "$tmp/deliver.sh"
fi
