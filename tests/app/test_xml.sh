#!/usr/bin/env bash
# aquivo xml: the documents of both methods byte for byte, the default name,
# exchange settings from the data folder, escaping, exit codes.
set -u
aquivo="$1"
data="$2/exchange"
. "$(dirname "$0")/testlib.sh"
# The text of the first element of that name, through a real parser.
value() { xmllint --xpath "string((//*[local-name()=\"$2\"])[1])" "$1" 2>/dev/null; }

mkdir -p "$tmp/data" "$tmp/empty" "$tmp/cwd"
cp "$data/JFTEXCH.INI" "$tmp/data/"

for m in nonsteady jft; do
    out=$("$aquivo" xml --data-dir "$tmp/data" "$data/worked_$m.jfe" -o "$tmp/$m.xml")
    rc=$?
    check "$m exit code" '[ $rc -eq 0 ]'
    check "$m golden document" 'cmp -s "$tmp/$m.xml" "$data/worked_$m.xml"'
    check "$m path printed" '[[ "$out" == *"$tmp/$m.xml"* ]]'
    check "$m well-formed" 'xmllint --noout "$tmp/$m.xml"'
done

# No -o: TS000001.XML in the current folder; no JFTEXCH.INI: the defaults,
# the site name from the test file.
out=$(cd "$tmp/cwd" && "$aquivo" xml --data-dir "$tmp/empty" "$data/worked_jft.jfe")
check "default name" '[ -f "$tmp/cwd/TS000001.XML" ]'
check "default name printed" '[[ "$out" == *"$tmp/cwd/TS000001.XML"* ]]'
check "default datum" '[ "$(value "$tmp/cwd/TS000001.XML" 測地系)" = "0" ]'
check "default method code" '[ "$(value "$tmp/cwd/TS000001.XML" 経緯度取得方法_コード)" = "02" ]'
check "site name from SiteNo" '[ "$(value "$tmp/cwd/TS000001.XML" 地点名)" = "No.1（GH=25.30m）" ]'

# Reserved characters in the survey name come back unchanged.
LC_ALL=C sed 's/^"JFT003",.*\r$/"JFT003","A\&B<C>]]>D \&lt;"\r/' "$data/worked_nonsteady.jfe" > "$tmp/amp.jfe"
"$aquivo" xml --data-dir "$tmp/data" "$tmp/amp.jfe" -o "$tmp/amp.xml" >/dev/null
check "reserved characters well-formed" 'xmllint --noout "$tmp/amp.xml"'
check "reserved characters unchanged" '[ "$(value "$tmp/amp.xml" 調査件名)" = "A&B<C>]]>D &lt;" ]'

# Marked as not analysable: calculation points 0 and 0.
LC_ALL=C sed 's/^4,1,1,5\r$/4,1,0,0\r/' "$data/worked_nonsteady.jfe" > "$tmp/funou.jfe"
"$aquivo" xml --data-dir "$tmp/data" "$tmp/funou.jfe" -o "$tmp/funou.xml" >/dev/null
check "not analysable t1 empty" '[ -z "$(value "$tmp/funou.xml" t1)" ]'
check "not analysable s2 empty" '[ -z "$(value "$tmp/funou.xml" s2)" ]'
check "not analysable k empty" 'grep -aq "<$(printf "直線勾配法_透水係数" | iconv -f utf-8 -t cp932)></" "$tmp/funou.xml"'

# Failures: exit codes and the reason on stderr, no document left behind.
"$aquivo" xml --data-dir "$tmp/data" "$tmp/none.jfe" -o "$tmp/none.xml" >/dev/null 2>"$tmp/err"
check "missing test file exit code" '[ $? -eq 1 ]'
check "missing test file named" 'grep -q "none.jfe" "$tmp/err"'
check "no document for a missing test" '[ ! -e "$tmp/none.xml" ]'
"$aquivo" xml --data-dir "$tmp/data" "$data/worked_jft.jfe" -o "$tmp/no/such/dir/x.xml" >/dev/null 2>&1
check "unwritable output exit code" '[ $? -eq 1 ]'
mkdir -p "$tmp/bad" && printf 'a\r\n\0\0' > "$tmp/bad/JFTEXCH.INI"
"$aquivo" xml --data-dir "$tmp/bad" "$data/worked_jft.jfe" -o "$tmp/bad.xml" >/dev/null 2>"$tmp/err"
check "unreadable JFTEXCH.INI exit code" '[ $? -eq 1 ]'
check "unreadable JFTEXCH.INI named" 'grep -q "JFTEXCH.INI" "$tmp/err"'
"$aquivo" xml >/dev/null 2>&1
check "no file is a usage error" '[ $? -eq 2 ]'
"$aquivo" xml "$data/worked_jft.jfe" -o >/dev/null 2>&1
check "-o without a name is a usage error" '[ $? -eq 2 ]'
"$aquivo" xml --bogus "$data/worked_jft.jfe" >/dev/null 2>&1
check "unknown option is a usage error" '[ $? -eq 2 ]'
"$aquivo" xml "$data/worked_jft.jfe" "$data/worked_nonsteady.jfe" >/dev/null 2>&1
check "two test files is a usage error" '[ $? -eq 2 ]'
exit $fail
