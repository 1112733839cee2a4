#!/usr/bin/env bash
# aquivo --help: the three sheet styles and where the default one comes
# from, and the data folder. The manual page aquivo(1) formats without a
# warning and names the same subcommands and options as --help.
#   test_help.sh AQUIVO MANUAL_PAGE
set -u
aquivo="$1"
manual="$2"
. "$(dirname "$0")/testlib.sh"

help=$(AQUIVO_DATA_DIR="$tmp/data" "$aquivo" --help)
check "--help exits 0" '[ $? -eq 0 ]'
for style in basic jgs1995 jgs2003; do
    check "--help names the style $style" '[[ "$help" == *"$style"* ]]'
done
check "--help says where the default style comes from" '[[ "$help" == *"JFTSET.INI"* && "$help" == *"DataSheet"* ]]'
check "--help names the variable" '[[ "$help" == *AQUIVO_DATA_DIR* ]]'
check "--help shows the data folder in use" '[[ "$help" == *"$tmp/data/"* ]]' || echo "$help"
help2=$("$aquivo" --help --data-dir "$tmp/other")
check "--help shows the folder --data-dir names" '[[ "$help2" == *"$tmp/other/"* ]]'
check "--help names the exit codes" '[[ "$help" == *"終了コード"* ]]'

# The manual page: no warning from the formatter.
if command -v groff >/dev/null; then
    warnings=$(groff -k -man -Tutf8 -ww -z "$manual" 2>&1)
    check "groff formats aquivo.1 without a warning" '[ -z "$warnings" ]' || echo "$warnings"
else
    echo "note: groff is not installed (Debian package groff-base); aquivo.1 not formatted"
fi
if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 man -l --warnings=w "$manual" 2>&1 >/dev/null)
    check "man -l shows aquivo.1 without a warning" '[ -z "$warnings" ]' || echo "$warnings"
fi

# The subcommands and options each names, taken from both: a new one must
# be added to both.
options() { grep -oE '(^|[][ (|,])--?[a-zA-Z][a-zA-Z-]*' | sed -E 's/^[][ (|,]//' | sort -u; }
commands() { grep -oE 'aquivo [a-z]+' | sed 's/^aquivo //' | sort -u; }
manualText=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z][A-Z]* *//' -e 's/"//g' "$manual")
diff <(printf '%s\n' "$help" | options) <(printf '%s\n' "$manualText" | options) >"$tmp/options.diff"
check "--help and aquivo.1 name the same options" '[ ! -s "$tmp/options.diff" ]' || cat "$tmp/options.diff"
diff <(printf '%s\n' "$help" | commands) <(printf '%s\n' "$manualText" | commands) >"$tmp/commands.diff"
check "--help and aquivo.1 name the same subcommands" '[ ! -s "$tmp/commands.diff" ]' || cat "$tmp/commands.diff"
check "at least the four subcommands" '[ "$(printf "%s\n" "$help" | commands | wc -l)" -ge 4 ]'
exit $fail
