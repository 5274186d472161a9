#!/usr/bin/env bash
# The installer's and the uninstaller's pages, clicked through under Wine: the
# offer to open the screen saver settings on the last page (only when Pellow
# was made the screen saver), and the uninstaller's last page saying that the
# settings are kept. PELLOW_TOOL_EXE is the inspector built for the prefix.
source "$(dirname "$0")/lib.bash"
: "${PELLOW_SETUP:?}" "${PELLOW_TOOL_EXE:?}" "${PELLOW_VERSION:?}"
TOOL_EXE=$PELLOW_TOOL_EXE

DESKTOP_KEY='HKCU\Control Panel\Desktop'
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellow'
INSTALLED='C:\windows\system32\Pellow.scr'
SETUP="$(winepath -w "$PELLOW_SETUP" | tr -d '\r')"
UNINSTALLER='C:\Program Files\Pellow\Desinstaller.exe'
OPEN_SETTINGS="Ouvrir les paramètres de l'écran de veille"

# The controls of WINDOW, one a line: handle id class "text" enabled checked visible rect.
controls() { tool children "$1"; }

# Waits up to 60 s for a visible, enabled button of WINDOW showing TEXT; prints its handle.
wait_button() {
  local line
  for _ in $(seq 300); do
    line=$(controls "$1" | grep -F " Button \"$2\" 1 " | awk '$(NF - 4) == 1' | head -n1 || true)
    if [ -n "$line" ]; then
      echo "${line%% *}"
      return 0
    fi
    sleep 0.2
  done
  echo "no button \"$2\" in:" >&2
  controls "$1" >&2
  return 1
}

# Clicks the button TEXT of WINDOW once it is there.
press() {
  local h
  h=$(wait_button "$1" "$2") && tool click "$h" >/dev/null
}

# The line of the control of WINDOW whose text is TEXT, or nothing.
control_line() { controls "$1" | grep -F "\"$2\"" | head -n1 || true; }

# Waits for a process to end: "ended" (its exit code 0, or already gone), else what it gave.
ended() {
  local code
  code=$(wait_exit "$1" 20000)
  case $code in 0 | gone) echo ended ;; *) echo "$code" ;; esac
}

# Clicks through the installer started with ARGS up to its last page; prints the window.
install_to_last_page() {
  local pid win
  pid=$(start_process "\"$SETUP\"${1:+ $1}")
  win=$(tool find "$pid" '*' "Installation de Pellow $PELLOW_VERSION" 20000)
  press "$win" "&Suivant >"     # welcome
  press "$win" "&Installer"     # the components, the option among them
  wait_button "$win" "&Fermer" >/dev/null   # the copy done, the last page follows by itself
  echo "$pid $win"
}

reset_registry
tool reg-set "$DESKTOP_KEY" SCRNSAVE.EXE 'C:\windows\system32\autre.scr'
tool reg-set "$SETTINGS_KEY" SpriteCount 12

# Defaults: Pellow made the screen saver, the settings offered on the last page.
read -r pid win < <(install_to_last_page "")
offer=$(control_line "$win" "$OPEN_SETTINGS")
check "default: the last page offers the screen saver settings" "$(awk '{print $(NF-4)}' <<<"$offer")" 1
check "default: the offer is checked" "$(awk '{print $(NF-5)}' <<<"$offer")" 1
# Unchecked, so that closing opens nothing.
tool click "${offer%% *}" >/dev/null
press "$win" "&Fermer"
check "default: the setup program closes" "$(ended "$pid")" ended
check "default: Pellow is the screen saver" "$(reg_get "$DESKTOP_KEY" SCRNSAVE.EXE)" "$INSTALLED"

# With the option off on the command line there is nothing to offer.
tool reg-set "$DESKTOP_KEY" SCRNSAVE.EXE 'C:\windows\system32\autre.scr'
read -r pid win < <(install_to_last_page "/ACTIVER=0")
offer=$(control_line "$win" "$OPEN_SETTINGS")
check "option off: no offer on the last page" "$(awk '{print $(NF-4)}' <<<"${offer:-x 0 0 0 0 0}")" 0
press "$win" "&Fermer"
check "option off: the setup program closes" "$(ended "$pid")" ended
check "option off: the screen saver stays" "$(reg_get "$DESKTOP_KEY" SCRNSAVE.EXE)" 'C:\windows\system32\autre.scr'

# The uninstaller runs from a copy of itself, so its window is found by caption
# (to which each page adds its own part).
start_process "\"$UNINSTALLER\"" >/dev/null
win=""
for _ in $(seq 100); do
  win=$(tool windows | grep -F " #32770 \"Désinstallation de Pellow $PELLOW_VERSION" | head -n1 | cut -d' ' -f1 || true)
  [ -n "$win" ] && break
  sleep 0.2
done
press "$win" "&Désinstaller"
wait_button "$win" "&Fermer" >/dev/null
check_contains "the uninstaller's last page says the settings are kept" "$(controls "$win")" \
  "Vos réglages de Pellow sont conservés dans le registre, sous HKEY_CURRENT_USER\\SOFTWARE\\Talvin\\ScreenSaver."
press "$win" "&Fermer"
check "Pellow.scr is gone" "$(tool run "\"C:\\windows\\system32\\cmd.exe\" /c if exist \"$INSTALLED\" (exit 0) else (exit 1)")" 1
check "the settings are kept" "$(reg_get "$SETTINGS_KEY" SpriteCount)" 12
check "the uninstall entry is gone" "$(reg_get "$UNINSTALL_KEY" DisplayName)" "<missing>"

finish
