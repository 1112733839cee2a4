#!/usr/bin/env bash
# aquivo deliver: numbering, --first, refusing existing files, --overwrite,
# an unreadable test, the character check with and without --strict, and
# pairs byte for byte as aquivo sheet and aquivo xml write them.
set -u
aquivo="$1"
data="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
run() { "$aquivo" deliver --data-dir "$tmp/data" "$@" >"$tmp/out" 2>"$tmp/err"; }
names() { (cd "$1" && ls | tr '\n' ' '); }
# The time a PDF was written is the one thing that may differ.
undated() { LC_ALL=C sed 's#/CreationDate (D:[^)]*)##' "$1"; }

mkdir -p "$tmp/data"
cp "$data/exchange/JFTEXCH.INI" "$tmp/data/"
jft="$data/exchange/worked_jft.jfe"
ns="$data/exchange/worked_nonsteady.jfe"
ext="$data/exchange/extension_chars.jfe"
# A weather of half-width katakana (ｱｼﾒ).
LC_ALL=C sed '5s/"[^"]*"/"\xb1\xbc\xd2"/' "$ns" > "$tmp/kana.jfe"

# Numbering in the order given, in three digits, with --first.
while IFS='|' read -r label args want rc; do
    rm -rf "$tmp/o"
    eval "run $args -o \"\$tmp/o\""
    got=$?
    check "$label: exit code $rc (got $got)" '[ $got -eq $rc ]'
    check "$label: files $want (got $(names "$tmp/o" 2>/dev/null))" '[ "$(names "$tmp/o" 2>/dev/null)" = "$want" ]'
done <<EOF2
three tests|"$jft" "$ns" "$jft"|TS000001.PDF TS000001.XML TS000002.PDF TS000002.XML TS000003.PDF TS000003.XML |0
--first 41|--first 41 "$ns" "$jft"|TS000041.PDF TS000041.XML TS000042.PDF TS000042.XML |0
--first 998 up to 999|--first=998 "$ns" "$jft"|TS000998.PDF TS000998.XML TS000999.PDF TS000999.XML |0
an unreadable test keeps its number|"$jft" "$tmp/none.jfe" "$ns"|TS000001.PDF TS000001.XML TS000003.PDF TS000003.XML |1
--strict leaves out the test with findings|--strict "$jft" "$ext" "$tmp/kana.jfe" "$ns"|TS000001.PDF TS000001.XML TS000004.PDF TS000004.XML |1
without --strict findings change nothing|"$ext" "$tmp/kana.jfe"|TS000001.PDF TS000001.XML TS000002.PDF TS000002.XML |0
EOF2

# Usage errors exit 2 and write nothing.
rm -rf "$tmp/o"
run --first 999 "$jft" "$ns" -o "$tmp/o"
check "past 999 exit code" '[ $? -eq 2 ]'
check "past 999 writes nothing" '[ ! -e "$tmp/o" ]'
check "past 999 said" 'grep -q "1000" "$tmp/err"'
for bad in 0 1000 x; do
    run --first "$bad" "$jft" -o "$tmp/o"
    check "--first $bad exit code" '[ $? -eq 2 ] && [ ! -e "$tmp/o" ]'
done
touch "$tmp/plain"
run "$jft" -o "$tmp/plain/sub"
check "folder that cannot be made exit code" '[ $? -eq 2 ]'
check "folder that cannot be made named" 'grep -q "$tmp/plain/sub" "$tmp/err"'
run "$jft" >/dev/null
check "no -o" '[ $? -eq 2 ]'
run -o "$tmp/o"
check "no test file" '[ $? -eq 2 ] && [ ! -e "$tmp/o" ]'
run --style nonsense "$jft" -o "$tmp/o"
check "unknown style" '[ $? -eq 2 ] && [ ! -e "$tmp/o" ]'

# Existing files refuse the whole delivery, in any letter case, and are named.
mkdir -p "$tmp/e"
echo old > "$tmp/e/ts000002.xml"
run "$jft" "$ns" -o "$tmp/e"
check "existing file exit code" '[ $? -eq 2 ]'
check "existing file named" 'grep -q "ts000002.xml" "$tmp/err"'
check "existing file: nothing written" '[ "$(names "$tmp/e")" = "ts000002.xml " ]'
echo old > "$tmp/e/TS000001.PDF"
run --overwrite "$jft" -o "$tmp/e"
check "--overwrite exit code" '[ $? -eq 0 ]'
check "--overwrite replaced the sheet" '[ "$(head -c 5 "$tmp/e/TS000001.PDF")" = "%PDF-" ]'

