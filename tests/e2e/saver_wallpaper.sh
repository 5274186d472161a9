#!/usr/bin/env bash
# The saver on a desktop of its own shows the user's wallpaper, laid as the
# user set it; on the user's own desktop it still shows the copy of the screen.
#
# The saver runs on a desktop named "Screen-saver" (wine explorer
# /desktop=Screen-saver,WxH), as the system's secure saver desktop is named.
# Wine's desktop window there paints the wallpaper itself, centred (tiled with
# "TileWallpaper" 1), and only from a BMP file, so a copy of that screen can
# show a wallpaper too: the PNG cases and the styles other than centre and
# tile tell the saver's own drawing from Wine's. (On Windows a copy of the
# screen-saver desktop shows nothing of the user's.) A BMP and a PNG, a
# missing and a corrupt file, each read from the registry as Windows keeps it.
#
# Runs on an X display and in a Wine prefix of its own, the display the size
# of the desktop so the desktop's window covers it. Stops only what it started.
source "$(dirname "$0")/lib.bash"
# A command that fails ends the script (set -e): say which one.
trap 'echo "saver_wallpaper: line $LINENO failed: $BASH_COMMAND" >&2' ERR
source "$(dirname "$0")/saver_lib.bash"
source "$(dirname "$0")/own_display.bash"

W=640 H=480
own_display wallpaper ${W}x${H}

DESK_KEY='HKCU\Control Panel\Desktop'
# An image of 160 x 80: left half red, right half blue.
convert -size 80x80 xc:'#dc281e' -size 80x80 xc:'#1e3cd2' +append "$WORK/wall.png"
convert "$WORK/wall.png" -type truecolor BMP3:"$WORK/wall.bmp"
head -c 300 /dev/urandom >"$WORK/corrupt.jpg"
printf '\x89PNG\r\n\x1a\n' | cat - <(head -c 100 /dev/zero) >"$WORK/corrupt.png"
# The savers of this build running on the desktop "Screen-saver": they are not
# children of the tool, so they are counted by their command line.
savers_running() { ps -eo args | grep -Fxc "$SCR /s" || true; }
saver_gone() {
  local _
  for _ in $(seq 50); do
    [ "$(savers_running)" == 0 ] && echo yes && return
    sleep 0.2
  done
  echo no
}
win() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# wallpaper FILE STYLE TILE: the user's wallpaper settings; the background
# colour green.
wallpaper() {
  tool reg-set "$DESK_KEY" Wallpaper "$1" >/dev/null
  tool reg-set "$DESK_KEY" WallpaperStyle "$2" >/dev/null
  tool reg-set "$DESK_KEY" TileWallpaper "$3" >/dev/null
  tool reg-set 'HKCU\Control Panel\Colors' Background '10 120 40' >/dev/null
}

# The colour of each point "X,Y" of a screenshot, as RRGGBB, one per line.
colours() {
  local file=$1 p
  shift
  for p in "$@"; do convert "$file" -format "%[hex:u.p{${p%,*},${p#*,}}]\n" info:; done
}

# on_saver_desktop NAME POINTS EXPECTED: starts the saver on the desktop
# "Screen-saver", takes two screenshots a moment apart (the one sprite moves,
# so each point shows the background in at least one), and checks each point's
# colour; then ends the saver with the mouse.
saver_shows() {
  local what=$1 points=$2 expected=$3 pid p i want got1 got2 ok=yes
  xdotool mousemove 5 5
  pid=$(start_process "explorer /desktop=Screen-saver,${W}x${H} \"$SCR\" /s")
  sleep 3
  shot "$WORK/a.png"
  sleep 0.7
  shot "$WORK/b.png"
  read -r -a pts <<<"$points"
  read -r -a want <<<"$expected"
  mapfile -t got1 < <(colours "$WORK/a.png" "${pts[@]}")
  mapfile -t got2 < <(colours "$WORK/b.png" "${pts[@]}")
  for i in "${!pts[@]}"; do
    if [ "${got1[$i]}" != "${want[$i]}" ] && [ "${got2[$i]}" != "${want[$i]}" ]; then
      ok="no: ${pts[$i]} is ${got1[$i]}/${got2[$i]}, not ${want[$i]}"
    fi
  done
  check "$what" "$ok" yes
  check "$what: the saver runs" "$(savers_running)" 1
  xdotool mousemove 40 40
  sleep 0.3
  xdotool mousemove 90 90
  check "$what: the saver ends on input" "$(saver_gone)" yes
  stop "$pid"
}

reset_registry
plain_settings
R=DC281E B=1E3CD2 G=0A7828

# Stretch (2): the halves meet in the middle of the screen; Wine's own desktop
# shows the background colour at the corners.
for img in wall.bmp wall.png; do
  wallpaper "$(win "$WORK/$img")" 2 0
  saver_shows "$img stretched" "20,20 300,460 340,20 620,460" "$R $R $B $B"
done
# Fit (6): 640 x 320 at y 80, the background above and below.
wallpaper "$(win "$WORK/wall.png")" 6 0
saver_shows "fitted" "20,40 20,100 620,380 620,440" "$G $R $B $G"
# Fill (10): 960 x 480 from x -160: the halves meet at x 320.
wallpaper "$(win "$WORK/wall.bmp")" 10 0
saver_shows "filled" "20,20 300,460 340,20 620,460" "$R $R $B $B"
# Span (22) over one monitor: as fill.
wallpaper "$(win "$WORK/wall.png")" 22 0
saver_shows "spanned" "20,20 300,460 340,20 620,460" "$R $R $B $B"
# Tile: from the top-left corner, 160 x 80 tiles.
wallpaper "$(win "$WORK/wall.png")" 0 1
saver_shows "tiled" "20,20 100,20 180,100 260,100 500,420 580,420" "$R $B $R $B $R $B"
# Centre: 160 x 80 at (240, 200), as Wine's desktop draws it too.
wallpaper "$(win "$WORK/wall.png")" 0 0
saver_shows "centred" "20,20 260,220 380,260 620,460" "$G $R $B $G"

# A missing file and corrupt ones: the background colour, no crash. (Wine's
# desktop shows the same colour; the saver must run on.)
wallpaper 'C:\no\such\wallpaper.bmp' 2 0
saver_shows "missing wallpaper" "20,20 320,240 620,460" "$G $G $G"
wallpaper "$(win "$WORK/corrupt.png")" 2 0
saver_shows "corrupt PNG" "20,20 320,240 620,460" "$G $G $G"
wallpaper "$(win "$WORK/corrupt.jpg")" 10 0
saver_shows "corrupt JPEG" "20,20 320,240 620,460" "$G $G $G"

# The user's own desktop: the copy of the screen, not the wallpaper.
wallpaper "$(win "$WORK/wall.png")" 2 0
put_background
xdotool mousemove 5 5
pid=$(start_saver /s)
hwnd=$(saver_window "$pid" || echo none)
check "on the default desktop the saver opens" "$([ "$hwnd" != none ] && echo yes)" yes
sleep 1.5
shot "$WORK/a.png"
sleep 0.7
shot "$WORK/b.png"
same=no
for f in a b; do
  n=$(diff_count "$WORK/root.png" "$WORK/$f.png")
  # The one sprite and its last column and row of the snapshot at most.
  [ "$n" -lt $((35 * 35 * 2 + W + H)) ] && same=yes
done
check "on the default desktop the saver shows the copy of the screen" "$same" yes
xdotool mousemove 40 40
sleep 0.3
xdotool mousemove 90 90
check "the saver ends on input" "$(wait_exit "$pid" 5000)" 0
stop "$pid"

finish
