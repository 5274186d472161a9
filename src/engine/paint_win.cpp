#include "engine/paint_win.h"

#include <algorithm>

#include "engine/rounding.h"

namespace pellow {
namespace {

void PaintMasked(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t DestX, int32_t DestY,
                 int32_t Width, int32_t Height, int32_t SourceX, int32_t SourceY, HDC BackDC, bool overBlack) {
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
  SelectGuard srcSel(srcDC.get(), SourceBitmap);
  SelectGuard invSel(invDC.get(), invBmp.get());
  SelectGuard maskSel(maskDC.get(), maskBmp.get());
  SelectGuard workSel(workDC.get(), workBmp.get());
  SelectGuard saveSel(saveDC.get(), saveBmp.get());
  ::SetMapMode(srcDC.get(), ::GetMapMode(DestDC));

  // Keep the source block, to put it back at the end.
  ::BitBlt(saveDC.get(), 0, 0, W, H, srcDC.get(), SourceX, SourceY, SRCCOPY);

  // Mask: the transparent pixels 1, the others 0.
  const COLORREF oldBack = ::SetBkColor(srcDC.get(), TransColor);
  ::BitBlt(maskDC.get(), 0, 0, W, H, srcDC.get(), SourceX, SourceY, SRCCOPY);
  ::SetBkColor(srcDC.get(), oldBack);
  ::BitBlt(invDC.get(), 0, 0, W, H, maskDC.get(), 0, 0, NOTSRCCOPY);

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

void PaintTransparentOverBlack(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t DestX,
                               int32_t DestY, int32_t Width, int32_t Height, int32_t SourceX, int32_t SourceY) {
  PaintMasked(DestDC, SourceBitmap, TransColor, DestX, DestY, Width, Height, SourceX, SourceY, nullptr, true);
}

UniqueBitmap ScaleBitmap(HDC hDC, HBITMAP hSource, float FactorX, float FactorY) {
  UniqueDC sourceDC(::CreateCompatibleDC(hDC));
  UniqueDC scaledDC(::CreateCompatibleDC(hDC));
  BITMAP source{};
  ::GetObjectW(hSource, sizeof source, &source);

  BITMAP scaled = source;
  scaled.bmWidth = Nearest(static_cast<double>(source.bmWidth) * FactorX);
  scaled.bmHeight = Nearest(static_cast<double>(source.bmHeight) * FactorY);
  scaled.bmWidthBytes = ((scaled.bmBitsPixel * scaled.bmWidth + 15) / 16) * 2;  // rows padded to 16 bits
  scaled.bmBits = nullptr;
  UniqueBitmap result(::CreateBitmapIndirect(&scaled));

  SelectGuard sourceSel(sourceDC.get(), hSource);
  SelectGuard scaledSel(scaledDC.get(), result.get());
  ::StretchBlt(scaledDC.get(), 0, 0, scaled.bmWidth, scaled.bmHeight, sourceDC.get(), 0, 0, source.bmWidth,
               source.bmHeight, SRCCOPY);
  return result;
}

void MaskedBlitter::Release() {
  workSel_.reset();
  spriteSel_.reset();
  maskSel_.reset();
  work_.reset();
  sprite_.reset();
  mask_.reset();
  workDC_.reset();
  spriteDC_.reset();
  maskDC_.reset();
  dest_ = nullptr;
  source_ = nullptr;
  back_ = nullptr;
  backW_ = backH_ = 0;
  direct_ = false;
  workBits_ = nullptr;
  bitmapW_ = bitmapH_ = 0;
  maskPixels_.clear();
  spritePixels_.clear();
}

void MaskedBlitter::Prepare(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t Width,
                            int32_t Height) {
  if (Ready() && DestDC == dest_ && SourceBitmap == source_ && TransColor == trans_ && Width == width_ &&
      Height == height_)
    return;
  Release();
  dest_ = DestDC;
  source_ = SourceBitmap;
  trans_ = TransColor;
  width_ = Width;
  height_ = Height;

  BITMAP bm{};
  ::GetObjectW(SourceBitmap, sizeof bm, &bm);
  const int32_t bw = bm.bmWidth, bh = bm.bmHeight;

  // The source is only read: a DC of its own for as long as the masks take.
  UniqueDC srcDC(::CreateCompatibleDC(DestDC));
  SelectGuard srcSel(srcDC.get(), SourceBitmap);
  ::SetMapMode(srcDC.get(), ::GetMapMode(DestDC));

  // Mask of the whole bitmap: the transparent pixels 1, the others 0.
  maskDC_.reset(::CreateCompatibleDC(DestDC));
  mask_.reset(::CreateBitmap(bw, bh, 1, 1, nullptr));
  maskSel_ = SelectGuard(maskDC_.get(), mask_.get());
  const COLORREF oldBack = ::SetBkColor(srcDC.get(), TransColor);
  ::BitBlt(maskDC_.get(), 0, 0, bw, bh, srcDC.get(), 0, 0, SRCCOPY);
  ::SetBkColor(srcDC.get(), oldBack);

  // A copy of the bitmap in its own format with the transparent pixels
  // blacked through the inverse mask, as the plain routine does in place.
  {
    UniqueDC invDC(::CreateCompatibleDC(DestDC));
    UniqueBitmap inv(::CreateBitmap(bw, bh, 1, 1, nullptr));
    SelectGuard invSel(invDC.get(), inv.get());
    ::BitBlt(invDC.get(), 0, 0, bw, bh, maskDC_.get(), 0, 0, NOTSRCCOPY);

    BITMAP copy = bm;
    copy.bmBits = nullptr;
    spriteDC_.reset(::CreateCompatibleDC(DestDC));
    sprite_.reset(::CreateBitmapIndirect(&copy));
    spriteSel_ = SelectGuard(spriteDC_.get(), sprite_.get());
    ::BitBlt(spriteDC_.get(), 0, 0, bw, bh, srcDC.get(), 0, 0, SRCCOPY);
    ::BitBlt(spriteDC_.get(), 0, 0, bw, bh, invDC.get(), 0, 0, SRCAND);
  }

  // One frame's work bitmap, like the destination.
  workDC_.reset(::CreateCompatibleDC(DestDC));
  work_.reset(::CreateCompatibleBitmap(DestDC, Width, Height));
  BITMAP wb{};
  ::GetObjectW(work_.get(), sizeof wb, &wb);
  if (wb.bmBitsPixel == 32 && wb.bmPlanes == 1 && Width > 0 && Height > 0) {
    // Same format, pixels within reach: a 32-bit DIB section instead, and the
    // mask and the blacked copy turned into that format by GDI itself.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    auto toPixels = [&](HDC from, std::vector<uint32_t>& out) {
      bi.bmiHeader.biWidth = bw;
      bi.bmiHeader.biHeight = -bh;
      void* bits = nullptr;
      UniqueDC dc(::CreateCompatibleDC(DestDC));
      UniqueBitmap dib(::CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
      if (bits == nullptr) return false;
      SelectGuard sel(dc.get(), dib.get());
      ::BitBlt(dc.get(), 0, 0, bw, bh, from, 0, 0, SRCCOPY);
      ::GdiFlush();
      const uint32_t* p = static_cast<const uint32_t*>(bits);
      out.assign(p, p + static_cast<size_t>(bw) * bh);
      return true;
    };
    bi.bmiHeader.biWidth = Width;
    bi.bmiHeader.biHeight = -Height;
    void* bits = nullptr;
    UniqueBitmap dib(::CreateDIBSection(workDC_.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bits != nullptr && toPixels(maskDC_.get(), maskPixels_) && toPixels(spriteDC_.get(), spritePixels_)) {
      work_ = std::move(dib);
      workBits_ = static_cast<uint32_t*>(bits);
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

void MaskedBlitter::Paint(int32_t DestX, int32_t DestY, int32_t SourceX, int32_t SourceY, HDC BackDC,
                          bool overBlack) {
  if (!Ready()) return;
  HDC work = workDC_.get();
  const int32_t W = width_, H = height_;
  const bool direct =
      direct_ && SourceX >= 0 && SourceY >= 0 && SourceX + W <= bitmapW_ && SourceY + H <= bitmapH_;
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
    ::BitBlt(work, 0, 0, W, H, maskDC_.get(), SourceX, SourceY, SRCAND);
    ::BitBlt(work, 0, 0, W, H, spriteDC_.get(), SourceX, SourceY, SRCPAINT);
  }
  ::BitBlt(dest_, DestX, DestY, W, H, work, 0, 0, SRCCOPY);
}

}  // namespace pellow
