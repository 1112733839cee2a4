#!/usr/bin/env bash
# Runs the print-path test against a private CUPS scheduler: a cupsd of its
# own in a temporary folder, listening on a socket there, with three raw
# queues whose backend copies every job, and its title, into a folder. One
# queue takes jobs, one refuses them, and one is paused: it takes them and
# holds them. Exits 77 (skipped) with the reason when no
# scheduler can run here.
#   run_spool_test.sh TEST_PROGRAM [gtest arguments]
set -u
program=$1
shift

skip() {
    echo "SKIPPED: $*"
    exit 77
}

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -x "$cupsd" ] || skip "cupsd is not installed (Debian package cups-daemon)"
for tool in lpadmin cupsenable cupsdisable cupsaccept cupsreject lpstat; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || skip "$tool is not installed (Debian package cups-client)"
done
export PATH="$PATH:/usr/sbin"
execHelper=""
for d in /usr/lib/cups/daemon /usr/libexec/cups/daemon; do
    [ -x "$d/cups-exec" ] && execHelper="$d/cups-exec"
done
[ -n "$execHelper" ] || skip "the scheduler's cups-exec helper is missing"

root=$(mktemp -d /tmp/aquivo-spool.XXXXXX)
chmod 755 "$root"
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root"/{conf,bin/backend,bin/daemon,bin/filter,spool,cache,state,log,jobs}
# The scheduler runs backends as its user; as root that is lp, since cupsd
# refuses to run them as root from a private folder.
if [ "$(id -u)" -eq 0 ]; then
    user=lp
    group=lp
    chmod 777 "$root/jobs"
else
    user=$(id -un)
    group=$(id -gn)
fi
ln -s "$execHelper" "$root/bin/daemon/cups-exec"
cat >"$root/bin/backend/capture" <<'BACKEND'
#!/bin/sh
# capture:FOLDER - keeps each job as FOLDER/job-ID.pdf, its title as
# FOLDER/job-ID.title.
if [ $# -eq 0 ]; then
    echo 'direct capture "Unknown" "Job capture"'
    exit 0
fi
folder=${DEVICE_URI#capture:}
tmp="$folder/.job-$1"
if [ $# -ge 6 ]; then cat "$6" >"$tmp"; else cat >"$tmp"; fi
chmod 644 "$tmp"
printf '%s' "$3" >"$folder/.title-$1"
chmod 644 "$folder/.title-$1"
mv "$folder/.title-$1" "$folder/job-$1.title"
mv "$tmp" "$folder/job-$1.pdf"
exit 0
BACKEND
chmod 755 "$root/bin/backend/capture"

socket="$root/cups.sock"
cat >"$root/conf/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$root/conf/cups-files.conf" <<CONF
User $user
Group $group
ServerBin $root/bin
DataDir /usr/share/cups
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
FileDevice No
CONF

"$cupsd" -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
pid=$!
export CUPS_SERVER="$socket"
for _ in $(seq 1 50); do
    [ -S "$socket" ] && lpstat -r >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
    reason=$(tail -n 3 "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null | tr '\n' ' ')
    skip "the private cupsd did not start: $reason"
fi

lpadmin -p aquivo_capture -E -v "capture:$root/jobs" -m raw >/dev/null 2>&1 ||
    skip "lpadmin could not add a queue: $(tail -n 2 "$root/log/error_log" 2>/dev/null)"
lpadmin -p aquivo_closed -E -v "capture:$root/jobs" -m raw >/dev/null 2>&1 || skip "lpadmin could not add a second queue"
cupsreject aquivo_closed
lpadmin -p aquivo_paused -E -v "capture:$root/jobs" -m raw >/dev/null 2>&1 || skip "lpadmin could not add a third queue"
cupsdisable aquivo_paused
lpadmin -d aquivo_capture

export AQUIVO_SPOOL_QUEUE=aquivo_capture
export AQUIVO_SPOOL_CLOSED=aquivo_closed
export AQUIVO_SPOOL_PAUSED=aquivo_paused
export AQUIVO_SPOOL_JOBS="$root/jobs"
"$program" "$@"
status=$?
if [ $status -ne 0 ]; then
    echo "--- scheduler log"
    tail -n 30 "$root/log/error_log" 2>/dev/null
fi
exit $status
