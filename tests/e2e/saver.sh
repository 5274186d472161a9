#!/usr/bin/env bash
# The full-screen saver and the preview, driven like a user would: real mouse
# moves and keys (xdotool), screenshots of the X screen over a known picture.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/saver_lib.bash"

put_background
read -r W H <<<"$(screen_size | tr x ' ')"

# --- "/s": one topmost window over the whole screen, sprites moving over the snapshot.
reset_registry
plain_settings
xdotool mousemove 500 400
pid=$(start_saver /s)
hwnd=$(saver_window "$pid" || echo none)
check "/s opens the saver window" "$([ "$hwnd" != none ] && echo yes)" yes
info=$(tool info "$hwnd")
check_contains "/s caption" "$info" '"Pellow - Screen Saver"'
check "/s covers the screen" "$(awk '{print $(NF-4), $(NF-3), $(NF-2), $(NF-1)}' <<<"$info")" "0 0 $W $H"
check "/s is topmost" "$(awk '{print $NF}' <<<"$info")" 1
check "/s hides the cursor" "$(tool cursor)" 0
check "/s tells the system a saver runs" "$(tool ssrunning)" 1
sleep 0.5
shot "$WORK/a.png"
sleep 0.7
shot "$WORK/b.png"
read -r bw bh bx by <<<"$(diff_box "$WORK/a.png" "$WORK/root.png")"
# The ball logo is 35 x 35 with transparent corners.
check "one sprite of the logo's size over the snapshot (${bw}x${bh})" \
  "$([ "$bw" -ge 28 ] && [ "$bw" -le 35 ] && [ "$bh" -ge 28 ] && [ "$bh" -le 35 ] && echo yes)" yes
read -r cw ch cx cy <<<"$(diff_box "$WORK/b.png" "$WORK/root.png")"
check "the sprite moved between two screenshots ($bx,$by → $cx,$cy)" "$([ "$bx,$by" != "$cx,$cy" ] && echo yes)" yes
check "no trail without tracers" "$([ "$cw" -le 35 ] && [ "$ch" -le 35 ] && echo yes)" yes

# --- Mouse: Wine's move when the window appeared was the first one (recorded);
# a move of 4 pixels does not end the saver, one of 5 does.
xdotool mousemove 504 400
sleep 0.5
check "a 4-pixel move does not end it" "$(tool alive "$pid" && echo alive)" alive
xdotool mousemove 504 405
check "a 5-pixel move ends it" "$(wait_exit "$pid" 5000)" 0
check "the cursor shows again" "$(tool cursor)" 1
check "the system is told the saver stopped" "$(tool ssrunning)" 0

# --- The first move only records: a short move to (0, 0) records the origin,
# and the next move counts as a first one however far it goes.
xdotool mousemove 2 2
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
sleep 0.3
xdotool mousemove 0 0
sleep 0.3
xdotool mousemove 600 500
sleep 0.5
check "the first move after (0, 0) does not end it" "$(tool alive "$pid" && echo alive)" alive
xdotool mousemove 640 500
check "the next one does" "$(wait_exit "$pid" 5000)" 0

# --- A key ends it.
xdotool mousemove 300 300
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
sleep 0.3
xdotool key a
check "a key ends it" "$(wait_exit "$pid" 5000)" 0
check "cursor shown after a key" "$(tool cursor)" 1

# --- A click ends it.
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
sleep 0.3
xdotool click 1
check "a click ends it" "$(wait_exit "$pid" 5000)" 0

# --- Blank: black behind the sprites.
settings Blank=TRUE SpriteCount=3
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
sleep 0.8
shot "$WORK/blank.png"
stop "$pid"
check "Blank = TRUE: the background is black" "$([ "$(black_percent "$WORK/blank.png")" -ge 99 ] && echo yes)" yes

# --- Tracers: the trail grows.
settings Blank=FALSE SpriteCount=1 TracersOn=TRUE
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
sleep 0.5
shot "$WORK/t1.png"
sleep 1
shot "$WORK/t2.png"
stop "$pid"
n1=$(diff_count "$WORK/t1.png" "$WORK/root.png")
n2=$(diff_count "$WORK/t2.png" "$WORK/root.png")
check "tracers accumulate ($n1 → $n2 pixels)" "$([ "$n1" -gt 900 ] && [ "$n2" -gt $((n1 * 3 / 2)) ] && echo yes)" yes
settings TracersOn=FALSE

# --- A second "/s" while one runs ends at once; so does a "/p".
pid=$(start_saver /s)
saver_window "$pid" >/dev/null
second=$(start_saver /s)
check "a second /s ends at once" "$(wait_exit "$second" 3000)" 0
third=$(start_saver "/p 12345")
check "a /p beside a running saver ends at once" "$(wait_exit "$third" 3000)" 0
check "the first saver runs on" "$(tool alive "$pid" && echo alive)" alive
check "one saver window" "$(tool windows | grep -c PellowSaver)" 1
stop "$pid"

# --- "/p": a child of our host window, its client size, ignoring input, gone with the host.
out="$WORK/host.txt"
wine "$TOOL_EXE" host 200 150 >"$out" &
for _ in $(seq 100); do [ -s "$out" ] && break; sleep 0.1; done
host=$(tr -d '\r' <"$out")
pid=$(start_saver "/p $host")
child=none
for _ in $(seq 100); do
  child=$(tool children "$host" | awk '$3 == "PellowSaver" {print $1}')
  [ -n "$child" ] && break
  sleep 0.1
done
info=$(tool info "${child:-0}" || echo none)
check_contains "/p child caption" "$info" '"Preview"'
check "/p parent is the host" "$(awk '{print $4}' <<<"$info")" "$host"
check "/p is a child window" "$(( $(awk '{print $6}' <<<"$info") & 0x40000000 ))" $((0x40000000))
check "/p has the host's client size" "$(tool client "$child")" "200 150"
check "/p leaves the cursor alone" "$(tool cursor)" 1
xdotool mousemove 80 80 click 1
xdotool key a Escape
xdotool mousemove 120 120
sleep 0.5
check "/p ignores clicks, keys and moves" "$(tool alive "$pid" && echo alive)" alive
tool destroy "$host" >/dev/null
check "/p ends with its host" "$(wait_exit "$pid" 5000)" 0
wait 2>/dev/null || true

finish
