#!/usr/bin/env bash
# Installs the Debian 12 packages tovi needs to build, run and test, and only
# those that are missing. Runs apt-get as root, or through sudo otherwise.
set -euo pipefail

usage() {
    echo "usage: tools/install-deps.sh [--help]"
    echo "  Installs the Debian 12 packages missing for building, running and testing tovi."
}
case "$#:${1:-}" in
    0:) ;;
    1:--help|1:-h) usage; exit 0 ;;
    *) echo "install-deps: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

packages=(
    cmake g++ make pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev
    libsdl2-dev libopenmpt-dev libpng-dev
    # dpkg-source unpacks libopenmpt's source package for the Windows and web builds.
    dpkg-dev
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
    xvfb xdotool x11-utils imagemagick libx11-dev
    libxext-dev
    openbox metacity fluxbox
    # Wayland: weston for the tests; libdecor's plugin draws the window's
    # decorations where the compositor wants them client-side.
    weston xwayland libdecor-0-plugin-1-cairo
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
    wine wine64
    # 32-bit Windows programs: Wine's i386 half and 32-bit OpenGL for Direct3D.
    wine32:i386 libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
    # The web page: emscripten builds it, node runs its suites, chromium shows it.
    emscripten nodejs chromium
)
# npm comes with some node packages and alone with Debian's.
if ! command -v npm >/dev/null; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

# The browser tests' node packages, as pinned in their lock file; puppeteer
# drives Debian's chromium and must not download a browser of its own.
install_node_packages() {
    local folder tests_web
    folder=$(cd "$(dirname "$0")/.." && pwd)
    tests_web=$folder/tests/web
    # The lock file the packages were installed from is kept beside them.
    if cmp -s "$tests_web/package-lock.json" "$tests_web/node_modules/.installed-from-lock.json"; then
        return
    fi
    echo "install-deps: installing the browser tests' node packages"
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$tests_web" --no-audit --no-fund --loglevel=error
    cp "$tests_web/package-lock.json" "$tests_web/node_modules/.installed-from-lock.json"
}

if ((${#missing[@]} == 0)); then
    echo "install-deps: all packages present"
    install_node_packages
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
else
    as_root=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# i386 packages need Debian's i386 architecture, and package lists that know it.
if [[ " ${missing[*]}" == *":i386"* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
    "${as_root[@]}" apt-get update
fi
if ! "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${as_root[@]}" apt-get update
    "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
install_node_packages
