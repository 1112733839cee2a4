#!/usr/bin/env bash
# aquivo deliver: the BORING/TEST tree with one folder per borehole and
# numbers counted within it, the sites table, the flat layout with --first,
# existing names refused in any letter case, --overwrite leaving only this
# run's files, the findings (each once), --strict, the document types, a
# pair cut short by a kill mended at the next run, and pairs byte for byte
# as aquivo sheet and aquivo xml write them.
set -u
aquivo="$1"
data="$2"
. "$(dirname "$0")/testlib.sh"
run() { "$aquivo" deliver --data-dir "$tmp/data" "$@" >"$tmp/out" 2>"$tmp/err"; }
names() { (cd "$1" && ls | tr '\n' ' '); }
all() { (cd "$1" && find . -type f | sort | tr '\n' ' '); }
# The time a PDF was written is the one thing that may differ.
undated() { LC_ALL=C sed 's#/CreationDate (D:[^)]*)##' "$1"; }
value() { xmllint --xpath "string((//*[local-name()=\"$2\"])[1])" "$1" 2>/dev/null; }

mkdir -p "$tmp/data" "$tmp/t"
# The exchange settings of the fixtures, without a sketch file (a finding).
LC_ALL=C sed '15s/.*/\r/' "$data/exchange/JFTEXCH.INI" > "$tmp/data/JFTEXCH.INI"
jft="$data/exchange/worked_jft.jfe"
ns="$data/exchange/worked_nonsteady.jfe"
ext="$data/exchange/extension_chars.jfe"
# Tests of three boreholes: No.1 (jft, ns), No.2, No.3.
LC_ALL=C sed '2s/^"No\.1/"No.2/' "$jft" > "$tmp/t/b2.jfe"
LC_ALL=C sed '2s/^"No\.1/"No.3/' "$ns" > "$tmp/t/b3.jfe"
# A weather of half-width katakana (ｱｼﾒ).
LC_ALL=C sed '5s/"[^"]*"/"\xb1\xbc\xd2"/' "$ns" > "$tmp/t/kana.jfe"
noK="$data/small_jft003.jfe"

# --- The tree: one folder per borehole, numbers within it, positions per
# borehole from the sites table.
printf '地点番号,フォルダ名,緯度_度,緯度_分,緯度_秒,経度_度,経度_分,経度_秒,経緯度取得方法_コード,経緯度取得方法_説明,経緯度読取精度,測地系,標高,X,Y,D.L.\r\n' | iconv -t cp932 > "$tmp/sites.csv"
printf '"No.3（GH=25.30m）",BRG0007,36,1,2.5,140,3,4.5,01,測量,2,1,31.00,,,\r\n' | iconv -t cp932 >> "$tmp/sites.csv"
printf '"No.1（GH=25.30m）",,34,10,20.0,135,20,30.0,01,測量,2,1,12.50,,,\r\n' | iconv -t cp932 >> "$tmp/sites.csv"
run --sites "$tmp/sites.csv" "$jft" "$tmp/t/b2.jfe" "$ns" "$tmp/t/b3.jfe" -o "$tmp/tree"
check "tree exit code" '[ $? -eq 0 ]' || cat "$tmp/err"
T="$tmp/tree/BORING/TEST"
check "tree files" '[ "$(all "$T")" = "./BRG0001/TS000001.PDF ./BRG0001/TS000001.XML ./BRG0001/TS000002.PDF ./BRG0001/TS000002.XML ./BRG0002/TS000001.PDF ./BRG0002/TS000001.XML ./BRG0007/TS000001.PDF ./BRG0007/TS000001.XML " ]' || all "$T"
check "folder name in the document" '[ "$(value "$T/BRG0007/TS000001.XML" フォルダ名)" = "BRG0007" ] && [ "$(value "$T/BRG0001/TS000002.XML" フォルダ名)" = "BRG0001" ]'
check "position of its borehole" '[ "$(value "$T/BRG0007/TS000001.XML" 緯度_度)" = "36" ] && [ "$(value "$T/BRG0001/TS000001.XML" 緯度_度)" = "34" ] && [ "$(value "$T/BRG0001/TS000001.XML" 標高)" = "12.50" ]'
check "a borehole missing from the table takes JFTEXCH.INI" '[ "$(value "$T/BRG0002/TS000001.XML" 緯度_度)" = "35" ]'
check "the missing borehole is named once" '[ "$(grep -c "No.2（GH=25.30m） が地点表にない" "$tmp/err")" = 1 ]' || cat "$tmp/err"
check "report line names the place" 'grep -q "b3.jfe  BORING/TEST/BRG0007/TS000001  k=" "$tmp/out"'
check "DTDs named by folder" 'grep -q "^DTD: B1321_02.DTD を次のフォルダーに置いてください: .*BRG0001.*BRG0002" "$tmp/out"'
# Without --sites the data folder's table is the one used.
cp "$tmp/sites.csv" "$tmp/data/AQUIVOSITES.CSV"
run "$tmp/t/b3.jfe" -o "$tmp/tree2"
check "the data folder's table" '[ -f "$tmp/tree2/BORING/TEST/BRG0007/TS000001.XML" ]'
rm "$tmp/data/AQUIVOSITES.CSV"

