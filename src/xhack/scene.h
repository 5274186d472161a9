// The hack's animation: the saver's sprites, made, moved, collided and drawn
// by the platform-free engine on a frame held in memory. The X11 side only
// shows the rectangles each step wrote.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/compositor.h"
#include "engine/motion.h"
#include "store/settings.h"
#include "xhack/image.h"

namespace pellow {

// One logo on the move: the engine's motion fields, the drawing state and the
// scaled logo as the compositor lays it down (black is transparent).
struct HackSprite : SpriteBody {
  int32_t SprtW = 0, SprtH = 0;
  int32_t xUnits = 1, yUnits = 1;
  int32_t idxMin = 0, idxMax = 0, bmpIdx = 0;
  bool TRACERS = false;
  int32_t PrevX = 0, PrevY = 0;  // where it was last drawn
  std::vector<uint32_t> mask, colour;

  // Makes `img` (SprtW x SprtH) the sprite's bitmap.
  void SetImage(const Image& img);
  MaskedImage Masked() const { return MaskedImage{mask.data(), colour.data(), SprtW, SprtH}; }
};

// The sprite of logo `logo` at size factor `scale`, the way the saver's
// engine makes one: the logo stretched by the factor and by the ratio of the
// drawing area (areaW x areaH) to the screen (screenW x screenH), its mass from
// the factor alone, and one random draw for its first frame.
HackSprite MakeHackSprite(const Image& logo, float scale, int32_t areaW, int32_t areaH, int32_t screenW,
                          int32_t screenH, int32_t index);

class Scene {
 public:
  // The sprites of `settings` over `background` (width x height pixels; in
  // black with Blank), sized, sped and placed as the saver window does it,
  // drawing every random number from the program's generator in the same
  // order. The screen's size sets the display ratio (a preview smaller than
  // the screen shrinks the logos).
  Scene(const SettingsRecord& settings, const Image& logo, Image background, int32_t screenW, int32_t screenH);

  // One animation step: every sprite in index order draws itself, then
  // collides with those of higher index or moves. Returns the rectangles
  // written (up to three a sprite: its new image and two strips), valid until
  // the next step.
  const std::vector<PixelBox>& Step();

  // The drawing area changed size: the frame becomes `background` (black
  // where it has no pixels), the sprites keep their size and get the borders
  // of the new area; those outside bounce back in.
  void Resize(Image background);

  const Image& Frame() const { return frame_; }
  std::vector<HackSprite>& Sprites() { return sprites_; }
  const SettingsRecord& Settings() const { return settings_; }

 private:
  SettingsRecord settings_;
  Image background_;
  Image frame_;
  std::vector<HackSprite> sprites_;
  std::vector<PixelBox> written_;
};

}  // namespace pellow
