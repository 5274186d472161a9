#!/usr/bin/env bash
# scripts/package with a certificate and its key signs both Pellow.scr and the
# installer; the certificate is a throw-away self-signed one made here. The
# unsigned dist/ of the packaging build stays unsigned. Run inside
# scripts/with-wine, it also installs the signed installer to check the
# uninstaller it writes.
set -euo pipefail
: "${PELLOW_SOURCE:?}" "${PELLOW_DIST:?}" "${PELLOW_VERSION:?}"
v=$PELLOW_VERSION
failures=0
checks=0
check() {  # check DESCRIPTION ACTUAL EXPECTED
  checks=$((checks + 1))
  if [ "$2" == "$3" ]; then echo "ok   - $1"; else echo "FAIL - $1: got [$2], expected [$3]"; failures=$((failures + 1)); fi
}
# verify FILE CA: "ok" when FILE carries a signature that chains to CA.
verify() { osslsigncode verify -CAfile "$2" -in "$1" >/dev/null 2>&1 && echo ok || echo failed; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_cert() {  # make_cert NAME SUBJECT
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "$2" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$work/$1.key" -out "$work/$1.pem" 2>/dev/null
}
make_cert signer "/CN=Pellow test signer"
make_cert other "/CN=Someone else"

PELLOW_DIST="$work/dist" PELLOW_SIGN_CERT="$work/signer.pem" PELLOW_SIGN_KEY="$work/signer.key" \
  "$PELLOW_SOURCE/scripts/package" >"$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }

for bits in 64 32; do
  mkdir "$work/$bits"
  unzip -q "$work/dist/Pellow-$v-win$bits.zip" Pellow.scr -d "$work/$bits"
  check "win$bits Pellow.scr is signed by the given certificate" "$(verify "$work/$bits/Pellow.scr" "$work/signer.pem")" ok
  check "win$bits Pellow.scr does not verify against another one" "$(verify "$work/$bits/Pellow.scr" "$work/other.pem")" failed
done
setup="$work/dist/Pellow-$v-setup.exe"
check "the installer is signed by the given certificate" "$(verify "$setup" "$work/signer.pem")" ok
check "the installer does not verify against another one" "$(verify "$setup" "$work/other.pem")" failed
check "without a certificate the installer is not signed" \
  "$(verify "$PELLOW_DIST/Pellow-$v-setup.exe" "$work/signer.pem")" failed

# The uninstaller the signed installer writes is signed too (under Wine, when
# the test runs in a prefix of its own).
if [ -n "${WINEPREFIX:-}" ]; then
  uninstaller="$WINEPREFIX/drive_c/Program Files/Pellow/Desinstaller.exe"
  rm -f "$uninstaller"
  wine "$setup" /S /ACTIVER=0
  check "the uninstaller written by the installer is signed" "$(verify "$uninstaller" "$work/signer.pem")" ok
  wine "$uninstaller" /S
  for _ in $(seq 150); do [ -e "$uninstaller" ] || break; sleep 0.2; done
  check "and it uninstalls" "$([ -e "$uninstaller" ] && echo left || echo gone)" gone
fi

# A key without its certificate is refused rather than ignored.
if PELLOW_DIST="$work/dist2" PELLOW_SIGN_KEY="$work/signer.key" "$PELLOW_SOURCE/scripts/package" >/dev/null 2>&1; then
  refused=no
else
  refused=yes
fi
check "a key without a certificate stops the packaging" "$refused" yes

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
