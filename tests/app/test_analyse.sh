#!/usr/bin/env bash
# aquivo analyse: JSON and readable output, exit codes, errors on stderr.
set -u
aquivo="$1"
data="$2"
. "$(dirname "$0")/testlib.sh"
export AQUIVO_DATA_DIR="$tmp/data"
mkdir -p "$tmp/data"

out=$("$aquivo" analyse --json "$data/worked.JFE")
rc=$?
check "json exit code" '[ $rc -eq 0 ]'
check "one line per file" '[ "$(printf "%s\n" "$out" | wc -l)" -eq 1 ]'
expected='{"file":"'"$data"'/worked.JFE","version":"JFT003","method":1,"readings":9,"calcPoints":[4,7],"correlation":"0.999994","gradient":"1.87E-3","k":"2.93E-6","kMantissa":"2.93","kExponent":"-6","analysable":true,'
check "json object" '[[ "$out" == "$expected"* ]]' || echo "got: $out"
# Fit statistics (values from tests/core/diagnostics_expected.py).
check "json n" '[[ "$out" == *\"n\":4,* ]]'
check "json r2" '[[ "$out" == *\"r2\":0.9999879598* ]]'
check "json gradient error" '[[ "$out" == *\"gradientStdErr\":4.570787* ]]'
check "json interval" '[[ "$out" == *\"kLow\":\"2.89E-6\",\"kHigh\":\"2.96E-6\",\"kLowValue\":2.8954320963*,\"kHighValue\":2.9570831474*,\"kNeighbours\"* ]]' || echo "got: $out"
check "json neighbours" '[[ "$out" == *\"kNeighbours\":\[\"2.95E-6\",\"2.85E-6\"\],\"kRecommendedRange\":\"2.82E-6\",* ]]' || echo "got: $out"
check "json no reason" '[[ "$out" == *\"reason\":null,* ]]'
check "json head ratios" '[[ "$out" == *\"headRatio1\":0.51102881*,\"headRatio2\":0.23572028* ]]'
check "json no warnings" '[[ "$out" == *\"warnings\":\[\]} ]]'
check "json no windows without --windows" '[[ "$out" != *\"windows\"* ]]'

out=$("$aquivo" analyse --json --windows "$data/worked.JFE")
check "window table" '[[ "$out" == *\"windows\":\[{\"first\":1,\"last\":4,\"r\":0.9917943,\"k\":\"3.74E-6\",\"scanned\":true,\"chosen\":false},* ]]' || echo "got: $out"
check "chosen window" '[[ "$out" == *\"first\":4,\"last\":7,*\"k\":\"2.93E-6\",\"scanned\":true,\"chosen\":true}* ]]'
check "six windows" '[ "$(grep -o "\"first\"" <<<"$out" | wc -l)" -eq 6 ]'
"$aquivo" analyse --windows "$data/worked.JFE" >/dev/null 2>&1
check "--windows without --json is a usage error" '[ $? -eq 2 ]'

out=$("$aquivo" analyse "$data/worked.JFE")
check "readable line" '[[ "$out" == *"k = 2.93E-6 m/s (95%: 2.89E-6～2.96E-6)  r = 0.999994  計算点 No.4～7" ]]' || echo "got: $out"

# Warnings: a curved manual range, and a scan that stopped before a better window.
out=$("$aquivo" analyse --json "$data/diagnostics/curved.jfe")
check "curvature warning with its effect" '[[ "$out" == *{\"code\":\"curvature\",\"text\":\"*\",\"effect\":\"-185%\"}* ]]' || echo "got: $out"
check "band k" '[[ "$out" == *\"kRecommendedRange\":\"1.76E-6\",* ]]'
out=$("$aquivo" analyse "$data/diagnostics/late-steep.jfe" "$data/diagnostics/late.jfe")
check "readable warnings in Japanese" '[[ "$out" == *"計算点 No.1～4  [注意：推奨範囲のkと違う +27%、探索打切り後により良い範囲 +22%]"* ]]' || echo "got: $out"
check "a later window within 10% of k is no warning" '[[ "$out" == *"late.jfe  k = 4.01E-6 m/s (95%: 3.54E-6～4.48E-6)  r = 0.999275  計算点 No.1～4" ]]' || echo "got: $out"
out=$("$aquivo" analyse --json --windows "$data/diagnostics/late.jfe")
check "unscanned later window" '[[ "$out" == *\"first\":8,\"last\":11,\"r\":0.99999*,\"scanned\":false,\"chosen\":false}* ]]' || echo "got: $out"

