#!/usr/bin/env bash
# pellow under Xvfb, in a bare test window given with -window-id: logos over
# the picture of the screen, black around them with -blank, still drawing
# after the window grows; bad options exit 1 with the usage line.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
PELLOW="$BUILD/pellow"

start_xvfb 480x360
pattern_root

# Bad options: exit 1 and the usage line, before any window.
for args in "-bogus" "-count" "--window-id nope" "-window-id 0" "-delay soon" "extra"; do
  set +e
  out=$("$PELLOW" $args 2>&1)
  rc=$?
  set -e
  [ $rc -eq 1 ] || fail "pellow $args: exit $rc, not 1"
  grep -q "^usage: .*-window-id" <<<"$out" || fail "pellow $args: no usage line in: $out"
done

"$BUILD/xhack_test_window" 320 240 40 30 >"$WORK/window" &
CLEANUP+=("kill $!")
for _ in $(seq 50); do [ -s "$WORK/window" ] && break; sleep 0.1; done
win=$(head -n1 "$WORK/window")
[ -n "$win" ] || fail "no test window"
area=320x240+40+30

start_pellow() {
  "$PELLOW" -window-id "$win" -count 6 -size 100 -no-random-size -speed 5 "$@" &
  PELLOW_PID=$!
  CLEANUP+=("kill $PELLOW_PID")
  sleep 1.5
  kill -0 "$PELLOW_PID" || fail "pellow $* ended by itself"
}
stop_pellow() {
  kill "$PELLOW_PID"
  wait "$PELLOW_PID" || true
}

# Over the picture of the screen: the grid's two colours and the ball's white
# in the window, and the logos move.
start_pellow
shot "$WORK/a.png"
sleep 0.5
shot "$WORK/b.png"
fg=$(count "$WORK/a.png" $area $PATTERN_FG)
bg=$(count "$WORK/a.png" $area $PATTERN_BG)
white=$(count "$WORK/a.png" $area $BALL_WHITE)
echo "picture: grid $fg + $bg pixels, ball highlights $white"
[ "$fg" -gt 500 ] && [ "$bg" -gt 20000 ] || fail "the window does not show the picture of the screen"
[ "$white" -gt 6 ] || fail "no logo in the window"
moved=$(differ "$WORK/a.png" "$WORK/b.png" $area)
echo "moved: $moved pixels"
[ "$moved" -gt 200 ] || fail "the logos do not move"
stop_pellow

# -blank: black around the logos, no trace of the grid.
start_pellow -blank
shot "$WORK/c.png"
fg=$(count "$WORK/c.png" $area $PATTERN_FG)
black=$(count "$WORK/c.png" $area 000000)
white=$(count "$WORK/c.png" $area $BALL_WHITE)
echo "blank: black $black of $(pixels $area), grid $fg, ball highlights $white"
[ "$fg" -eq 0 ] || fail "-blank still shows the picture"
[ "$black" -gt $(($(pixels $area) * 8 / 10)) ] || fail "-blank is not black around the logos"
[ "$white" -gt 6 ] || fail "no logo over black"

# The window grows: the new part is drawn (black, not the grid left behind
# by the bare window) and the logos go on moving.
xdotool windowsize "$win" 440 330
sleep 1.5
kill -0 "$PELLOW_PID" || fail "pellow ended when its window grew"
shot "$WORK/d.png"
sleep 0.5
shot "$WORK/e.png"
grown=440x330+40+30
new=120x330+360+30  # right of the old right edge
fg=$(count "$WORK/d.png" $new $PATTERN_FG)
black=$(count "$WORK/d.png" $new 000000)
moved=$(differ "$WORK/d.png" "$WORK/e.png" $grown)
echo "grown: new part black $black of $(pixels $new), grid $fg; moved $moved"
[ "$fg" -eq 0 ] && [ "$black" -gt $(($(pixels $new) * 8 / 10)) ] || fail "the grown part is not drawn"
[ "$moved" -gt 200 ] || fail "the logos stopped after the window grew"
stop_pellow
echo "PASS"
