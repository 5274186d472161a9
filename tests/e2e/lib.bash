# Shared by the end-to-end scripts: run inside scripts/with-wine (ctest sets
# PELLOW_BUILD and PELLOW_SOURCE). Each script drives the real Pellow.scr.
set -euo pipefail

: "${PELLOW_BUILD:?run through ctest inside scripts/with-wine}"
SCR_UNIX="$PELLOW_BUILD/Pellow.scr"
SCR="$(winepath -w "$SCR_UNIX" 2>/dev/null | tr -d '\r')"
TOOL_EXE="$PELLOW_BUILD/tools/pellowtool.exe"
SETTINGS_KEY='HKCU\SOFTWARE\Talvin\ScreenSaver'
COUNTER_KEY='HKLM\Software\Talvin\Talvin'
RUNONCE_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'

failures=0
checks=0

tool() { wine "$TOOL_EXE" "$@" | tr -d '\r'; }

# reg_get KEY NAME: the value's text, or "<missing>".
reg_get() { tool reg-get "$1" "$2" || echo "<missing>"; }

# The pids of the programs start_process started in this Wine prefix. Every
# script ends those still running when it exits, however it exits, and the
# next script ends any that a killed one left: a saver left running holds the
# single-instance lock, and every later script would fail for it.
started_list() { echo "${WINEPREFIX:?run inside scripts/with-wine}/pellow-e2e-started"; }

# Ends the savers of the list that still run, then empties it.
end_started() {
  local list pids
  list=$(started_list)
  [ -s "$list" ] || return 0
  pids=$(tr '\n' ' ' <"$list")
  # shellcheck disable=SC2086 # one pid per word
  wine "$TOOL_EXE" end-savers $pids >/dev/null 2>&1 || true
  : >"$list"
}

# Starts a Windows command line as it stands; prints the pid. The output goes
# through a file: the started program keeps the tool's standard output open.
start_process() {
  local out pid
  out=$(mktemp)
  wine "$TOOL_EXE" start "$1" >"$out"
  pid=$(tr -d '\r' <"$out")
  rm -f "$out"
  echo "$pid" >>"$(started_list)"
  echo "$pid"
}

# Starts Pellow.scr with exactly these arguments; prints its pid.
start_saver() { start_process "\"$SCR\"${1:+ $1}"; }

# A clean registry for the program (the start-up guard emptied too).
reset_registry() {
  tool reg-del 'HKCU\SOFTWARE\Talvin' >/dev/null || true
  tool reg-del 'HKLM\Software\Talvin' >/dev/null || true
  tool reg-del "$RUNONCE_KEY" Talvin >/dev/null || true
}

# What runs when the script exits, however it exits: the savers it started
# end, the RunOnce entry goes (Wine would run it at the prefix's next start),
# then the steps added with at_exit run, the last added first. A script's own
# "trap COMMAND EXIT" becomes such a step instead of replacing all this.
exit_steps=()
at_exit() { exit_steps=("$1" "${exit_steps[@]}"); }
trap() {
  if [ "$#" -eq 2 ] && [ "$2" == EXIT ]; then
    at_exit "$1"
  else
    builtin trap "$@"
  fi
}
run_exit_steps() {
  local step
  end_started
  tool reg-del "$RUNONCE_KEY" Talvin >/dev/null 2>&1 || true
  for step in "${exit_steps[@]}"; do eval "$step" || true; done
}
builtin trap run_exit_steps EXIT
builtin trap 'exit 130' INT TERM HUP
end_started

check() {  # check DESCRIPTION ACTUAL EXPECTED
  checks=$((checks + 1))
  if [ "$2" == "$3" ]; then
    echo "ok   - $1"
  else
    echo "FAIL - $1: got [$2], expected [$3]"
    failures=$((failures + 1))
  fi
}

check_contains() {  # check_contains DESCRIPTION TEXT PART
  checks=$((checks + 1))
  if [[ "$2" == *"$3"* ]]; then
    echo "ok   - $1"
  else
    echo "FAIL - $1: [$3] not found in [$2]"
    failures=$((failures + 1))
  fi
}

# Waits for a process to end; prints its exit code or "timeout".
wait_exit() { tool wait-exit "$1" "${2:-10000}"; }

finish() {
  echo "$((checks - failures)) passed, $failures failed"
  [ "$failures" -eq 0 ]
}
