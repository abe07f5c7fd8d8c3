#!/usr/bin/env bash
# Gathers a Windows build into a folder to hand out: the two programs, our
# fmod.dll, the music module and a short readme. Debug information is
# stripped from the copies.
set -euo pipefail

usage() { echo "usage: tools/make-dist.sh BUILD_DIR x64|x86 OUT_DIR   e.g. tools/make-dist.sh build-windows-x64 x64 dist/windows-x64"; }
if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then usage; exit 0; fi
for argument in "$@"; do
    if [[ "$argument" == -* ]]; then echo "make-dist: unknown option '$argument'" >&2; usage >&2; exit 2; fi
done
if [[ $# -ne 3 ]]; then usage >&2; exit 2; fi
build=$1
arch=$2
out=$3
case "$arch" in
    x64) strip=x86_64-w64-mingw32-strip; platform="64-bit Windows" ;;
    x86) strip=i686-w64-mingw32-strip; platform="32-bit Windows" ;;
    *) echo "make-dist: unknown architecture '$arch' (x64 or x86)" >&2; exit 2 ;;
esac
# OUT_DIR is replaced as a whole, so it must be new or an earlier dist: a slip
# such as "." or "$HOME" must not empty a folder of other files.
built_files=(intro_windowed.exe intro_fullscreen.exe fmod.dll rezov_ud_ari.mod)
dist_files=("${built_files[@]}" README.txt)
if [[ -e "$out" || -L "$out" ]]; then
    if [[ ! -d "$out" || -L "$out" ]]; then
        echo "make-dist: $out exists and is not a folder" >&2; exit 2
    fi
    shopt -s nullglob dotglob
    for entry in "$out"/*; do
        name=${entry##*/}
        known=0
        for file in "${dist_files[@]}"; do
            [[ "$name" == "$file" && -f "$entry" && ! -L "$entry" ]] && known=1
        done
        if ((!known)); then
            echo "make-dist: $out holds $name, which is not part of a dist; give a new folder or an earlier dist" >&2
            exit 2
        fi
    done
    shopt -u nullglob dotglob
fi
command -v "$strip" >/dev/null || { echo "make-dist: $strip not found (binutils-mingw-w64)" >&2; exit 2; }
for file in "${built_files[@]}"; do
    [[ -f "$build/bin/$file" ]] || { echo "make-dist: $build/bin/$file missing; build the windows-$arch preset first" >&2; exit 1; }
done

rm -rf "$out"
mkdir -p "$out"
for file in intro_windowed.exe intro_fullscreen.exe fmod.dll; do
    "$strip" -o "$out/$file" "$build/bin/$file"
done
cp "$build/bin/rezov_ud_ari.mod" "$out/"
cat >"$out/README.txt" <<README
tovi - a small real-time intro for $platform

intro_windowed.exe    opens a 400 x 300 window
intro_fullscreen.exe  opens fullscreen

Run either from this folder: it plays rezov_ud_ari.mod through fmod.dll,
both of which must stay next to the programs. Escape, the close button or
Alt+F4 ends it; Alt+Enter switches between window and fullscreen, and the
window menu zooms and centres the window.

fmod.dll here is tovi's own: it has the six calls of the FMOD 3.75
interface the intro uses and plays the module through the Windows audio
device (waveOut). Where no audio device opens it stays silent and the intro
runs on. The vendor's fmod.dll 3.75 can be put in its place.

Nothing else is needed: the programs use only DLLs that come with Windows.
README
sed -i 's/$/\r/' "$out/README.txt"
echo "make-dist: $out"
