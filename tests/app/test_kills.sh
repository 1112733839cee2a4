#!/usr/bin/env bash
# Saves killed at any moment: the target is the old file or the new one,
# whole, and no temporary file is left beside it.
#   test_kills.sh AQUIVO DATA [COUNT]
set -u
aquivo="$1"
data="$2"
count="${3:-20}"
. "$(dirname "$0")/testlib.sh"
export AQUIVO_DATA_DIR="$tmp/data"
mkdir -p "$tmp/data" "$tmp/out"
printf 'old' > "$tmp/out/S.pdf"
# How long one sheet takes here, so the kills fall across the whole run.
start=$(date +%s%N)
"$aquivo" sheet "$data/worked.JFE" -o "$tmp/out/first.pdf" >/dev/null 2>&1
span=$(( ($(date +%s%N) - start) / 1000 ))
rm -f "$tmp/out/first.pdf"
killed=0
for ((i = 0; i < count; i++)); do
    "$aquivo" sheet "$data/worked.JFE" -o "$tmp/out/S.pdf" >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v us=$(( RANDOM * 32768 + RANDOM )) -v span="$span" 'BEGIN { printf "%.6f", (us % (span + 1)) / 1e6 }')"
    kill -KILL "$pid" 2>/dev/null && killed=$((killed + 1))
    wait "$pid" 2>/dev/null
    left=$(find "$tmp/out" -name '*.aquivo-*' | wc -l)
    check "kill $i leaves no temporary file" '[ "$left" -eq 0 ]' || ls -A "$tmp/out"
    body=$(head -c 5 "$tmp/out/S.pdf")
    check "kill $i leaves the old file or a whole new one" \
        '[ "$body" = old ] || { [ "$body" = "%PDF-" ] && tail -c 7 "$tmp/out/S.pdf" | grep -q "%%EOF"; }'
done
echo "$killed of $count runs killed while saving"
exit $fail
