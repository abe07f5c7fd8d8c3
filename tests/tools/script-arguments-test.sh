#!/usr/bin/env bash
# Every script of the project answers --help (status 0, its usage on standard
# output) and refuses an unknown argument (status 2, its usage on standard
# error) before it does anything else. Each call is cut off after a while, so
# that a script that ignored the argument cannot start a long run here.
set -uo pipefail

usage() { echo "usage: tests/tools/script-arguments-test.sh [--help]   checks --help and unknown arguments of every script"; }
case "$#:${1:-}" in
    0:) ;;
    1:--help|1:-h) usage; exit 0 ;;
    *) echo "script-arguments-test: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t scripts < <(git ls-files '*.sh' '.ci/*' | grep -E '\.sh$|^\.ci/run$')
else
    mapfile -t scripts < <(find . -path './build*' -prune -o -path './dist' -prune -o -path './.git' -prune -o \
                                 \( -name '*.sh' -o -path './.ci/run' \) -type f -print | sed 's|^\./||' | sort)
fi
if ((${#scripts[@]} == 0)); then
    echo "script-arguments-test: no scripts found under $root" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

for script in "${scripts[@]}"; do
    status=0
    timeout 20 bash "$script" --help </dev/null >"$work/out" 2>"$work/err" || status=$?
    if [[ $status -ne 0 ]] || ! grep -qi '^usage' "$work/out"; then
        fail "$script --help: status $status, output \"$(head -n 1 "$work/out")\" \"$(head -n 1 "$work/err")\""
    fi
    status=0
    timeout 20 bash "$script" --tovi-no-such-option </dev/null >"$work/out" 2>"$work/err" || status=$?
    if [[ $status -ne 2 ]] || ! grep -qi 'usage' "$work/err"; then
        fail "$script --tovi-no-such-option: status $status, standard error \"$(head -n 2 "$work/err" | tr '\n' ' ')\""
    fi
done

if ((failures > 0)); then exit 1; fi
echo "script-arguments-test: ${#scripts[@]} scripts answer --help and refuse an unknown argument"
