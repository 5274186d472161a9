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

# Starts a Windows command line as it stands; prints the pid. The output goes
# through a file: the started program keeps the tool's standard output open.
start_process() {
  local out
  out=$(mktemp)
  wine "$TOOL_EXE" start "$1" >"$out"
  tr -d '\r' <"$out"
  rm -f "$out"
}

# Starts Pellow.scr with exactly these arguments; prints its pid.
start_saver() { start_process "\"$SCR\"${1:+ $1}"; }

# A clean registry for the program (the start-up guard emptied too).
reset_registry() {
  tool reg-del 'HKCU\SOFTWARE\Talvin' >/dev/null || true
  tool reg-del 'HKLM\Software\Talvin' >/dev/null || true
  tool reg-del "$RUNONCE_KEY" Talvin >/dev/null || true
}

# Never leave a RunOnce entry behind: Wine would run it at the prefix's next start.
trap 'tool reg-del "$RUNONCE_KEY" Talvin >/dev/null 2>&1 || true' EXIT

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
