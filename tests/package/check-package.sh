#!/usr/bin/env bash
# Proves that the display library works as an installed package: installs it
# from a build into a fresh prefix, builds the examples as a separate project
# against that prefix alone, once through find_package(ToviDisplay) and once
# through pkg-config (which must read their arguments as the in-tree builds
# do), a program that uses Xlib's Display beside ours, and one that has
# functions of its own named as Win32 calls. On Xvfb (under openbox where it
# is installed) those two programs and the float animation run, and the listener example hears a key and is closed with
# Escape; each must end with 0. With Windows build directories it
# does the same builds with mingw-w64 and, for 64-bit Windows where Wine is
# installed, runs the float animation under Wine on the same screen. With a
# web build it does them with emscripten, whose programs must link the
# package's own copy of the canvas's JavaScript library.
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: tests/package/check-package.sh [--linux BUILD_DIR] [--windows BUILD_DIR]... [--web BUILD_DIR]
  --linux DIR     native build to install from (default: build)
  --windows DIR   also install from this mingw-w64 build, build the examples
                  against it and, for x64 with Wine, run one; may be repeated
                  (default: none)
  --web DIR       also install from this emscripten build and build the
                  examples against it (default: none)
  Needs cmake, g++, pkg-config, the SDL2 development files, Xvfb and xdotool;
  uses openbox and Wine where they are installed.
USAGE
}

