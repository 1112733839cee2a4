#!/usr/bin/env bash
# What the commands must never do: replace a device, a pipe, a socket or
# their own input by an output; overwrite or silently skip a settings file
# they cannot read; make a mistyped data folder; speak English on stderr.
# And "-o -": the file's bytes on stdout, the result line on stderr.
#   test_reliability.sh AQUIVO DATA
set -u
aquivo="$1"
data="$2"
. "$(dirname "$0")/testlib.sh"
export AQUIVO_DATA_DIR="$tmp/data"
mkdir -p "$tmp/data" "$tmp/site"
worked="$data/worked.JFE"
cp "$worked" "$tmp/site/BH00.JFE"
# A runaway write into a pipe would block: every run has a time limit.
run() { timeout 60 "$aquivo" "$@"; }

# 1. Outputs that are no regular file, or a link to one.
mkfifo "$tmp/fifo"
python3 -c 'import socket,sys; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])' "$tmp/sock"
ln -s /dev/null "$tmp/null-link"
for target in /dev/null "$tmp/fifo" "$tmp/sock" "$tmp/null-link"; do
    kind=$(stat -L -c %F "$target")
    for command in "sheet $worked" "xml $worked" "list --format txt $tmp/site/BH" "diagnose --format pdf $worked"; do
        name="${command%% *} -o $target"
        # shellcheck disable=SC2086
        run $command -o "$target" >/dev/null 2>"$tmp/err"
        rc=$?
        check "$name exits 1" '[ $rc -eq 1 ]' || cat "$tmp/err"
        check "$name names the target" 'grep -q "^$target: .*通常のファイルではない" "$tmp/err"' || cat "$tmp/err"
        check "$name leaves it what it was" '[ "$(stat -L -c %F "$target")" = "$kind" ]'
    done
done

# 2. Settings files that cannot be read are named and kept.
printf 'DataSheet=0\r\n\0' > "$tmp/data/JFTSET.INI"
cp "$tmp/data/JFTSET.INI" "$tmp/jftset.before"
run sheet "$worked" -o "$tmp/s.pdf" >/dev/null 2>"$tmp/err"
rc=$?
check "sheet with a binary JFTSET.INI still writes" '[ $rc -eq 0 ] && [ -s "$tmp/s.pdf" ]'
check "sheet names the binary JFTSET.INI" 'grep -q "^$tmp/data/JFTSET.INI: バイナリファイル.*既定の設定を使います" "$tmp/err"' || cat "$tmp/err"
check "the binary JFTSET.INI is untouched" 'cmp -s "$tmp/data/JFTSET.INI" "$tmp/jftset.before"'
rm "$tmp/data/JFTSET.INI" && mkfifo "$tmp/data/JFTSET.INI"
run analyse "$worked" >/dev/null 2>"$tmp/err"
rc=$?
check "analyse with a FIFO for JFTSET.INI ends" '[ $rc -eq 0 ]'
check "analyse names the FIFO" 'grep -q "^$tmp/data/JFTSET.INI: 通常のファイルではない" "$tmp/err"' || cat "$tmp/err"
rm "$tmp/data/JFTSET.INI"

# 3. An output that is one of the inputs: exit 2 naming both, nothing changed.
cp "$worked" "$tmp/T.JFE"
ln -s "$tmp/T.JFE" "$tmp/T-link.JFE"
ln "$tmp/T.JFE" "$tmp/T-hard.JFE"
printf 'k-Exponent=1\r\n' > "$tmp/data/JFTSET.INI"
printf '"x"\r\n' > "$tmp/data/JFTEXCH.INI"
while IFS='|' read -r label input args; do
    cp "$input" "$tmp/before"
    eval "set -- $args"
    run "$@" >/dev/null 2>"$tmp/err"
    rc=$?
    check "$label exits 2" '[ $rc -eq 2 ]' || cat "$tmp/err"
    check "$label names the input" 'grep -qF "$input" "$tmp/err"' || cat "$tmp/err"
    check "$label leaves the input" 'cmp -s "$input" "$tmp/before"'
