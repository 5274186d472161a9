#include "engine/compositor.h"

#include <algorithm>
#include <cstddef>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/strips.h"

namespace pellow {
namespace {

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

size_t At(int32_t width, int32_t x, int32_t y) { return static_cast<size_t>(y) * static_cast<size_t>(width) + x; }

}  // namespace

PixelBox BlockAt(int32_t x, int32_t y, int32_t w, int32_t h) {
  return PixelBox{x, y, Clamp32(int64_t{x} + w), Clamp32(int64_t{y} + h)};
}

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  const PixelBox r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
  return r.Empty() ? PixelBox{} : r;
}

PixelBox Bounds(const PixelBox& a, const PixelBox& b) {
  if (a.Empty()) return b.Empty() ? PixelBox{} : b;
  if (b.Empty()) return a;
  return PixelBox{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

PixelBox PaintMaskedBlock(PixelPlane surface, const ConstPixelPlane* under, const MaskedImage& image, int32_t srcX,
                          int32_t srcY, int32_t x, int32_t y, int32_t w, int32_t h) {
  const PixelBox out = Intersect(BlockAt(x, y, w, h), surface.Area());
  if (out.Empty()) return out;
  // Where `under` has pixels to show; black elsewhere.
  const PixelBox seen = under != nullptr ? Intersect(out, under->Area()) : PixelBox{};
  const int32_t n = out.right - out.left;
  for (int32_t py = out.top; py < out.bottom; ++py) {
    uint32_t* row = surface.px + At(surface.width, out.left, py);
    const size_t from = At(image.width, srcX + (out.left - x), srcY + (py - y));
    const uint32_t* m = image.mask + from;
    const uint32_t* c = image.colour + from;
    // Black under the parts `under` does not reach, its pixels in between.
    int32_t seenL = n, seenR = n;
    const uint32_t* u = nullptr;
    if (py >= seen.top && py < seen.bottom) {
      seenL = seen.left - out.left;
      seenR = seen.right - out.left;
      u = under->px + At(under->width, out.left, py);
    }
    int32_t i = 0;
    for (; i < seenL; ++i) row[i] = c[i];
#ifdef __SSE2__
    // Four pixels at a time where the processor can.
    for (; i + 4 <= seenR; i += 4) {
      const __m128i under4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
      const __m128i mask4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
      const __m128i colour4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_or_si128(_mm_and_si128(under4, mask4), colour4));
    }
#endif
    for (; i < seenR; ++i) row[i] = (u[i] & m[i]) | c[i];
    for (; i < n; ++i) row[i] = c[i];
  }
  return out;
}

PixelBox RestoreBlock(PixelPlane surface, const ConstPixelPlane* from, PixelBox r) {
  PixelBox out = Intersect(r, surface.Area());
  if (from != nullptr) out = Intersect(out, from->Area());
  if (out.Empty()) return out;
  const size_t n = static_cast<size_t>(out.right - out.left);
  for (int32_t py = out.top; py < out.bottom; ++py) {
    uint32_t* row = surface.px + At(surface.width, out.left, py);
    if (from != nullptr) {
      const uint32_t* src = from->px + At(from->width, out.left, py);
      size_t i = 0;
#ifdef __SSE2__
      // Four pixels at a time inline: the C library's copy is a call per row,
      // and under Wine a slow one.
      for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
#endif
      for (; i < n; ++i) row[i] = src[i];  // the last few, inline too
    } else {
      std::fill_n(row, n, 0u);
    }
  }
  return out;
}

WrittenRects DrawSpriteFrame(PixelPlane surface, const ConstPixelPlane& background, const MaskedImage& image,
                             const SpriteFrame& f, const std::vector<PixelBox>* differs) {
  WrittenRects written;
  auto note = [&](const PixelBox& r) {
    if (!r.Empty()) written.rects[written.count++] = r;
  };
  const ConstPixelPlane shown{surface.px, surface.width, surface.height};
  const ConstPixelPlane* under = f.tracers ? &shown : (f.blank ? nullptr : &background);
  // Where the background does not reach, restoring leaves the pixels as they
  // were: there every step must be drawn.
  const bool backgroundEverywhere =
      f.blank || (background.width >= surface.width && background.height >= surface.height);
  if (f.tracers || !f.stripsOnly || !backgroundEverywhere) {
    written.drewImage = true;
    written.image = PaintMaskedBlock(surface, under, image, f.srcX, f.srcY, f.posX, f.posY, f.width, f.height);
    note(written.image);
  }
  if (f.tracers || (f.posX == f.prevX && f.posY == f.prevY)) return written;

  const ConstPixelPlane* from = f.blank ? nullptr : &background;
  const UncoveredStrips s = ComputeStrips(f.prevX, f.prevY, f.posX, f.posY, f.width, f.height);
  for (const Strip& strip : {s.vertical, s.horizontal}) {
    if (strip.Empty()) continue;
    const PixelBox whole = BlockAt(strip.x, strip.y, strip.width, strip.height);
    if (differs == nullptr) {
      note(RestoreBlock(surface, from, whole));
      continue;
    }
    PixelBox restored{};
    for (const PixelBox& d : *differs) {
      const PixelBox part = Intersect(whole, d);
      if (!part.Empty()) restored = Bounds(restored, RestoreBlock(surface, from, part));
    }
    note(restored);
  }
  return written;
}

int32_t BackgroundTracker::AddSprite() {
  images_.emplace_back();
  return static_cast<int32_t>(images_.size()) - 1;
}

void BackgroundTracker::ShowsBackground() {
  known_ = true;
  blank_ = -1;
  for (PixelBox& r : images_) r = PixelBox{};
}

WrittenRects BackgroundTracker::DrawFrame(PixelPlane surface, const ConstPixelPlane& background,
                                          const MaskedImage& image, const SpriteFrame& f, int32_t sprite) {
  const bool inRange = sprite >= 0 && static_cast<size_t>(sprite) < images_.size();
  const int blank = f.blank ? 1 : 0;
  // Marks the strips do not take away, or another background: from now on
  // the surface may differ anywhere. (Where the background does not reach,
  // restoring writes nothing either way.)
  if (!inRange || f.tracers || (blank_ >= 0 && blank_ != blank)) known_ = false;
  if (known_) blank_ = blank;
  const WrittenRects w = DrawSpriteFrame(surface, background, image, f, known_ ? &images_ : nullptr);
  // Its last image: where the strips of this frame did not restore, the new
  // image lies over it.
  if (inRange && w.drewImage) images_[static_cast<size_t>(sprite)] = w.image;
  return w;
}

}  // namespace pellow