# --- Without --overwrite any of the names, in any letter case, stops the
# run before anything is written, without the usage text.
mkdir -p "$tmp/e/BORING/TEST/BRG0001" && echo old > "$tmp/e/BORING/TEST/BRG0001/ts000002.xml"
run "$jft" "$ns" -o "$tmp/e"
check "existing name exit code" '[ $? -eq 2 ]'
check "existing name named" 'grep -q "ts000002.xml" "$tmp/err"'
check "existing name: no usage text" '! grep -q "使い方" "$tmp/err"'
check "existing name: nothing written" '[ "$(all "$tmp/e")" = "./BORING/TEST/BRG0001/ts000002.xml " ]'

# --- With --overwrite the folders written hold this run's pairs alone: a
# case variant and a number not written this time go, each named.
echo old > "$tmp/e/BORING/TEST/BRG0001/TS000003.PDF"
echo notes > "$tmp/e/BORING/TEST/BRG0001/memo.txt"
run --overwrite "$jft" "$ns" -o "$tmp/e"
check "--overwrite exit code" '[ $? -eq 0 ]' || cat "$tmp/err"
check "--overwrite: this run's files and others' alone" '[ "$(names "$tmp/e/BORING/TEST/BRG0001")" = "TS000001.PDF TS000001.XML TS000002.PDF TS000002.XML memo.txt " ]' || names "$tmp/e/BORING/TEST/BRG0001"
check "case variant named" 'grep -q "削除しました: .*ts000002.xml" "$tmp/out"'
check "stale number named" 'grep -q "削除しました: .*TS000003.PDF" "$tmp/out"'

# A folder under a pair's name is refused, --overwrite or not, and the
# earlier pair stays whole.
mkdir -p "$tmp/dir/TS000001.XML" && echo old > "$tmp/dir/TS000001.PDF"
run --flat --overwrite "$jft" -o "$tmp/dir"
check "a folder under the name exits 1" '[ $? -eq 1 ]'
check "a folder under the name is named" 'grep -q "TS000001.XML: ファイルでないもの" "$tmp/err"'
check "a folder under the name: the earlier sheet stays" '[ "$(cat "$tmp/dir/TS000001.PDF")" = old ]'

# --- The flat layout: numbering in the order given, with --first; an
# unreadable test keeps its number; a file named twice is delivered once.
while IFS='|' read -r label args want rc; do
    rm -rf "$tmp/o"
    eval "run --flat $args -o \"\$tmp/o\""
    got=$?
    check "$label: exit code $rc (got $got)" '[ $got -eq $rc ]'
    check "$label: files $want (got $(names "$tmp/o" 2>/dev/null))" '[ "$(names "$tmp/o" 2>/dev/null)" = "$want" ]'
