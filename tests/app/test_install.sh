#!/usr/bin/env bash
# cmake --install into a temporary prefix: the program runs from there, and
# the usage text, desktop entry, icon, test-file type, manual page and
# software-centre data are in place. CPack makes a Debian package that
# depends on Qt and the fonts, each once, and that lintian accepts.
#   test_install.sh BUILD_DIR SOURCE_DIR TEST_DATA
set -u
build="$1"
source="$2"
data="$3"
. "$(dirname "$0")/testlib.sh"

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

check "manual page installed" '[ -f "$prefix/share/man/man1/aquivo.1.gz" ] || [ -f "$prefix/share/man/man1/aquivo.1" ]'
metainfo="$prefix/share/metainfo/org.aquivo.aquivo.metainfo.xml"
check "software-centre data installed" '[ -f "$metainfo" ]'
check "software-centre data names the desktop entry" 'grep -q "<launchable type=\"desktop-id\">aquivo.desktop</launchable>" "$metainfo"'
check "a Japanese name and summary" 'grep -q "<name xml:lang=\"ja\">" "$metainfo" && grep -q "<summary xml:lang=\"ja\">" "$metainfo"'
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1)
    check "appstreamcli validate: no error or warning" '[ $? -eq 0 ] && ! grep -qE "^[EW]:" <<<"$out"' || echo "$out"
else
    echo "SKIP: appstreamcli is not installed (Debian package appstream); software-centre data not validated"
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
        # Each package once: the automatic scan and the hand-written list do
        # not name the same one.
        dupes=$(tr ',' '\n' <<<"$depends" | sed -E 's/^ *//; s/ .*//' | sort | uniq -d)
        check "package names each dependency once" '[ -z "$dupes" ]' || echo "twice: $dupes"
        check "package depends on libcups2 through the scan" '[[ "$depends" == *libcups2* ]] || ! grep -q "AQUIVO_USE_CUPS:BOOL=ON" "$build/CMakeCache.txt"'
        check "package depends on Qt's Japanese texts" '[[ "$depends" == *qt6-translations-l10n* ]]'
        contents=$(dpkg-deb -c "$deb")
        for f in ./usr/bin/aquivo ./usr/share/aquivo/JFTreadme.txt ./usr/share/applications/aquivo.desktop \
            ./usr/share/mime/packages/aquivo.xml ./usr/share/icons/hicolor/scalable/apps/aquivo.svg \
            ./usr/share/man/man1/aquivo.1.gz ./usr/share/doc/aquivo/copyright ./usr/share/doc/aquivo/changelog.gz \
            ./usr/share/metainfo/org.aquivo.aquivo.metainfo.xml; do
            check "package holds $f" '[[ "$contents" == *" $f"* ]]'
        done
        check "package has an extended description" '[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ]'
        mkdir -p "$tmp/unpacked"
        dpkg-deb -x "$deb" "$tmp/unpacked"
        check "the packaged program is stripped" '! file "$tmp/unpacked/usr/bin/aquivo" | grep -q "not stripped"' ||
            file "$tmp/unpacked/usr/bin/aquivo"
        if command -v lintian >/dev/null; then
            # The placeholder maintainer address is the one tag allowed; a
            # packager who sets a real one gets none.
            allowed=()
            [[ "$(dpkg-deb -f "$deb" Maintainer)" == *"@localhost>"* ]] &&
                allowed=(--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog)
            tags=$(lintian --no-cfg --fail-on none "${allowed[@]}" "$deb" 2>&1 | grep -E "^[EW]: ")
            check "lintian: no error or warning" '[ -z "$tags" ]' || echo "$tags"
        else
            echo "SKIP: lintian is not installed (Debian package lintian); package not checked"
        fi
    fi
else
    echo "note: dpkg-deb not installed; package not built"
fi
exit $fail
