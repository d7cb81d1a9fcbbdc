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

class Backend;

// A label's text as it is drawn: lines of measured runs at the size that fits the label's box.
struct LabelLayout {
  // One run of a drawn line and its width in pixels.
  struct Run {
    TextSpan span;
    float width = 0;
  };
  std::vector<std::vector<Run>> lines;
  float pixelSize = 0;   // the size the text is drawn at
  float lineHeight = 0;  // pixels from one line's top to the next one's
  Vec2 size;  // pixels: the widest line, and from the first line's top to the last's foot
};

// UTF-8 text drawn on its object. "[RRGGBB]" starts a colour, "[-]" ends the latest one, and a
// line feed starts a new line.
class Label final : public ComponentOf<Label, Component::Kind::Label> {
 public:
  Label() = default;
  explicit Label(std::string initial, float size = 28) : text(std::move(initial)), fontSize(size) {}

  std::string text;
  float fontSize = 28;  // design units, before the object's scale
  Color color;
  TextAlign align = TextAlign::Center;
  float wrapWidth = 0;       // design units; 0 keeps each line whole
  float lineSpacing = 1.2f;  // times the font size
  // The box the text stays inside, in design units before the object's scale, centred on the
  // object (or starting there for a left-aligned label, ending there for a right-aligned one); 0
  // on a side sets no limit. A text too wide or too tall for it, once wrapped, is drawn smaller,
  // a point at a time, down to `minFontSize`; a text that fits is drawn at `fontSize`.
  Vec2 maxSize;
  float minFontSize = 10;

  // The text split into lines of coloured runs, markup removed (wrapping is done when drawn).
  std::vector<TextLine> Lines() const;

  // The text without its markup.
  std::string PlainText() const;

  // Lays the text out for drawing with `pixelsPerUnit` across and up (design units to pixels,
  // the object's scale included), measured by `backend`: wrapped at `wrapWidth`, and shrunk
  // until it fits `maxSize`. The size found is kept until the text or the scale changes. A label
  // with a box starts from `textScale` times its font size (the player's text size), and still
  // shrinks to fit the box; one without a box keeps its size.
  LabelLayout LayOut(Vec2 pixelsPerUnit, Backend& backend, float textScale = 1) const;
  // The same layout, kept in the label until its text, look, box, scale or text scale changes.
  const LabelLayout& LaidOut(Vec2 pixelsPerUnit, Backend& backend, float textScale = 1) const;

 private:
  // The last fit: what it was found for, and the font size that fitted.
  struct Fit {
    std::string text;
    float fontSize = 0, wrapWidth = 0, lineSpacing = 0, minFontSize = 0, textScale = 1;
    Vec2 maxSize, pixelsPerUnit;
    float fitted = 0;
  };
  mutable Fit fit_;
  // The last layout and what it was made with besides the fit's inputs.
  struct Laid {
    const Backend* backend = nullptr;
    Color color;
    LabelLayout layout;
  };
  mutable Laid laidOut_;
  // Lays the text out, shrinking it until it fits, and notes the fit.
  LabelLayout FitAndLayOut(Vec2 pixelsPerUnit, Backend& backend, float textScale) const;
};

// Splits marked-up text into lines of coloured runs, starting in `base`.
std::vector<TextLine> ParseMarkup(const std::string& text, Color base);

}  // namespace sparkhollow::platform
