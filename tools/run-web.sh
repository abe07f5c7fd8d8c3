#!/usr/bin/env bash
# Builds the intro's web page (what is missing) and serves it on 127.0.0.1.
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: tools/run-web.sh [--build-only] [--help]
  Configures the web preset (build-web/, emscripten) when needed, builds the
  intro's page (intro.html + intro.js + intro.wasm), its single-file form
  (intro-single.html, opens from disk) and the display library's example
  page, then serves build-web/web on 127.0.0.1 at a free port and prints the
  URL to open. Ctrl+C stops the server.
  --build-only  builds and prints where the pages are, serves nothing
USAGE
}

serve=1
case "$#:${1:-}" in
    0:) ;;
    1:--build-only) serve=0 ;;
    1:--help|1:-h) usage; exit 0 ;;
    *) echo "run-web: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
for tool in emcc node; do
    if ! command -v "$tool" >/dev/null; then
        echo "run-web: $tool is missing; tools/install-deps.sh installs it" >&2
        exit 1
    fi
done

# emcc's optimiser needs Debian's acorn among node's modules.
export NODE_PATH=/usr/share/nodejs
if [[ ! -f build-web/CMakeCache.txt ]]; then
    cmake --preset web >/dev/null
fi
cmake --build --preset web -j "$jobs" --target intro_page intro_page_single example_float_animation

if ((serve == 0)); then
    echo "run-web: pages in $PWD/build-web/web: intro.html (served), intro-single.html (opens from disk), example_float_animation.html"
    exit 0
fi
echo "run-web: open the URL below and click; intro-single.html also opens from disk. Ctrl+C stops."
exec node web/serve.js build-web/web intro.html
