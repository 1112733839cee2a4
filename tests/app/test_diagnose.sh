#!/usr/bin/env bash
# aquivo diagnose: the diagnostics figure as PNG or PDF, and its errors.
set -u
aquivo="$1"
data="$2"
. "$(dirname "$0")/testlib.sh"
export AQUIVO_DATA_DIR="$tmp/data"
mkdir -p "$tmp/data"

"$aquivo" diagnose "$data/worked.JFE" -o "$tmp/worked.png" >"$tmp/out" 2>"$tmp/err"
check "png exit code" '[ $? -eq 0 ]' || cat "$tmp/err"
check "png signature" '[ "$(head -c 8 "$tmp/worked.png" | od -An -tx1 | tr -d " \n")" = "89504e470d0a1a0a" ]'
# An A4 page at 150 dpi.
check "png size" '[ "$(od -An -tu1 -j16 -N8 "$tmp/worked.png" | tr -s " " | sed "s/^ //")" = "0 0 4 216 0 0 6 218" ]'

"$aquivo" diagnose "$data/diagnostics/curved.jfe" -o "$tmp/curved.pdf" >/dev/null 2>"$tmp/err"
check "pdf exit code" '[ $? -eq 0 ]' || cat "$tmp/err"
check "pdf signature" '[ "$(head -c 5 "$tmp/curved.pdf")" = "%PDF-" ]'
check "one page" '[ "$(grep -ac "/Type /Page\b" "$tmp/curved.pdf")" -eq 1 ]'

# A failed write keeps the earlier file.
printf 'old' > "$tmp/keep.png"
chmod a-w "$tmp"
if [ "$(id -u)" -ne 0 ]; then
    "$aquivo" diagnose "$data/worked.JFE" -o "$tmp/keep.png" >/dev/null 2>&1
    check "unwritable folder fails" '[ $? -eq 1 ]'
    check "earlier file kept" '[ "$(cat "$tmp/keep.png")" = "old" ]'
fi
chmod u+w "$tmp"

"$aquivo" diagnose "$data/worked.JFE" >/dev/null 2>&1
check "no output is a usage error" '[ $? -eq 2 ]'
"$aquivo" diagnose "$data/worked.JFE" -o "$tmp/x.svg" >/dev/null 2>&1
check "unknown output type is a usage error" '[ $? -eq 2 ]'
"$aquivo" diagnose -o "$tmp/x.png" >/dev/null 2>&1
check "no file is a usage error" '[ $? -eq 2 ]'
"$aquivo" diagnose "$tmp/none.JFE" -o "$tmp/x.png" >/dev/null 2>"$tmp/err"
check "missing file exit code" '[ $? -eq 1 ]'
check "missing file named" 'grep -q "none.JFE" "$tmp/err"'
check "nothing written for a missing file" '[ ! -e "$tmp/x.png" ]'
exit $fail
