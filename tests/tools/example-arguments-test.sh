#!/usr/bin/env bash
# The display library's examples read their command line as users expect:
# --help, wherever it stands, gives the usage on standard output and status 0;
# anything but one --frames with a whole number from 1 to 10000000 is refused
# with one line on standard error and status 2, before a display is opened.
#   tests/tools/example-arguments-test.sh EXAMPLE_PROGRAM...
set -uo pipefail

usage() { echo "usage: tests/tools/example-arguments-test.sh EXAMPLE_PROGRAM...   checks the examples' arguments"; }
case "${1:-}" in
    --help|-h) usage; exit 0 ;;
    ""|-*) echo "example-arguments-test: unknown argument '${1:-}'" >&2; usage >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

helps=("--help" "-h" "--frames 5 --help" "--bogus --help" "--help --bogus" "--frames 5abc -h")
refusals=("--frames 5abc" "--frames 1e3" "--frames 0" "--frames -2" "--frames +3" "--frames 10000001"
          "--frames 99999999999999999999" "--frames=" "--frames" "--frames 1 --frames 2" "--frames 1 extra"
          "--bogus" "frames")
for program in "$@"; do
    name=$(basename "$program")
    for arguments in "${helps[@]}"; do
        status=0
        # shellcheck disable=SC2086  # the arguments are words
        timeout 20 "$program" $arguments </dev/null >"$work/out" 2>"$work/err" || status=$?
        if [[ $status -ne 0 ]] || ! grep -q '^usage: ' "$work/out" || [[ -s "$work/err" ]]; then
            fail "$name $arguments: status $status, standard output \"$(head -n 1 "$work/out")\"," \
                 "standard error \"$(head -n 1 "$work/err")\""
        fi
    done
    for arguments in "${refusals[@]}"; do
        status=0
        # shellcheck disable=SC2086
        timeout 20 "$program" $arguments </dev/null >"$work/out" 2>"$work/err" || status=$?
        if [[ $status -ne 2 ]] || [[ -s "$work/out" ]] || [[ $(wc -l <"$work/err") -ne 1 ]]; then
            fail "$name $arguments: status $status, standard error \"$(tr '\n' ' ' <"$work/err")\""
        fi
    done
done

if ((failures > 0)); then exit 1; fi
echo "example-arguments-test: $# examples answer --help and refuse bad arguments"
