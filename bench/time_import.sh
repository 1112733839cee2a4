#!/usr/bin/env bash
# Times `aquivo import` reading and thinning a logger file of 1,000,000
# rows with date-time stamps (about 33 MB), against Python's csv module
# merely counting the rows of the same file, both as whole processes.
# Also the same import with a barometric file, and the peak memory of each.
# Usage: bench/time_import.sh [path/to/aquivo]   (default build/src/app/aquivo)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
aquivo="$(realpath "${1:-$here/../build/src/app/aquivo}")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/data"

python3 - "$tmp" <<'PY'
import math, sys, datetime
tmp = sys.argv[1]
start = datetime.datetime(2026, 12, 13, 9, 0, 0)
with open(f"{tmp}/logger.csv", "w", newline="") as f:
    f.write("Date Time,Pressure (kPa)\r\n")
    for i in range(1_000_000):
        t = start + datetime.timedelta(milliseconds=500 * i)
        head = 0.5 + 4.0 * math.exp(-i / 20000.0)
        f.write(f"{t:%Y/%m/%d %H:%M:%S}.{t.microsecond // 1000:03d},{head * 9.80665 + 101.3:.4f}\r\n")
with open(f"{tmp}/baro.csv", "w", newline="") as f:
    f.write("Date Time,kPa\r\n")
    for m in range(0, 60 * 24 * 6):
        t = start + datetime.timedelta(minutes=m)
        f.write(f"{t:%Y/%m/%d %H:%M:%S},{101.3 + 0.1 * math.sin(m / 60):.4f}\r\n")
PY
cat > "$tmp/count.py" <<'PY'
import csv, sys
with open(sys.argv[1], newline="") as f:
    print(sum(1 for _ in csv.reader(f)))
PY
import="$aquivo import --data-dir $tmp/data --value kpa --sensor-depth 30 --baro-kpa 101.3 --thin log:20 $tmp/logger.csv -o $tmp/out.JFE"
baro="$aquivo import --data-dir $tmp/data --value kpa --sensor-depth 30 --baro $tmp/baro.csv --thin log:20 $tmp/logger.csv -o $tmp/baro.JFE"
count="python3 $tmp/count.py $tmp/logger.csv"

$import
$baro
for c in "$count" "$import" "$baro"; do
    /usr/bin/time -f "peak memory %M KiB: ${c%% *} ${c##* -o }" $c >/dev/null
done
if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 1 --runs 10 --export-json "$tmp/times.json" \
        -n "python3 csv: count the rows" "$count" -n "aquivo import --thin log:20" "$import" \
        -n "aquivo import --baro FILE --thin log:20" "$baro"
    python3 - "$tmp/times.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(f"python csv count / aquivo import = {r[0]['mean'] / r[1]['mean']:.1f}")
print(f"python csv count / aquivo import with a barometric file = {r[0]['mean'] / r[2]['mean']:.1f}")
PY
else
    time $count
    time $import
    time $baro
fi