# A missing file fails with its path on stderr; the other file is still reported.
out=$("$aquivo" analyse --json "$tmp/none.JFE" "$data/worked.JFE" 2>"$tmp/err")
rc=$?
check "missing file exit code" '[ $rc -eq 1 ]'
check "missing file named" 'grep -q "none.JFE" "$tmp/err"'
check "other file reported" '[[ "$out" == *"worked.JFE"* ]]'

# A pipe or a device is refused unopened, with the reason: nothing blocks.
mkfifo "$tmp/f.JFE"
for input in "$tmp/f.JFE" /dev/zero; do
    timeout 20 "$aquivo" analyse "$input" >/dev/null 2>"$tmp/err"
    rc=$?
    check "$input refused, exit 1" '[ $rc -eq 1 ]'
    check "$input named with the reason" 'grep -q "$input" "$tmp/err" && grep -q "通常のファイルではない" "$tmp/err"'
done

# Not a test file.
printf 'hello\r\n' > "$tmp/x.JFE"
"$aquivo" analyse "$tmp/x.JFE" >/dev/null 2>"$tmp/err"
check "unknown version exit code" '[ $? -eq 1 ]'

# Analysis impossible: calculation points 0 and 0.
sed 's/^4,1,4,7\r$/4,0,0,0\r/' "$data/worked.JFE" > "$tmp/funou.JFE"
out=$("$aquivo" analyse --json "$tmp/funou.JFE")
check "not analysable" '[[ "$out" == *"\"k\":\"\""* && "$out" == *"\"analysable\":false"* ]]'
check "not analysable statistics" '[[ "$out" == *\"n\":null,\"r2\":null,\"gradientStdErr\":null,\"kLow\":\"\",\"kHigh\":\"\",\"kLowValue\":null,\"kHighValue\":null,\"kNeighbours\":\[\"\",\"\"\],\"kRecommendedRange\":\"\",\"headRatio1\":null,\"headRatio2\":null,* ]]' || echo "got: $out"
check "not analysable reason" '[[ "$out" == *\"reason\":{\"code\":\"marked-impossible\",\"text\":\"解析不能に設定されています。\"},\"warnings\":\[\]} ]]' || echo "got: $out"
out=$("$aquivo" analyse "$tmp/funou.JFE")
check "readable reason" '[[ "$out" == *"解析不能  (JFT003、測定値 9 個)  理由：解析不能に設定されています。" ]]' || echo "got: $out"
# No windows are scanned where no scan ran.
out=$("$aquivo" analyse --json --windows "$tmp/funou.JFE")
check "nothing scanned" '[[ "$out" == *\"windows\":\[{* && "$out" != *\"scanned\":true* ]]' || echo "got: $out"

# A section of length 0: the reason is named.
sed 's/^10,11,0,0,0,0\r$/10,10,0,0,0,0\r/' "$data/worked.JFE" > "$tmp/flat.JFE"
out=$("$aquivo" analyse --json "$tmp/flat.JFE")
check "zero length reason" '[[ "$out" == *\"reason\":{\"code\":\"zero-section-length\",* ]]' || echo "got: $out"

