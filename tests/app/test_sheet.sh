#!/usr/bin/env bash
# aquivo sheet: page counts of each style, A4 portrait, the fonts, no
# display needed, the style from the settings, and the exit codes.
set -u
aquivo="$1"
data="$2/sheet"
. "$(dirname "$0")/testlib.sh"
pages() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }

mkdir -p "$tmp/data"
# Without any display or platform setting, as on a server.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$aquivo" sheet --data-dir "$tmp/data" "$@"; }

for case in worked_jft:1 worked_ns:1 jft29:1 jft30:2 ns26:1 ns27:2 ns60:3 jft500:18; do
    name=${case%%:*}
    want=${case##*:}
    out=$(run "$data/$name.jfe" -o "$tmp/$name.pdf")
    rc=$?
    check "$name exit code" '[ $rc -eq 0 ]'
    check "$name page count $want" '[ "$(pages "$tmp/$name.pdf")" = "$want" ]'
    check "$name path printed" '[[ "$out" == *"$tmp/$name.pdf"* ]]'
done
check "A4 portrait" 'pdfinfo "$tmp/worked_jft.pdf" | grep -Eq "^Page size: *595(\.[0-9]+)? x 841\.[0-9]+ pts \(A4\)|^Page size: *595 x 842 pts \(A4\)"'
check "Mincho embedded" 'pdffonts "$tmp/worked_jft.pdf" | grep -q "IPAMincho .* yes"'
check "P Gothic embedded" 'pdffonts "$tmp/worked_jft.pdf" | grep -q "IPAPGothic .* yes"'
check "Gothic in the section figure" 'pdffonts "$tmp/worked_ns.pdf" | grep -q "IPAGothic .* yes"'
check "k printed" 'pdftotext "$tmp/worked_jft.pdf" - | grep -q "2.93×10"'

# Each style splits the readings by its own rows per page (basic 30,
# JGS1995 29, JGS2003 29 or 26 by method).
for case in basic:worked_ns:1 basic:ns60:2 basic:jft500:17 jgs1995:worked_ns:1 jgs1995:jft30:2 \
            jgs1995:ns60:3 jgs1995:jft500:18 jgs2003:ns60:3 jgs2003:jft500:18; do
    IFS=: read -r style name want <<<"$case"
    run --style "$style" "$data/$name.jfe" -o "$tmp/$style-$name.pdf" >/dev/null
    check "--style $style $name exit code" '[ $? -eq 0 ]'
    check "--style $style $name page count $want" '[ "$(pages "$tmp/$style-$name.pdf")" = "$want" ]'
done
check "basic title" 'pdftotext "$tmp/basic-worked_ns.pdf" - | grep -q "ボーリング孔を利用した透水試験(非定常法)"'
check "basic worked calculation" 'pdftotext "$tmp/basic-jft500.pdf" - | grep -q "k= 0.66"'
check "JGS1995 standard mark" 'pdftotext "$tmp/jgs1995-worked_ns.pdf" - | grep -q "１３１４"'
check "Gothic in the test-hole figure" 'pdffonts "$tmp/jgs1995-worked_ns.pdf" | grep -q "IPAGothic .* yes"'
err=$(run --style nonsense "$data/worked_jft.jfe" -o "$tmp/x.pdf" 2>&1 >/dev/null)
check "unknown style" '[ $? -eq 2 ] && [ ! -e "$tmp/x.pdf" ]'
check "unknown style names the three" '[[ "$err" == *basic* && "$err" == *jgs1995* && "$err" == *jgs2003* ]]'
run "$data/worked_jft.jfe" >/dev/null 2>&1
check "missing -o" '[ $? -eq 2 ]'
run -o "$tmp/x.pdf" >/dev/null 2>&1
check "missing file" '[ $? -eq 2 ]'
run "$data/no-such-file.jfe" -o "$tmp/x.pdf" >/dev/null 2>&1
check "unreadable file" '[ $? -eq 1 ] && [ ! -e "$tmp/x.pdf" ]'
run "$data/worked_jft.jfe" -o "$tmp/no/such/dir/x.pdf" >/dev/null 2>&1
check "unwritable output" '[ $? -eq 1 ]'

# Nothing but the result line unless --progress asks for a line a page (Qt's
# own notes about the session left aside).
qtnotes() { grep -v '^QStandardPaths: '; }
err=$(run --style jgs2003 "$data/ns60.jfe" -o "$tmp/quiet.pdf" 2>&1 >/dev/null | qtnotes)
check "no progress unasked" '[ -z "$err" ]'
err=$(run --progress --style jgs2003 "$data/ns60.jfe" -o "$tmp/progress.pdf" 2>&1 >/dev/null | qtnotes)
check "--progress a line a page" '[ "$err" = "$(printf "ページ 1/3\nページ 2/3\nページ 3/3")" ]'
check "--progress same PDF pages" '[ "$(pages "$tmp/progress.pdf")" = 3 ]'

# The style stored in the settings is used when none is given.
printf 'DataSheet=0\r\n' > "$tmp/data/JFTSET.INI"
run "$data/jft30.jfe" -o "$tmp/settings.pdf" >/dev/null 2>&1
check "settings style basic" '[ $? -eq 0 ] && [ "$(pages "$tmp/settings.pdf")" = 1 ]'
run --style jgs2003 "$data/jft30.jfe" -o "$tmp/over.pdf" >/dev/null 2>&1
check "--style overrides the settings" '[ $? -eq 0 ] && [ "$(pages "$tmp/over.pdf")" = 2 ]'

exit $fail
