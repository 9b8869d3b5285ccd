#!/usr/bin/env bash
# The Debian package of a build: made with CPack into a folder of its own (never installed),
# it holds the programs, the launcher, the demo game, the desktop entry and the icon under /usr,
# and depends on the runtime libraries the programs link.
#
#   debian_package_test.sh <build folder>
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: needs $tool (dpkg-dev)"
    exit 0
  fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
package=$(ls "$out"/tavolle_*_*.deb)
dpkg-deb --info "$package" >"$out/info"
dpkg-deb --contents "$package" | awk '{ print $NF }' >"$out/contents"

fail=0
expect() { # <file> <extended regex> <what>
  if ! grep -Eq "$2" "$1"; then
    echo "missing $3 ($2) in:"; cat "$1"; fail=1
  fi
}
expect "$out/info" '^ Package: tavolle$' "the package name"
expect "$out/info" '^ Section: games$' "the section"
expect "$out/info" '^ Depends: .*libsdl2-2\.0-0' "the SDL runtime"
expect "$out/info" '^ Depends: .*libvorbisfile3' "the Vorbis runtime"
expect "$out/info" '^ Depends: .*libgtk-3-0' "the GTK runtime of settings and font"
expect "$out/info" '^ Depends: .*fonts-wqy-microhei' "a Chinese font"
for file in bin/tavolle bin/settings bin/font bin/tavolle-kit bin/tavolle-demo \
            share/tavolle/demo/System.pac share/tavolle/demo/Table.pac \
            share/applications/tavolle-demo.desktop \
            share/icons/hicolor/scalable/apps/tavolle-demo.svg; do
  expect "$out/contents" "^\./usr/$file\$" "$file"
done
# Only the demo's archives in its folder: nothing a play or the build left in build/game.
if grep -E '^\./usr/share/tavolle/demo/.+' "$out/contents" | grep -Ev '\.pac$'; then
  echo "the demo folder holds more than its archives"; fail=1
fi
exit $fail
