#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks every desktop file there: present,
# valid for its own checker, carrying the project's version, icons of the right sizes, and a
# picture typed by name and by content.
# Usage: check_staged_install.sh BUILD_DIR STAGE_DIR APP_ID ICON_SIZES VERSION
set -euo pipefail
build=$1 stage=$2 id=$3 sizes=${4//;/ } version=$5  # sizes: a CMake list
fail() { echo "FAIL: $*" >&2; exit 1; }
# WIDTHxHEIGHT from a PNG's header; fails on anything that is not a PNG.
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/usr"
share="$usr/share"

for f in bin/pelluma bin/pelluma-cli; do [ -x "$usr/$f" ] || fail "$f is not installed"; done
desktop="$share/applications/$id.desktop"
mime="$share/mime/packages/$id.xml"
metainfo="$share/metainfo/$id.metainfo.xml"
thumbnailer="$share/thumbnailers/$id.thumbnailer"
for f in "$desktop" "$mime" "$metainfo" "$thumbnailer" "$share/man/man1/pelluma.1.gz" \
         "$share/man/man1/pelluma-cli.1.gz" "$share/doc/pelluma/copyright"; do
  [ -f "$f" ] || fail "${f#"$stage"} is not installed"
done

desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=pelluma %f' "$desktop" || fail "the desktop entry does not pass the file on"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -qx 'MimeType=application/x-pelluma-picture;' "$desktop" || fail "the desktop entry has no picture type"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "the metainfo does not validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's newest release is not $version"
grep -qx 'Exec=pelluma-cli thumbnail %i %o %s' "$thumbnailer" || fail "the thumbnailer runs something else"
for page in pelluma pelluma-cli; do
  zcat "$share/man/man1/$page.1.gz" | grep -q '^\.TH' || fail "man page $page.1.gz is not a manual page"
  zcat "$share/man/man1/$page.1.gz" | grep -q "^\.TH .*\"pelluma $version\"" || fail "man page $page.1.gz is not of $version"
done

# Each icon a PNG whose header gives the size of its folder.
for size in $sizes; do
  png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no icon of size $size"
  got=$(png_size "$png") || fail "$png is not a PNG"
  [ "$got" = "${size}x${size}" ] || fail "$png is $got"
done

# The file type, from the staged tree alone: by name, and by content without the extension.
# (the staged share named as a data folder, as the queries below name it: without it the tool
# notes at length that the folder is not searched)
XDG_DATA_DIRS="$share" update-mime-database "$share/mime"
work="$stage/files"
mkdir -p "$work/data-home"
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
record = struct.pack("<h6B", 200, 0, 200, 40, 10, 5, 5) + struct.pack("<2h", 10 + 0x1000, 20 + 0x1000) \
    + struct.pack("<2h", 0x4100, 0x4100) + struct.pack("<2h", -257, -257) * 2044
open(f"{work}/painting", "wb").write(struct.pack("<4h", 50, 1, 50, 50) + record)
open(f"{work}/empty-picture", "wb").write(struct.pack("<4h", 50, 0, 50, 50))
open(f"{work}/odd-bytes.qfo", "wb").write(bytes(range(7, 200)))
open(f"{work}/notes", "wb").write(b"\x01\x02 not a picture \x00\x00")
PY
type_of() {
  XDG_DATA_DIRS="$share" XDG_DATA_HOME="$work/data-home" GIO_USE_VFS=local \
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
for case in "painting application/x-pelluma-picture" "empty-picture application/x-pelluma-picture" \
            "odd-bytes.qfo application/x-pelluma-picture" "notes application/octet-stream"; do
  set -- $case
  got=$(type_of "$work/$1")
  [ "$got" = "$2" ] || fail "$1 is typed $got, not $2"
done
# The thumbnailer entry's command line, as a file manager fills it in, with the staged programs.
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
exec_line=${exec_line//%i/$work/painting}
exec_line=${exec_line//%o/$work/thumbnail.png}
exec_line=${exec_line//%s/128}
PATH="$usr/bin:$PATH" $exec_line || fail "the thumbnailer's command failed: $exec_line"
got=$(png_size "$work/thumbnail.png") || fail "the thumbnail is not a PNG"
[ "$got" = "128x63" ] || fail "the thumbnail is $got, not the 1024 x 508 canvas fitted into 128 x 128"
echo "staged install: every desktop file present and valid"