done <<EOF2
three tests|"$jft" "$ns" "$tmp/t/b2.jfe"|TS000001.PDF TS000001.XML TS000002.PDF TS000002.XML TS000003.PDF TS000003.XML |0
--first 41|--first 41 "$ns" "$jft"|TS000041.PDF TS000041.XML TS000042.PDF TS000042.XML |0
--first 998 up to 999|--first=998 "$ns" "$jft"|TS000998.PDF TS000998.XML TS000999.PDF TS000999.XML |0
an unreadable test keeps its number|"$jft" "$tmp/none.jfe" "$ns"|TS000001.PDF TS000001.XML TS000003.PDF TS000003.XML |1
a duplicate is delivered once|"$jft" "$jft" "$ns"|TS000001.PDF TS000001.XML TS000003.PDF TS000003.XML |0
--strict leaves out the tests with findings|--strict "$jft" "$ext" "$tmp/t/kana.jfe" "$noK" "$ns"|TS000001.PDF TS000001.XML TS000005.PDF TS000005.XML |1
without --strict findings change nothing|"$ext" "$tmp/t/kana.jfe"|TS000001.PDF TS000001.XML TS000002.PDF TS000002.XML |0
EOF2
# A duplicate is delivered once even under --strict.
rm -rf "$tmp/o" && run --flat --strict "$jft" "$jft" -o "$tmp/o"
check "duplicate under --strict" '[ "$(names "$tmp/o")" = "TS000001.PDF TS000001.XML " ]'

# --- The pairs are what aquivo sheet and aquivo xml write (flat, where the
# document takes JFTEXCH.INI as it stands), in every style.
for style in basic jgs1995 jgs2003; do
    rm -rf "$tmp/p"
    run --flat --style "$style" "$jft" "$ns" -o "$tmp/p"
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

# --- Findings, each said once per cause, naming the field and the file.
iconv -f cp932 -t utf-8 "$tmp/data/JFTEXCH.INI" | sed -e '1s/.*/\r/' -e '2s/.*/\r/' -e '4s/.*/\r/' -e '7s/.*/\r/' \
    -e '15s/.*/sketch1.jpg\r/' -e '18s/.*/0 旧測地系\r/' | iconv -t cp932 > "$tmp/bad.ini"
mkdir -p "$tmp/fd" && cp "$tmp/bad.ini" "$tmp/fd/JFTEXCH.INI"
"$aquivo" deliver --data-dir "$tmp/fd" --flat "$ns" "$tmp/t/b3.jfe" "$noK" "$tmp/t/kana.jfe" -o "$tmp/f" >"$tmp/out" 2>"$tmp/err"
for finding in "JFTEXCH.INI: 調査業者名が空です" "JFTEXCH.INI: 発注機関名称が空です" "JFTEXCH.INI: 緯度が空です" \
               "JFTEXCH.INI: 経度が空です" "JFTEXCH.INI: 測地系が旧測地系です" \
               "JFTEXCH.INI: 試験方法スケッチファイル名「sketch1.jpg」は" "JFTEXCH.INI: 試験方法スケッチファイル sketch1.jpg が" \
               "small_jft003.jfe: 透水係数 k がありません" "kana.jfe: 天候: ｱ (U+FF71 半角カタカナ)"; do
    check "finding: $finding" '[ "$(grep -cF "$finding" "$tmp/err")" = 1 ]' || cat "$tmp/err"
done
check "findings counted on the report line" 'grep -q "kana.jfe  TS000004  k=.*  注意 10件" "$tmp/out"' || cat "$tmp/out"
# Under --strict a finding of the settings file withholds every test.
rm -rf "$tmp/f" && "$aquivo" deliver --data-dir "$tmp/fd" --flat --strict "$jft" -o "$tmp/f" >"$tmp/out" 2>"$tmp/err"
check "--strict with settings findings exit code" '[ $? -eq 1 ] && [ -z "$(names "$tmp/f")" ]'
check "--strict says what it left out" 'grep -q "TS000001 を作成しませんでした" "$tmp/err"'

