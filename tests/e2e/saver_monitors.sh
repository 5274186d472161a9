#!/usr/bin/env bash
# The saver on two monitors side by side: an 800x600 primary and a 640x480
# second monitor, first right of the primary, then left of it (the desktop then
# starts at a negative x). It must cover both, show the snapshot of both where
# it belongs, keep the sprites at their full-screen size, and end on input.
#
# Runs on an X display and in a Wine prefix of its own: one wide Xvfb screen
# split into two monitors with xrandr, and a prefix that reads the monitors
# from it (UseXRandR = N). Stops only what it started.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/saver_lib.bash"

source "$(dirname "$0")/own_display.bash"

# The prefix reads the monitors from the X screen's xrandr monitors.
read_monitors_from_xrandr() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
}

# Our display: 1440x600, wide enough for both monitors.
own_display monitors 1440x600 read_monitors_from_xrandr

# layout PRIMARY_X SECOND_X: the 800x600 primary monitor and the 640x480 one at
# these x positions on the X screen. Wine reads the monitors when its
# wineserver starts: it starts again.
layout() {
  wineserver -k >/dev/null 2>&1 || true
  sleep 0.3
  local m
  for m in A B; do xrandr --delmonitor "$m" >/dev/null 2>&1 || true; done
  xrandr --setmonitor '*A' "800/211x600/158+$1+0" screen >/dev/null
  xrandr --setmonitor B "640/169x480/127+$2+0" none >/dev/null
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 || true
}

# A picture that changes along both axes, so a snapshot shifted either way
# shows.
put_pattern() {
  convert -size 600x1440 gradient:'#3000ff'-'#ff0030' -rotate 90 \
    \( -size 1440x600 gradient:'#00c000'-'#004000' \) -compose plus -composite "$WORK/background.png"
  display -window root "$WORK/background.png" >/dev/null 2>&1 || true  # exits 1 even when it worked
  import -window root "$WORK/root.png"
}

# Pixels that differ between two screenshots inside one area (X coordinates).
diff_in() {  # diff_in A B W H X Y
  convert "$1" -crop "$3x$4+$5+$6" +repage "$WORK/crop1.png"
  convert "$2" -crop "$3x$4+$5+$6" +repage "$WORK/crop2.png"
  diff_count "$WORK/crop1.png" "$WORK/crop2.png"
}

pixel() { convert "$1" -format "%[pixel:p{$2}]" info:; }

# run_layout NAME PRIMARY_X SECOND_X: every check on one arrangement. Windows
# puts the primary monitor at (0, 0); the desktop spans both.
run_layout() {
  local name=$1 ax=$2 bx=$3
  layout "$ax" "$bx"
  local left=$((-ax))
  local desktop="$left 0 $((left + 1440)) 600"
  local monitors
  monitors=$(tool monitors)
  check "$name: Wine sees two monitors" "$(sed -n 1p <<<"$monitors")" "2 count"
  check "$name: the desktop spans both" "$(sed -n 2p <<<"$monitors")" "virtual $desktop"
  check_contains "$name: the primary monitor" "$monitors" "monitor 0 0 800 600 1"
  check_contains "$name: the second monitor" "$monitors" "monitor $((bx - ax)) 0 $((bx - ax + 640)) 480 0"

  # The program's own checks, in process: snapshot, sprite sizes, window place.
  local unit status=0
  unit=$(wine "$PELLOW_BUILD/wintests_saver.exe" \
    --gtest_filter='CaptureTest.*:SaverWindowTest.FullScreenSpritesKeepTheirOwnSizeOverTheWholeDesktop:SaverWindowTest.PreviewSpritesAreShrunkToTheHost' \
    2>&1 | tr -d '\r') || status=$?
  [ "$status" == 0 ] || grep -E 'Failure|Which is|FAILED' <<<"$unit" | head -20
  check "$name: in-process snapshot and sprite tests pass" "$status $(grep -c '^\[       OK \]' <<<"$unit")" "0 6"

  put_pattern
  reset_registry
  plain_settings

  # --- The snapshot and a sprite of the logo's own size; a mouse move on the
  # second monitor ends it.
  local mx=$((bx + 300))
  xdotool mousemove "$mx" 300
  local pid hwnd
  pid=$(start_saver /s)
  hwnd=$(saver_window "$pid" || echo none)
  check "$name: /s opens the saver window" "$([ "$hwnd" != none ] && echo yes)" yes
  local info
  info=$(tool info "$hwnd")
  check "$name: /s covers both monitors" "$(awk '{print $(NF-4), $(NF-3), $(NF-2), $(NF-1)}' <<<"$info")" "$desktop"
  check "$name: /s is topmost" "$(awk '{print $NF}' <<<"$info")" 1
  sleep 0.7
  shot "$WORK/run.png"
  local bw bh sx sy
  read -r bw bh sx sy <<<"$(diff_box "$WORK/run.png" "$WORK/root.png")"
  # Everything but one ball (35 x 35 with transparent corners) is the desktop
  # as it was, on both monitors and below the smaller one.
  check "$name: one sprite of the logo's size over the snapshot (${bw}x${bh} at $sx,$sy)" \
    "$([ "$bw" -ge 28 ] && [ "$bw" -le 35 ] && [ "$bh" -ge 28 ] && [ "$bh" -le 35 ] && echo yes)" yes
  check "$name: the snapshot shows the primary monitor's desktop" \
    "$([ "$(diff_in "$WORK/run.png" "$WORK/root.png" 800 600 "$ax" 0)" -le 1225 ] && echo yes)" yes
  check "$name: the snapshot shows the second monitor's desktop" \
    "$([ "$(diff_in "$WORK/run.png" "$WORK/root.png" 640 480 "$bx" 0)" -le 1225 ] && echo yes)" yes
  xdotool mousemove $((mx + 2)) 300
  sleep 0.3
  xdotool mousemove $((mx + 30)) 300
  check "$name: a mouse move on the second monitor ends it" "$(wait_exit "$pid" 5000)" 0
  check "$name: the cursor shows again" "$(tool cursor)" 1
  stop "$pid"

  # --- Blank: black over every corner of the desktop; a key ends it.
  settings Blank=TRUE
  pid=$(start_saver /s)
  saver_window "$pid" >/dev/null || true
  sleep 0.7
  shot "$WORK/blank.png"
  local xy covered=""
  for xy in "0,0" "1439,0" "0,599" "1439,599" "$((ax + 400)),300" "$((bx + 320)),240"; do
    [ "$(pixel "$WORK/blank.png" "$xy")" != "$(pixel "$WORK/root.png" "$xy")" ] || covered+=" $xy"
  done
  check "$name: blank covers both monitors (desktop showing at:$covered)" "$covered" ""
  check "$name: blank is black on both monitors" "$([ "$(black_percent "$WORK/blank.png")" -ge 99 ] && echo yes)" yes
  xdotool key a
  check "$name: a key ends it" "$(wait_exit "$pid" 5000)" 0
  stop "$pid"
  check "$name: the system is told the saver stopped" "$(tool ssrunning)" 0
}

run_layout "second monitor on the right" 0 800
run_layout "second monitor on the left" 640 0

finish
