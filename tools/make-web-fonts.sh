#!/bin/bash
# Makes the web fonts that built sites carry: a WOFF2 file of each free face
# the program measures pages with (data/fonts/fonts.conf pins the families
# pages name to them), and each face family's licence text beside them.
# Run once, after a change of the pinned faces; the files are kept in the
# repository under data/fonts/web.  Needs Debian's woff2, fonts-liberation,
# fonts-dejavu-core and fonts-wine.
set -euo pipefail
cd "$(dirname "$0")/.."
out=data/fonts/web
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

faces=(
  /usr/share/fonts/truetype/liberation/LiberationSans-{Regular,Bold,Italic,BoldItalic}.ttf
  /usr/share/fonts/truetype/liberation/LiberationSerif-{Regular,Bold,Italic,BoldItalic}.ttf
  /usr/share/fonts/truetype/liberation/LiberationMono-{Regular,Bold,Italic,BoldItalic}.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans{,-Bold,-Oblique,-BoldOblique}.ttf
  /usr/share/wine/fonts/tahoma.ttf
)
for face in "${faces[@]}"; do
  name=$(basename "$face" .ttf)
  [ "$name" = tahoma ] && name=WineTahoma
  cp "$face" "$work/$name.ttf"
  woff2_compress "$work/$name.ttf" >/dev/null
  cp "$work/$name.woff2" "$out/$name.woff2"
done

{
  cat /usr/share/doc/fonts-liberation/copyright
  printf '\n\n----- GNU General Public License, version 2 -----\n\n'
  cat /usr/share/common-licenses/GPL-2
} > "$out/Liberation-LICENSE.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/DejaVu-LICENSE.txt"
{
  printf 'WineTahoma.woff2 is fonts/tahoma.ttf of Wine (https://www.winehq.org),\n'
  printf 'Copyright (c) 1993-2022 Wine project authors, made into WOFF2 unchanged.\n'
  printf 'It is free software under the GNU Lesser General Public License, version\n'
  printf '2.1 or (at your option) any later version, whose text follows.\n\n'
  cat /usr/share/common-licenses/LGPL-2.1
} > "$out/WineTahoma-LICENSE.txt"
ls -l "$out"