# A first calculation point before reading 1 fits from reading 1, and the
# line names the readings fitted.
sed 's/^4,1,4,7\r$/4,0,-2,5\r/' "$data/worked.JFE" > "$tmp/minus.JFE"
out=$("$aquivo" analyse "$tmp/minus.JFE")
check "readings fitted" '[[ "$out" == *"計算点 No.1～5"* ]]' || echo "got: $out"
out=$("$aquivo" analyse --json "$tmp/minus.JFE")
check "calculation points as stored" '[[ "$out" == *\"calcPoints\":\[-2,5\]* ]]' || echo "got: $out"

"$aquivo" analyse >/dev/null 2>&1
check "no files is a usage error" '[ $? -eq 2 ]'
# --points: the file's test analysed as if those points were set, the file
# unchanged; a range never reached is said and the file's points stand.
cp "$data/worked.JFE" "$tmp/w.JFE"
out=$("$aquivo" analyse --json --points recommended "$tmp/w.JFE")
check "--points recommended takes the recommended range" '[[ "$out" == *\"calcPoints\":\[6,8\]*\"k\":\"2.82E-6\"* ]]' || echo "got: $out"
check "--points leaves the file" 'cmp -s "$tmp/w.JFE" "$data/worked.JFE"'
out=$("$aquivo" analyse --points auto "$data/diagnostics/curved.jfe")
check "--points auto scans" '[[ "$out" == *"計算点 No.1～4"* ]]' || echo "got: $out"
python3 - "$data/worked.JFE" "$tmp/short.JFE" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
# Keep readings 1-3 only: s/s0 stays above 0.5.
head = [l for l in lines[:9]]
open(sys.argv[2], 'wb').write(b'\r\n'.join(head + lines[9:12] + [b'']))
PY
out=$("$aquivo" analyse --points recommended "$tmp/short.JFE" 2>"$tmp/err")
rc=$?
check "a range never reached is no failure" '[ $rc -eq 0 ]' || cat "$tmp/err"
check "a range never reached is said" 'grep -q "short.JFE: 回復が推奨範囲に達していません" "$tmp/err"' || cat "$tmp/err"
"$aquivo" analyse --points some "$data/worked.JFE" >/dev/null 2>"$tmp/err"
check "an unknown --points is a usage error" '[ $? -eq 2 ] && grep -q "auto か recommended" "$tmp/err"'
for command in analyse diagnose import xml sheet list deliver; do
    out=$("$aquivo" $command --help)
    check "$command --help exits 0 with its usage" '[ $? -eq 0 ] && [[ "$out" == "使い方: aquivo $command "* ]]' || echo "$out"
done

# Manual points 1-9 where reading 1 lies at h0 (s = 0): every output names
# the readings the fit took, 2-9; the file keeps 1-9.
python3 - "$data/sheet/zerofirst.jfe" "$tmp/z.JFE" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
lines[5] = b'4,0,1,9'
open(sys.argv[2], 'wb').write(b'\r\n'.join(lines))
PY
out=$("$aquivo" analyse --json "$tmp/z.JFE")
check "json calcPoints name the readings used" '[[ "$out" == *\"calcPoints\":\[2,9\]*\"n\":8,* ]]' || echo "got: $out"
out=$("$aquivo" analyse "$tmp/z.JFE")
check "the text line agrees" '[[ "$out" == *"計算点 No.2～9"* ]]' || echo "got: $out"
out=$("$aquivo" xml "$tmp/z.JFE" -o - 2>/dev/null | iconv -f cp932 -t utf-8)
check "the XML's t1 is reading 2's time" '[[ "$out" == *"<直線上の点座標t1>30.0</直線上の点座標t1>"* ]]' || echo "got: $out"
check "the file keeps the points as typed" '[ "$(sed -n 6p "$tmp/z.JFE" | tr -d "\r")" = "4,0,1,9" ]'

"$aquivo" analyse --bogus "$data/worked.JFE" >/dev/null 2>&1
check "unknown option is a usage error" '[ $? -eq 2 ]'
"$aquivo" analyse --data-dir >/dev/null 2>&1
check "data-dir without value is a usage error" '[ $? -eq 2 ]'
exit $fail
