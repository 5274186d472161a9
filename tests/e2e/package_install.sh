#!/usr/bin/env bash
# The installer under Wine, silent, in the prefix scripts/with-wine gives: a
# 64-bit one (the 64-bit Pellow.scr into the real System32, the uninstall entry
# in the 64-bit registry view) or a 32-bit one (the 32-bit Pellow.scr into
# System32). Installs with the option "Utiliser Pellow comme écran de veille"
# on, starts the installed program, uninstalls; then the same with the option
# off. PELLOW_TOOL_EXE is the inspector built for the prefix's word size.
source "$(dirname "$0")/lib.bash"
: "${PELLOW_SETUP:?}" "${PELLOW_TOOL_EXE:?}" "${PELLOW_VERSION:?}"
TOOL_EXE=$PELLOW_TOOL_EXE

DESKTOP_KEY='HKCU\Control Panel\Desktop'
USER_RUNONCE_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce'
UNINSTALL_PATH='Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellow'
UNINSTALL_KEY="HKLM\\$UNINSTALL_PATH"
INSTALLED='C:\windows\system32\Pellow.scr'
DRIVE_C="$WINEPREFIX/drive_c"
SETUP="$(winepath -w "$PELLOW_SETUP" | tr -d '\r')"

if [ "$WINEARCH" = win64 ]; then
  bits=64
  program_files='C:\Program Files'
  expected_type='PE32+ executable (GUI) x86-64'
  # The 32-bit view, where a 32-bit setup program writes unless told otherwise.
  OTHER_VIEW_KEY="HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pellow"
else
  bits=32
  program_files='C:\Program Files'
  expected_type='PE32 executable (GUI) Intel 80386'
  OTHER_VIEW_KEY=""
fi
UNINSTALLER="$program_files\\Pellow\\Desinstaller.exe"

# Whether FILE exists for a process of the prefix's own word size: the
# inspector (built for it) runs its System32 cmd.exe.
exists_natively() { tool run "\"C:\\windows\\system32\\cmd.exe\" /c if exist \"$1\" (exit 0) else (exit 1)" 10000; }

# The whole Control Panel\Desktop key, as text.
desktop_key() { wine reg query "$DESKTOP_KEY" | tr -d '\r' | sort; }

# Waits up to 30 s until the uninstaller (which runs from a copy of itself)
# has removed its entry and its file; prints "gone" or "left".
wait_uninstalled() {
  for _ in $(seq 150); do
    if ! tool reg-get "$UNINSTALL_KEY" DisplayName >/dev/null &&
       [ "$(exists_natively "$UNINSTALLER")" != 0 ]; then
      echo gone
      return
    fi
    sleep 0.2
  done
  echo left
}

# A prefix without Pellow (an earlier run may have stopped half-way).
clean_slate() {
  rm -f "$DRIVE_C/windows/system32/Pellow.scr" "$DRIVE_C/windows/syswow64/Pellow.scr"
  rm -rf "$DRIVE_C/Program Files/Pellow" "$DRIVE_C/Program Files (x86)/Pellow"
  tool reg-del "$UNINSTALL_KEY" >/dev/null || true
  [ -z "$OTHER_VIEW_KEY" ] || tool reg-del "$OTHER_VIEW_KEY" >/dev/null || true
  reset_registry
  tool reg-del "$USER_RUNONCE_KEY" Talvin >/dev/null || true
  # Another saver chosen beforehand, switched off.
  tool reg-set "$DESKTOP_KEY" SCRNSAVE.EXE 'C:\windows\system32\autre.scr'
  tool reg-set "$DESKTOP_KEY" ScreenSaveActive 0
  # The user's own settings, which the uninstaller keeps.
  tool reg-set "$SETTINGS_KEY" SpriteCount 12
}

# Checks shared by both runs after the silent install.
check_installed() {
  local label=$1
  check "$label: setup ends with 0" "$(tool run "\"$SETUP\" /S $2" 120000)" 0
  check "$label: Pellow.scr is in System32 for a $bits-bit process" "$(exists_natively "$INSTALLED")" 0
  check_contains "$label: the installed file is the $bits-bit program" \
    "$(file -b "$DRIVE_C/windows/system32/Pellow.scr")" "$expected_type"
  if [ "$bits" = 64 ]; then
    check "$label: nothing went to SysWOW64" "$([ -e "$DRIVE_C/windows/syswow64/Pellow.scr" ] && echo yes || echo no)" no
    check "$label: no entry in the 32-bit registry view" \
      "$(wine reg query "$UNINSTALL_KEY" /reg:32 >/dev/null 2>&1 && echo found || echo none)" none
    check "$label: the entry is in the 64-bit registry view" \
      "$(wine reg query "$UNINSTALL_KEY" /v DisplayName /reg:64 >/dev/null 2>&1 && echo found || echo none)" found
  fi
  check "$label: uninstall entry: name" "$(reg_get "$UNINSTALL_KEY" DisplayName)" "Pellow"
  check "$label: uninstall entry: version" "$(reg_get "$UNINSTALL_KEY" DisplayVersion)" "$PELLOW_VERSION"
  check "$label: uninstall entry: publisher" "$(reg_get "$UNINSTALL_KEY" Publisher)" "Talvin"
  check "$label: uninstall entry: icon" "$(reg_get "$UNINSTALL_KEY" DisplayIcon)" "$INSTALLED,0"
  check "$label: uninstall entry: quoted command" "$(reg_get "$UNINSTALL_KEY" UninstallString)" "\"$UNINSTALLER\""
  local size
  size=$(reg_get "$UNINSTALL_KEY" EstimatedSize)
  check "$label: uninstall entry: a size in KB" "$([[ $size =~ ^[0-9]+$ ]] && [ "$size" -gt 100 ] && echo yes)" yes
  check "$label: the uninstaller is there" "$(exists_natively "$UNINSTALLER")" 0
}

