#pragma once

#include <cmath>
#include <cstdint>

namespace sparkhollow::platform {

// A point or size in the design space (500 units wide at camera size 1, y up).
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

// A local position, scale or rotation as the scene stores it (z is kept but not drawn).
struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
};

// Linear interpolation between two vectors.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// A colour with alpha, each channel 0 to 1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  // A colour from "RRGGBB" hex digits; white when the text is not six hex digits.
  static Color FromHex(const char* hex);
  constexpr bool operator==(const Color&) const = default;
};

// A 2-D affine transform (rotation, non-uniform scale and translation) from local to world.
struct Transform2D {
  float a = 1, b = 0, c = 0, d = 1;  // x' = a x + c y + tx, y' = b x + d y + ty
  float tx = 0, ty = 0;

  // The transform of a child placed at position p, rotated by degrees, scaled by s.
  static Transform2D FromLocal(Vec3 position, float rotationDegrees, Vec3 scale);
  Transform2D operator*(const Transform2D& child) const;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Transform2D Inverse() const;
  // The rotation of the transform in degrees, counter-clockwise.
  float RotationDegrees() const { return std::atan2(b, a) * 57.29578f; }
  // The lengths of the transformed unit axes.
  Vec2 ScaleFactors() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

}  // namespace sparkhollow::platform
