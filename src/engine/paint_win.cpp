#include "engine/paint_win.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "common/dib_win.h"
#include "engine/rounding.h"

namespace pellow {
namespace {

// The mask of the W x H block at (x, y) of `src` into `mask` (pixels of colour
// `trans` 1, the others 0), and its inverse into `inv`: the first steps of
// every masked blit.
void DrawMasks(HDC src, int32_t x, int32_t y, int32_t W, int32_t H, COLORREF trans, HDC mask, HDC inv) {
  const COLORREF oldBack = ::SetBkColor(src, trans);
  ::BitBlt(mask, 0, 0, W, H, src, x, y, SRCCOPY);
  ::SetBkColor(src, oldBack);
  ::BitBlt(inv, 0, 0, W, H, mask, 0, 0, NOTSRCCOPY);
}

// A top-down 32-bit DIB section of w x h in a DC of its own, compatible with
// `like`.
struct PixelSurface {
  UniqueDC dc;
  UniqueBitmap bitmap;
  SelectGuard sel;
  uint32_t* bits = nullptr;

  bool Make(HDC like, int32_t w, int32_t h, const SurfaceAllocator& surfaces) {
    uint32_t* p = nullptr;
    dc.reset(::CreateCompatibleDC(like));
    if (!dc) return false;
    bitmap = surfaces.Dib32Section(dc.get(), w, h, &p);
    if (!bitmap || p == nullptr) return false;
    sel = SelectGuard(dc.get(), bitmap.get());
    bits = p;
    return true;
  }
};

// The w x h pixels of `from` as 32-bit pixels of a surface like `like`, the way
// GDI converts them when it blits one onto the other.
bool ReadPixels(HDC like, HDC from, int32_t w, int32_t h, std::vector<uint32_t>& out,
                const SurfaceAllocator& surfaces) {
  PixelSurface s;
  if (w <= 0 || h <= 0 || !s.Make(like, w, h, surfaces)) return false;
  ::BitBlt(s.dc.get(), 0, 0, w, h, from, 0, 0, SRCCOPY);
  ::GdiFlush();
  return surfaces.CopyPixels(s.bits, static_cast<size_t>(w) * h, out);
}

void PaintMasked(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t DestX, int32_t DestY, int32_t Width,
                 int32_t Height, int32_t SourceX, int32_t SourceY, HDC BackDC, bool overBlack) {
  BITMAP bm{};
  ::GetObjectW(SourceBitmap, sizeof bm, &bm);
  const int32_t W = Width != 0 ? Width : bm.bmWidth;
  const int32_t H = Height != 0 ? Height : bm.bmHeight;

  // Five DCs and four bitmaps, all freed when this returns: the guards (made
  // last) put each DC's first bitmap back, then the bitmaps go, then the DCs.
  UniqueDC srcDC(::CreateCompatibleDC(DestDC));
  UniqueDC invDC(::CreateCompatibleDC(DestDC));
  UniqueDC maskDC(::CreateCompatibleDC(DestDC));
  UniqueDC workDC(::CreateCompatibleDC(DestDC));
  UniqueDC saveDC(::CreateCompatibleDC(DestDC));
  UniqueBitmap invBmp(::CreateBitmap(W, H, 1, 1, nullptr));
  UniqueBitmap maskBmp(::CreateBitmap(W, H, 1, 1, nullptr));
  UniqueBitmap workBmp(::CreateCompatibleBitmap(DestDC, W, H));
  UniqueBitmap saveBmp(::CreateCompatibleBitmap(DestDC, W, H));
  // Without any of them there is nothing to draw with: the frame is skipped.
  if (!srcDC || !invDC || !maskDC || !workDC || !saveDC || !invBmp || !maskBmp || !workBmp || !saveBmp) return;
  SelectGuard srcSel(srcDC.get(), SourceBitmap);
  SelectGuard invSel(invDC.get(), invBmp.get());
  SelectGuard maskSel(maskDC.get(), maskBmp.get());
  SelectGuard workSel(workDC.get(), workBmp.get());
  SelectGuard saveSel(saveDC.get(), saveBmp.get());
  ::SetMapMode(srcDC.get(), ::GetMapMode(DestDC));

  // Keep the source block, to put it back at the end.
  ::BitBlt(saveDC.get(), 0, 0, W, H, srcDC.get(), SourceX, SourceY, SRCCOPY);

  // Mask: the transparent pixels 1, the others 0; and its inverse.
  DrawMasks(srcDC.get(), SourceX, SourceY, W, H, TransColor, maskDC.get(), invDC.get());

  // The background with the sprite's opaque pixels blacked.
  if (overBlack) {
    ::PatBlt(workDC.get(), 0, 0, W, H, BLACKNESS);
  } else {
    ::BitBlt(workDC.get(), 0, 0, W, H, BackDC != nullptr ? BackDC : DestDC, DestX, DestY, SRCCOPY);
  }
  ::BitBlt(workDC.get(), 0, 0, W, H, maskDC.get(), 0, 0, SRCAND);

  // The sprite with its transparent pixels blacked, laid over it.
  ::BitBlt(srcDC.get(), SourceX, SourceY, W, H, invDC.get(), 0, 0, SRCAND);
  ::BitBlt(workDC.get(), 0, 0, W, H, srcDC.get(), SourceX, SourceY, SRCPAINT);

  // The only write to the destination.
  ::BitBlt(DestDC, DestX, DestY, W, H, workDC.get(), 0, 0, SRCCOPY);

  ::BitBlt(srcDC.get(), SourceX, SourceY, W, H, saveDC.get(), 0, 0, SRCCOPY);
}

// Size of the bitmap selected into a memory DC; 0 x 0 for any other DC.
void SurfaceSize(HDC dc, int32_t& w, int32_t& h) {
  w = h = 0;
  if (dc == nullptr || ::GetObjectType(dc) != OBJ_MEMDC) return;
  BITMAP bm{};
  if (::GetObjectW(::GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm) == 0) return;
  w = bm.bmWidth;
  h = bm.bmHeight;
}

}  // namespace

void PaintTransparent(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t DestX, int32_t DestY,
                      int32_t Width, int32_t Height, int32_t SourceX, int32_t SourceY, HDC BackDC) {
  PaintMasked(DestDC, SourceBitmap, TransColor, DestX, DestY, Width, Height, SourceX, SourceY, BackDC, false);
}

void PaintTransparentOverBlack(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t DestX, int32_t DestY,
                               int32_t Width, int32_t Height, int32_t SourceX, int32_t SourceY) {
  PaintMasked(DestDC, SourceBitmap, TransColor, DestX, DestY, Width, Height, SourceX, SourceY, nullptr, true);
}

UniqueBitmap ScaleBitmap(HDC hDC, HBITMAP hSource, float FactorX, float FactorY) {
  UniqueDC sourceDC(::CreateCompatibleDC(hDC));
  UniqueDC scaledDC(::CreateCompatibleDC(hDC));
  BITMAP source{};
  ::GetObjectW(hSource, sizeof source, &source);

  BITMAP scaled = source;
  scaled.bmWidth = RoundToInt32(static_cast<double>(source.bmWidth) * FactorX);
  scaled.bmHeight = RoundToInt32(static_cast<double>(source.bmHeight) * FactorY);
  scaled.bmWidthBytes = ((scaled.bmBitsPixel * scaled.bmWidth + 15) / 16) * 2;  // rows padded to 16 bits
  scaled.bmBits = nullptr;
  UniqueBitmap result(::CreateBitmapIndirect(&scaled));

  SelectGuard sourceSel(sourceDC.get(), hSource);
  SelectGuard scaledSel(scaledDC.get(), result.get());
  ::StretchBlt(scaledDC.get(), 0, 0, scaled.bmWidth, scaled.bmHeight, sourceDC.get(), 0, 0, source.bmWidth,
               source.bmHeight, SRCCOPY);
  return result;
}

bool SelectedBitmap::Make(HDC like, UniqueBitmap b) {
  Release();
  UniqueDC d(::CreateCompatibleDC(like));
  if (!d || !b) return false;
  dc = std::move(d);
  bitmap = std::move(b);
  sel = SelectGuard(dc.get(), bitmap.get());
  return true;
}

void SelectedBitmap::Release() {
  sel.reset();
  bitmap.reset();
  dc.reset();
}

bool TransparencyMasks::Make(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, const SurfaceAllocator& surfaces) {
  Release();
  BITMAP bm{};
  if (::GetObjectW(SourceBitmap, sizeof bm, &bm) == 0) return false;
  const int32_t bw = bm.bmWidth, bh = bm.bmHeight;

  // The source is only read: a DC of its own for as long as the masks take.
  UniqueDC srcDC(::CreateCompatibleDC(DestDC));
  if (!srcDC) return false;
  SelectGuard srcSel(srcDC.get(), SourceBitmap);
  ::SetMapMode(srcDC.get(), ::GetMapMode(DestDC));

  SelectedBitmap inv;
  if (!mask.Make(DestDC, surfaces.MonochromeBitmap(bw, bh)) || !inv.Make(DestDC, surfaces.MonochromeBitmap(bw, bh)) ||
      !blacked.Make(DestDC, surfaces.BitmapLike(bm))) {
    Release();
    return false;
  }
  DrawMasks(srcDC.get(), 0, 0, bw, bh, TransColor, mask.get(), inv.get());
  // The transparent pixels blacked, as the plain routine does in place.
  ::BitBlt(blacked.get(), 0, 0, bw, bh, srcDC.get(), 0, 0, SRCCOPY);
  ::BitBlt(blacked.get(), 0, 0, bw, bh, inv.get(), 0, 0, SRCAND);
  width = bw;
  height = bh;
  return true;
}

void TransparencyMasks::Release() {
  blacked.Release();
  mask.Release();
  width = height = 0;
}

void MaskedBlitter::Release() {
  workSel_.reset();
  work_.reset();
  workDC_.reset();
  masks_.Release();
  dest_ = nullptr;
  source_ = nullptr;
  refused_ = false;
  back_ = nullptr;
  backW_ = backH_ = 0;
  direct_ = false;
  workBits_ = nullptr;
  bitmapW_ = bitmapH_ = 0;
  maskPixels_.clear();
  spritePixels_.clear();
}

void MaskedBlitter::Prepare(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t Width, int32_t Height,
                            const SurfaceAllocator& surfaces) {
  if ((Ready() || refused_) && DestDC == dest_ && SourceBitmap == source_ && TransColor == trans_ && Width == width_ &&
      Height == height_)
    return;
  // What is prepared is for these arguments, made or refused.
  auto start_over = [&] {
    Release();
    dest_ = DestDC;
    source_ = SourceBitmap;
    trans_ = TransColor;
    width_ = Width;
    height_ = Height;
  };
  start_over();

  // Anything refused: nothing is kept, and these arguments are not tried
  // again (the plain routine draws instead).
  auto refuse = [&] {
    start_over();
    refused_ = true;
  };

  // The mask and the blacked copy of the whole bitmap.
  if (!masks_.Make(DestDC, SourceBitmap, TransColor, surfaces)) return refuse();
  const int32_t bw = masks_.width, bh = masks_.height;

  // One frame's work bitmap, like the destination.
  workDC_.reset(::CreateCompatibleDC(DestDC));
  work_ = surfaces.CompatibleBitmap(DestDC, Width, Height);
  if (!workDC_ || !work_) return refuse();
  BITMAP wb{};
  ::GetObjectW(work_.get(), sizeof wb, &wb);
  if (wb.bmBitsPixel == 32 && wb.bmPlanes == 1 && Width > 0 && Height > 0) {
    // Same format, pixels within reach: a 32-bit DIB section instead, and the
    // mask and the blacked copy turned into that format by GDI itself.
    uint32_t* bits = nullptr;
    UniqueBitmap dib = surfaces.Dib32Section(workDC_.get(), Width, Height, &bits);
    if (bits != nullptr && ReadPixels(DestDC, masks_.mask.get(), bw, bh, maskPixels_, surfaces) &&
        ReadPixels(DestDC, masks_.blacked.get(), bw, bh, spritePixels_, surfaces)) {
      work_ = std::move(dib);
      workBits_ = bits;
      bitmapW_ = bw;
      bitmapH_ = bh;
      direct_ = true;
    } else {
      maskPixels_.clear();
      spritePixels_.clear();
    }
  }
  workSel_ = SelectGuard(workDC_.get(), work_.get());
}

void MaskedBlitter::Paint(int32_t DestX, int32_t DestY, int32_t SourceX, int32_t SourceY, HDC BackDC, bool overBlack) {
  if (!Ready()) return;
  HDC work = workDC_.get();
  const int32_t W = width_, H = height_;
  const bool direct = direct_ && SourceX >= 0 && SourceY >= 0 && SourceX + W <= bitmapW_ && SourceY + H <= bitmapH_;
  // Black work pixels, as a new bitmap of the plain routine has them.
  auto clear = [&] {
    if (direct) {
      ::GdiFlush();
      std::fill(workBits_, workBits_ + static_cast<size_t>(W) * H, 0u);
    } else {
      ::PatBlt(work, 0, 0, W, H, BLACKNESS);
    }
  };

  if (overBlack) {
    clear();
  } else {
    HDC back = BackDC != nullptr ? BackDC : dest_;
    if (back != back_) {
      back_ = back;
      SurfaceSize(back, backW_, backH_);
    }
    // A block that reaches past the background leaves those work pixels as
    // they were; the plain routine's new work bitmap has them black.
    const bool inside = DestX >= 0 && DestY >= 0 && int64_t{DestX} + W <= backW_ && int64_t{DestY} + H <= backH_;
    if (!inside) clear();
    ::BitBlt(work, 0, 0, W, H, back, DestX, DestY, SRCCOPY);
  }

  if (direct) {
    // work = (work AND mask) OR blacked copy, pixel by pixel.
    ::GdiFlush();
    for (int32_t y = 0; y < H; ++y) {
      uint32_t* row = workBits_ + static_cast<size_t>(y) * W;
      const size_t from = static_cast<size_t>(SourceY + y) * bitmapW_ + SourceX;
      const uint32_t* m = maskPixels_.data() + from;
      const uint32_t* s = spritePixels_.data() + from;
      for (int32_t x = 0; x < W; ++x) row[x] = (row[x] & m[x]) | s[x];
    }
  } else {
    ::BitBlt(work, 0, 0, W, H, masks_.mask.get(), SourceX, SourceY, SRCAND);
    ::BitBlt(work, 0, 0, W, H, masks_.blacked.get(), SourceX, SourceY, SRCPAINT);
  }
  ::BitBlt(dest_, DestX, DestY, W, H, work, 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------- drawing in memory

namespace {

using UniqueRegion = Unique<GdiTraits<HRGN>>;

// Does a bitmap made for `dc` have 32-bit pixels?
bool HasPixels32(HDC dc) {
  UniqueBitmap probe(::CreateCompatibleBitmap(dc, 1, 1));
  BITMAP bm{};
  return probe && ::GetObjectW(probe.get(), sizeof bm, &bm) != 0 && bm.bmBitsPixel == 32 && bm.bmPlanes == 1;
}

}  // namespace

// A copy in memory of what a destination shows, shared by the sprites that
// draw there; the backgrounds they draw over, read once; and the rectangles
// written and not yet sent.
class SpriteCanvas {
 public:
  // A new canvas of the window (or memory DC) that `dest` draws on. Null when
  // the destination has no 32-bit pixels or no known size, or when its copy
  // was refused (`refused` is then true).
  static std::shared_ptr<SpriteCanvas> Make(HDC dest, const SurfaceAllocator& surfaces, bool& refused) {
    refused = false;
    HWND window = ::WindowFromDC(dest);
    int32_t width = 0, height = 0;
    if (window != nullptr) {
      RECT r{};
      ::GetClientRect(window, &r);
      width = r.right - r.left;
      height = r.bottom - r.top;
    } else {
      SurfaceSize(dest, width, height);
    }
    if (width <= 0 || height <= 0 || !HasPixels32(dest)) return nullptr;
    std::shared_ptr<SpriteCanvas> c(new (std::nothrow) SpriteCanvas);
    if (!c || !c->shadow_.Make(dest, width, height, surfaces)) {
      refused = true;
      return nullptr;
    }
    c->window_ = window;
    c->dc_ = dest;
    c->width_ = width;
    c->height_ = height;
    return c;
  }

  // Is this the canvas of what `dest` (a DC of `window`, or of no window)
  // draws on?
  bool Of(HWND window, HDC dest) const {
    return window != nullptr ? window_ == window : (window_ == nullptr && dc_ == dest);
  }

  // The pixels of the memory DC `back`, read at the first call; null when it
  // is no memory DC or there was no room for them (not asked for again).
  const ConstPixelPlane* Background(HDC back, const SurfaceAllocator& surfaces) {
    for (const auto& b : backgrounds_)
      if (b->dc == back) return b->plane.px != nullptr ? &b->plane : nullptr;
    int32_t w = 0, h = 0;
    SurfaceSize(back, w, h);
    if (w <= 0 || h <= 0) return nullptr;
    auto b = std::make_unique<Backdrop>();
    b->dc = back;
    if (ReadPixels(dc_, back, w, h, b->px, surfaces)) b->plane = ConstPixelPlane{b->px.data(), w, h};
    backgrounds_.push_back(std::move(b));
    return Background(back, surfaces);
  }

  PixelPlane Pixels() { return PixelPlane{shadow_.bits, width_, height_}; }

  // Makes the copy match what `dest` shows: all of it (after sending what is
  // pending), or only inside `r`.
  void ReadAll(HDC dest) {
    dc_ = dest;
    Send();
    ::BitBlt(shadow_.dc.get(), 0, 0, width_, height_, dest, 0, 0, SRCCOPY);
    ::GdiFlush();
    stale_ = false;
  }
  void ReadBack(HDC dest, const PixelBox& r) {
    dc_ = dest;
    if (r.Empty()) return;
    ::BitBlt(shadow_.dc.get(), r.left, r.top, r.right - r.left, r.bottom - r.top, dest, r.left, r.top, SRCCOPY);
    ::GdiFlush();
  }

  // Whether the copy is not known to match the destination (but for what is
  // pending): true until it is read whole, and again after anything else drew
  // there.
  bool Stale() const { return stale_; }
  // Something else drew on the destination.
  void MarkStale() {
    stale_ = true;
    tracker_.Lost();
  }

  // The destination was painted over by something else: what is pending
  // would only draw stale pixels over it.
  void Repainted(bool background) {
    pending_.clear();
    MarkStale();
    if (background) tracker_.ShowsBackground();
  }

  // Where the copy may differ from the background, sprite by sprite.
  BackgroundTracker& Tracker() { return tracker_; }

  bool Pending() const { return !pending_.empty(); }
  void Drop() { pending_.clear(); }

  // Notes what a frame wrote, to be sent. Inside a tick, while the copy
  // matches the destination, one rectangle round it all will do: whatever else
  // it holds is on the screen already. Not round the strips of a step not
  // shown, though: without the image between them, the rectangle round an L
  // of two thin strips is mostly pixels that did not change.
  void Written(HDC dest, const WrittenRects& w, bool batched) {
    dc_ = dest;
    if (stale_ || !batched || !w.drewImage) {
      pending_.insert(pending_.end(), w.rects, w.rects + w.count);
    } else if (w.count > 0) {
      PixelBox all{};
      for (int32_t i = 0; i < w.count; ++i) all = Bounds(all, w.rects[i]);
      pending_.push_back(all);
    }
  }

  // Sends the pending rectangles to the destination: a few blits, or one blit
  // clipped to the region they make. True when something was sent.
  bool Send() {
    if (pending_.empty()) return false;
    HDC from = shadow_.dc.get();
    auto blit = [&](const PixelBox& r) {
      ::BitBlt(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, from, r.left, r.top, SRCCOPY);
    };
    UniqueRegion region;
    if (pending_.size() > kSeparateBlits) region = MakeRegion();
    if (region) {
      PixelBox all{};
      for (const PixelBox& r : pending_) all = Bounds(all, r);
      ::ExtSelectClipRgn(dc_, region.get(), RGN_COPY);
      blit(all);
      ::SelectClipRgn(dc_, nullptr);
    } else {
      for (const PixelBox& r : pending_) blit(r);
    }
    pending_.clear();
    return true;
  }

 private:
  // Up to this many rectangles are sent one blit each; more, through a region.
  static constexpr size_t kSeparateBlits = 3;

  SpriteCanvas() = default;

  UniqueRegion MakeRegion() {
    static_assert(sizeof(RGNDATAHEADER) == 2 * sizeof(RECT));
    region_.resize(2 + pending_.size());
    auto* data = reinterpret_cast<RGNDATA*>(region_.data());
    PixelBox all{};
    for (size_t i = 0; i < pending_.size(); ++i) {
      const PixelBox& r = pending_[i];
      region_[2 + i] = RECT{r.left, r.top, r.right, r.bottom};
      all = Bounds(all, r);
    }
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(pending_.size());
    data->rdh.nRgnSize = static_cast<DWORD>(pending_.size() * sizeof(RECT));
    data->rdh.rcBound = RECT{all.left, all.top, all.right, all.bottom};
    return UniqueRegion(::ExtCreateRegion(nullptr, static_cast<DWORD>(region_.size() * sizeof(RECT)), data));
  }

  struct Backdrop {
    HDC dc = nullptr;
    std::vector<uint32_t> px;
    ConstPixelPlane plane;
  };

  HWND window_ = nullptr;  // the window drawn on, or null for a memory DC
  HDC dc_ = nullptr;       // the DC it was last drawn through
  int32_t width_ = 0, height_ = 0;
  PixelSurface shadow_;
  bool stale_ = true;
  BackgroundTracker tracker_;
  std::vector<std::unique_ptr<Backdrop>> backgrounds_;
  std::vector<PixelBox> pending_;
  std::vector<RECT> region_;  // the region's data, kept for the next tick
};

SpriteCanvases::SpriteCanvases() = default;
SpriteCanvases::~SpriteCanvases() = default;

std::shared_ptr<SpriteCanvas> SpriteCanvases::For(HDC dest, const SurfaceAllocator& surfaces, bool& refused) {
  refused = false;
  HWND window = ::WindowFromDC(dest);
  std::erase_if(all_, [](const std::weak_ptr<SpriteCanvas>& w) { return w.expired(); });
  for (const auto& w : all_) {
    auto c = w.lock();
    if (c->Of(window, dest)) return c;
  }
  auto c = SpriteCanvas::Make(dest, surfaces, refused);
  if (!c) return c;
  if (showBackground_) c->Repainted(true);
  all_.push_back(c);
  return c;
}

CompositedSprite::~CompositedSprite() = default;

void CompositedSprite::Reset() {
  canvas_.reset();
  dest_ = back_ = nullptr;
  source_ = nullptr;
  trans_ = 0;
  usable_ = refused_ = false;
  slot_ = -1;
  background_ = nullptr;
  mask_.clear();
  colour_.clear();
  bitmapW_ = bitmapH_ = 0;
}

bool CompositedSprite::Prepare(HDC DestDC, HDC BackDC, HBITMAP SourceBitmap, COLORREF TransColor,
                               SpriteCanvases& canvases, const SurfaceAllocator& surfaces) {
  // The destination's copy refused: the other ways draw until Reset.
  if (refused_) return false;
  if (DestDC == dest_ && BackDC == back_ && SourceBitmap == source_ && TransColor == trans_ && canvas_) return usable_;
  if (canvas_ != nullptr && DestDC != dest_) canvas_->Send();
  canvas_.reset();
  dest_ = DestDC;
  back_ = BackDC;
  source_ = SourceBitmap;
  trans_ = TransColor;
  usable_ = false;
  background_ = nullptr;
  mask_.clear();
  colour_.clear();
  bitmapW_ = bitmapH_ = 0;

  canvas_ = canvases.For(DestDC, surfaces, refused_);
  if (!canvas_) return false;
  slot_ = canvas_->Tracker().AddSprite();
  background_ = BackDC != nullptr ? canvas_->Background(BackDC, surfaces) : nullptr;

  // The masks as the blits make them, turned into the destination's 32-bit
  // pixels.
  TransparencyMasks masks;
  if (!masks.Make(DestDC, SourceBitmap, TransColor, surfaces)) return false;
  bitmapW_ = masks.width;
  bitmapH_ = masks.height;
  usable_ = ReadPixels(DestDC, masks.mask.get(), bitmapW_, bitmapH_, mask_, surfaces) &&
            ReadPixels(DestDC, masks.blacked.get(), bitmapW_, bitmapH_, colour_, surfaces);
  return usable_;
}

bool CompositedSprite::Draw(HDC DestDC, HDC BackDC, HBITMAP SourceBitmap, COLORREF TransColor, const SpriteFrame& f,
                            SpriteCanvases& canvases, const SurfaceAllocator& surfaces) {
  const bool ready = Prepare(DestDC, BackDC, SourceBitmap, TransColor, canvases, surfaces);
  const bool needsBackground = !f.tracers && !f.blank;
  const bool fits = f.width > 0 && f.height > 0 && f.srcX >= 0 && f.srcY >= 0 &&
                    int64_t{f.srcX} + f.width <= bitmapW_ && int64_t{f.srcY} + f.height <= bitmapH_;
  if (!ready || !fits || (needsBackground && background_ == nullptr)) {
    // Drawn another way, straight on the destination: what is pending goes
    // first, and the copy no longer matches the screen.
    if (canvas_) {
      canvas_->Send();
      canvas_->MarkStale();
    }
    canvases.showBackground_ = false;
    return false;
  }

  SpriteCanvas& canvas = *canvas_;
  const bool batched = canvases.Batched();
  // Inside ticks the copy is kept matching the screen once it has been read
  // whole: every sprite draws through it, and a repaint marks it. It then
  // shows the tracers what is on the screen, and lets a frame go out as one
  // rectangle. Outside a tick anything may have drawn there since the last
  // frame: a frame with tracers reads its block again, and only the pixels
  // written go out.
  if (batched) {
    if (canvas.Stale()) canvas.ReadAll(DestDC);
  } else if (f.tracers) {
    canvas.ReadBack(DestDC, Intersect(BlockAt(f.posX, f.posY, f.width, f.height), canvas.Pixels().Area()));
  }

  const ConstPixelPlane none{};
  const MaskedImage image{mask_.data(), colour_.data(), bitmapW_, bitmapH_};
  SpriteFrame frame = f;
  frame.stripsOnly = batched && canvases.Unseen();
  const WrittenRects w =
      canvas.Tracker().DrawFrame(canvas.Pixels(), background_ != nullptr ? *background_ : none, image, frame, slot_);
  canvas.Written(DestDC, w, batched);
  if (!batched) {
    canvas.Send();
    canvas.MarkStale();
  }
  return true;
}

SpriteBatch::SpriteBatch(SpriteCanvases& canvases, bool send, TickDrawing drawing)
    : canvases_(canvases), send_(send), unseen_(drawing == TickDrawing::Unseen) {
  ++canvases_.batchDepth_;
  if (unseen_) ++canvases_.unseenDepth_;
}

SpriteBatch::~SpriteBatch() {
  if (unseen_) --canvases_.unseenDepth_;
  if (--canvases_.batchDepth_ > 0 || !send_) return;
  PresentSprites(canvases_);
}

bool PresentSprites(SpriteCanvases& canvases) {
  bool sent = false;
  for (const auto& w : canvases.all_)
    if (auto c = w.lock()) sent = c->Send() || sent;
  // The frame goes out now, not when the thread's GDI batch next fills or
  // the thread next looks at its queue (the message loop may go straight
  // back to waiting).
  if (sent) ::GdiFlush();
  return sent;
}

void DropUnsentSprites(SpriteCanvases& canvases) {
  for (const auto& w : canvases.all_)
    if (auto c = w.lock()) c->Drop();
}

bool SpritesPending(const SpriteCanvases& canvases) {
  for (const auto& w : canvases.all_)
    if (auto c = w.lock(); c && c->Pending()) return true;
  return false;
}

void SpriteSurfacesRepainted(SpriteCanvases& canvases, bool background) {
  canvases.showBackground_ = background;
  for (const auto& w : canvases.all_)
    if (auto c = w.lock()) c->Repainted(background);
}

}  // namespace pellow
