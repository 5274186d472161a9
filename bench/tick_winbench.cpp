// One animation tick of 30 sprites at factor 1.5 (52 x 52) on a 1920 x 1080
// surface, side by side in one run: the plain masked blit at every frame, the
// blits with masks and work bitmap made once per sprite, and the saver's own
// path (frames drawn in memory, the tick's pixels sent in one blit).
//
//   tick_winbench.exe [TICKS]     (run under Wine by scripts/bench)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/handles_win.h"
#include "engine/logo_cache_win.h"
#include "engine/paint_win.h"
#include "engine/random.h"
#include "engine/rounding.h"
#include "engine/sprite_win.h"
#include "resources/resource_ids.h"

using namespace pellow;

namespace {

constexpr int32_t kWidth = 1920, kHeight = 1080, kSprites = 30;
constexpr float kFactor = 1.5f;

// A screen-like surface: a bitmap compatible with the screen in a memory DC.
struct Surface {
  Surface(HDC screen, int32_t w, int32_t h)
      : dc(::CreateCompatibleDC(screen)), bitmap(::CreateCompatibleBitmap(screen, w, h)), sel(dc.get(), bitmap.get()) {}
  UniqueDC dc;
  UniqueBitmap bitmap;
  SelectGuard sel;
};

double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

// The saver's sprites in full-screen mode, drawing `path`'s way: same sizes,
// speeds and places for every path.
SpriteList MakeSprites(SpriteCanvases& canvases, DrawPath path, HDC dest, HDC back) {
  Randomize(2024);
  SpriteList sprites;
  ssEngine engine(canvases);
  const Rect32 area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  for (int32_t i = 0; i < kSprites; ++i) {
    float s = kFactor;
    auto sp = engine.CreateSprite(nullptr, back, area, IDB_LOGO_BALL, 0, 1, 1, 1, s, s, i);
    sp->DestHDC = dest;
    sp->Path = path;
    sp->BdrX = kWidth - RoundToInt32(sp->uWidth * 0.8);
    sp->BdrY = kHeight - RoundToInt32(sp->uHeight * 0.8);
    sp->Dx = RoundToInt32((Rnd() * 20 + 1) * static_cast<double>(s));
    sp->Dy = RoundToInt32((Rnd() * 20 + 1) * static_cast<double>(s));
    sp->X = RoundToInt32(sp->BdrX * static_cast<double>(Rnd())) + 1;
    sp->Y = RoundToInt32(sp->BdrY * static_cast<double>(Rnd())) + 1;
    sprites.push_back(std::move(sp));
  }
  return sprites;
}

// As the saver window runs a tick: every sprite's AutoMove in one batch.
void Tick(SpriteCanvases& canvases, const SpriteList& sprites) {
  const SpriteBatch batch(canvases);
  for (auto& s : sprites) s->AutoMove(sprites);
}

// Milliseconds per tick over `ticks` ticks, after a few to warm up (the fast
// path builds its masks at the first frame).
double TimeTicks(DrawPath path, HDC dest, HDC back, int32_t ticks) {
  SpriteCanvases canvases;
  const SpriteList sprites = MakeSprites(canvases, path, dest, back);
  for (int32_t i = 0; i < 5; ++i) Tick(canvases, sprites);
  const double t0 = Now();
  for (int32_t i = 0; i < ticks; ++i) Tick(canvases, sprites);
  return (Now() - t0) * 1000.0 / ticks;
}

// The motion and collisions of a tick alone, without drawing.
double TimePhysics(HDC dest, HDC back, int32_t ticks) {
  SpriteCanvases canvases;
  const SpriteList sprites = MakeSprites(canvases, DrawPath::Fast, dest, back);
  const double t0 = Now();
  for (int32_t i = 0; i < ticks; ++i)
    for (auto& s : sprites)
      if (!s->ResolveCollision(sprites)) s->UpdatePosition();
  return (Now() - t0) * 1000.0 / ticks;
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t ticks = argc > 1 ? std::atoi(argv[1]) : 300;

  // The background is what the saver's snapshot is: a screen-compatible copy
  // of the desktop (run on a 1920 x 1080 screen by scripts/bench); the window
  // is stood for by a screen-compatible bitmap of that size.
  WindowDC screen = WindowDC::Client(nullptr);
  Surface snapshot(screen.get(), kWidth, kHeight);
  ::BitBlt(snapshot.dc.get(), 0, 0, kWidth, kHeight, screen.get(), 0, 0, SRCCOPY);
  const HDC back = snapshot.dc.get();
  Surface dest(screen.get(), kWidth, kHeight);
  ::BitBlt(dest.dc.get(), 0, 0, kWidth, kHeight, back, 0, 0, SRCCOPY);

  std::printf("One tick of %d sprites at factor %.1f on %dx%d, %d ticks each\n", kSprites, kFactor, kWidth, kHeight,
              ticks);
  // Twice in turn, so neither path has the machine to itself.
  double literal = 1e9, prepared = 1e9, fast = 1e9;
  for (int round = 0; round < 2; ++round) {
    literal = std::min(literal, TimeTicks(DrawPath::Literal, dest.dc.get(), back, ticks));
    prepared = std::min(prepared, TimeTicks(DrawPath::Prepared, dest.dc.get(), back, ticks * 10));
    fast = std::min(fast, TimeTicks(DrawPath::Fast, dest.dc.get(), back, ticks * 10));
  }
  const double physics = TimePhysics(dest.dc.get(), back, ticks * 100);
  std::printf("  plain masked blit   %9.3f ms per tick\n", literal);
  std::printf("  prepared masks      %9.3f ms per tick (%.1f x)\n", prepared, literal / prepared);
  std::printf("  saver's path        %9.3f ms per tick (motion, collisions and drawing in memory)\n", fast);
  std::printf("  of which physics    %9.4f ms per tick\n", physics);
  std::printf("  ratio               %9.1f x\n", literal / fast);
  ReleaseLogoCache();
  return 0;
}
