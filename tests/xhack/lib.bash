# Helpers of the hack's scripts: a private Xvfb, a patterned root window,
# screenshots and colour counts.
BUILD=${PELLOW_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/host}
WORK=$(mktemp -d /tmp/pellow-xhack.XXXXXX)
chmod 755 "$WORK"
CLEANUP=()
cleanup() {
  local i
  for ((i = ${#CLEANUP[@]} - 1; i >= 0; i--)); do eval "${CLEANUP[i]}" >/dev/null 2>&1 || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A private Xvfb of the given size (WxH), its display in DISPLAY. -noreset
# keeps the root's pattern when the last client goes.
start_xvfb() {
  local fifo="$WORK/displayfd"
  Xvfb -displayfd 3 -screen 0 "$1x24" -ac -noreset -nolisten tcp 3>"$fifo" 2>"$WORK/xvfb.log" &
  local pid=$!
  CLEANUP+=("kill $pid")
  local n=0
  while [ ! -s "$fifo" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  [ -s "$fifo" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$fifo")"
}

# The desktop: a grid of two colours no logo has.
PATTERN_FG=C08040
PATTERN_BG=204080
pattern_root() { xsetroot -mod 16 16 -fg "#$PATTERN_FG" -bg "#$PATTERN_BG"; }

# The ball logo's highlight, full white but for a little.
BALL_WHITE=FAFAFA

shot() { import -window root "$1"; }

# count IMAGE GEOMETRY HEX: pixels of colour HEX in the part GEOMETRY (WxH+X+Y).
count() {
  convert "$1" -crop "$2" +repage -format %c histogram:info:- |
    awk -v hex="#$3" 'toupper($3) == hex { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

# pixels GEOMETRY: the number of pixels in it.
pixels() {
  local wh=${1%%+*}
  echo $((${wh%x*} * ${wh#*x}))
}

# differ A B GEOMETRY: how many pixels of the part differ between two shots.
differ() {
  convert "$1" -crop "$3" +repage "$WORK/differ-a.png"
  convert "$2" -crop "$3" +repage "$WORK/differ-b.png"
  # compare prints the count on stderr and exits 1 when the pictures differ.
  compare -metric AE "$WORK/differ-a.png" "$WORK/differ-b.png" null: 2>&1 | sed 's/[^0-9].*//' || true
}