# The pairs are what aquivo sheet and aquivo xml write, in every style.
for style in basic jgs1995 jgs2003; do
    rm -rf "$tmp/p"
    run --style "$style" "$jft" "$ns" -o "$tmp/p"
    check "pairs $style exit code" '[ $? -eq 0 ]'
    n=1
    for t in "$jft" "$ns"; do
        name="$tmp/p/TS00000$n"
        "$aquivo" sheet --data-dir "$tmp/data" --style "$style" "$t" -o "$tmp/single.pdf" >/dev/null 2>&1
        "$aquivo" xml --data-dir "$tmp/data" "$t" -o "$tmp/single.xml" >/dev/null 2>&1
        check "$style test $n sheet identical" 'cmp -s <(undated "$name.PDF") <(undated "$tmp/single.pdf")'
        check "$style test $n document identical" 'cmp -s "$name.XML" "$tmp/single.xml"'
        n=$((n + 1))
    done
done
# Without --style, the style the settings hold, as for aquivo sheet.
printf 'DataSheet=0\r\n' > "$tmp/data/JFTSET.INI"
rm -rf "$tmp/p" && run "$ns" -o "$tmp/p"
"$aquivo" sheet --data-dir "$tmp/data" "$ns" -o "$tmp/single.pdf" >/dev/null 2>&1
check "settings style identical" 'cmp -s <(undated "$tmp/p/TS000001.PDF") <(undated "$tmp/single.pdf")'
rm "$tmp/data/JFTSET.INI"

# The report: one line per test with its name, k and findings on stdout,
# each finding on stderr, and the document types to put beside the files.
rm -rf "$tmp/r"
run "$jft" "$tmp/kana.jfe" "$ext" -o "$tmp/r"
check "report exit code" '[ $? -eq 0 ]'
check "report line of a clean test" 'grep -q "worked_jft.jfe  TS000001  k=2.93E-6  使用できない文字 0件" "$tmp/out"'
check "report line of kana" 'grep -q "kana.jfe  TS000002  k=.*  使用できない文字 3件" "$tmp/out"'
check "half-width katakana named" 'grep -q "kana.jfe: 天候: ｱ (U+FF71 半角カタカナ)" "$tmp/err"'
for finding in "① (U+2460 機種依存文字)" "㈱ (U+3231 機種依存文字)" "髙 (U+9AD9 機種依存文字)" \
               "$(printf '\xee\x80\x80') (U+E000 外字)"; do
    check "finding $finding" 'grep -qF "extension_chars.jfe: 調査件名: $finding" "$tmp/err"'
done
check "DTD line last" 'tail -n 1 "$tmp/out" | grep -q "^DTD: B1314_02.DTD, B1321_02.DTD"'
touch "$tmp/r/B1321_02.DTD"
rm -rf "$tmp/r2" && mkdir "$tmp/r2" && touch "$tmp/r2/B1321_02.DTD"
run "$jft" -o "$tmp/r2"
check "DTD present" 'tail -n 1 "$tmp/out" | grep -q "^DTD: B1321_02.DTD  (出力フォルダーにあります)"'
run --strict "$ext" -o "$tmp/r3"
check "--strict says what it left out" 'grep -q "TS000001 を作成しませんでした" "$tmp/err"'
check "--strict: no DTD line" '! grep -q "^DTD" "$tmp/out"'

# An unreadable exchange settings file stops before any test.
mkdir -p "$tmp/bad" && printf 'a\r\n\0\0' > "$tmp/bad/JFTEXCH.INI"
"$aquivo" deliver --data-dir "$tmp/bad" "$jft" -o "$tmp/b" >/dev/null 2>"$tmp/err"
check "unreadable JFTEXCH.INI exit code" '[ $? -eq 1 ]'
check "unreadable JFTEXCH.INI named" 'grep -q "JFTEXCH.INI" "$tmp/err"'
check "unreadable JFTEXCH.INI: no files" '[ -z "$(names "$tmp/b")" ]'
exit $fail
