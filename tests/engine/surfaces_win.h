// Helpers of the engine's Wine tests: surfaces whose pixels a test reads and
// writes directly, a picture of what a masked frame must look like, and a
// flock of sprites set up the way the saver window sets them up.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/desktop_win.h"
#include "common/dib_win.h"
#include "common/handles_win.h"
#include "common/rect.h"
#include "engine/paint_win.h"
#include "engine/random.h"
#include "engine/rounding.h"
#include "engine/sprite_win.h"

namespace pellow::test {

// Colours as 0x00RRGGBB, the way a 32-bit DIB stores them.
inline uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// A top-down 32-bit DIB section selected into a memory DC of its own.
class Surface {
 public:
  Surface(int32_t w, int32_t h) : width(w), height(h) {
    BITMAPINFO bi = Dib32Info(w, h);
    void* bits = nullptr;
    dc_.reset(::CreateCompatibleDC(nullptr));
    bitmap_.reset(::CreateDIBSection(dc_.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<uint32_t*>(bits);
    selected_ = SelectGuard(dc_.get(), bitmap_.get());
  }
  bool Valid() const { return bits_ != nullptr; }
  HDC dc() const { return dc_.get(); }
  uint32_t At(int32_t x, int32_t y) const {
    ::GdiFlush();
    return bits_[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
  }
  void Fill(const std::function<uint32_t(int32_t, int32_t)>& colour) {
    ::GdiFlush();
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) bits_[static_cast<size_t>(y) * width + x] = colour(x, y);
  }
  void CopyFrom(const Surface& other) { ::BitBlt(dc(), 0, 0, width, height, other.dc(), 0, 0, SRCCOPY); }
  std::vector<uint32_t> Pixels() const {
    ::GdiFlush();
    std::vector<uint32_t> p(bits_, bits_ + static_cast<size_t>(width) * height);
    for (uint32_t& v : p) v &= 0xFFFFFF;
    return p;
  }

  const int32_t width, height;

 private:
  UniqueDC dc_;
  UniqueBitmap bitmap_;
  SelectGuard selected_;
  uint32_t* bits_ = nullptr;
};

// Refuses every surface of more than `limit` pixels (and every pixel copy
// that large), and counts what it refused.
class Refusing : public SurfaceAllocator {
 public:
  explicit Refusing(int64_t limit) : limit_(limit) {}
  UniqueBitmap CompatibleBitmap(HDC dc, int32_t w, int32_t h) const override {
    return Allowed(int64_t{w} * h) ? SurfaceAllocator::CompatibleBitmap(dc, w, h) : UniqueBitmap();
  }
  UniqueBitmap MonochromeBitmap(int32_t w, int32_t h) const override {
    return Allowed(int64_t{w} * h) ? SurfaceAllocator::MonochromeBitmap(w, h) : UniqueBitmap();
  }
  UniqueBitmap BitmapLike(const BITMAP& bm) const override {
    return Allowed(int64_t{bm.bmWidth} * bm.bmHeight) ? SurfaceAllocator::BitmapLike(bm) : UniqueBitmap();
  }
  UniqueBitmap Dib32Section(HDC dc, int32_t w, int32_t h, uint32_t** bits) const override {
    *bits = nullptr;
    return Allowed(int64_t{w} * h) ? SurfaceAllocator::Dib32Section(dc, w, h, bits) : UniqueBitmap();
  }
  bool CopyPixels(const uint32_t* from, size_t n, std::vector<uint32_t>& out) const override {
    if (Allowed(static_cast<int64_t>(n))) return SurfaceAllocator::CopyPixels(from, n, out);
    out.clear();
    return false;
  }
  mutable int refused = 0;

 private:
  bool Allowed(int64_t pixels) const {
    if (pixels <= limit_) return true;
    ++refused;
    return false;
  }
  int64_t limit_;
};

// A background no sprite colour is likely to match at any given pixel.
inline uint32_t Pattern(int32_t x, int32_t y) {
  return Rgb((x * 7 + 3) & 0xFF, (y * 5 + 11) & 0xFF, 0x40 | ((x ^ y) & 0x3F));
}

// The pixels of any bitmap, read as 0x00RRGGBB, row by row from the top.
// Read by GetDIBits, not by the engine's own way (a blit into a DIB section),
// so that the pixels a test expects do not come from the code it checks.
struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t At(int32_t x, int32_t y) const { return px[static_cast<size_t>(y) * width + x]; }
};
inline Picture ReadBitmap(HBITMAP bitmap) {
  Picture p;
  BITMAP bm{};
  if (::GetObjectW(bitmap, sizeof bm, &bm) == 0) return p;
  p.width = bm.bmWidth;
  p.height = bm.bmHeight;
  p.px.assign(static_cast<size_t>(p.width) * p.height, 0);
  BITMAPINFO bi = Dib32Info(p.width, p.height);
  WindowDC screen = WindowDC::Client(nullptr);
  ::GetDIBits(screen.get(), bitmap, 0, p.height, p.px.data(), &bi, DIB_RGB_COLORS);
  for (uint32_t& v : p.px) v &= 0xFFFFFF;
  return p;
}

// What a frame drawn at (posX, posY) puts at (x, y): the sprite's pixel, or
// `under` where the sprite is transparent (colour 0).
inline uint32_t Composite(const Picture& sprite, int32_t srcX, int32_t srcY, int32_t posX, int32_t posY, int32_t x,
                          int32_t y, uint32_t under) {
  const uint32_t s = sprite.At(x - posX + srcX, y - posY + srcY);
  return s == 0 ? under : s;
}

inline bool Inside(int32_t x, int32_t y, int32_t bx, int32_t by, int32_t w, int32_t h) {
  return x >= bx && x < bx + w && y >= by && y < by + h;
}

// The saver's area in full-screen mode: the sprites keep their own size.
inline Rect32 FullScreenArea() {
  return Rect32{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

// A sprite of logo resID at factor `scale`, drawing on `dest` over `back`
// through `canvases`.
inline std::unique_ptr<ssSprite> MakeSprite(SpriteCanvases& canvases, const Surface& dest, const Surface& back,
                                            int32_t resID, float scale, int32_t index = 0) {
  ssEngine engine(canvases);
  float sw = scale, sh = scale;
  auto s = engine.CreateSprite(nullptr, back.dc(), FullScreenArea(), resID, 0, 1, 1, 1, sw, sh, index);
  s->DestHDC = dest.dc();
  return s;
}

// `count` sprites sized, sped and placed the way the saver window does it
// (random size and speed), drawing on `dest` over `back` through `canvases`.
inline SpriteList MakeFlock(SpriteCanvases& canvases, const Surface& dest, const Surface& back, int32_t count,
                            uint32_t seed, int32_t resID, bool tracers) {
  Randomize(seed);
  SpriteList sprites;
  ssEngine engine(canvases);
  for (int32_t i = 0; i < count; ++i) {
    float s = (Rnd() * 125 + 25) / 100;
    auto sp = engine.CreateSprite(nullptr, back.dc(), FullScreenArea(), resID, 0, 1, 1, 1, s, s, i);
    sp->DestHDC = dest.dc();
    sp->BdrX = dest.width - RoundToInt32(sp->uWidth * 0.8);
    sp->BdrY = dest.height - RoundToInt32(sp->uHeight * 0.8);
    sp->Dx = RoundToInt32((Rnd() * 20 + 1) * static_cast<double>(s));
    sp->Dy = RoundToInt32((Rnd() * 20 + 1) * static_cast<double>(s));
    sp->X = RoundToInt32(sp->BdrX * static_cast<double>(Rnd())) + 1;
    sp->Y = RoundToInt32(sp->BdrY * static_cast<double>(Rnd())) + 1;
    sp->DDx = 1;
    sp->DDy = 1;
    sp->TRACERS = tracers;
    sprites.push_back(std::move(sp));
  }
  return sprites;
}

// One tick as the saver window runs it: every sprite's AutoMove inside one
// batch, so what is drawn in memory reaches the surface when the tick ends.
inline void Tick(SpriteCanvases& canvases, const SpriteList& sprites) {
  const SpriteBatch batch(canvases);
  for (auto& s : sprites) s->AutoMove(sprites);
}

}  // namespace pellow::test