linux_build=build
windows_builds=()
web_build=
while [[ $# -gt 0 ]]; do
    case "$1" in
        -h|--help) usage; exit 0 ;;
        --linux) linux_build=${2:?--linux needs a directory}; shift 2 ;;
        --windows) windows_builds+=("${2:?--windows needs a directory}"); shift 2 ;;
        --web) web_build=${2:?--web needs a directory}; shift 2 ;;
        *) echo "check-package: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
    esac
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
jobs=${TOVI_JOBS:-2}
examples=(FloatAnimation IntegerAnimation InputListener)
work="$(mktemp -d)"
xvfb_pid=
wm_pid=
listener_pid=
wine_used=
cleanup() {
    if [[ -n "$wine_used" ]]; then wineserver -k >/dev/null 2>&1 || true; fi
    for pid in $listener_pid $wm_pid $xvfb_pid; do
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

echo "== linux: the pkg-config builds' arguments"
tests/tools/example-arguments-test.sh "${examples[@]/#/$work/linux-pc/}"

echo "== linux: the library's Display beside Xlib's in one program"
cat > "$work/with-xlib.cpp" <<'PROGRAM'
#include <X11/Xlib.h>
#include <tovi/Display.h>

int main()
{
    Display* server = XOpenDisplay(nullptr); // Xlib's Display
    tovi::Display display("with Xlib", 64, 48, tovi::OutputWindowed, tovi::ModeInteger);
    const bool open = display.isOpen();
    if (server) {
        XCloseDisplay(server);
    }
    return open ? 0 : 1;
}
PROGRAM
# shellcheck disable=SC2046
g++ -std=c++17 -Wall -Wextra -Werror "$work/with-xlib.cpp" -o "$work/with-xlib" $(pkg-config --cflags --libs tovi-display x11)

echo "== linux: a program with functions named as Win32 calls"
# On Linux the library carries our own Win32 calls; they must neither clash
# with a program's functions of the same names at link time nor be replaced by
# them.
cat > "$work/win32-names.cpp" <<'PROGRAM'
#include <tovi/Display.h>

#include <cstdio>

static int sleeps = 0;
void Sleep(unsigned int) { ++sleeps; }
bool DeleteObject(void* object) { return object != nullptr; }
int Rectangle(int width, int height) { return width * height; }
int GetDC(void*) { return 0; }
bool ShowWindow(void*, int) { return false; }

int main()
{
    tovi::Display display("Win32 names", 64, 48, tovi::OutputWindowed, tovi::ModeInteger);
    static tovi::IntPixel pixels[64 * 48];
    for (int frame = 0; frame < 5 && display.isOpen(); ++frame) {
        display.update(pixels);
    }
    const bool open = display.isOpen();
    if (sleeps != 0) {
        std::printf("the library called the program's Sleep %d times\n", sleeps);
    }
    return open && sleeps == 0 && Rectangle(2, 3) == 6 && DeleteObject(&display) ? 0 : 1;
}
PROGRAM
# shellcheck disable=SC2046
g++ -std=c++17 -Wall -Wextra -Werror "$work/win32-names.cpp" -o "$work/win32-names" $(pkg-config --cflags --libs tovi-display)

echo "== linux: the pkg-config builds on Xvfb"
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
for program in "$work/linux-pc/FloatAnimation --frames 10" "$work/with-xlib" "$work/win32-names"; do
    status=0
    # shellcheck disable=SC2086  # the program and its arguments
    timeout 60 $program >/dev/null 2>&1 || status=$?
    if [[ $status -ne 0 ]]; then
        echo "check-package: '$program' on Xvfb ended with $status, not 0" >&2
        exit 1
    fi
done

# The listener hears a key, and Escape closes the display: the program runs
# until closed, so only the key ends it before the timeout.
"$work/linux-pc/InputListener" >"$work/events" 2>/dev/null &
listener_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^tovi input listener$' | head -n1) || true
if [[ -z "$window" ]]; then
    echo "check-package: the listener example's window did not appear" >&2
    exit 1
fi
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 40 40 key a sleep 0.3 key Escape
timeout 30 tail --pid="$listener_pid" -f /dev/null || kill "$listener_pid" 2>/dev/null || true
status=0
wait "$listener_pid" || status=$?
listener_pid=
if [[ $status -ne 0 ]] || ! grep -qx 'key down 65' "$work/events" || ! grep -qx 'key down 27' "$work/events"; then
    echo "check-package: the listener example ended with $status; it heard:" >&2
    cat "$work/events" >&2
    exit 1
fi

for windows_build in "${windows_builds[@]}"; do
    name=$(basename "$windows_build")
    toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$windows_build/CMakeCache.txt")
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$windows_build/CMakeCache.txt")
    echo "== $name: install"
    install_package "$windows_build" "$work/$name"
    echo "== $name: examples through find_package(ToviDisplay)"
    cmake -S "$work/src" -B "$work/$name-cmake" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DToviDisplay_DIR="$(find "$work/$name" -name ToviDisplayConfig.cmake -printf '%h' -quit)" >/dev/null
    cmake --build "$work/$name-cmake" -j"$jobs" >/dev/null
    echo "== $name: examples through pkg-config"
    PKG_CONFIG_PATH="$(pc_dir "$work/$name")"
    mkdir -p "$work/$name-pc"
    for example in "${examples[@]}"; do
        # shellcheck disable=SC2046
        "$compiler" -std=c++17 -Wall -Wextra -Werror -static "$work/src/$example.cpp" \
            -o "$work/$name-pc/$example.exe" $(pkg-config --cflags --libs tovi-display)
    done
    if command -v wine >/dev/null && [[ "$compiler" == *x86_64* ]]; then
        echo "== $name: the pkg-config build of the float animation under Wine"
        export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
        wine_used=1
        wineboot -i >/dev/null 2>&1
        status=0
        timeout 120 wine "$work/$name-pc/FloatAnimation.exe" --frames 10 >/dev/null 2>&1 || status=$?
        if [[ $status -ne 0 ]]; then
            echo "check-package: FloatAnimation.exe under Wine ended with $status, not 0" >&2
            exit 1
        fi
    fi
done

if [[ -n "$web_build" ]]; then
    toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$web_build/CMakeCache.txt")
    echo "== web: install from $web_build"
    install_package "$web_build" "$work/web"
    # The package stands on its own: what it tells its users to link lies
    # inside it, not in the tree it was built from.
    if leaks=$(grep -rlF "$root" "$work/web" --include='*.cmake' --include='*.pc'); then
        echo "check-package: the web package points into the source tree from:" >&2
        echo "$leaks" >&2
        exit 1
    fi
    echo "== web: examples through find_package(ToviDisplay)"
    cmake -S "$work/src" -B "$work/web-cmake" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DToviDisplay_DIR="$(find "$work/web" -name ToviDisplayConfig.cmake -printf '%h' -quit)" >/dev/null
    cmake --build "$work/web-cmake" -j"$jobs" >/dev/null
    echo "== web: examples through pkg-config"
    PKG_CONFIG_PATH="$(pc_dir "$work/web")"
    mkdir -p "$work/web-pc"
    for example in "${examples[@]}"; do
        # emcc's optimiser needs Debian's acorn among node's modules, as in
        # the toolchain file.
        # shellcheck disable=SC2046
        NODE_PATH=/usr/share/nodejs em++ -std=c++17 -Wall -Wextra -Werror "$work/src/$example.cpp" -o "$work/web-pc/$example.js" \
            $(pkg-config --cflags --libs tovi-display)
    done
fi
echo "check-package: passed"
