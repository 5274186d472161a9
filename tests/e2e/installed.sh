#!/usr/bin/env bash
# The protected saver installed where programs really go: a folder with
# blanks, one with an accented letter, one whose name the ANSI code page
# cannot hold. The start-up guard stores a command that names the program
# whole, and that command, started as the system starts it at the next
# start-up, brings the saver back and counts the intrusion.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/saver_lib.bash"

USER_RUNONCE_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce'
places=('C:\Program Files (x86)\Pellow Test' 'C:\Écrans de veille\Pellow' 'C:\Заставки\Pellow')

cleanup() {
  tool reg-del "$RUNONCE_KEY" Talvin >/dev/null 2>&1 || true
  tool reg-del "$USER_RUNONCE_KEY" Talvin >/dev/null 2>&1 || true
  for dir in "${places[@]}"; do tool delete "$dir\\Pellow.scr" >/dev/null 2>&1 || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# The saver of PID comes up, with no message box and no settings dialog; then
# it is ended the hard way, as a machine that goes down.
came_back() {  # came_back NAME PID
  check "$1: the saver comes back" "$(saver_window "$2" >/dev/null && echo yes)" yes
  check "$1: no message box" "$(tool find "$2" '#32770' '*' 300 || echo none)" none
  check "$1: no settings dialog" "$(tool find "$2" '*' 'Propriétés' 10 || echo none)" none
  tool kill "$2" >/dev/null || true
  wait_exit "$2" >/dev/null || true
}

for dir in "${places[@]}"; do
  scr="$dir\\Pellow.scr"
  name="${dir#C:\\}"
  check "$name: installed" "$(tool copy "$SCR" "$scr" && echo yes)" yes

  reset_registry
  plain_settings
  settings PassActif=TRUE
  store_password Pellow7
  pid=$(start_process "\"$scr\" /s")
  saver_window "$pid" >/dev/null || true
  stored=$(reg_get "$RUNONCE_KEY" Talvin)
  if [[ "$name" == Заставки* ]]; then
    # No ANSI text holds this folder's name: the command names the program by
    # its short path, which it does.
    check "$name: the command is quoted, in plain ANSI" \
      "$([[ "$stored" =~ ^\"C:\\[^\"?]*\\Pellow\\Pellow\.scr\"$ ]] && echo yes || echo "no: $stored")" yes
  else
    # Wine runs an unquoted path with blanks all the same; Windows runs
    # "C:\Program", so the stored text itself is what counts.
    check "$name: the command is the quoted path" "$stored" "\"$scr\""
  fi
  check "$name: Voir = oui" "$(reg_get "$SETTINGS_KEY" Voir)" oui
  tool kill "$pid" >/dev/null || true
  wait_exit "$pid" >/dev/null || true

  # The next start-up runs the stored command as it stands.
  pid=$(start_process "$stored")
  came_back "$name: stored command" "$pid"
  check "$name: Violation = 1" "$(reg_get "$SETTINGS_KEY" Violation)" 1

  # An older version stored the path unquoted. Windows hands the program that
  # command line as it stands (Wine would quote it): the whole path is its name.
  pid=$(tool start-app "$scr" "$scr")
  came_back "$name: unquoted path" "$pid"
  check "$name: Violation = 2" "$(reg_get "$SETTINGS_KEY" Violation)" 2
  tool reg-del "$RUNONCE_KEY" Talvin >/dev/null || true
done

finish
