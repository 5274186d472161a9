// Where the user's wallpaper goes on the desktop, as Windows places it: the
// arithmetic of centre, tile, stretch, fit, fill and span over one or more
// monitors, and the registry texts that choose them. No window needed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellow {

// How the wallpaper is laid on the desktop.
enum class WallpaperStyle { Center, Tile, Stretch, Fit, Fill, Span };

// The style "Control Panel\Desktop" names: "WallpaperStyle" "0" is centred, or
// tiled when "TileWallpaper" is "1"; "2" stretch, "6" fit, "10" fill, "22"
// span. Blanks around the numbers are ignored; anything else is centred.
WallpaperStyle StyleFromRegistry(const std::string& wallpaper_style, const std::string& tile_wallpaper);

// A rectangle by its top-left corner and size, in pixels.
struct ScreenBox {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

bool operator==(const ScreenBox& a, const ScreenBox& b);

// One drawing of the image: the whole image scaled to `image`, showing only
// inside `clip`. With `tiled`, `image` is one tile and the tiles repeat from
// it in every direction over `clip`.
struct WallpaperDraw {
  ScreenBox clip;
  ScreenBox image;
  bool tiled = false;
};

bool operator==(const WallpaperDraw& a, const WallpaperDraw& b);

// The drawings of an image of image_w x image_h pixels on the given monitors
// (screen coordinates). Every style but span works monitor by monitor: centre
// keeps the image's size, centred (cut where it is larger); tile repeats it
// from the monitor's top-left corner; stretch fills the monitor; fit scales it
// to fit whole, centred; fill scales it to cover, centred and cut. Span lays
// it as fill over the rectangle around all monitors. Scaled sizes are rounded
// to the nearest pixel, halves up. No drawing for an empty image or for
// monitors of no area.
std::vector<WallpaperDraw> PlaceWallpaper(WallpaperStyle style, int32_t image_w, int32_t image_h,
                                          const std::vector<ScreenBox>& monitors);

// "Control Panel\Colors" "Background": three numbers 0 to 255 (red, green,
// blue) separated by blanks, as 0x00BBGGRR. Nothing when the text is not that.
std::optional<uint32_t> ColorFromRegistry(const std::string& text);

}  // namespace pellow
