#!/usr/bin/env bash
# The protected saver on the largest screen Xvfb holds here, 32000 x 16000:
# more than a 32-bit process can hold a snapshot of. It must still cover the
# whole screen (in black, the desktop nowhere showing), run, and end through
# the password.
#
# Runs on an X display and in a Wine prefix of its own. Pixels are read
# through the screen DC by tests/tools/screenmode.exe: a screenshot of this
# size is more than the picture tools accept.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/saver_lib.bash"
source "$(dirname "$0")/own_display.bash"

own_display huge 32000x16000

MODE_EXE="$PELLOW_BUILD/tools/screenmode.exe"
mode() { wine "$MODE_EXE" "$@" | tr -d '\r'; }
# Corners, edges and the middle of the screen.
POINTS="2 2 31997 2 2 15997 31997 15997 16000 8000 16000 15997 31997 8000 700 600"

xsetroot -solid '#3366cc'
check "the screen is 32000 x 16000" "$(mode)" "32000 16000"
check "the desktop shows before" "$(mode pixels 16000 8000)" 3366CC

reset_registry
plain_settings
settings PassActif=TRUE
store_password Pellow7
xdotool mousemove 500 400
pid=$(start_saver /s)
hwnd=$(saver_window "$pid" || echo none)
check "/s opens the saver window" "$([ "$hwnd" != none ] && echo yes)" yes
check "/s covers the whole screen" "$(tool info "$hwnd" | awk '{print $(NF-4), $(NF-3), $(NF-2), $(NF-1), $NF}')" \
  "0 0 32000 16000 1"
sleep 2
# With no room for a snapshot the saver is black; the one sprite may hide one
# point at most.
desktop=$(mode pixels $POINTS | grep -c 3366CC || true)
black=$(mode pixels $POINTS | grep -c 000000 || true)
check "the desktop shows nowhere" "$desktop" 0
check "black at the points ($black of 8)" "$([ "$black" -ge 7 ] && echo yes)" yes
check "the saver runs on" "$(tool alive "$pid" && echo alive)" alive

xdotool mousemove 501 400
sleep 0.3
xdotool mousemove 530 400
login=$(tool find "$pid" '*' Login 5000 || echo none)
check "a mouse move opens the prompt" "$([ "$login" != none ] && echo yes)" yes
check "the protected saver stays" "$(tool alive "$pid" && echo alive)" alive
sleep 0.3
xdotool type --delay 30 Pellow7
xdotool key Return
check "the right password ends the saver" "$(wait_exit "$pid" 5000)" 0
stop "$pid"
check "the system is told the saver stopped" "$(tool ssrunning)" 0

finish
