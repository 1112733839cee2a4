#!/usr/bin/env bash
# aquivo list: the text file byte for byte in both k notations, PDF pages
# and labels, the setup file when no group is given, file problems
# (exit 1, named on stderr, the list still written) and usage errors.
set -u
aquivo="$1"
data="$2/list"
. "$(dirname "$0")/testlib.sh"
pages() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }

mkdir -p "$tmp/data"
# Without any display or platform setting, as on a server.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$aquivo" list --data-dir "$tmp/data" "$@"; }
site="$data/site/K --strata $data/site/K.CLM"

run $site -o "$tmp/e.txt" >/dev/null
check "text file exit code" '[ $? -eq 0 ]'
check "k-Exponent default writes E" 'cmp -s "$tmp/e.txt" "$data/expected_e.txt"'
run --k-notation times $site -o "$tmp/times.TXT" >/dev/null
check "--k-notation times" 'cmp -s "$tmp/times.TXT" "$data/expected_times.txt"'
printf 'k-Exponent=0\r\n' > "$tmp/data/JFTSET.INI"
run $site -o "$tmp/set.txt" >/dev/null
check "k-Exponent setting" 'cmp -s "$tmp/set.txt" "$data/expected_times.txt"'
run --k-notation e $site -o "$tmp/over.txt" >/dev/null
check "--k-notation e overrides the setting" 'cmp -s "$tmp/over.txt" "$data/expected_e.txt"'
rm "$tmp/data/JFTSET.INI"
# Nothing but the result line unless --progress asks for a line a page (Qt's
# own notes about the session left aside).
qtnotes() { grep -v '^QStandardPaths: '; }
err=$(run $site -o "$tmp/quiet.pdf" 2>&1 >/dev/null | qtnotes)
check "no progress unasked" '[ -z "$err" ]'
err=$(run --progress $site -o "$tmp/progress.pdf" 2>&1 >/dev/null | qtnotes)
check "--progress a line a page" '[ "$err" = "ページ 1/1" ]'

# Forty rows fill one A4 page; the forty-first starts a second.
mkdir "$tmp/many"
for n in $(seq -w 0 39); do cp "$data/site/K00.JFE" "$tmp/many/R$n.JFE"; done
out=$(run "$tmp/many/R" -o "$tmp/40.pdf")
check "40 rows exit code" '[ $? -eq 0 ]'
check "40 rows: one page" '[ "$(pages "$tmp/40.pdf")" = 1 ]'
check "path and row count printed" '[[ "$out" == *"$tmp/40.pdf"*"40"* ]]'
cp "$data/site/K00.JFE" "$tmp/many/R40.JFE"
run "$tmp/many/R" -o "$tmp/41.PDF" >/dev/null
check "41 rows: two pages" '[ "$(pages "$tmp/41.PDF")" = 2 ]'
check "page labels" 'pdftotext -f 1 -l 1 "$tmp/41.PDF" - | grep -qF "(1/2)" && pdftotext -f 2 -l 2 "$tmp/41.PDF" - | grep -qF "(2/2)"'
check "A4 portrait" 'pdfinfo "$tmp/41.PDF" | grep -Eq "^Page size: *595(\.[0-9]+)? x 841\.[0-9]+ pts \(A4\)|^Page size: *595 x 842 pts \(A4\)"'
check "Gothic embedded" 'pdffonts "$tmp/41.PDF" | grep -q "IPAGothic .* yes"'

# Without groups the setup file gives the groups and the title.
printf '"%s"\r\n"%s","K","%s"\r\n' "From setup" "$data/site/" "$data/site/K.CLM" > "$tmp/data/JFTLIST.DAT"
run -o "$tmp/setup.txt" >/dev/null
check "groups from JFTLIST.DAT" '[ "$(sed -n 1p "$tmp/setup.txt")" = $'"'"'From setup\r'"'"' ] && [ $(wc -l < "$tmp/setup.txt") -eq 5 ]'
run --title "Given" -o "$tmp/title.txt" >/dev/null
check "--title over the setup's title" '[ "$(sed -n 1p "$tmp/title.txt")" = $'"'"'Given\r'"'"' ]'
rm "$tmp/data/JFTLIST.DAT"
run -o "$tmp/none.txt" >/dev/null
check "no groups anywhere: three lines" '[ $? -eq 0 ] && [ $(wc -l < "$tmp/none.txt") -eq 3 ]'

