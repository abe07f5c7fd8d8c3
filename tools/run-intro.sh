#!/usr/bin/env bash
# Builds what the intro needs to run (the two programs, the sound library and
# the music module; no tests, no benchmarks) and starts it from the folder the
# module is in. The caller's shell stays where it was.
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: tools/run-intro.sh [--fullscreen] [--help]
  Configures the linux preset (build/) when needed, builds intro_windowed,
  intro_fullscreen, libfmod.so and rezov_ud_ari.mod, and runs intro_windowed
  (intro_fullscreen with --fullscreen) from build/bin. Ends with the
  program's status.
USAGE
}

program=intro_windowed
case "$#:${1:-}" in
    0:) ;;
    1:--fullscreen) program=intro_fullscreen ;;
    1:--help|1:-h) usage; exit 0 ;;
    *) echo "run-intro: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

# Configure once; later runs only rebuild what changed.
if [[ ! -f build/CMakeCache.txt ]]; then
    cmake --preset linux >/dev/null
fi
cmake --build --preset linux -j "$jobs" --target intro_windowed intro_fullscreen
cd build/bin
exec "./$program"
