#!/usr/bin/env bash
# make_module writes only a regular file or a new name. A symbolic link, a
# folder or a special file (a pipe here; a device takes the same road, and a
# test must not risk one) is refused with one line and status 1, and stays
# exactly as it was. A written module has the usual permissions, and a
# temporary file a killed run left for it is removed; nothing but the modules
# is ever left in the folder.
set -euo pipefail

usage() { echo "usage: tests/tools/make-module-output-test.sh MAKE_MODULE   checks where make_module writes and what it refuses"; }
case "$#:${1:-}" in
    1:--help|1:-h) usage; exit 0 ;;
    1:-*|0:) echo "make-module-output-test: unknown argument '${1:-}'" >&2; usage >&2; exit 2 ;;
    1:*) ;;
    *) echo "make-module-output-test: one argument expected" >&2; usage >&2; exit 2 ;;
esac
make_module=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# A description of a path that changes when anything about it changes.
describe() { stat -c '%F %s %Y %i' "$1"; [[ -L "$1" ]] && readlink "$1"; [[ -f "$1" ]] && cksum <"$1"; return 0; }

refused() { # name, how the path was made (run here), expected word of the message
    local name=$1 path="$work/$1" before after status=0
    eval "$2"
    before=$(describe "$path")
    "$make_module" "$path" >out.txt 2>err.txt || status=$?
    after=$(describe "$path")
    [[ $status -eq 1 ]] || fail "$name: status $status, expected 1"
    [[ "$(cat err.txt)" == "make_module: \"$path\" $3; give a regular file or a new name" ]] ||
        fail "$name: message \"$(cat err.txt)\""
    [[ ! -s out.txt ]] || fail "$name: wrote on standard output"
    [[ "$before" == "$after" ]] || fail "$name: changed from [$before] to [$after]"
}

echo "mine" >target.txt
refused link 'ln -s target.txt link' "is a symbolic link"
refused dangling_link 'ln -s no-such-file dangling_link' "is a symbolic link"
refused folder 'mkdir folder && echo mine >folder/kept.txt' "is a folder"
refused pipe 'mkfifo pipe' "is a device or another special file"
[[ "$(cat target.txt)" == mine ]] || fail "the link's target was written"

written() { # name, how the path was made
    local name=$1 path="$work/$1" status=0
    eval "$2"
    "$make_module" "$path" >out.txt 2>err.txt || status=$?
    [[ $status -eq 0 && ! -s err.txt ]] || fail "$name: status $status, \"$(cat err.txt)\""
    [[ -f "$path" && ! -L "$path" && "$(head -c 20 "$path" | tr -d '\0')" != "" ]] || fail "$name: no module written"
    [[ "$(stat -c %a "$path")" == "$(printf '%o' $((0666 & ~8#$(umask))))" ]] || fail "$name: permissions $(stat -c %a "$path")"
}
written new.mod ':'
written old.mod 'echo old >old.mod'
cmp -s new.mod old.mod || fail "a replaced file differs from a new one"
saved_umask=$(umask)
umask 027
written private.mod ':'
umask "$saved_umask"

# The hidden temporary of a run that was killed while it wrote: its process
# has ended and nobody holds the file. The next run for that module removes
# it; another module's, and one whose process still runs (this script), stay.
ended=$(sh -c 'echo $$')
echo cut >".stale.mod.tmp$ended"
echo other >".other.mod.tmp$ended"
echo running >".stale.mod.tmp$$"
written stale.mod ':'

expected=$(printf '%s\n' ".other.mod.tmp$ended" ".stale.mod.tmp$$" dangling_link err.txt folder link new.mod old.mod \
    out.txt pipe private.mod stale.mod target.txt | LC_ALL=C sort)
found=$(LC_ALL=C ls -A | LC_ALL=C sort)
[[ "$found" == "$expected" ]] || fail "the folder holds [$(echo $found)], expected [$(echo $expected)]"

if ((failures > 0)); then exit 1; fi
echo "make_module: every output case passed"
