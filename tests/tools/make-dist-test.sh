#!/usr/bin/env bash
# shellcheck disable=SC2016 # the cases' preparations run by eval, with their own $out
# tools/make-dist.sh replaces its output folder as a whole. It may do so with a
# new folder or an earlier dist, and must refuse (status 2, nothing removed) a
# folder that holds anything else, such as "." or a home folder given by a slip.
# A stand-in strip on PATH and a build folder of empty files keep it to the
# script itself.
set -euo pipefail

usage() { echo "usage: tests/tools/make-dist-test.sh [--help]   checks which output folders tools/make-dist.sh replaces"; }
case "$#:${1:-}" in
    0:) ;;
    1:--help|1:-h) usage; exit 0 ;;
    *) echo "make-dist-test: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

script=$(cd "$(dirname "$0")/../.." && pwd)/tools/make-dist.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tools" "$work/build/bin"
cat >"$work/tools/x86_64-w64-mingw32-strip" <<'STRIP'
#!/bin/sh
# strip -o OUT IN
cp "$3" "$2"
STRIP
chmod +x "$work/tools/x86_64-w64-mingw32-strip"
for file in intro_windowed.exe intro_fullscreen.exe fmod.dll rezov_ud_ari.mod; do
    : >"$work/build/bin/$file"
done
export PATH="$work/tools:$PATH"

failures=0
# name | how the output folder is prepared | expected status | a file that must still exist afterwards
check() {
    local name=$1 prepare=$2 expected=$3 kept=$4 out="$work/out-$1" status=0
    eval "$prepare"
    "$script" "$work/build" x64 "$out" >/dev/null 2>"$work/stderr" || status=$?
    if [[ $status -ne $expected ]]; then
        echo "FAIL $name: status $status, expected $expected: $(cat "$work/stderr")"
        failures=$((failures + 1))
    fi
    if [[ -n "$kept" && ! -e "$kept" ]]; then
        echo "FAIL $name: $kept was removed"
        failures=$((failures + 1))
    fi
    if [[ $expected -eq 0 && ! -f "$out/README.txt" ]]; then
        echo "FAIL $name: no dist written"
        failures=$((failures + 1))
    fi
    if [[ $expected -ne 0 && $(wc -l <"$work/stderr") -ne 1 ]]; then
        echo "FAIL $name: expected one line on standard error, got: $(cat "$work/stderr")"
        failures=$((failures + 1))
    fi
}

check new_folder ':' 0 ''
check earlier_dist '"$script" "$work/build" x64 "$out" >/dev/null' 0 ''
check folder_with_other_files 'mkdir -p "$out" && echo mine >"$out/notes.txt"' 2 "$work/out-folder_with_other_files/notes.txt"
check folder_with_hidden_file 'mkdir -p "$out" && echo mine >"$out/.profile"' 2 "$work/out-folder_with_hidden_file/.profile"
check dist_with_other_files '"$script" "$work/build" x64 "$out" >/dev/null && mkdir "$out/photos"' 2 "$work/out-dist_with_other_files/photos"
check a_file_not_a_folder 'echo mine >"$out"' 2 "$work/out-a_file_not_a_folder"

if [[ $failures -ne 0 ]]; then
    exit 1
fi
echo "make-dist: all cases passed"
