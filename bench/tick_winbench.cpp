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
#include "saver/capture_win.h"
#include "store/globals.h"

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

// The saver's sprites: same sizes, speeds and places for both paths.
void MakeSprites(HDC dest, HDC back) {
  Randomize(2024);
  Sprites.clear();
  ssEngine engine;
  for (int32_t i = 0; i < kSprites; ++i) {
    float s = kFactor;
    auto sp = engine.CreateSprite(nullptr, back, IDB_LOGO_BALL, 0, 1, 1, 1, s, s, i);
    sp->DestHDC = dest;
    sp->BdrX = kWidth - RoundToInt32(sp->uWidth * 0.8);
    sp->BdrY = kHeight - RoundToInt32(sp->uHeight * 0.8);
    sp->Dx = RoundToInt32((Rnd() * 20 + 1) * static_cast<double>(s));
    sp->Dy = RoundToInt32((Rnd() * 20 + 1) * static_cast<double>(s));
    sp->X = RoundToInt32(sp->BdrX * static_cast<double>(Rnd())) + 1;
    sp->Y = RoundToInt32(sp->BdrY * static_cast<double>(Rnd())) + 1;
    Sprites.push_back(std::move(sp));
  }
}

// As the saver window runs a tick: every sprite's AutoMove in one batch.
void Tick() {
  const SpriteBatch batch;
  for (auto& s : Sprites) s->AutoMove();
}

// Milliseconds per tick over `ticks` ticks, after a few to warm up (the fast
// path builds its masks at the first frame).
double TimeTicks(DrawPath path, HDC dest, HDC back, int32_t ticks) {
  SpriteDrawPath = path;
  MakeSprites(dest, back);
  for (int32_t i = 0; i < 5; ++i) Tick();
  const double t0 = Now();
  for (int32_t i = 0; i < ticks; ++i) Tick();
  const double ms = (Now() - t0) * 1000.0 / ticks;
  Sprites.clear();
  return ms;
}

// The motion and collisions of a tick alone, without drawing.
double TimePhysics(HDC dest, HDC back, int32_t ticks) {
  MakeSprites(dest, back);
  const double t0 = Now();
  for (int32_t i = 0; i < ticks; ++i)
    for (auto& s : Sprites)
      if (!s->ResolveCollision()) s->UpdatePosition();
  const double ms = (Now() - t0) * 1000.0 / ticks;
  Sprites.clear();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t ticks = argc > 1 ? std::atoi(argv[1]) : 300;
  ScreenRect = Rect32{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};

  // The background is the saver's own: a snapshot of the desktop (run on a
  // 1920 x 1080 screen by scripts/bench); the window is stood for by a
  // screen-compatible bitmap of that size.
  WindowDC screen = WindowDC::Client(nullptr);
  const Snapshot snapshot = CaptureDesktop(Rect32{0, 0, kWidth - 1, kHeight - 1});
  struct Back {
    HDC dc;
  } back{snapshot.dc()};
  Surface dest(screen.get(), kWidth, kHeight);
  ::BitBlt(dest.dc.get(), 0, 0, kWidth, kHeight, back.dc, 0, 0, SRCCOPY);

  std::printf("One tick of %d sprites at factor %.1f on %dx%d, %d ticks each\n", kSprites, kFactor, kWidth, kHeight,
              ticks);
  // Twice in turn, so neither path has the machine to itself.
  double literal = 1e9, prepared = 1e9, fast = 1e9;
  for (int round = 0; round < 2; ++round) {
    literal = std::min(literal, TimeTicks(DrawPath::Literal, dest.dc.get(), back.dc, ticks));
    prepared = std::min(prepared, TimeTicks(DrawPath::Prepared, dest.dc.get(), back.dc, ticks * 10));
    fast = std::min(fast, TimeTicks(DrawPath::Fast, dest.dc.get(), back.dc, ticks * 10));
  }
  const double physics = TimePhysics(dest.dc.get(), back.dc, ticks * 100);
  std::printf("  plain masked blit   %9.3f ms per tick\n", literal);
  std::printf("  prepared masks      %9.3f ms per tick (%.1f x)\n", prepared, literal / prepared);
  std::printf("  saver's path        %9.3f ms per tick (motion, collisions and drawing in memory)\n", fast);
  std::printf("  of which physics    %9.4f ms per tick\n", physics);
  std::printf("  ratio               %9.1f x\n", literal / fast);
  ReleaseLogoCache();
  return 0;
}
