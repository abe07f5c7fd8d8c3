#!/usr/bin/env bash
# Proves that the display library works as an installed package: installs it
# from a build into a fresh prefix, builds the examples as a separate project
# against that prefix alone, once through find_package(ToviDisplay) and once
# through pkg-config, and runs two of them on Xvfb (under openbox where it is
# installed) for a few frames. With a Windows build directory it does the same
# builds with mingw-w64 (no run).
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: tests/package/check-package.sh [--linux BUILD_DIR] [--windows BUILD_DIR]
  --linux DIR     native build to install from (default: build)
  --windows DIR   also install from this mingw-w64 build and build the
                  examples against it (default: none)
  Needs cmake, g++, pkg-config, SDL2 development files and Xvfb.
USAGE
}

linux_build=build
windows_build=
while [[ $# -gt 0 ]]; do
    case "$1" in
        -h|--help) usage; exit 0 ;;
        --linux) linux_build=${2:?--linux needs a directory}; shift 2 ;;
        --windows) windows_build=${2:?--windows needs a directory}; shift 2 ;;
        *) echo "check-package: unknown argument '$1' (try --help)" >&2; exit 2 ;;
    esac
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
jobs=${TOVI_JOBS:-2}
examples=(FloatAnimation IntegerAnimation InputListener)
work="$(mktemp -d)"
xvfb_pid=
wm_pid=
cleanup() {
    for pid in $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# install BUILD_DIR PREFIX: build the library target and install its component.
install_package() {
    cmake "$1" >/dev/null  # a build directory made before the package existed
    cmake --build "$1" -j"$jobs" --target tovi_display >/dev/null
    cmake --install "$1" --prefix "$2" --component display >/dev/null
    test -f "$2/include/tovi/Display.h"
}

# The directory holding tovi-display.pc under PREFIX (lib/ or a multiarch lib/).
pc_dir() { dirname "$(find "$1" -name tovi-display.pc -print -quit)"; }

echo "== linux: install from $linux_build"
install_package "$linux_build" "$work/linux"
# Nothing of the source tree may leak into the consumer builds.
echo "== linux: examples through find_package(ToviDisplay)"
cp -r examples "$work/src"
cmake -S "$work/src" -B "$work/linux-cmake" -DCMAKE_PREFIX_PATH="$work/linux" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/linux-cmake" -j"$jobs" >/dev/null

echo "== linux: examples through pkg-config"
export PKG_CONFIG_PATH
PKG_CONFIG_PATH="$(pc_dir "$work/linux")"
mkdir -p "$work/linux-pc"
for example in "${examples[@]}"; do
    # shellcheck disable=SC2046  # pkg-config's output is a list of flags
    g++ -std=c++17 -Wall -Wextra -Werror "$work/src/$example.cpp" -o "$work/linux-pc/$example" \
        $(pkg-config --cflags --libs tovi-display)
done

echo "== linux: the pkg-config build on Xvfb"
# Xvfb picks a free display itself and names it once it accepts clients.
exec 3> >(cat > "$work/display-number")
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 2>/dev/null &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [[ -s "$work/display-number" ]] && break
    sleep 0.1
done
[[ -s "$work/display-number" ]] || { echo "check-package: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display-number")"
# Under a real window manager where one is installed, as on a desktop.
if command -v openbox >/dev/null && command -v xprop >/dev/null; then
    echo "   (under openbox)"
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi
for example in FloatAnimation InputListener; do
    status=0
    timeout 60 "$work/linux-pc/$example" --frames 10 >/dev/null 2>&1 || status=$?
    if [[ $status -ne 0 ]]; then
        echo "check-package: $example on Xvfb ended with $status, not 0" >&2
        exit 1
    fi
done

if [[ -n "$windows_build" ]]; then
    toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$windows_build/CMakeCache.txt")
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$windows_build/CMakeCache.txt")
    echo "== windows: install from $windows_build"
    install_package "$windows_build" "$work/windows"
    echo "== windows: examples through find_package(ToviDisplay)"
    cmake -S "$work/src" -B "$work/windows-cmake" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DToviDisplay_DIR="$(find "$work/windows" -name ToviDisplayConfig.cmake -printf '%h' -quit)" >/dev/null
    cmake --build "$work/windows-cmake" -j"$jobs" >/dev/null
    echo "== windows: examples through pkg-config"
    PKG_CONFIG_PATH="$(pc_dir "$work/windows")"
    for example in "${examples[@]}"; do
        # shellcheck disable=SC2046
        "$compiler" -std=c++17 -Wall -Wextra -Werror -static "$work/src/$example.cpp" -o "$work/$example.exe" \
            $(pkg-config --cflags --libs tovi-display)
    done
fi
echo "check-package: passed"
