/*
 * Parses hex colours, and builds, chains and inverts the affine matrices that carry local points
 * to world space.
 */
#include "platform/engine/math.h"

namespace sparkhollow::platform {
namespace {

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

Color Color::FromHex(const char* hex) {
  int value[6];
  for (int i = 0; i < 6; ++i) {
    // Stops at the terminator, so a short string is not read past its end; characters after the
    // sixth are ignored.
    if (hex[i] == '\0' || (value[i] = HexDigit(hex[i])) < 0) return {};
  }
  return {(value[0] * 16 + value[1]) / 255.0f, (value[2] * 16 + value[3]) / 255.0f,
          (value[4] * 16 + value[5]) / 255.0f, 1.0f};
}

Transform2D Transform2D::FromLocal(Vec3 position, float rotationDegrees, Vec3 scale) {
  const float radians = rotationDegrees * 0.017453292f;
  const float cs = std::cos(radians);
  const float sn = std::sin(radians);
  // Scale applies before rotation: 90 degrees with scale (2, 1) sends (1, 0) to about (0, 2).
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

Transform2D Transform2D::operator*(const Transform2D& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Transform2D Transform2D::Inverse() const {
  const float det = a * d - b * c;
  // A zero scale on either axis ends here; the all-zero result maps every point to the origin.
  if (det == 0) return {0, 0, 0, 0, 0, 0};
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace sparkhollow::platform
