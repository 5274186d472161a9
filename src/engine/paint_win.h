// Drawing a bitmap with a transparent colour, and stretching one.
//
// Three ways give the same pixels: PaintTransparent, the plain masked blit
// that builds its masks and work bitmaps at every call (kept as the reference,
// for tests and benchmarks); MaskedBlitter, which builds them once per sprite
// and only blits at each frame; and CompositedSprite, which draws in memory on
// a copy of the destination shared by all the sprites drawing there and sends
// only the pixels written to the screen, once per tick (what the saver draws
// with wherever the destination has 32-bit pixels).
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/desktop_win.h"
#include "common/handles_win.h"
#include "engine/compositor.h"

namespace pellow {

// Copies the Width x Height block at (SourceX, SourceY) of SourceBitmap to
// (DestX, DestY) of DestDC; pixels of colour TransColor show the same block of
// BackDC instead (BackDC null: DestDC itself). Width or Height 0 means the
// bitmap's full width or height. DestDC is written once; SourceBitmap is left
// as it was (it is changed and restored on the way).
void PaintTransparent(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t DestX, int32_t DestY,
                      int32_t Width, int32_t Height, int32_t SourceX, int32_t SourceY, HDC BackDC);

// The same, the transparent pixels showing black (the blank background).
void PaintTransparentOverBlack(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t DestX, int32_t DestY,
                               int32_t Width, int32_t Height, int32_t SourceX, int32_t SourceY);

// A new bitmap of the source's format: hSource stretched by the two factors
// (each size rounded to the nearest, halves to even).
UniqueBitmap ScaleBitmap(HDC hDC, HBITMAP hSource, float FactorX, float FactorY);

// A bitmap selected into a memory DC of its own, both freed with it (the DC's
// first bitmap put back, then the bitmap deleted, then the DC).
struct SelectedBitmap {
  UniqueDC dc;
  UniqueBitmap bitmap;
  SelectGuard sel;

  // Takes `b` into a new DC compatible with `like`; false (nothing kept) when
  // either is missing.
  bool Make(HDC like, UniqueBitmap b);
  // Frees them in that order.
  void Release();
  HDC get() const { return dc.get(); }
};

// What the masked blit makes of a bitmap with a transparent colour, for the
// whole bitmap at once: a monochrome mask with the transparent pixels 1 and
// the others 0, and a copy of the bitmap in its own format with the
// transparent pixels blacked through the inverse mask.
struct TransparencyMasks {
  SelectedBitmap mask;
  SelectedBitmap blacked;
  int32_t width = 0, height = 0;

  // Makes both for drawing on DestDC; false, nothing kept, when a surface is
  // refused.
  bool Make(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, const SurfaceAllocator& surfaces);
  void Release();
};

// The masked blit of one sprite with everything made once: a monochrome mask
// of the transparent pixels, a copy of the bitmap with those pixels blacked,
// and a work bitmap of one frame. No GDI object is made per frame, and the
// pixels are those PaintTransparent gives.
//
// On a 32-bit destination the work bitmap is a DIB section and the two
// masking steps are done on its pixels, with the mask and the blacked copy
// already converted by GDI to that format: a frame is then two blits (in from
// the background, out to the destination). Otherwise the masking stays four
// blits.
class MaskedBlitter {
 public:
  MaskedBlitter() = default;
  MaskedBlitter(const MaskedBlitter&) = delete;
  MaskedBlitter& operator=(const MaskedBlitter&) = delete;
  ~MaskedBlitter() { Release(); }

  // Makes (or remakes, when any argument changed since the last call) the
  // masks of SourceBitmap and a frame of Width x Height compatible with DestDC.
  // When a bitmap is refused nothing is kept (Ready() is false) and the same
  // arguments are not tried again.
  void Prepare(HDC DestDC, HBITMAP SourceBitmap, COLORREF TransColor, int32_t Width, int32_t Height,
               const SurfaceAllocator& surfaces = SystemSurfaces());

  // Draws the frame at (SourceX, SourceY) to (DestX, DestY) of the DC given to
  // Prepare, the transparent pixels showing BackDC (null: the destination
  // itself) or, with overBlack, black.
  void Paint(int32_t DestX, int32_t DestY, int32_t SourceX, int32_t SourceY, HDC BackDC, bool overBlack);

  // Frees every object made (also done by the destructor).
  void Release();

  bool Ready() const { return static_cast<bool>(work_); }

 private:
  HDC dest_ = nullptr;
  HBITMAP source_ = nullptr;
  COLORREF trans_ = 0;
  int32_t width_ = 0, height_ = 0;
  bool refused_ = false;  // a bitmap for these arguments was refused

  // The background surface last painted from, and its size when it is a
  // memory DC (0 x 0 when unknown): a frame that reaches past it needs its
  // work bitmap cleared first.
  HDC back_ = nullptr;
  int32_t backW_ = 0, backH_ = 0;

  // The work bitmap, selected into its DC for the blitter's life (a guard puts
  // the DC's first bitmap back before the bitmap and then the DC are
  // deleted), and the masks.
  UniqueDC workDC_;
  UniqueBitmap work_;
  SelectGuard workSel_;
  TransparencyMasks masks_;

