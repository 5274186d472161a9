# Shared by the end-to-end scripts that need an X display and a Wine prefix of
# their own (after lib.bash and saver_lib.bash): a display of any size, a
# prefix inside the build tree, set up once, and both stopped on exit.
#
#   own_display NAME WxH [SETUP]
#
# starts Xvfb at WxH, points DISPLAY and WINEPREFIX ($PELLOW_BUILD/wineprefix-NAME)
# at them, creates the prefix the first time (then runs the function SETUP in
# it, if given) and keeps its wineserver running. Stops only what it started.

own_xvfb_pid=""
own_server=no

cleanup_own_display() {
  if [ "$own_server" == yes ]; then
    tool reg-del "$RUNONCE_KEY" Talvin >/dev/null 2>&1 || true
    wineserver -k >/dev/null 2>&1 || true
  fi
  [ -n "$own_xvfb_pid" ] && kill "$own_xvfb_pid" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}

own_display() {
  local name=$1 size=$2 setup=${3:-}
  trap cleanup_own_display EXIT
  trap 'exit 130' INT TERM
  Xvfb -displayfd 5 -screen 0 "${size}x24" -noreset -nolisten tcp 5>"$WORK/display" >/dev/null 2>&1 &
  own_xvfb_pid=$!
  local _
  for _ in $(seq 300); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || { echo "own_display: Xvfb did not start at $size" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$WORK/display")"
  export WINEPREFIX="$PELLOW_BUILD/wineprefix-$name"

  # A start-up guard left by an interrupted run would hold every new process
  # of the prefix: empty it while its wineserver is down.
  if [ -f "$WINEPREFIX/system.reg" ]; then
    sed -i '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\RunOnce\]/,/^$/{/^"Talvin"=/d}' \
      "$WINEPREFIX/system.reg"
  fi
  own_server=yes
  if [ ! -f "$WINEPREFIX/.pellow-ready" ]; then
    echo "own_display: creating the Wine prefix $name (once)" >&2
    wineboot -i >/dev/null 2>&1 || true
    # Without a window manager, destroying a window waits for one unless Wine manages none.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    [ -n "$setup" ] && "$setup"
    wineserver -w
    touch "$WINEPREFIX/.pellow-ready"
  fi
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 || true
}
