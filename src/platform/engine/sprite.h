#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace sparkhollow::platform {

// A picture from an atlas, drawn centred on its object at `size` design units (before the
// object's scale), tinted by `color` (its alpha is the sprite's transparency).
class Sprite final : public ComponentOf<Sprite, Component::Kind::Sprite> {
 public:
  Sprite() = default;
  Sprite(std::string atlasName, std::string name)
      : atlas(std::move(atlasName)), spriteName(std::move(name)) {}

  std::string atlas;
  std::string spriteName;
  Color color;
  Vec2 size{64, 64};

  float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }

  // Sizes the sprite to its image: the image's pixel size for "@1x" art and every other name,
  // half of it for "@2x" art, so both names of one drawing come out the same size.
  void MakePixelPerfect();
};

}  // namespace sparkhollow::platform
