#!/usr/bin/env bash
# What scripts/package put into dist/: the three files named with the version,
# each program of the right kind, the zips holding exactly Pellow.scr and
# LISEZMOI.txt, and the version in every version block.
set -euo pipefail
: "${PELLOW_DIST:?}" "${PELLOW_VERSION:?}"
v=$PELLOW_VERSION
failures=0
checks=0
check() {  # check DESCRIPTION ACTUAL EXPECTED
  checks=$((checks + 1))
  if [ "$2" == "$3" ]; then echo "ok   - $1"; else echo "FAIL - $1: got [$2], expected [$3]"; failures=$((failures + 1)); fi
}
check_contains() {  # check_contains DESCRIPTION TEXT PART
  checks=$((checks + 1))
  if [[ "$2" == *"$3"* ]]; then echo "ok   - $1"; else echo "FAIL - $1: [$3] not found in [$2]"; failures=$((failures + 1)); fi
}
# The UTF-16 strings of a program's version block.
version_strings() { strings -e l "$1" | tr -d '\r'; }
# The file version of its fixed part (VS_FIXEDFILEINFO, found by its signature).
fixed_version() {
  python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read()
i = d.find(struct.pack("<I", 0xFEEF04BD))
ms, ls = struct.unpack("<II", d[i + 8:i + 16]) if i >= 0 else (0, 0)
print(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")' "$1"
}

check "dist holds the installer and the two zips" "$(cd "$PELLOW_DIST" && ls Pellow-* | LC_ALL=C sort | tr '\n' ' ')" \
  "Pellow-$v-setup.exe Pellow-$v-win32.zip Pellow-$v-win64.zip "
check "dist holds the Linux hack's package" "$(cd "$PELLOW_DIST" && ls pellow-*)" \
  "pellow-xscreensaver_${v}_$(dpkg --print-architecture).deb"

setup="$PELLOW_DIST/Pellow-$v-setup.exe"
check_contains "the installer is a 32-bit GUI program" "$(file -b "$setup")" "PE32 executable (GUI) Intel 80386"
check_contains "the installer is an NSIS one" "$(file -b "$setup")" "Nullsoft Installer"
check_contains "the installer's version block" "$(version_strings "$setup")" "$v.0"
check "the installer's file version" "$(fixed_version "$setup")" "$v.0"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bits in 64 32; do
  zip_file="$PELLOW_DIST/Pellow-$v-win$bits.zip"
  check "win$bits zip holds exactly Pellow.scr and LISEZMOI.txt" "$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ')" \
    "LISEZMOI.txt Pellow.scr "
  mkdir "$work/$bits"
  unzip -q "$zip_file" -d "$work/$bits"
  scr="$work/$bits/Pellow.scr"
  if [ "$bits" = 64 ]; then kind="PE32+ executable (GUI) x86-64"; else kind="PE32 executable (GUI) Intel 80386"; fi
  check_contains "win$bits Pellow.scr is a $bits-bit GUI program" "$(file -b "$scr")" "$kind"
  versions=$(version_strings "$scr")
  check "win$bits Pellow.scr FileVersion" "$(grep -A1 -x FileVersion <<<"$versions" | tail -n1)" "$v.0"
  check "win$bits Pellow.scr ProductVersion" "$(grep -A1 -x ProductVersion <<<"$versions" | tail -n1)" "$v.0"
  check "win$bits Pellow.scr fixed file version" "$(fixed_version "$scr")" "$v.0"
  readme="$work/$bits/LISEZMOI.txt"
  check "win$bits LISEZMOI.txt is UTF-8 text with a byte order mark and CRLF" "$(file -b "$readme")" \
    "Unicode text, UTF-8 (with BOM) text, with CRLF line terminators"
  check_contains "win$bits LISEZMOI.txt names the version" "$(head -c 200 "$readme")" "Pellow $v"
  check_contains "win$bits LISEZMOI.txt says which build it goes with" "$(cat "$readme")" "($bits bits)"
  check "win$bits LISEZMOI.txt has no placeholder left" "$(grep -c @ "$readme" || true)" 0
done

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
