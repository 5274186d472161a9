#!/usr/bin/env bash
# pellow inside the real XScreenSaver daemon, under Xvfb, as an unprivileged
# user (the daemon launches no hack as root): ~/.xscreensaver names only
# "pellow -root" with desktop grabbing on. "xscreensaver-command -activate"
# shows the logos moving over the grabbed desktop; "-deactivate" ends the
# hack's process.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
USER_NAME=pellowtest

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: needs root to make the test user and run the daemon as that user"
  exit 77
fi
id "$USER_NAME" >/dev/null 2>&1 || useradd --system --create-home --home-dir "/var/tmp/$USER_NAME" "$USER_NAME"

start_xvfb 480x360
pattern_root

# The program where the user can run it, found on the PATH the daemon gives its hacks.
mkdir -p "$WORK/bin" "$WORK/home"
cp "$BUILD/pellow" "$WORK/bin/"
cat >"$WORK/home/.xscreensaver" <<'CONF'
timeout:	0:30:00
cycle:		0
lock:		False
fade:		False
unfade:		False
splash:		False
mode:		one
selected:	0
grabDesktopImages:	True
grabVideoFrames:	False
chooseRandomImages:	False
programs:	pellow -root \n
CONF
chown -R "$USER_NAME" "$WORK/home"
as_user() { runuser -u "$USER_NAME" -- env DISPLAY="$DISPLAY" HOME="$WORK/home" PATH="$WORK/bin:/usr/bin:/bin" "$@"; }

as_user xscreensaver -no-splash >"$WORK/daemon.log" 2>&1 &
daemon=$!
CLEANUP+=("kill $daemon")
for _ in $(seq 50); do as_user xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.2; done
as_user xscreensaver-command -time >/dev/null 2>&1 || { cat "$WORK/daemon.log"; fail "the daemon does not answer"; }

shot "$WORK/desktop.png"
as_user xscreensaver-command -activate
hack=""
for _ in $(seq 50); do
  hack=$(pgrep -u "$USER_NAME" -x pellow || true)
  [ -n "$hack" ] && break
  sleep 0.2
done
[ -n "$hack" ] || { cat "$WORK/daemon.log"; fail "the daemon did not start pellow"; }
echo "pellow runs as pid $hack"
sleep 2
shot "$WORK/a.png"
sleep 0.5
shot "$WORK/b.png"
screen=480x360+0+0
fg=$(count "$WORK/a.png" $screen $PATTERN_FG)
bg=$(count "$WORK/a.png" $screen $PATTERN_BG)
white=$(count "$WORK/a.png" $screen $BALL_WHITE)
moved=$(differ "$WORK/a.png" "$WORK/b.png" $screen)
echo "saver: grid $fg + $bg pixels, ball highlights $white, moved $moved"
# The daemon's window covers the screen: the grid can only come through the
# picture the daemon grabbed before it blanked.
[ "$fg" -gt 1000 ] && [ "$bg" -gt 50000 ] || fail "the grabbed desktop is not behind the logos"
[ "$white" -gt 0 ] || fail "no logo on the screen"
[ "$moved" -gt 100 ] || fail "the logos do not move"
[ "$(differ "$WORK/desktop.png" "$WORK/a.png" $screen)" -gt 100 ] || fail "the screen shows only the desktop"

as_user xscreensaver-command -deactivate
for _ in $(seq 50); do kill -0 "$hack" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$hack" 2>/dev/null; then fail "pellow still runs after -deactivate"; fi
as_user xscreensaver-command -exit >/dev/null 2>&1 || true
# PELLOW_DAEMON_SHOT=FILE keeps a picture of the saver (the README's).
[ -z "${PELLOW_DAEMON_SHOT:-}" ] || cp "$WORK/a.png" "$PELLOW_DAEMON_SHOT"
echo "PASS"
