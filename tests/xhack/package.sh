#!/usr/bin/env bash
# The Debian package: built by CPack from this build, unpacked into a scratch
# root with dpkg, with the program, its settings page and its man page in
# XScreenSaver's places and a dependency on xscreensaver. lintian's remarks,
# if any, are printed.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

(cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1) ||
  { cat "$WORK/cpack.log"; fail "cpack failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
deb="$WORK/out/pellow-xscreensaver_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$WORK/out"; fail "no $deb"; }
echo "built $(basename "$deb")"

dpkg-deb -f "$deb" Depends | grep -qw xscreensaver || fail "the package does not depend on xscreensaver"

# Unpacked into a scratch root, as dpkg -i would put it.
mkdir "$WORK/root"
dpkg-deb -x "$deb" "$WORK/root"
for f in usr/libexec/xscreensaver/pellow usr/share/xscreensaver/config/pellow.xml usr/share/man/man6/pellow.6.gz \
  usr/share/doc/pellow-xscreensaver/copyright; do
  [ -f "$WORK/root/$f" ] || fail "the package has no /$f"
done
[ -x "$WORK/root/usr/libexec/xscreensaver/pellow" ] || fail "pellow is not executable"
set +e
"$WORK/root/usr/libexec/xscreensaver/pellow" -bogus >/dev/null 2>&1
rc=$?
set -e
[ $rc -eq 1 ] || fail "the installed pellow does not run (exit $rc)"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
  "$WORK/root/usr/share/xscreensaver/config/pellow.xml" || fail "pellow.xml is not well-formed XML"
zcat "$WORK/root/usr/share/man/man6/pellow.6.gz" | grep -q '^\.TH PELLOW 6' || fail "the man page is not pellow(6)"

if command -v lintian >/dev/null; then
  echo "lintian:"
  lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" || true
fi
echo "PASS"
