#!/usr/bin/env bash
# The protected saver while the display changes: the resolution grows, shrinks
# and grows again under it. It must cover the whole new desktop each time,
# keep its sprites on it, stay protected (a click where the desktop was not
# before opens the prompt) and end through the password.
#
# Wine on a bare Xvfb tells running programs nothing of a new resolution; its
# virtual desktop does: a resolution change there (tests/tools/screenmode.exe,
# ChangeDisplaySettingsEx as the display settings call it) resizes the desktop
# and sends WM_DISPLAYCHANGE to every window, as Windows does. So this runs on
# an X display and in a Wine prefix of its own whose programs all live in one
# virtual desktop. Stops only what it started.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/saver_lib.bash"
source "$(dirname "$0")/own_display.bash"

MODE_EXE="$PELLOW_BUILD/tools/screenmode.exe"

# Every program of this prefix in the virtual desktop "Pellow".
virtual_desktop() {
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Pellow /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Pellow /t REG_SZ /d 1440x900 /f >/dev/null 2>&1
}
# The X display as large as the largest resolution used.
own_display display 1440x900 virtual_desktop

mode() { wine "$MODE_EXE" "$@" | tr -d '\r'; }
# The saver window's rectangle: l t r b.
rect_of() { tool info "$1" | awk '{print $(NF-4), $(NF-3), $(NF-2), $(NF-1)}'; }
# Pixels that are not black inside the W x H area at the top left of a screenshot.
lit_in() {  # lit_in FILE W H
  convert "$1" -crop "$2x$3+0+0" +repage -fill white +opaque black -fill black -opaque black \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

check "the display starts at 1024 x 768" "$(mode 1024 768; mode)" "$(printf '0\n1024 768')"

reset_registry
plain_settings
settings Blank=TRUE PassActif=TRUE
store_password Pellow7
xdotool mousemove 500 400
pid=$(start_saver /s)
hwnd=$(saver_window "$pid" || echo none)
check "/s opens the saver window" "$([ "$hwnd" != none ] && echo yes)" yes
check "/s covers 1024 x 768" "$(rect_of "$hwnd")" "0 0 1024 768"

# --- Larger: the saver covers the new desktop, in black, on top.
check "the resolution grows to 1440 x 900" "$(mode 1440 900)" 0
sleep 1
check "1440 x 900: the saver covers the new desktop" "$(rect_of "$hwnd")" "0 0 1440 900"
check "1440 x 900: the saver stays on top" "$(tool info "$hwnd" | awk '{print $NF}')" 1
check "1440 x 900: a click at the new bottom right corner goes to the saver" "$(mode at 1439 899)" "$hwnd"
shot "$WORK/grown.png"
check "1440 x 900: black over all of it but the sprite" \
  "$([ "$(black_percent "$WORK/grown.png")" -ge 99 ] && echo yes)" yes

# --- Smaller: the sprite comes back onto the smaller desktop.
check "the resolution shrinks to 640 x 480" "$(mode 640 480)" 0
sleep 3
check "640 x 480: the saver covers the new desktop" "$(rect_of "$hwnd")" "0 0 640 480"
shot "$WORK/shrunk.png"
lit=$(lit_in "$WORK/shrunk.png" 640 480)
check "640 x 480: the sprite shows on it ($lit pixels)" "$([ "$lit" -ge 100 ] && [ "$lit" -le 1225 ] && echo yes)" yes
check "the saver runs on" "$(tool alive "$pid" && echo alive)" alive

# --- Larger again: a click where the desktop was not covered before opens
# the prompt; the saver stays; the password ends it.
check "the resolution grows to 1280 x 800" "$(mode 1280 800)" 0
sleep 1
check "1280 x 800: the saver covers the new desktop" "$(rect_of "$hwnd")" "0 0 1280 800"
check "1280 x 800: a click at the new bottom right corner goes to the saver" "$(mode at 1279 799)" "$hwnd"
xdotool mousemove 1200 760 click 1
login=$(tool find "$pid" '*' Login 5000 || echo none)
check "a click on the newly covered part opens the prompt" "$([ "$login" != none ] && echo yes)" yes
check "the protected saver stays" "$(tool alive "$pid" && echo alive)" alive
sleep 0.3
xdotool type --delay 30 Pellow7
xdotool key Return
check "the right password ends the saver" "$(wait_exit "$pid" 5000)" 0
stop "$pid"
check "the system is told the saver stopped" "$(tool ssrunning)" 0
mode 1440 900 >/dev/null || true

finish
