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

finish
