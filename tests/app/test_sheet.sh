#!/usr/bin/env bash
# aquivo sheet: page counts, A4 portrait, the fonts, no display needed,
# the styles not drawn yet, and the exit codes.
set -u
aquivo="$1"
data="$2/sheet"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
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

run --style jgs2003 "$data/worked_jft.jfe" -o "$tmp/style.pdf" >/dev/null
check "--style jgs2003" '[ $? -eq 0 ] && [ "$(pages "$tmp/style.pdf")" = 1 ]'
for style in jgs1995 basic; do
    err=$(run --style "$style" "$data/worked_jft.jfe" -o "$tmp/$style.pdf" 2>&1 >/dev/null)
    rc=$?
    check "$style is a usage error" '[ $rc -eq 2 ]'
    check "$style says it is not available" '[[ "$err" == *"まだ使用できません"* ]]'
    check "$style writes nothing" '[ ! -e "$tmp/$style.pdf" ]'
done
run --style nonsense "$data/worked_jft.jfe" -o "$tmp/x.pdf" >/dev/null 2>&1
check "unknown style" '[ $? -eq 2 ]'
run "$data/worked_jft.jfe" >/dev/null 2>&1
check "missing -o" '[ $? -eq 2 ]'
run -o "$tmp/x.pdf" >/dev/null 2>&1
check "missing file" '[ $? -eq 2 ]'
run "$data/no-such-file.jfe" -o "$tmp/x.pdf" >/dev/null 2>&1
check "unreadable file" '[ $? -eq 1 ] && [ ! -e "$tmp/x.pdf" ]'
run "$data/worked_jft.jfe" -o "$tmp/no/such/dir/x.pdf" >/dev/null 2>&1
check "unwritable output" '[ $? -eq 1 ]'

# The style stored in the settings is used when none is given.
printf 'DataSheet=0\r\n' > "$tmp/data/JFTSET.INI"
run "$data/worked_jft.jfe" -o "$tmp/basic.pdf" >/dev/null 2>&1
check "settings style basic refused" '[ $? -eq 2 ] && [ ! -e "$tmp/basic.pdf" ]'
run --style jgs2003 "$data/worked_jft.jfe" -o "$tmp/over.pdf" >/dev/null 2>&1
check "--style overrides the settings" '[ $? -eq 0 ]'

exit $fail
