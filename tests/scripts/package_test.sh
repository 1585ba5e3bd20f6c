#!/usr/bin/env bash
# The Debian package made from a built tree, as a user gets it: the files it holds, its
# desktop entry, metainfo and picture types checked by their own tools, and the program
# extracted anywhere answering --version and converting a picture with its own font.
#   package_test.sh BUILD-DIR VERSION
set -euo pipefail
build="$1"
version="$2"
if ! command -v dpkg-deb > /dev/null; then
  echo "package: skipped, dpkg-deb is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work/out" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/quorvel_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#' > "$work/list"
for path in /usr/bin/quorvel /usr/share/quorvel/font.fnt /usr/share/quorvel/guide.md \
  /usr/share/quorvel/font8x8.fnt /usr/share/quorvel/font8x14.fnt /usr/share/doc/quorvel/copyright \
  /usr/share/applications/quorvel.desktop /usr/share/icons/hicolor/scalable/apps/quorvel.svg \
  /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/quorvel.png \
  /usr/share/mime/packages/quorvel.xml /usr/share/metainfo/io.quorvel.Quorvel.metainfo.xml \
  /usr/share/man/man1/quorvel.1.gz /usr/share/bash-completion/completions/quorvel; do
  grep -qx "$path" "$work/list" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* ]] || fail "dependencies: '$depends'"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "version: $(dpkg-deb -f "$deb" Version)"
# Qt's own translations only make its standard buttons follow the language: recommended.
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-translations-l10n* ]] ||
  fail "recommends: '$(dpkg-deb -f "$deb" Recommends)'"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/quorvel.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/io.quorvel.Quorvel.metainfo.xml" > "$work/as.log" 2>&1 ||
  fail "appstreamcli: $(cat "$work/as.log")"
zcat "$work/root/usr/share/man/man1/quorvel.1.gz" | grep -q '^\.SH SYNOPSIS' || fail "the manual page"

# The picture types as a file manager sees them once the package is in.
mkdir -p "$work/mime/packages"
cp "$work/root/usr/share/mime/packages/quorvel.xml" "$work/mime/packages/"
update-mime-database "$work/mime" > /dev/null 2>&1 || fail "update-mime-database"
for glob in text/x-ansi:\*.ans text/x-ansi:\*.nfo image/x-xbin:\*.xb image/x-binary-cells:\*.bin; do
  grep -qF ":$glob" "$work/mime/globs2" || fail "no glob $glob"
done
grep -qa 'image/x-xbin' "$work/mime/magic" || fail "no XBin header magic"

# Moved after extracting: the program finds its font from where it stands.
mv "$work/root" "$work/elsewhere"
quorvel="$work/elsewhere/usr/bin/quorvel"
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quorvel" "$@"; }
[[ "$(run --version)" == "quorvel $version" ]] || fail "--version: $(run --version 2>&1)"
printf 'A\033[1;33mB' > "$work/tiny.ans"
run --export-png "$work/tiny.ans" "$work/tiny.png" 2> "$work/err" || fail "--export-png: $(cat "$work/err")"
grep -q "font.fnt" "$work/err" && fail "the font was not found: $(cat "$work/err")"
[[ "$(head -c 8 "$work/tiny.png" | od -An -tx1 | tr -d ' ')" == "89504e470d0a1a0a" ]] || fail "tiny.png is no PNG"
run --convert "$work/tiny.ans" "$work/tiny.xb" 2> "$work/err" || fail "--convert: $(cat "$work/err")"
[[ "$(head -c 5 "$work/tiny.xb" | od -An -c | tr -d ' ')" == "XBIN032" ]] || fail "tiny.xb is no XBin file"

# Debian's own check of the package, where it is installed (the test packages bring it).
if command -v lintian > /dev/null; then
  lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures failed"
  exit 1
fi
echo "package: $(basename "$deb") holds and runs everything checked"
