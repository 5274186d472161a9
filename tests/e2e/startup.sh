#!/usr/bin/env bash
# Start-up from the command line: unknown switches, the start counter and the
# intrusion count, driven through the real Pellow.scr.
source "$(dirname "$0")/lib.bash"

# An unknown switch: a message box quoting the raw command line, nothing written.
for args in "/x" "/X foo"; do
  reset_registry
  pid=$(start_saver "$args")
  box=$(tool find "$pid" '#32770' Pellow 10000 || echo none)
  check "\"$args\" shows a message box" "$([ "$box" != none ] && echo yes)" yes
  if [ "$box" != none ]; then
    check_contains "\"$args\" message text" "$(tool children "$box")" "\"Paramètre inconnu: [$args]\""
    tool close "$box" >/dev/null
  fi
  check "\"$args\" ends after the message" "$(wait_exit "$pid")" 0
  check "\"$args\" writes no setting" "$(tool reg-get "$SETTINGS_KEY" Voir || echo none)" none
  check "\"$args\" counts no start" "$(tool reg-get "$COUNTER_KEY" Pellow || echo none)" none
done

# Ends a full-screen run started with ARGS, whatever it shows.
run_full_screen() {
  local pid
  pid=$(start_saver "$1")
  # The saver covers the screen and waits for input; the counting is done by then.
  if [ "$(wait_exit "$pid" 1500)" == timeout ]; then
    tool kill "$pid" >/dev/null
    wait_exit "$pid" >/dev/null
  fi
}

reset_registry
run_full_screen ""
check "first full-screen start counts 1" "$(reg_get "$COUNTER_KEY" Pellow)" 1
run_full_screen "/S"
check "second full-screen start (/S) counts 2" "$(reg_get "$COUNTER_KEY" Pellow)" 2

# A counter that is no text counts as 0.
tool reg-dword "$COUNTER_KEY" Pellow 7
run_full_screen "/s"
check "a counter of another type restarts at 1" "$(reg_get "$COUNTER_KEY" Pellow)" 1

# The guard found armed: one more intrusion per such start.
reset_registry
tool reg-set "$SETTINGS_KEY" Voir oui
run_full_screen "/s"
check "armed guard at start records intrusion 1" "$(reg_get "$SETTINGS_KEY" Violation)" 1
run_full_screen "/s"
check "and 2 on the next such start" "$(reg_get "$SETTINGS_KEY" Violation)" 2
tool reg-set "$SETTINGS_KEY" Violation 32767
run_full_screen "/s"
check "the intrusion count stops at 32767" "$(reg_get "$SETTINGS_KEY" Violation)" 32767

# Without a password nothing arms the guard.
reset_registry
run_full_screen "/s"
check "no password: RunOnce untouched" "$(reg_get "$RUNONCE_KEY" Talvin)" "<missing>"
check "no password: Voir untouched" "$(reg_get "$SETTINGS_KEY" Voir)" "<missing>"

# A preview without a live host window ends at once, silently.
for args in "/p" "/p 0" "/p 123456789"; do
  pid=$(start_saver "$args")
  check "\"$args\" ends at once" "$(wait_exit "$pid" 5000)" 0
done

# --- Window handles are unsigned 32-bit numbers. Wine takes a handle whose
# upper half is all ones for the window with the same lower half, so the
# host's handle has an alias above 2147483647 that names the very same window,
# as handles that high are on Windows.
hostfile=$(mktemp)
wine "$TOOL_EXE" host 500 400 300 150 >"$hostfile" &
for _ in $(seq 100); do [ -s "$hostfile" ] && break; sleep 0.1; done
host=$(tr -d '\r' <"$hostfile")
rm -f "$hostfile"
high=$(( (host & 0xFFFF) | 0xFFFF0000 ))
check "the alias $high names the host" "$(tool info "$high" | awk '{print $2}')" PellowTestHost

pid=$(start_saver "/p $high")
child=
for _ in $(seq 100); do
  child=$(tool children "$host" | awk '$3 == "PellowSaver" {print $1}')
  [ -n "$child" ] && break
  sleep 0.1
done
check "/p $high shows the preview in the host" "$(tool info "${child:-0}" | sed -E 's/"[^"]*"//' | awk '{print $3}')" \
  "$host"
tool kill "$pid" >/dev/null || true
wait_exit "$pid" >/dev/null || true

# Fields of "tool info" without the caption: pid class parent owner style
# exstyle left top right bottom topmost.
info_of() { tool info "$1" | sed -E 's/ "[^"]*"//'; }

# A dialog whose command line names a live window belongs to it and is centred
# on it. (Windows then keeps it in front of that window; Wine 8 does not
# restack owned windows when their owner comes to the top, so that is not
# checked here.)
for args in "/c:$high" "/a $high" "/C:$host"; do
  case "$args" in /a*) caption='Qui tu es toi ?' ;; *) caption='Propriétés' ;; esac
  pid=$(start_saver "$args")
  dialog=$(tool find "$pid" '*' "$caption" 10000 || echo 0)
  read -r _ _ _ owner _ _ dl dt dr db _ <<<"$(info_of "$dialog")"
  read -r _ _ _ _ _ _ hl ht hr hb _ <<<"$(info_of "$host")"
  check "\"$args\": the dialog is owned by the host" "$owner" "$host"
  check "\"$args\": centred on the host" \
    "$(( ((dl + dr) - (hl + hr)) / 2 <= 1 && ((dl + dr) - (hl + hr)) / 2 >= -1 &&
         ((dt + db) - (ht + hb)) / 2 <= 1 && ((dt + db) - (ht + hb)) / 2 >= -1 ))" 1
  tool close "$dialog" >/dev/null
  check "\"$args\": closing the dialog ends the program" "$(wait_exit "$pid" 5000)" 0
done

# A number that is no live window: the dialog belongs to nobody, as before.
pid=$(start_saver "/c:123456789")
dialog=$(tool find "$pid" '*' 'Propriétés' 10000 || echo 0)
check "\"/c:123456789\": the dialog has no owner" "$(info_of "$dialog" | awk '{print $4}')" 0
tool close "$dialog" >/dev/null
wait_exit "$pid" >/dev/null || true

tool destroy "$host" >/dev/null
wait 2>/dev/null || true
reset_registry

finish
