#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace sparkhollow::platform {

// How a label's lines line up with its object.
enum class TextAlign { Left, Center, Right };

// One run of text in one colour.
struct TextSpan {
  std::string text;
  Color color;
};

// A line of a label: its runs in order.
using TextLine = std::vector<TextSpan>;

// UTF-8 text drawn on its object. "[RRGGBB]" starts a colour, "[-]" ends the latest one, and a
// line feed starts a new line.
class Label : public ComponentOf<Label> {
 public:
  Label() = default;
  explicit Label(std::string initial, float size = 28) : text(std::move(initial)), fontSize(size) {}

  std::string text;
  float fontSize = 28;  // design units, before the object's scale
  Color color;
  TextAlign align = TextAlign::Center;
  float wrapWidth = 0;       // design units; 0 keeps each line whole
  float lineSpacing = 1.2f;  // times the font size

  // The text split into lines of coloured runs, markup removed (wrapping is done when drawn).
  std::vector<TextLine> Lines() const;

  // The text without its markup.
  std::string PlainText() const;
};

// Splits marked-up text into lines of coloured runs, starting in `base`.
std::vector<TextLine> ParseMarkup(const std::string& text, Color base);

}  // namespace sparkhollow::platform
