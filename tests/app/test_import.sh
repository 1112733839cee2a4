#!/usr/bin/env bash
# aquivo import: a logger's CSV into a test file, with a template's header
# and a barometric file; the default columns; refusals that name the line
# and write nothing (exit 1); usage errors (exit 2).
set -u
aquivo="$1"
data="$2"
. "$(dirname "$0")/testlib.sh"
export AQUIVO_DATA_DIR="$tmp/data"
mkdir -p "$tmp/data"

# An absolute-pressure logger in CP932 with a Japanese header, every 10 s
# for an hour from 10:00:00, and a barometer every minute from 09:59.
python3 - "$tmp" <<'PY'
import math, sys
tmp = sys.argv[1]
with open(f"{tmp}/logger.csv", "wb") as f:
    f.write("ロガー No.7\r\n日時,圧力(kPa)\r\n".encode("cp932"))
    for i in range(361):
        t = i * 10
        head = 0.5 + 4.0 * math.exp(-t / 600.0)
        baro = 101.0 + t / 3600.0
        f.write(f"2026/12/13 {10 + t // 3600:02d}:{t % 3600 // 60:02d}:{t % 60:02d},{head * 9.80665 + baro:.4f}\r\n".encode())
with open(f"{tmp}/baro.csv", "wb") as f:
    f.write(b"time,kPa\r\n")
    for m in range(-1, 62):
        s = 10 * 3600 + m * 60
        f.write(f"2026/12/13 {s // 3600:02d}:{s % 3600 // 60:02d}:00,{101.0 + m / 60.0:.5f}\r\n".encode())
PY

out=$("$aquivo" import --template "$data/exchange/worked_jft.jfe" --value kpa --sensor-depth 25 \
    --baro "$tmp/baro.csv" --thin log:5 "$tmp/logger.csv" -o "$tmp/BH01.JFE" 2>"$tmp/err")
rc=$?
check "import exits 0" '[ $rc -eq 0 ]' || cat "$tmp/err"
check "stdout names rows read and kept" '[[ "$out" == "361 行を読み、"*" 件を取り込みました"* ]]' || echo "$out"
check "stdout names the first and last time" '[[ "$out" == *"2026/12/13 10:00:00 ～ 2026/12/13 11:00:00"* ]]' || echo "$out"
check "the template's header is kept" \
    '[ "$(head -n 5 "$tmp/BH01.JFE")" = "$(head -n 5 "$data/exchange/worked_jft.jfe")" ]'
check "the file ends with CR LF" '[ "$(tail -c 2 "$tmp/BH01.JFE" | od -An -c | tr -d " ")" = "\r\n" ]'
# Level = 25 - head: the first reading is 25 - 4.5 at 0 s, the last at 3600 s.
check "first reading" 'grep -q $'"'"'^0,20.5\r$'"'"' "$tmp/BH01.JFE"'
check "last reading" 'grep -qE $'"'"'^3600,24\.4[0-9]*\r$'"'"' "$tmp/BH01.JFE"'
json=$("$aquivo" analyse --json "$tmp/BH01.JFE")
check "the imported test analyses" '[[ "$json" == *"\"k\":\""[0-9]* ]]' || echo "$json"

# No options: the first column the time by its form, the next the level in m.
printf 'elapsed\tlevel\n0\t3.5\n30\t3.1\n60\t2.8\n120\t2.4\n' > "$tmp/plain.txt"
"$aquivo" import "$tmp/plain.txt" -o "$tmp/plain.JFE" >/dev/null
check "default columns" 'grep -q $'"'"'^120,2.4\r$'"'"' "$tmp/plain.JFE"'

# Refusals name the file and the line, exit 1 and write nothing.
printf '0,1\n10,1\n10,1\n' > "$tmp/equal.csv"
printf '0,1\n10,x\n' > "$tmp/word.csv"
printf '0,1\n10\n' > "$tmp/short.csv"
: > "$tmp/empty.csv"
python3 -c "
import sys
print(''.join(f'{i},1\n' for i in range(600)), end='')" > "$tmp/many.csv"
while IFS='|' read -r file words; do
    rm -f "$tmp/out.JFE"
    "$aquivo" import "$tmp/$file" -o "$tmp/out.JFE" >/dev/null 2>"$tmp/err"
    rc=$?
    check "$file exits 1" '[ $rc -eq 1 ]'
    check "$file names the file and the reason" 'grep -q "^$tmp/$file: $words" "$tmp/err"' || cat "$tmp/err"
    check "$file writes nothing" '[ ! -e "$tmp/out.JFE" ]'
