#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Only asks apt when something is missing, so a second run is quick.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev hyperfine
    fonts-ipafont fonts-ipafont-gothic fonts-ipafont-mincho
    xvfb xauth poppler-utils mupdf-tools libxml2-utils
    clang libclang-rt-14-dev
    libcups2-dev cups-daemon cups-client
    desktop-file-utils shared-mime-info dpkg-dev file
    lintian appstream man-db groff-base imagemagick xdotool
    ccache
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
