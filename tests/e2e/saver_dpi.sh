#!/usr/bin/env bash
# The saver with the system at 150 % (144 DPI): it still covers every pixel,
# and the mouse threshold stays 5 physical pixels.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/saver_lib.bash"

DPI_KEY='HKCU\Control Panel\Desktop'
old_dpi=$(tool reg-get "$DPI_KEY" LogPixels || echo none)
restore_dpi() {
  if [ "$old_dpi" == none ]; then tool reg-del "$DPI_KEY" LogPixels >/dev/null || true
  else tool reg-dword "$DPI_KEY" LogPixels "$old_dpi" >/dev/null; fi
}
at_exit restore_dpi
tool reg-dword "$DPI_KEY" LogPixels 144 >/dev/null

put_background
read -r W H <<<"$(screen_size | tr x ' ')"
reset_registry
plain_settings
settings Blank=TRUE

xdotool mousemove 500 400
pid=$(start_saver /s)
hwnd=$(saver_window "$pid")
info=$(tool info "$hwnd")
check "150 %: the window covers the screen" "$(awk '{print $(NF-4), $(NF-3), $(NF-2), $(NF-1)}' <<<"$info")" "0 0 $W $H"
sleep 0.5
shot "$WORK/dpi.png"
# Blank: every pixel but the sprite's is black, right to the last row and column.
# The corners show the saver (black or a sprite), not the desktop picture.
for xy in "0,0" "$((W - 1)),0" "0,$((H - 1))" "$((W - 1)),$((H - 1))"; do
  shown=$(convert "$WORK/dpi.png" -format "%[pixel:p{$xy}]" info:)
  desk=$(convert "$WORK/root.png" -format "%[pixel:p{$xy}]" info:)
  check "150 %: pixel $xy is covered" "$([ "$shown" != "$desk" ] && echo yes)" yes
done
check "150 %: the background is black throughout" "$([ "$(black_percent "$WORK/dpi.png")" -ge 99 ] && echo yes)" yes
xdotool mousemove 504 400
sleep 0.5
check "150 %: 4 physical pixels do not end it" "$(tool alive "$pid" && echo alive)" alive
xdotool mousemove 504 405
check "150 %: 5 physical pixels do" "$(wait_exit "$pid" 5000)" 0

finish