# Silent uninstall; the file, the entry and the uninstaller go, the settings stay.
check_uninstalled() {
  local label=$1
  tool run "\"$UNINSTALLER\" /S" 60000 >/dev/null
  check "$label: uninstall removes its entry and itself" "$(wait_uninstalled)" gone
  check "$label: Pellow.scr is gone" "$(exists_natively "$INSTALLED")" 1
  check "$label: the settings stay" "$(reg_get "$SETTINGS_KEY" SpriteCount)" 12
}

# With the option (the default): Pellow becomes the screen saver.
clean_slate
check_installed "option on" ""
check "option on: SCRNSAVE.EXE" "$(reg_get "$DESKTOP_KEY" SCRNSAVE.EXE)" "$INSTALLED"
check "option on: ScreenSaveActive" "$(reg_get "$DESKTOP_KEY" ScreenSaveActive)" 1

# The installed program runs: the saver with /s, the settings dialog with /c.
pid=$(start_process "\"$INSTALLED\" /s")
check "installed /s shows the saver" "$(tool find "$pid" PellowSaver '*' 10000 >/dev/null && echo yes || echo no)" yes
tool kill "$pid" >/dev/null || true
wait_exit "$pid" >/dev/null || true
pid=$(start_process "\"$INSTALLED\" /c")
dlg=$(tool find "$pid" '*' 'Propriétés' 10000 || echo none)
check "installed /c shows \"Propriétés\"" "$([ "$dlg" != none ] && echo yes || echo no)" yes
tool kill "$pid" >/dev/null || true
wait_exit "$pid" >/dev/null || true

# A start-up guard left armed by the installed saver points at the file that
# goes: the machine's entry, with the path in quotes.
tool reg-set "$RUNONCE_KEY" Talvin "\"$INSTALLED\""
check_uninstalled "option on"
check "option on: SCRNSAVE.EXE cleared" "$(reg_get "$DESKTOP_KEY" SCRNSAVE.EXE)" "<missing>"
check "option on: the armed guard's RunOnce entry is removed" "$(reg_get "$RUNONCE_KEY" Talvin)" "<missing>"

# Without the option: nothing under Control Panel\Desktop changes, at install
# or at uninstall; a RunOnce "Talvin" for another file stays.
clean_slate
before=$(desktop_key)
check_installed "option off" "/ACTIVER=0"
check "option off: Control Panel\\Desktop unchanged by the install" "$(desktop_key)" "$before"
# The guard in the user's RunOnce key (the path without quotes) goes too; the
# machine's entry for another file stays.
tool reg-set "$RUNONCE_KEY" Talvin 'C:\Autre\Pellow.scr'
tool reg-set "$USER_RUNONCE_KEY" Talvin "$INSTALLED"
check_uninstalled "option off"
check "option off: Control Panel\\Desktop unchanged by the uninstall" "$(desktop_key)" "$before"
check "option off: a RunOnce entry for another file stays" "$(reg_get "$RUNONCE_KEY" Talvin)" 'C:\Autre\Pellow.scr'
check "option off: the user's RunOnce entry for the removed file goes" "$(reg_get "$USER_RUNONCE_KEY" Talvin)" "<missing>"
tool reg-del "$RUNONCE_KEY" Talvin >/dev/null || true

# Pellow chosen by hand (the option off at install) is still cleared at uninstall.
clean_slate
check_installed "chosen later" "/ACTIVER=0"
tool reg-set "$DESKTOP_KEY" SCRNSAVE.EXE 'C:\WINDOWS\System32\PELLOW.SCR'
check_uninstalled "chosen later"
check "chosen later: SCRNSAVE.EXE cleared whatever its case" "$(reg_get "$DESKTOP_KEY" SCRNSAVE.EXE)" "<missing>"

tool reg-del "$USER_RUNONCE_KEY" Talvin >/dev/null || true
finish
