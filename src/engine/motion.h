// Sprite motion and collisions, free of any window: one step of motion with
// the border bounce, the box test, and the mass-based exchange of velocities
// between two touching sprites.
//
// The routines work on any type with the sprite's motion fields (Index, X, Y,
// uWidth, uHeight, Dx, Dy, DDx, DDy, BdrX, BdrY, Mass): ssSprite in the saver,
// SpriteBody in tests and benchmarks. A "sequence" is a vector of bodies, of
// pointers or of unique_ptrs to bodies, indexed like the saver's Sprites.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/rounding.h"

namespace pellow {

// The motion state of one sprite, without anything to draw.
struct SpriteBody {
  int32_t Index = 0;
  int32_t X = 0, Y = 0;
  int32_t uWidth = 0, uHeight = 0;
  int32_t Dx = 0, Dy = 0;
  int32_t DDx = 1, DDy = 1;
  int32_t BdrX = 0, BdrY = 0;
  int32_t Mass = 0;
};

// Angle of the slope Rise/Run in (-pi/2, pi/2); a vertical slope (Run 0) gives
// pi/2, -pi/2 or 0 after the sign of Rise.
void SlopeAngle(double Rise, double Run, double& Angle);

// New velocities of two touching sprites.
struct CollisionVelocities {
  int32_t Dx = 0, Dy = 0;            // this sprite
  int32_t OtherDx = 0, OtherDy = 0;  // the other one
};

// The elastic exchange along the line joining the centres: (dx, dy) goes from
// this sprite's centre to the other's; m1, m2 are the masses.
CollisionVelocities CollisionResponse(int32_t dx, int32_t dy, int32_t Dx1, int32_t Dy1, int32_t m1, int32_t Dx2,
                                      int32_t Dy2, int32_t m2);

// Separation moves one of the two sprites a step at a time until their boxes
// part. A sprite moving at least one pixel per step crosses any real screen
// (GDI coordinates stay below 32,768) and back well within this many steps, so
// in the saver the bound never cuts a separation short; it only ends inputs
// that can never part (say, a sprite whose only motion keeps it inside a box
// spanning its whole area), so no tick can hang. The two stay touching then.
inline constexpr int32_t kMaxSeparationSteps = 65536;

namespace motion_detail {
template <typename T>
struct IsUniquePtr : std::false_type {};
template <typename T, typename D>
struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

// The body an element of a sequence stands for (null for an empty slot).
template <typename E>
auto* Body(E& element) {
  if constexpr (IsUniquePtr<std::remove_cv_t<E>>::value) {
    return element.get();
  } else if constexpr (std::is_pointer_v<E>) {
    return element;
  } else {
    return &element;
  }
}
}  // namespace motion_detail

// One step of motion (integer arithmetic): move by the velocity, turn back
// from the edges of [0, BdrX] x [0, BdrY], then apply the factors DDx, DDy.
// The position is never clamped.
template <typename S>
void UpdatePosition(S& s) {
  s.X = AddWrap(s.X, s.Dx);
  s.Y = AddWrap(s.Y, s.Dy);
  if (s.X < 0) s.Dx = AbsWrap(s.Dx);
  if (s.X > s.BdrX) s.Dx = NegWrap(AbsWrap(s.Dx));
  if (s.Y < 0) s.Dy = AbsWrap(s.Dy);
  if (s.Y > s.BdrY) s.Dy = NegWrap(AbsWrap(s.Dy));
  s.Dx = MulWrap(s.Dx, s.DDx);
  s.Dy = MulWrap(s.Dy, s.DDy);
}

// Does self's box touch other's (bounds included)? Only self's edges are
// tested: along an axis where other lies strictly inside self, with neither of
// self's edges in other's range, there is no contact. A sprite never collides
// with itself.
template <typename S>
bool CollisionTest(const S& self, const S& other) {
  if (&self == &other) return false;
  const int64_t x1 = self.X, x2 = int64_t{self.X} + self.uWidth;
  const int64_t y1 = self.Y, y2 = int64_t{self.Y} + self.uHeight;
  const int64_t ox1 = other.X, ox2 = int64_t{other.X} + other.uWidth;
  const int64_t oy1 = other.Y, oy2 = int64_t{other.Y} + other.uHeight;
  const bool xTouch = (x1 >= ox1 && x1 <= ox2) || (x2 >= ox1 && x2 <= ox2);
  const bool yTouch = (y1 >= oy1 && y1 <= oy2) || (y2 >= oy1 && y2 <= oy2);
  return xTouch && yTouch;
}

// Exchanges momentum between self and every sprite of higher index in
// `sprites` that it touches, then separates each such pair. True when there was
// at least one collision. Each pair is thus examined once per tick, by its
// lower-indexed member.
template <typename Seq, typename S>
bool ResolveCollision(Seq& sprites, S& self) {
  bool result = false;
  const int64_t count = static_cast<int64_t>(sprites.size());
  for (int64_t i = int64_t{self.Index} + 1; i < count; ++i) {
    if (i < 0) continue;
    S* other = motion_detail::Body(sprites[static_cast<size_t>(i)]);
    if (other == nullptr || !CollisionTest(self, *other)) continue;

    // Centres; halving truncates toward zero.
    const int64_t c1x = int64_t{self.X} + self.uWidth / 2, c1y = int64_t{self.Y} + self.uHeight / 2;
    const int64_t c2x = int64_t{other->X} + other->uWidth / 2, c2y = int64_t{other->Y} + other->uHeight / 2;
    const CollisionVelocities v = CollisionResponse(static_cast<int32_t>(c2x - c1x), static_cast<int32_t>(c2y - c1y),
                                                    self.Dx, self.Dy, self.Mass, other->Dx, other->Dy, other->Mass);
    self.Dx = v.Dx;
    self.Dy = v.Dy;
    other->Dx = v.OtherDx;
    other->Dy = v.OtherDy;

    // Separation, unless nobody moves at all.
    if (v.Dx != 0 || v.Dy != 0 || v.OtherDx != 0 || v.OtherDy != 0) {
      for (int32_t step = 0; step < kMaxSeparationSteps && CollisionTest(self, *other); ++step) {
        if (self.Dx == 0 && self.Dy == 0) {
          if (other->Dx == 0 && other->Dy == 0) break;
          UpdatePosition(*other);
        } else {
          UpdatePosition(self);
        }
      }
    }
    result = true;
  }
  return result;
}

}  // namespace pellow
