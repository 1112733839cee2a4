#!/usr/bin/env bash
# cmake --install into a temporary prefix: the program runs from there, and
# the usage text, desktop entry, icon and test-file type are in place. CPack
# makes a Debian package that depends on Qt and the fonts.
#   test_install.sh BUILD_DIR SOURCE_DIR TEST_DATA
set -u
build="$1"
source="$2"
data="$3"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; return 1; fi; }

prefix="$tmp/prefix with space"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1
check "install runs" '[ $? -eq 0 ]' || cat "$tmp/install.log"

aquivo="$prefix/bin/aquivo"
check "program installed" '[ -x "$aquivo" ]'
version=$(cd / && "$aquivo" --version)
expected=$(sed -n 's/^project(aquivo VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
check "runs --version from the prefix" '[ "$version" = "aquivo $expected" ]' ||
    echo "got: $version"
out=$(cd / && env -u AQUIVO_DATA_DIR HOME="$tmp/home" "$aquivo" analyse "$data/worked.JFE")
check "runs analyse from the prefix" '[[ "$out" == *"k = 2.93E-6 m/s"* ]]' || echo "got: $out"

check "usage text installed unchanged" 'cmp -s "$source/data/JFTreadme.txt" "$prefix/share/aquivo/JFTreadme.txt"'
desktop="$prefix/share/applications/aquivo.desktop"
check "desktop entry installed" '[ -f "$desktop" ]'
if command -v desktop-file-validate >/dev/null; then
    check "desktop entry valid" 'desktop-file-validate "$desktop"'
else
    echo "note: desktop-file-validate not installed; entry not validated"
fi
check "desktop entry opens test files" 'grep -q "^MimeType=application/x-aquivo-jfe;" "$desktop" && grep -q "^Exec=aquivo %f" "$desktop"'
check "icon installed" '[ -f "$prefix/share/icons/hicolor/scalable/apps/aquivo.svg" ]'
mime="$prefix/share/mime/packages/aquivo.xml"
check "file type installed" '[ -f "$mime" ]'
if command -v update-mime-database >/dev/null; then
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1
    check "*.JFE is a test file" 'grep -qi "application/x-aquivo-jfe:\*\.jfe" "$prefix/share/mime/globs2"'
fi

if command -v dpkg-deb >/dev/null; then
    (cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1)
    deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -n1)
    check "cpack makes a .deb" '[ -n "$deb" ]' || tail -n 20 "$tmp/cpack.log"
    if [ -n "$deb" ]; then
        depends=$(dpkg-deb -f "$deb" Depends)
        for p in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins fonts-ipafont-gothic fonts-ipafont-mincho; do
            check "package depends on $p" '[[ "$depends" == *"$p"* ]]' || echo "Depends: $depends"
        done
        contents=$(dpkg-deb -c "$deb")
        for f in ./usr/bin/aquivo ./usr/share/aquivo/JFTreadme.txt ./usr/share/applications/aquivo.desktop \
            ./usr/share/mime/packages/aquivo.xml ./usr/share/icons/hicolor/scalable/apps/aquivo.svg; do
            check "package holds $f" '[[ "$contents" == *" $f"* ]]'
        done
    fi
else
    echo "note: dpkg-deb not installed; package not built"
fi
exit $fail
