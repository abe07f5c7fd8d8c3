#!/usr/bin/env bash
# Fetches Debian's source package of libopenmpt, the version of the installed
# libopenmpt-dev, and unpacks it once into a cache folder outside the source
# tree. The Windows and web builds compile the sound library from it.
#
# apt verifies the checksums of what it downloads against the signed package
# lists. The deb-src entries are made from the machine's own deb entries and
# kept, with their package lists, in a private apt configuration inside the
# cache folder, so the system's apt state is left as it was.
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: tools/fetch-libopenmpt.sh [--print-dir] [--help]
  Fetches and unpacks Debian's source package of libopenmpt (the version of the
  installed libopenmpt-dev) into
    $TOVI_CACHE_DIR/libopenmpt-VERSION/source
  where TOVI_CACHE_DIR defaults to ${XDG_CACHE_HOME:-$HOME/.cache}/tovi.
  Does nothing when it is already there.
  --print-dir  print the unpacked source folder on standard output (and nothing else)
USAGE
}

print_dir=0
case "$#:${1:-}" in
    0:) ;;
    1:--print-dir) print_dir=1 ;;
    1:--help|1:-h) usage; exit 0 ;;
    *) echo "fetch-libopenmpt: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

say() { echo "fetch-libopenmpt: $*" >&2; }
fail() { say "$*"; exit 1; }

version=$(dpkg-query -W -f='${Version}' libopenmpt-dev 2>/dev/null) ||
    fail "libopenmpt-dev is not installed (tools/install-deps.sh installs it)"
[[ -n $version ]] || fail "libopenmpt-dev is not installed (tools/install-deps.sh installs it)"
upstream=${version#*:}
upstream=${upstream%-*}

cache_root=${TOVI_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tovi}
top=$cache_root/libopenmpt-$upstream
source_dir=$top/source

if [[ -f $source_dir/.tovi-complete ]]; then
    ((print_dir)) && echo "$source_dir"
    exit 0
fi

command -v apt-get >/dev/null || fail "apt-get is missing"
command -v dpkg-source >/dev/null || fail "dpkg-source is missing (package dpkg-dev)"

mkdir -p "$top"
# One fetch at a time: two configures may ask at once.
exec 9>"$top/.lock"
flock 9
if [[ -f $source_dir/.tovi-complete ]]; then
    ((print_dir)) && echo "$source_dir"
    exit 0
fi

apt_dir=$top/apt
rm -rf "$apt_dir"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"

# deb822 stanzas (.sources files): every stanza that names "deb" is repeated
# with the type deb-src. One-line entries (.list files): "deb" becomes "deb-src".
derive_deb822() {
    awk '
        function flush() {
            if (stanza != "" && has_deb && !disabled) printf "%s\n", stanza
            stanza = ""; has_deb = 0; disabled = 0
        }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        /^Types:/ {
            for (i = 2; i <= NF; i++) if ($i == "deb") has_deb = 1
            stanza = stanza "Types: deb-src\n"; next
        }
        /^Enabled:[ \t]*no/ { disabled = 1 }
        { stanza = stanza $0 "\n" }
        END { flush() }
    ' "$1"
}
derive_one_line() {
    sed -n 's/^[ \t]*deb[ \t]\+/deb-src /p' "$1"
}

shopt -s nullglob
for file in /etc/apt/sources.list.d/*.sources; do
    derive_deb822 "$file"
done >"$apt_dir/sources.list.d/derived.sources"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] && derive_one_line "$file"
done >"$apt_dir/sources.list.d/derived.list"
shopt -u nullglob
if ! grep -qs '^Types: deb-src' "$apt_dir/sources.list.d/derived.sources" &&
   ! grep -qs '^deb-src' "$apt_dir/sources.list.d/derived.list"; then
    fail "no deb entry found in /etc/apt/sources.list or /etc/apt/sources.list.d/"
fi

apt_options=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Dir::Cache::pkgcache="
    -o "Dir::Cache::srcpkgcache="
    -o "APT::Sandbox::User=root"
    -o "APT::Get::List-Cleanup=false"
)

say "reading the source package lists (private apt configuration in $apt_dir)"
apt-get "${apt_options[@]}" -q update >"$apt_dir/update.log" 2>&1 || {
    cat "$apt_dir/update.log" >&2
    fail "apt-get update of the source lists failed"
}

say "downloading and unpacking libopenmpt $version"
download=$top/download
rm -rf "$download"
mkdir -p "$download"
(cd "$download" && apt-get "${apt_options[@]}" -q source "libopenmpt=$version") >"$apt_dir/source.log" 2>&1 || {
    cat "$apt_dir/source.log" >&2
    fail "apt-get source libopenmpt=$version failed"
}
unpacked=$download/libopenmpt-$upstream
[[ -f $unpacked/libopenmpt/libopenmpt.h ]] || fail "the unpacked source has no libopenmpt/libopenmpt.h"

rm -rf "$source_dir"
mv "$unpacked" "$source_dir"
echo "$version" >"$source_dir/.tovi-complete"
rm -rf "$download" "$apt_dir/cache"
say "libopenmpt $version unpacked in $source_dir"
((print_dir)) && echo "$source_dir"
exit 0