  // The direct way: the work bitmap's pixels, and the mask (0x..FFFFFF where
  // transparent, 0 elsewhere) and the blacked copy of the whole bitmap, as the
  // 32-bit pixels GDI's SRCAND and SRCPAINT would combine.
  bool direct_ = false;
  uint32_t* workBits_ = nullptr;
  int32_t bitmapW_ = 0, bitmapH_ = 0;
  std::vector<uint32_t> maskPixels_, spritePixels_;
};

// The copies in memory of the destinations some sprites draw on, one per
// window or memory DC and shared by every sprite that draws there, and
// whether a tick is open. The saver keeps one for as long as its sprites: they
// draw through it (it must outlive them), and its ticks and repaints name it.
class SpriteCanvas;
class SpriteCanvases {
 public:
  SpriteCanvases();
  ~SpriteCanvases();
  SpriteCanvases(const SpriteCanvases&) = delete;
  SpriteCanvases& operator=(const SpriteCanvases&) = delete;

  // The canvas of the window (or memory DC) that `dest` draws on: the one
  // already made, or a new one. Null when the destination has no 32-bit
  // pixels or no known size, or when its copy was refused (`refused` is then
  // true).
  std::shared_ptr<SpriteCanvas> For(HDC dest, const SurfaceAllocator& surfaces, bool& refused);

  // Whether a tick (a SpriteBatch) is open.
  bool Batched() const { return batchDepth_ > 0; }
  // Whether the open tick is one that will not be shown.
  bool Unseen() const { return unseenDepth_ > 0; }

 private:
  friend class SpriteBatch;
  friend bool PresentSprites(SpriteCanvases& canvases);
  friend bool SpritesPending(const SpriteCanvases& canvases);
  friend void DropUnsentSprites(SpriteCanvases& canvases);
  friend void SpriteSurfacesRepainted(SpriteCanvases& canvases, bool background);
  friend class CompositedSprite;

  std::vector<std::weak_ptr<SpriteCanvas>> all_;
  int32_t batchDepth_ = 0;
  int32_t unseenDepth_ = 0;
  // The destinations were last painted whole with the sprites' background,
  // and nothing but the canvases drew there since.
  bool showBackground_ = false;
};

// A sprite's own side of drawing in memory: its masks as 32-bit pixels (made
// once), and the canvas of its destination, shared with every sprite that
// draws there.
class CompositedSprite {
 public:
  CompositedSprite() = default;
  CompositedSprite(const CompositedSprite&) = delete;
  CompositedSprite& operator=(const CompositedSprite&) = delete;
  ~CompositedSprite();

  // Draws frame `f` of SourceBitmap (TransColor transparent) on DestDC over
  // BackDC, as the masked blit and the strip copies would, on DestDC's canvas
  // in `canvases`. Inside a tick of `canvases` the pixels reach DestDC when
  // the tick ends; otherwise at once. False when this destination, background
  // or frame cannot be drawn this way (another way must draw it then;
  // anything pending has been sent first), also when a surface it needs was
  // refused: it is then not asked for again until Reset.
  bool Draw(HDC DestDC, HDC BackDC, HBITMAP SourceBitmap, COLORREF TransColor, const SpriteFrame& f,
            SpriteCanvases& canvases, const SurfaceAllocator& surfaces = SystemSurfaces());

  // Forgets the destination and the background (they changed size): the next
  // Draw makes everything again.
  void Reset();

 private:
  bool Prepare(HDC DestDC, HDC BackDC, HBITMAP SourceBitmap, COLORREF TransColor, SpriteCanvases& canvases,
               const SurfaceAllocator& surfaces);

  std::shared_ptr<SpriteCanvas> canvas_;
  HDC dest_ = nullptr, back_ = nullptr;
  HBITMAP source_ = nullptr;
  COLORREF trans_ = 0;
  bool usable_ = false;
  bool refused_ = false;                         // the destination's copy was refused
  int32_t slot_ = -1;                            // the sprite's number in the canvas's tracker
  const ConstPixelPlane* background_ = nullptr;  // owned by the canvas
  std::vector<uint32_t> mask_, colour_;
  int32_t bitmapW_ = 0, bitmapH_ = 0;
};

// What a tick draws in memory: every frame in full, or, for a tick that will
// not be shown because a later one is drawn before the next present, only the
// strips its sprites uncover (frames with tracers are drawn in full anyway).
// The first tick drawn in full after unseen ones holds the same pixels as if
// every tick had been drawn in full.
enum class TickDrawing { Full, Unseen };

// One animation tick of the sprites drawing through `canvases`: while one is
// open, those drawing in memory keep their pixels, and all of them go to the
// screen when it closes, one blit per destination (with `send` false they
// stay in memory until PresentSprites: several ticks then reach the screen
// as one frame). Open one around the AutoMove of every sprite; the sprites
// that draw in it must outlive it.
class SpriteBatch {
 public:
  explicit SpriteBatch(SpriteCanvases& canvases, bool send = true, TickDrawing drawing = TickDrawing::Full);
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

 private:
  SpriteCanvases& canvases_;
  bool send_;
  bool unseen_;
};

// Sends what the ticks since the last present drew in memory; false when
// there was nothing to send.
bool PresentSprites(SpriteCanvases& canvases);

// Whether ticks drew something in memory that has not been presented yet.
bool SpritesPending(const SpriteCanvases& canvases);

// Forgets what the ticks drew in memory and did not send (they wrote the
// pixels the screen shows already); the copies in memory stay as drawn.
void DropUnsentSprites(SpriteCanvases& canvases);

// Something other than the sprites drew on the destinations of `canvases`
// (the window was repainted): what is on the screen is read again before a
// sprite draws with tracers, and what was not presented yet is dropped. With
// `background`, the whole of each destination now shows the background the
// sprites restore (black for the blank one): the strips are then restored
// only where an image may still lie.
void SpriteSurfacesRepainted(SpriteCanvases& canvases, bool background = false);

}  // namespace pellow
