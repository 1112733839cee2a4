# What the end-to-end scripts share: a scratch folder removed at exit, and
# check LABEL CONDITION, which notes a failure (the script then exits 1)
# and returns 1 so that "check … || show-why" shows why.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; return 1; fi; }