# --- The document types: --dtd-dir copies them into each folder that needs
# them; a missing one is named.
mkdir -p "$tmp/dtd" && echo '<!-- 1321 -->' > "$tmp/dtd/B1321_02.DTD" && echo '<!-- 1314 -->' > "$tmp/dtd/B1314_02.DTD"
rm -rf "$tmp/d" && run --sites "$tmp/sites.csv" --dtd-dir "$tmp/dtd" "$jft" "$tmp/t/b3.jfe" -o "$tmp/d"
check "--dtd-dir exit code" '[ $? -eq 0 ]'
check "--dtd-dir copies by folder" '[ -f "$tmp/d/BORING/TEST/BRG0001/B1321_02.DTD" ] && [ -f "$tmp/d/BORING/TEST/BRG0007/B1314_02.DTD" ] && [ ! -e "$tmp/d/BORING/TEST/BRG0001/B1314_02.DTD" ]'
rm "$tmp/dtd/B1314_02.DTD"
rm -rf "$tmp/d" && run --sites "$tmp/sites.csv" --dtd-dir "$tmp/dtd" "$tmp/t/b3.jfe" -o "$tmp/d"
check "a missing DTD exit code" '[ $? -eq 1 ]'
check "a missing DTD named" 'grep -q "B1314_02.DTD" "$tmp/err"'

# --- A pair cut short by a kill between its renames: the next run into
# that folder puts the earlier pair back and says so.
mkdir -p "$tmp/k"
echo "old pdf" > "$tmp/k/.TS000001.PDF.aquivo-old"
echo "old xml" > "$tmp/k/.TS000001.XML.aquivo-old"
echo "new pdf" > "$tmp/k/TS000001.PDF"
echo "new xml" > "$tmp/k/.TS000001.XML.aquivo-new"
printf 'TS000001.PDF\t1\r\nTS000001.XML\t1\r\n' > "$tmp/k/.TS000001.aquivo-pair"
run --flat --first 2 "$jft" -o "$tmp/k"
check "mended run exit code" '[ $? -eq 0 ]' || cat "$tmp/err"
check "the earlier pair is back" '[ "$(cat "$tmp/k/TS000001.PDF")" = "old pdf" ] && [ "$(cat "$tmp/k/TS000001.XML")" = "old xml" ]'
check "no hidden file left" '[ -z "$(cd "$tmp/k" && ls -A | grep "^\.")" ]'
check "the mending is said" 'grep -q "前回中断した TS000001 の組を元に戻しました" "$tmp/out"'

# --- Usage and file errors.
rm -rf "$tmp/o"
run --flat --first 999 "$jft" "$ns" -o "$tmp/o"
check "past 999 exit code" '[ $? -eq 2 ] && [ ! -e "$tmp/o" ]'
run --first 2 "$jft" -o "$tmp/o"
check "--first without --flat is misuse" '[ $? -eq 2 ] && [ ! -e "$tmp/o" ]'
for bad in 0 1000 x; do
    run --flat --first "$bad" "$jft" -o "$tmp/o"
    check "--first $bad exit code" '[ $? -eq 2 ] && [ ! -e "$tmp/o" ]'
done
touch "$tmp/plain"
run "$jft" -o "$tmp/plain/sub"
check "a folder that cannot be made exits 1" '[ $? -eq 1 ]'
check "a folder that cannot be made is named" 'grep -q "$tmp/plain/sub" "$tmp/err"'
check "... without the usage text" '! grep -q "使い方" "$tmp/err"'
run "$jft" >/dev/null
check "no -o" '[ $? -eq 2 ]'
run "$jft" -o -
check "-o - is misuse" '[ $? -eq 2 ] && [ ! -e ./- ]'
run --style nonsense "$jft" -o "$tmp/o"
check "unknown style" '[ $? -eq 2 ] && [ ! -e "$tmp/o" ]'
# An unreadable exchange settings file stops before any test.
mkdir -p "$tmp/bad" && printf 'a\r\n\0\0' > "$tmp/bad/JFTEXCH.INI"
"$aquivo" deliver --data-dir "$tmp/bad" "$jft" -o "$tmp/b" >/dev/null 2>"$tmp/err"
check "unreadable JFTEXCH.INI exit code" '[ $? -eq 1 ]'
check "unreadable JFTEXCH.INI named" 'grep -q "JFTEXCH.INI" "$tmp/err"'
check "unreadable JFTEXCH.INI: no files" '[ ! -e "$tmp/b" ] || [ -z "$(all "$tmp/b")" ]'
exit $fail