done <<'CASES'
equal.csv|3 行目: 時刻が前の行（2 行目）より後になっていません
word.csv|2 行目: 2 列目「x」は数値ではありません
short.csv|2 行目: 列が足りません
empty.csv|ファイルにデータがありません
many.csv|取り込む測定値が 600 件あり、データ数の上限 500 件を超えます。間引き
CASES

# Usage errors exit 2 and write nothing.
while IFS='|' read -r words args; do
    rm -f "$tmp/out.JFE"
    eval "set -- $args"
    "$aquivo" import "$@" >/dev/null 2>"$tmp/err"
    rc=$?
    check "usage: $words exits 2" '[ $rc -eq 2 ]'
    check "usage: $words says why" 'grep -qF -- "$words" "$tmp/err"' || cat "$tmp/err"
    check "usage: $words writes nothing" '[ ! -e "$tmp/out.JFE" ]'
done <<CASES
-o で指定|"$tmp/plain.txt"
--thin には|--thin log:0 "$tmp/plain.txt" -o "$tmp/out.JFE"
--value kpa のときだけ|--baro-kpa 101 "$tmp/plain.txt" -o "$tmp/out.JFE"
--sensor-depth で|--value head-m "$tmp/plain.txt" -o "$tmp/out.JFE"
--time-col には|--time-col 2,2 "$tmp/plain.txt" -o "$tmp/out.JFE"
入力のファイル|"$tmp/plain.txt" -o "$tmp/plain.txt"
不明なオプション|--frobnicate "$tmp/plain.txt" -o "$tmp/out.JFE"
CASES
check "the input written over is untouched" 'grep -q "^120" "$tmp/plain.txt"'
# --points: the recommended range stored as manual points; auto (the
# default) scans; a range never reached keeps the scan, says why, exit 0.
python3 - "$tmp" <<'PY'
import math, sys
with open(f"{sys.argv[1]}/decay.csv", "w") as f:
    f.write("t,level\n" + "".join(f"{i * 10},{5.0 * math.exp(-i * 10 / 400):.4f}\n" for i in range(200)))
with open(f"{sys.argv[1]}/early.csv", "w") as f:
    f.write("t,level\n" + "".join(f"{i * 10},{5.0 * math.exp(-i * 10 / 400):.4f}\n" for i in range(20)))
PY
"$aquivo" import --template "$data/worked.JFE" --points recommended "$tmp/decay.csv" -o "$tmp/rec.JFE" >/dev/null 2>"$tmp/err"
check "--points recommended exits 0" '[ $? -eq 0 ]' || cat "$tmp/err"
check "--points recommended stores manual points 57-76" '[ "$(sed -n 6p "$tmp/rec.JFE" | tr -d "\r")" = "4,0,57,76" ]' || sed -n 6p "$tmp/rec.JFE"
"$aquivo" import --template "$data/worked.JFE" "$tmp/decay.csv" -o "$tmp/auto.JFE" >/dev/null 2>&1
check "the default is the automatic scan" '[ "$(sed -n 6p "$tmp/auto.JFE" | cut -d, -f2)" = 1 ]' || sed -n 6p "$tmp/auto.JFE"
"$aquivo" import --template "$data/worked.JFE" --points recommended "$tmp/early.csv" -o "$tmp/early.JFE" >/dev/null 2>"$tmp/err"
check "a range never reached exits 0" '[ $? -eq 0 ] && [ -s "$tmp/early.JFE" ]'
check "a range never reached is said" 'grep -q "early.csv: 回復が推奨範囲に達していません.*自動計算" "$tmp/err"' || cat "$tmp/err"
check "a range never reached keeps the scan" '[ "$(sed -n 6p "$tmp/early.JFE" | cut -d, -f2)" = 1 ]'
"$aquivo" import --points best "$tmp/decay.csv" -o "$tmp/x.JFE" >/dev/null 2>&1
check "an unknown --points is a usage error" '[ $? -eq 2 ] && [ ! -e "$tmp/x.JFE" ]'

exit $fail
