/*
 * Builds and animates the hack's sprites over a background picture. The constructor makes
 * SpriteCount sprites, each from the logo scaled by its own size factor, with its start place and
 * speed from StartOf; frame_ begins as a copy of background_. Each Step draws every sprite into
 * frame_ against background_ and collects the rectangles written, then resolves a collision or
 * moves the sprite. Resize swaps in a new background, rebuilds frame_ from it and recomputes each
 * sprite's borders.
 */
#include "xhack/scene.h"

#include <algorithm>
#include <utility>

#include "common/rounding.h"
#include "engine/motion.h"
#include "engine/random.h"
#include "engine/strips.h"
#include "saver/saver_rules.h"

namespace pellow {

void HackSprite::SetImage(const Image& img) {
  const size_t n = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
  mask.assign(n, 0);
  colour.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    // The top byte is dropped, so only the RGB value decides transparency and colour.
    const uint32_t p = img.px[i] & 0xFFFFFFu;
    // Black is the transparent colour.
    mask[i] = p == 0 ? 0xFFFFFFu : 0u;
    colour[i] = p;
  }
  SprtW = img.width;
  SprtH = img.height;
}

HackSprite MakeHackSprite(const Image& logo, float scale, int32_t areaW, int32_t areaH, int32_t screenW,
                          int32_t screenH, int32_t index) {
  HackSprite s;
  float RatioX = 1.0f, RatioY = 1.0f;
  // Sprite size follows the drawing area's share of the screen: an 800x600 window on a 1600x1200
  // screen gives ratios of 0.5. A zero screen size keeps the ratio at 1.
  if (screenW != 0) RatioX = static_cast<float>(static_cast<double>(areaW) / screenW);
  if (screenH != 0) RatioY = static_cast<float>(static_cast<double>(areaH) / screenH);
  float ScaleW = scale, ScaleH = scale;
  // A size factor of zero is read as 1, the full logo size.
  if (ScaleW == 0) ScaleW = 1.0f;
  if (ScaleH == 0) ScaleH = 1.0f;
  RatioX = ScaleW * RatioX;
  RatioY = ScaleH * RatioY;

  // For example, a 100-pixel-wide logo at scale 0.5 with RatioX 0.5 becomes 25 pixels wide.
  const int32_t w = RoundToInt32(static_cast<double>(logo.width) * RatioX);
  const int32_t h = RoundToInt32(static_cast<double>(logo.height) * RatioY);
  s.SetImage(ScaleNearest(logo, w, h));
  s.SprtW = w;
  s.SprtH = h;
  // One unit across and down makes the whole image one frame, so uWidth and uHeight equal the
  // sprite size.
  s.xUnits = 1;
  s.yUnits = 1;
  s.uWidth = s.SprtW / s.xUnits;
  s.uHeight = s.SprtH / s.yUnits;
  s.idxMin = 0;
  s.idxMax = 0;  // one frame
  // idxMax minus idxMin is 0, so this gives frame 0, but the call still takes one random draw from
  // the sequence.
  s.bmpIdx = RoundToInt32((s.idxMax - s.idxMin) * static_cast<double>(Rnd()) + s.idxMin);
  // Mass grows with area: scale 0.5 gives 25 and scale 1 gives 100.
  s.Mass = RoundToInt32(ScaleW * 100.0f * ScaleH);
  s.Index = index;
  return s;
}

namespace {
float DrawRnd() { return Rnd(); }

}  // namespace

Scene::Scene(const SettingsRecord& settings, const Image& logo, Image background, int32_t screenW, int32_t screenH)
    : settings_(settings), background_(std::move(background)) {
  const int32_t width = background_.width, height = background_.height;
  // In blank mode the background is black whatever picture was passed in, so the frame starts
  // black too.
  if (settings_.Blank) std::fill(background_.px.begin(), background_.px.end(), 0u);
  frame_ = background_;
  // A negative count gives no sprites.
  const int32_t count = settings_.SpriteCount > 0 ? settings_.SpriteCount : 0;
  sprites_.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // For each sprite in turn, random draws come in this order: the size factor, then the frame
    // index in MakeHackSprite, then StartOf.
    const float s = SizeFactor(settings_, DrawRnd);
    HackSprite sprite = MakeHackSprite(logo, s, width, height, screenW, screenH, i);
    const SpriteStart st = StartOf(settings_, s, sprite.uWidth, sprite.uHeight, width, height, DrawRnd);
    sprite.BdrX = st.BdrX;
    sprite.BdrY = st.BdrY;
    sprite.Dx = st.Dx;
    sprite.Dy = st.Dy;
    sprite.X = st.X;
    sprite.Y = st.Y;
    sprite.DDx = 1;
    sprite.DDy = 1;
    sprite.TRACERS = settings_.TracersOn;
    sprites_.push_back(std::move(sprite));
  }
}

const std::vector<PixelBox>& Scene::Step() {
  written_.clear();
  // Views over the pixel buffers of frame_ and background_, built once a step without copying the
  // pixels.
  const PixelPlane surface{frame_.px.data(), frame_.width, frame_.height};
  const ConstPixelPlane back{background_.px.data(), background_.width, background_.height};
  for (HackSprite& s : sprites_) {
    // Draw at the current place...
    const FrameOrigin src = FrameOriginOf(s.bmpIdx, s.xUnits, s.yUnits, s.SprtW, s.SprtH);
    const SpriteFrame f{s.PrevX,   s.PrevY,  s.X,      s.Y,       s.uWidth,
                        s.uHeight, src.SrcX, src.SrcY, s.TRACERS, settings_.Blank};
    const WrittenRects w = DrawSpriteFrame(surface, back, s.Masked(), f);
    written_.insert(written_.end(), w.rects, w.rects + w.count);
    // PrevX and PrevY are updated only after drawing, so the next draw gets the place where the
    // sprite was last shown.
    s.PrevX = s.X;
    s.PrevY = s.Y;
    s.bmpIdx = NextFrame(s.bmpIdx, s.idxMin, s.idxMax);
    // ...then collide, or move when there was nothing to collide with.
    if (!ResolveCollision(sprites_, s)) UpdatePosition(s);
  }
  // The rectangles stay valid until the next Step clears them, so callers copy them out first, as
  // Run does.
  return written_;
}

// Sprite places and speeds are kept; only the borders follow the new size. frame_ is rebuilt from
// the background, so the whole window must be sent afterwards, which Run does by marking it
// exposed.
void Scene::Resize(Image background) {
  if (settings_.Blank) std::fill(background.px.begin(), background.px.end(), 0u);
  background_ = std::move(background);
  frame_ = background_;
  for (HackSprite& s : sprites_) {
    const SpriteBorders b = BordersOf(s.uWidth, s.uHeight, background_.width, background_.height);
    s.BdrX = b.BdrX;
    s.BdrY = b.BdrY;
  }
}

}  // namespace pellow
