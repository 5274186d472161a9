#!/usr/bin/env bash
# The process ends with its last window, however that window went: after the
# intrusion message of a saver restarted by the start-up guard, when the host
# closes a protected preview, and when an end-to-end script stops half-way.
# Each time the single-instance lock is free again: a following "/s" shows
# the saver; a saver gives the lock up as it unloads, so one started while the
# intrusion message is still open shows too.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/saver_lib.bash"

protected() {
  reset_registry
  plain_settings
  settings PassActif=TRUE
  store_password Pellow7
}

# The next "/s" shows its window (no saver left holding the lock), then a key
# ends it.
next_saver_shows() {
  reset_registry
  plain_settings
  xdotool mousemove 300 300
  local pid window
  pid=$(start_saver /s)
  window=$(saver_window "$pid" || echo none)
  check "$1 a following /s shows the saver" "$([ "$window" != none ] && echo yes)" yes
  sleep 0.3
  xdotool key a
  wait_exit "$pid" 5000 >/dev/null
  stop "$pid"
}

# The hwnd of the child of window $1 whose text is $2.
child_with_text() { tool children "$1" | awk -v want="\"$2\"" 'index($0, want) { print $1; exit }'; }

# --- The guard restarts a protected saver; the right password; OK on the intrusion message.
# The prompt's OK is pressed two ways: Enter, and a click sent from another
# program (what an accessibility tool does), which the saver handles while it
# waits for messages.
for way in enter sent-click; do
  protected
  xdotool mousemove 300 300
  pid=$(start_saver /s)
  saver_window "$pid" >/dev/null
  command=$(reg_get "$RUNONCE_KEY" Talvin)
  # The machine goes down under the saver: the guard stays armed.
  tool kill "$pid" >/dev/null
  wait_exit "$pid" >/dev/null
  # The system starts the stored command at the next start.
  pid=$(start_process "$command")
  saver_window "$pid" >/dev/null
  check "[$way] the restart records the intrusion" "$(reg_get "$SETTINGS_KEY" Violation)" 1
  sleep 0.3
  xdotool key a
  login=$(tool find "$pid" '*' Login 5000 || echo none)
  check "[$way] a key opens the prompt" "$([ "$login" != none ] && echo yes)" yes
  sleep 0.3
  xdotool type --delay 30 Pellow7
  if [ "$way" == enter ]; then
    xdotool key Return
  else
    # BM_CLICK, sent: the call returns once the message box has closed.
    tool send "$(child_with_text "$login" OK)" 0x00F5 0 0 >/dev/null &
  fi
  box=$(tool find "$pid" '#32770' Pellow 5000 || echo none)
  check "[$way] the intrusion message appears" "$([ "$box" != none ] && echo yes)" yes
  check_contains "[$way] intrusion message text" "$(tool children "$box")" \
    '"Une personne a tenté de violer le système"'
  if [ "$way" == enter ]; then
    # The saver has unloaded and given up the single-instance lock: one the
    # system starts while the message is still open runs.
    settings PassActif=FALSE
    other=$(start_saver /s)
    other_window=$(saver_window "$other" || echo none)
    check "[$way] a saver started while the message is open shows" \
      "$([ "$other_window" != none ] && echo yes)" yes
    [ "$other_window" != none ] && tool close "$other_window" >/dev/null
    check "[$way] that saver ends on its own" "$(wait_exit "$other" 5000)" 0
    stop "$other"
    check "[$way] the message is still open" "$(tool info "$box" >/dev/null && echo yes)" yes
  fi
  tool click "$(child_with_text "$box" OK)" >/dev/null
  check "[$way] OK on the message: the process is gone within 2 s" "$(wait_exit "$pid" 2000)" 0
  wait
  stop "$pid"
  next_saver_shows "[$way]"
done

# --- The host closes a protected preview: it ends at once, with no prompt.
out="$WORK/host.txt"
host=""
at_exit '[ -n "$host" ] && tool destroy "$host" >/dev/null 2>&1'
wine "$TOOL_EXE" host 200 150 >"$out" &
for _ in $(seq 100); do [ -s "$out" ] && break; sleep 0.1; done
host=$(tr -d '\r' <"$out")
for way in WM_CLOSE SC_CLOSE; do
  protected
  pid=$(start_saver "/p $host")
  child=""
  for _ in $(seq 100); do
    child=$(tool children "$host" | awk '$3 == "PellowSaver" {print $1}')
    [ -n "$child" ] && break
    sleep 0.1
  done
  check "[$way] the preview runs in the host" "$([ -n "$child" ] && echo yes)" yes
  if [ "$way" == WM_CLOSE ]; then
    tool close "${child:-0}" >/dev/null
  else
    tool send "${child:-0}" 0x0112 0xF060 0 >/dev/null  # WM_SYSCOMMAND SC_CLOSE
  fi
  check "[$way] the preview is gone within 1 s" "$(wait_exit "$pid" 1000)" 0
  check "[$way] no Login prompt" "$(tool find 0 '*' Login 500 || echo none)" none
  check "[$way] the host stays" "$(tool info "$host" >/dev/null && echo yes)" yes
  stop "$pid"
  next_saver_shows "[$way]"
done
tool destroy "$host" >/dev/null
host=""
wait

# --- A script that stops half-way leaves no saver running: on a failing
# command, and on a signal.
for way in failure signal; do
  : >"$WORK/pid"
  script='source "$1/tests/e2e/lib.bash"; start_saver /s >"$2"'
  if [ "$way" == failure ]; then
    bash -c "$script; false" _ "$PELLOW_SOURCE" "$WORK/pid" >/dev/null 2>&1 || true
  else
    bash -c "$script; while :; do sleep 0.2; done" _ "$PELLOW_SOURCE" "$WORK/pid" >/dev/null 2>&1 &
    script_pid=$!
    for _ in $(seq 100); do [ -s "$WORK/pid" ] && break; sleep 0.1; done
    saver_window "$(cat "$WORK/pid")" >/dev/null || true
    kill -TERM "$script_pid"
    wait "$script_pid" 2>/dev/null || true
  fi
  pid=$(cat "$WORK/pid")
  check "[$way] the script had started a saver" "$([ -n "$pid" ] && echo yes)" yes
  check "[$way] that saver is gone" "$(tool alive "${pid:-0}" && echo running || echo gone)" gone
  stop "${pid:-0}"
  next_saver_shows "[$way]"
done

finish
