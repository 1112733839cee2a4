#!/usr/bin/env bash
# Files the subcommands cannot read or write: each is named once on stderr
# as "PATH: REASON", with a reason in Japanese only, and the exit code is 1.
set -u
aquivo="$1"
data="$2"
. "$(dirname "$0")/testlib.sh"
mkdir -p "$tmp/data" "$tmp/a folder.pdf" "$tmp/a folder.txt" "$tmp/a folder.XML"
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$aquivo" "$@" --data-dir "$tmp/data"; }

# expect NAME PATH ARGS...: exit 1, one line naming PATH once, a Japanese reason.
expect() {
    local name="$1" path="$2"
    shift 2
    local err rc
    err=$(run "$@" 2>&1 >/dev/null)
    rc=$?
    check "$name: exit code 1" '[ $rc -eq 1 ]' || echo "rc=$rc"
    local line
    line=$(printf '%s\n' "$err" | grep -F -- "$path" | head -n1)
    check "$name: the path is named" '[ -n "$line" ]' || { echo "stderr: $err"; return; }
    local count
    count=$(printf '%s\n' "$err" | grep -oF -- "$path" | wc -l)
    check "$name: the path is named once" '[ "$count" -eq 1 ]' || echo "stderr: $err"
    local reason="${line#"$path: "}"
    check "$name: \"PATH: REASON\"" '[ "$reason" != "$line" ] && [ -n "$reason" ]' || echo "line: $line"
    # Words in Japanese; "PDF" names the file's kind.
    check "$name: the reason is Japanese only" '! printf "%s" "${reason//PDF/}" | grep -q "[A-Za-z]"' || echo "reason: $reason"
}

jfe="$data/sheet/worked_jft.jfe"
expect "sheet into a missing folder" "$tmp/no/such/x.pdf" sheet "$jfe" -o "$tmp/no/such/x.pdf"
expect "sheet onto a folder" "$tmp/a folder.pdf" sheet "$jfe" -o "$tmp/a folder.pdf"
expect "sheet where nothing can be made" "/proc/aquivo-x.pdf" sheet "$jfe" -o /proc/aquivo-x.pdf
expect "sheet of a missing test" "$tmp/none.jfe" sheet "$tmp/none.jfe" -o "$tmp/x.pdf"
expect "sheet of a folder" "$tmp/data" sheet "$tmp/data" -o "$tmp/x.pdf"
expect "list text onto a folder" "$tmp/a folder.txt" list "$data/list/site/K" -o "$tmp/a folder.txt"
expect "list text where nothing can be made" "/proc/aquivo-x.txt" list "$data/list/site/K" -o /proc/aquivo-x.txt
expect "list PDF into a missing folder" "$tmp/no/x.pdf" list "$data/list/site/K" -o "$tmp/no/x.pdf"
expect "xml onto a folder" "$tmp/a folder.XML" xml "$jfe" -o "$tmp/a folder.XML"
expect "xml where nothing can be made" "/proc/aquivo-x.XML" xml "$jfe" -o /proc/aquivo-x.XML
expect "analyse of a missing test" "$tmp/none.jfe" analyse "$tmp/none.jfe"
exit $fail