done <<CASES
sheet over its test|$tmp/T.JFE|sheet "$tmp/T.JFE" -o "$tmp/T.JFE"
sheet over a link to its test|$tmp/T.JFE|sheet "$tmp/T.JFE" -o "$tmp/T-link.JFE"
sheet over a hard link to its test|$tmp/T.JFE|sheet "$tmp/T.JFE" -o "$tmp/T-hard.JFE"
import over a hard link to its file|$tmp/T.JFE|import --template "$worked" "$tmp/T.JFE" -o "$tmp/T-hard.JFE"
xml over the exchange settings|$tmp/data/JFTEXCH.INI|xml "$tmp/T.JFE" -o "$tmp/data/JFTEXCH.INI"
list over a test of its group|$tmp/site/BH00.JFE|list --format txt "$tmp/site/BH" -o "$tmp/site/BH00.JFE"
diagnose over the settings|$tmp/data/JFTSET.INI|diagnose --format png "$tmp/T.JFE" -o "$tmp/data/JFTSET.INI"
import over its template|$tmp/T.JFE|import --template "$tmp/T.JFE" "$data/worked.JFE" -o "$tmp/T.JFE"
CASES

check "the hard link stays one" '[ "$(stat -c %h "$tmp/T.JFE")" = 2 ] && [ "$(stat -c %i "$tmp/T.JFE")" = "$(stat -c %i "$tmp/T-hard.JFE")" ]'

# Links that loop or lead nowhere are refused with their reason and stay.
ln -s "$tmp/loop-b" "$tmp/loop-a"
ln -s "$tmp/loop-a" "$tmp/loop-b"
ln -s "$tmp/nowhere/T.pdf" "$tmp/dangling.pdf"
while IFS='|' read -r target reason; do
    run sheet "$worked" -o "$target" >/dev/null 2>"$tmp/err"
    rc=$?
    check "sheet -o $target exits 1" '[ $rc -eq 1 ]' || cat "$tmp/err"
    check "sheet -o $target says why" 'grep -q "^$target: .*$reason" "$tmp/err"' || cat "$tmp/err"
    check "sheet -o $target leaves the link" '[ -L "$target" ]'
done <<CASES
$tmp/loop-a|シンボリックリンクが循環している
$tmp/dangling.pdf|シンボリックリンクのリンク先がない
CASES
check "no file was made where the dangling link points" '[ ! -e "$tmp/nowhere" ]'

# Standard output that cannot take the output: a full device, or closed.
# Each kind of writer: plain lines, a file's bytes, a result line.
for command in "analyse --json --windows $worked" "xml $worked -o -" "sheet $worked -o $tmp/o-sheet.pdf" \
    "deliver --flat $worked -o $tmp/o-deliver" "--version"; do
    for how in full closed; do
        rm -rf "$tmp/o-deliver"
        # shellcheck disable=SC2086
        if [ $how = full ]; then run $command >/dev/full 2>"$tmp/err"; else run $command >&- 2>"$tmp/err"; fi
        rc=$?
        check "$command into a $how stdout exits 1" '[ $rc -eq 1 ]' || cat "$tmp/err"
        check "$command into a $how stdout says so" 'grep -q "標準出力に書き込めません: " "$tmp/err"' || cat "$tmp/err"
    done
done
grep -q "ディスクの空き容量が足りません" <(run analyse "$worked" 2>&1 >/dev/full)
check "a full stdout gives the system's reason" '[ $? -eq 0 ]'
grep -q "出力先が閉じています" <(run analyse "$worked" 2>&1 >&-)
check "a closed stdout gives the system's reason" '[ $? -eq 0 ]'
# A reader that stops early ends the command as it ends other tools.
set -- "$worked" "$worked" "$worked" "$worked" "$worked" "$worked" "$worked" "$worked"
run analyse --json --windows "$@" "$@" "$@" 2>"$tmp/err" | head -c 10 >/dev/null
rc=${PIPESTATUS[0]}
check "a pipe closed early stops quietly" '{ [ $rc -eq 0 ] || [ $rc -eq 141 ]; } && [ ! -s "$tmp/err" ]' || { echo "rc $rc"; cat "$tmp/err"; }

# 4. A named data folder must exist; only the default one is made.
out=$(run --help --data-dir "$tmp/typo/help")
check "--help makes no folder" '[ ! -e "$tmp/typo" ]'
check "--help names the folder missing" '[[ "$out" == *"$tmp/typo/help: データフォルダーが見つかりません"* ]]' || echo "$out"
run --version >/dev/null
while IFS='|' read -r label reason args; do
    eval "set -- $args"
    run "$@" >/dev/null 2>"$tmp/err"
    rc=$?
    check "$label exits 1" '[ $rc -eq 1 ]'
    check "$label says why" 'grep -qF "$reason" "$tmp/err"' || cat "$tmp/err"
