#!/usr/bin/env bash
# The password-protected saver, driven like a user would: the exit prompt,
# wrong and right passwords, the start-up guard in the registry, intrusions,
# the prompt's time-out, and the close requests a protected saver refuses.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/saver_lib.bash"

put_background

protected() {
  reset_registry
  plain_settings
  settings PassActif=TRUE
  store_password Pellow7
}

# Opens the prompt of saver PID by a key; prints the prompt's hwnd.
prompt_of() { tool find "$1" '*' Login "${2:-5000}"; }
message_of() { tool children "$1" | awk '$2 == 102' | sed -E 's/^[0-9]+ [0-9]+ [A-Za-z]+ "(.*)" [01] .*/\1/'; }

# --- The typical run: two moves, the prompt, a wrong then the right password.
protected
xdotool mousemove 500 400
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
check "armed: RunOnce Talvin holds the saver's quoted path" "$(reg_get "$RUNONCE_KEY" Talvin)" "\"$SCR\""
check "armed: Voir = oui" "$(reg_get "$SETTINGS_KEY" Voir)" oui
xdotool mousemove 501 400
sleep 0.3
check "a small move opens nothing" "$(prompt_of "$pid" 500 || echo none)" none
xdotool mousemove 530 400
login=$(prompt_of "$pid" || echo none)
check "the second move opens the prompt" "$([ "$login" != none ] && echo yes)" yes
kids=$(tool children "$login")
check_contains "prompt label" "$kids" '"&Mot de passe:"'
check_contains "prompt OK" "$kids" '"OK"'
check_contains "prompt Annuler" "$kids" '"Annuler"'
check "prompt shows the cursor" "$(tool cursor)" 1
check "prompt is topmost" "$(tool info "$login" | awk '{print $NF}')" 1
sleep 0.3
xdotool type --delay 30 wrong
xdotool key Return
sleep 0.5
check "a wrong password is refused" "$(message_of "$login")" "Mot de passe invalide, réessayez!"
check "the saver runs on" "$(tool alive "$pid" && echo alive)" alive
# The wrong text is selected: typing replaces it.
xdotool type --delay 30 Pellow7
xdotool key Return
check "the right password ends the saver" "$(wait_exit "$pid" 5000)" 0
check "disarmed: RunOnce Talvin is empty" "$(reg_get "$RUNONCE_KEY" Talvin)" ""
check "disarmed: Voir = non" "$(reg_get "$SETTINGS_KEY" Voir)" non
check "no intrusion recorded" "$(reg_get "$SETTINGS_KEY" Violation)" "<missing>"
check "no message box" "$(tool find 0 '#32770' '*' 500 || echo none)" none
check "the cursor shows after" "$(tool cursor)" 1

# --- An armed guard at start: Violation 1, then 2; the message once after the password.
protected
tool reg-set "$SETTINGS_KEY" Voir oui >/dev/null
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
check "armed guard at start: Violation = 1" "$(reg_get "$SETTINGS_KEY" Violation)" 1
tool kill "$pid" >/dev/null
wait_exit "$pid" >/dev/null
check "a killed saver leaves the guard armed" "$(reg_get "$SETTINGS_KEY" Voir)" oui
xdotool mousemove 300 300
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
check "the next such start: Violation = 2" "$(reg_get "$SETTINGS_KEY" Violation)" 2
sleep 0.3
xdotool key a
login=$(prompt_of "$pid" || echo none)
check "a key opens the prompt" "$([ "$login" != none ] && echo yes)" yes
sleep 0.3
xdotool type --delay 30 Pellow7
xdotool key Return
box=$(tool find "$pid" '#32770' Pellow 5000 || echo none)
check "the intrusion message appears" "$([ "$box" != none ] && echo yes)" yes
check_contains "intrusion message text" "$(tool children "$box")" '"Une personne a tenté de violer le système"'
check "the saver window is gone under the message" "$(tool find "$pid" PellowSaver '*' 10 || echo none)" none
tool close "$box" >/dev/null
check "then the process ends" "$(wait_exit "$pid" 5000)" 0
check "the message came once" "$(tool find 0 '#32770' '*' 500 || echo none)" none
check "Violation stays 2" "$(reg_get "$SETTINGS_KEY" Violation)" 2

# --- The prompt left alone closes after 10 s; the saver runs on; input opens it afresh.
protected
xdotool mousemove 300 300
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
sleep 0.3
xdotool key a
login=$(prompt_of "$pid" || echo none)
check "prompt open" "$([ "$login" != none ] && echo yes)" yes
sleep 0.3
xdotool type --delay 30 Pel
gone=none
for _ in $(seq 150); do
  tool info "$login" >/dev/null 2>&1 || { gone=yes; break; }
  sleep 0.1
done
check "the prompt closed itself" "$gone" yes
check "the saver runs on after the time-out" "$(tool alive "$pid" && echo alive)" alive
check "cursor hidden again" "$(tool cursor)" 0
xdotool key b
login=$(prompt_of "$pid" || echo none)
check "the next key opens a fresh prompt" "$([ "$login" != none ] && echo yes)" yes
check "with no message" "$(message_of "$login")" ""

# --- Alt+F4 and WM_CLOSE do not end a protected saver.
tool close "$login" >/dev/null
sleep 0.3
hwnd=$(saver_window "$pid")
tool close "$hwnd" >/dev/null
sleep 0.5
check "WM_CLOSE does not end it" "$(tool alive "$pid" && echo alive)" alive
login=$(prompt_of "$pid" || echo none)
check "WM_CLOSE opens the prompt" "$([ "$login" != none ] && echo yes)" yes
tool close "$login" >/dev/null
sleep 0.3
xdotool key alt+F4
sleep 0.5
check "Alt+F4 does not end it" "$(tool alive "$pid" && echo alive)" alive
login=$(prompt_of "$pid" || echo none)
check "Alt+F4 opens the prompt" "$([ "$login" != none ] && echo yes)" yes
xdotool key alt+F4
sleep 0.5
check "Alt+F4 on the prompt closes only the prompt" "$(tool alive "$pid" && echo alive)" alive
tool send "$hwnd" 0x0112 0xF060 0 >/dev/null  # WM_SYSCOMMAND SC_CLOSE
check "the system close command does not end it" "$(tool alive "$pid" && echo alive)" alive
stop "$pid"

# --- No password: nothing written to RunOnce or Voir, and input ends the saver.
# The stored text of each case: "none" for no value at all, "plain:X" for the
# password X as the program stores it, anything else stored as it stands (a
# single blank is how an empty password is written).
for case in "PassActif=FALSE|plain:Pellow7" "PassActif=TRUE|none" "PassActif=TRUE|" "PassActif=TRUE|plain:0" \
            "PassActif=TRUE| "; do
  reset_registry
  plain_settings
  settings "${case%%|*}"
  stored=${case#*|}
  case "$stored" in
    none) ;;
    plain:*) store_password "${stored#plain:}" ;;
    *) tool reg-set "$SETTINGS_KEY" PassMot "$stored" >/dev/null ;;
  esac
  xdotool mousemove 300 300
  pid=$(start_saver /s)
  saver_window "$pid" >/dev/null
  check "[$case]: RunOnce untouched" "$(reg_get "$RUNONCE_KEY" Talvin)" "<missing>"
  check "[$case]: Voir untouched" "$(reg_get "$SETTINGS_KEY" Voir)" "<missing>"
  sleep 0.3
  xdotool key a
  check "[$case]: a key ends it" "$(wait_exit "$pid" 5000)" 0
  stop "$pid"
done

finish
