#!/usr/bin/env bash
# The Windows side of CI in one step: configure and build both Windows
# presets (the module comes from a host build of make_module in
# build-w32host), check their export and import tables, gather
# dist/windows-x64 and dist/windows-x86, and run the programs of both builds
# under Wine. Exits non-zero when anything fails.
set -euo pipefail

usage() { echo "usage: tests/windows/run-all.sh [--help]   build both Windows presets, make dist/, run both under Wine"; }
case "$#:${1:-}" in
    0:) ;;
    1:--help|1:-h) usage; exit 0 ;;
    *) echo "run-all: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac
cd "$(dirname "$0")/../.."
jobs=${TOVI_JOBS:-2}
targets=(intro_windowed intro_fullscreen fmod_version374 fmod_initfails
         intro_windowed_d3dlog intro_fullscreen_d3dlog waveout_probe fmod_calls_probe fmod_play_probe)

# One after the other: both share the host build that writes the module.
for arch in x64 x86; do
    echo "== windows-$arch: configure and build"
    cmake --preset "windows-$arch" >/dev/null
    cmake --build "build-windows-$arch" -j"$jobs" --target "${targets[@]}"
done

status=0
for arch in x64 x86; do
    echo "== windows-$arch: export and import tables"
    tests/windows/check-exports.sh "build-windows-$arch" "$arch" || status=1
    echo "== windows-$arch: dist"
    tools/make-dist.sh "build-windows-$arch" "$arch" "dist/windows-$arch" || status=1
done

for arch in x64 x86; do
    echo "== windows-$arch under Wine"
    tests/windows/wine-tests.sh "build-windows-$arch" || status=1
done
exit $status