done <<CASES
sheet with a mistyped --data-dir|$tmp/typo/deep/er: データフォルダーが見つかりません|sheet --data-dir "$tmp/typo/deep/er" "$worked" -o "$tmp/x.pdf"
list with a missing --data-dir|/nonexistent: データフォルダーが見つかりません|list --data-dir /nonexistent "$tmp/site/BH" -o "$tmp/x.txt"
analyse with a file for a data folder|$worked: データフォルダーではなくファイルです|analyse --data-dir "$worked" "$worked"
CASES
AQUIVO_DATA_DIR="$tmp/typo/env" run analyse "$worked" >/dev/null 2>"$tmp/err"
check "a mistyped AQUIVO_DATA_DIR exits 1" '[ $? -eq 1 ]'
check "a mistyped AQUIVO_DATA_DIR is named" 'grep -qF "$tmp/typo/env: データフォルダーが見つかりません" "$tmp/err"'
check "no mistyped folder was made" '[ ! -e "$tmp/typo" ] && [ ! -e /nonexistent ] && [ ! -e "$tmp/x.pdf" ] && [ ! -e "$tmp/x.txt" ]'

# "-o -": exactly the file's bytes on stdout, the result line on stderr.
run xml "$worked" -o "$tmp/w.xml" >/dev/null
run xml "$worked" -o - >"$tmp/w-stdout.xml" 2>"$tmp/err"
check "xml -o - gives the file's bytes" 'cmp -s "$tmp/w.xml" "$tmp/w-stdout.xml"'
check "xml -o - says so on stderr" 'grep -q "XMLファイルを作成しました: -" "$tmp/err"'
run list "$tmp/site/BH" -o "$tmp/l.txt" >/dev/null
run list "$tmp/site/BH" -o - >"$tmp/l-stdout.txt" 2>/dev/null
check "list -o - gives the text file" 'cmp -s "$tmp/l.txt" "$tmp/l-stdout.txt"'
run sheet "$worked" -o - >"$tmp/s-stdout.pdf" 2>/dev/null
check "sheet -o - gives a PDF" '[ "$(head -c 5 "$tmp/s-stdout.pdf")" = "%PDF-" ]'
run diagnose --format png "$worked" -o - >"$tmp/d-stdout.png" 2>/dev/null
check "diagnose --format png -o - gives a PNG" '[ "$(head -c 4 "$tmp/d-stdout.png" | tail -c 3)" = "PNG" ]'
run deliver "$worked" -o - >/dev/null 2>"$tmp/err"
check "deliver -o - is misuse" '[ $? -eq 2 ] && [ ! -e ./- ]'

# 7. No English on stderr, even without XDG_RUNTIME_DIR: after the usage
# synopsis, paths, option names and file names are taken out, no Latin
# word is left.
printf 'bad\r\n\0' > "$tmp/bad.JFE"
: > "$tmp/stderr"
while IFS= read -r args; do
    eval "set -- $args"
    env -u XDG_RUNTIME_DIR timeout 60 "$aquivo" "$@" >/dev/null 2>>"$tmp/stderr"
done <<CASES
analyse "$worked" "$tmp/missing.JFE" "$tmp/bad.JFE"
analyse --frobnicate
xml "$tmp/bad.JFE" -o "$tmp/o.xml"
sheet "$worked" -o "$tmp/nofolder/o.pdf"
sheet "$worked"
list "$tmp/site/BH" --strata "$tmp/missing.CLM" -o "$tmp/o.pdf"
diagnose "$worked" -o "$tmp/o.gif"
diagnose "$worked" -o "$tmp/o.png"
deliver "$worked" "$tmp/bad.JFE" -o "$tmp/dlv"
import "$tmp/bad.JFE" -o "$tmp/o.JFE"
import --thin log:x "$worked" -o "$tmp/o.JFE"
CASES
words=$(sed -e '/^使い方:/,/^[^ ]/{/^使い方:/d;/^ /d}' -e "s|$tmp[^ :）)]*||g" -e "s|$data[^ :）)]*||g" "$tmp/stderr" \
    | grep -oE '(--?[a-z][a-z-]*|[A-Za-z][A-Za-z0-9_.]*)' \
    | grep -vE '^-|^(aquivo|analyse|xml|sheet|list|diagnose|deliver|import|JFTSET\.INI|JFTEXCH\.INI|JFTLIST\.DAT|PDF|XML|JFE|CLM|BOR|GAN|DTD|B13(14|21)_02\.DTD|CP932|Shift_JIS|JIS|UTF|kPa|MaxData|GL|TS[0-9]+|BRG[0-9]+A?|SIT[0-9]+|BH|k|m|s|r|n|N|M|pdf|png|txt|e|times|basic|jgs1995|jgs2003|all|every|log|auto|seconds|minutes|clock|datetime|level|head|cm|kpa)$' \
    | sort -u)
check "no English on stderr" '[ -z "$words" ]' || { echo "$words"; echo ----; cat "$tmp/stderr"; }
exit $fail
