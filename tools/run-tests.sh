#!/usr/bin/env bash
# Builds tovi and runs every test: the native build, the sanitizer build,
# the Windows cross builds and the Windows programs under Wine.
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: tools/run-tests.sh [--help]
  Configures, builds and tests, in order:
    linux           native build, every test (the long ones included)
    linux-sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build, every test
    windows         cross-compile check of the window sources, both Windows builds, Wine tests
    web build       the emscripten build
    package         the display library installed; the examples built against it
                    (find_package and pkg-config, Linux, Windows and the web); on
                    Xvfb one hears a key and closes, one runs, and one runs under Wine
    web             the platform-free suites under node, the pages in headless
                    chromium against the native frames
  Stops at the first failure with a non-zero status.
USAGE
}
case "$#:${1:-}" in
    0:) ;;
    1:--help|1:-h) usage; exit 0 ;;
    *) echo "run-tests: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

step() { printf '\n=== %s ===\n' "$*"; }

for preset in linux linux-sanitize; do
    step "$preset: configure and build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    step "$preset: test"
    ctest --preset "$preset" -j "$jobs" --timeout 600
done

if [[ -x .ci/cross-compile-win32.sh ]]; then
    step "windows: cross-compile the window sources against the mingw-w64 headers"
    .ci/cross-compile-win32.sh
fi

if [[ -x tests/windows/run-all.sh ]]; then
    step "windows: cross builds, dist folders and Wine tests"
    tests/windows/run-all.sh
fi

step "web: emscripten build"
# emcc's optimiser needs Debian's acorn among node's modules.
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web -j "$jobs"

step "package: the display library installed, the examples built against it and run on Xvfb"
package_args=(--linux build --web build-web)
for arch in x64 x86; do
    if [[ -f build-windows-$arch/CMakeCache.txt ]]; then package_args+=(--windows "build-windows-$arch"); fi
done
tests/package/check-package.sh "${package_args[@]}"

step "web: suites under node, the pages in chromium"
ctest --preset web -j "$jobs" --timeout 600

step "all tests passed"
