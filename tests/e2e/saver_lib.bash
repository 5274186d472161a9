# Shared by the saver and password end-to-end scripts (after lib.bash): a
# known picture on the X root window, screenshots and their comparison,
# settings in one call, and waiting for the saver's window.

WORK=$(mktemp -d)
at_exit 'rm -rf "$WORK"'

screen_size() { xdpyinfo 2>/dev/null | awk '/dimensions:/ {d = $2} END {print d}'; }

# A smooth gradient over the whole root window: every pixel differs from black
# and from its neighbours a little, so the snapshot can be told from black and
# the sprites from the snapshot.
put_background() {
  local size
  size=$(screen_size)
  local w=${size%x*} h=${size#*x}
  convert -size "${h}x${w}" gradient:'#3080ff'-'#ff8030' -rotate 90 "$WORK/background.png"
  # display exits 1 even when it worked.
  display -window root "$WORK/background.png" >/dev/null 2>&1 || true
  import -window root "$WORK/root.png"
}

shot() { import -window root "$1"; }

# Pixels that differ between two pictures.
diff_count() { { compare -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{print int($1)}'; }

# The box around the pixels that differ: W H X Y (0 0 0 0 when none).
diff_box() {
  local g
  g=$(convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 0 -format '%@' info: 2>/dev/null)
  echo "$g" | sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/'
}

# Per cent of the pixels that are exactly black.
black_percent() { convert "$1" -fill white +opaque black -negate -format '%[fx:int(mean*100+0.5)]' info:; }

# settings NAME=VALUE...: stores each as text under the program's key.
settings() {
  local kv
  for kv in "$@"; do tool reg-set "$SETTINGS_KEY" "${kv%%=*}" "${kv#*=}" >/dev/null; done
}

# Known sprites: fixed size, speed and rate.
plain_settings() {
  settings SpriteCount=1 SizeRandom=FALSE SpriteSize=100 SpeedRandom=FALSE SpriteSpeed=10 \
    RateRandom=FALSE RefreshRate=100 TracersOn=FALSE Blank=FALSE gidb_bitmap=101 PassActif=FALSE
}

# The saver window of process PID (waits up to 10 s); prints its hwnd.
saver_window() { tool find "$1" PellowSaver '*' 10000; }

# Ends a process if it still runs.
stop() {
  if [ "$(tool wait-exit "$1" 10)" == timeout ]; then
    tool kill "$1" >/dev/null || true
    wait_exit "$1" >/dev/null || true
  fi
}

# store_password PLAIN: "PassMot" as the program stores it (each byte plus the
# byte of the key "QWMHTXNDVLP", lengthened with "3089795508", wrapping at
# 255), worked out here independently of the program. ASCII passwords only,
# blanks at the ends kept as typed.
store_password() {
  local hex
  hex=$(python3 -c '
import sys
p = sys.argv[1].encode("ascii")
k = b"QWMHTXNDVLP"
while len(k) < len(p): k += b"3089795508"
out = bytes(((c + k[i] - 1) % 255) + 1 for i, c in enumerate(p))
print(out.hex())' "$1")
  tool reg-hex "$SETTINGS_KEY" PassMot "$hex" >/dev/null
}