# A test file or a strata file that cannot be read: named, exit 1, and
# the list written without it.
mkdir "$tmp/bad"
cp "$data/site/K00.JFE" "$tmp/bad/B00.JFE"
printf '"JFT003","x"\r\n"cut' > "$tmp/bad/B01.JFE"
err=$(run "$tmp/bad/B" --strata "$tmp/bad/none.CLM" -o "$tmp/bad.txt" 2>&1 >/dev/null)
rc=$?
check "unreadable files exit 1" '[ $rc -eq 1 ]'
check "test file named" '[[ "$err" == *"$tmp/bad/B01.JFE"* ]]'
check "strata file named" '[[ "$err" == *"$tmp/bad/none.CLM"* ]]'
check "list written without them" '[ $(wc -l < "$tmp/bad.txt") -eq 4 ]'
# A pipe among the numbered files, and a group whose folder has gone: named,
# exit 1, nothing blocks, and the other groups are still listed.
mkdir "$tmp/pipe"
cp "$data/site/K00.JFE" "$tmp/pipe/P00.JFE"
mkfifo "$tmp/pipe/P03.JFE"
err=$(timeout 20 env -u DISPLAY "$aquivo" list --data-dir "$tmp/data" "$tmp/pipe/P" "$tmp/gone/G" -o "$tmp/pipe.txt" 2>&1 >/dev/null)
rc=$?
check "pipe and missing folder exit 1" '[ $rc -eq 1 ]'
check "pipe named" '[[ "$err" == *"$tmp/pipe/P03.JFE"* ]]'
check "missing folder named" '[[ "$err" == *"$tmp/gone"* ]]'
check "the readable test still listed" '[ $(wc -l < "$tmp/pipe.txt") -eq 4 ]'
# The same group from JFTLIST.DAT, as the window saves it.
printf '"T"\r\n"%s","G",""\r\n' "$tmp/gone/" > "$tmp/data/JFTLIST.DAT"
err=$(run -o "$tmp/gone.txt" 2>&1 >/dev/null)
rc=$?
check "missing folder of the setup exit 1" '[ $rc -eq 1 ]'
check "missing folder of the setup named" '[[ "$err" == *"$tmp/gone"* ]]'
rm "$tmp/data/JFTLIST.DAT"
run "$data/site/K" -o "$tmp/no/such/dir/x.txt" >/dev/null 2>&1
check "unwritable output" '[ $? -eq 1 ]'

usage() { run "$@" >/dev/null 2>&1; [ $? -eq 2 ]; }
check "other ending" 'usage "$data/site/K" -o "$tmp/x.csv"'
check "missing -o" 'usage "$data/site/K"'
check "--strata before a group" 'usage --strata "$data/site/K.CLM" "$data/site/K" -o "$tmp/x.txt"'
check "two --strata for a group" 'usage "$data/site/K" --strata a.CLM --strata b.CLM -o "$tmp/x.txt"'
check "six groups" 'usage a/A b/B c/C d/D e/E f/F -o "$tmp/x.txt"'
check "group without a stem" 'usage "$data/site/" -o "$tmp/x.txt"'
check "unknown notation" 'usage --k-notation sci "$data/site/K" -o "$tmp/x.txt"'
check "unknown option" 'usage --colour "$data/site/K" -o "$tmp/x.txt"'
check "nothing written on usage errors" '[ ! -e "$tmp/x.txt" ] && [ ! -e "$tmp/x.csv" ]'

exit $fail
