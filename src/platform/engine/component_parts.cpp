// The small built-in components: sprites, labels, colliders, tweens and audio sources.
#include <algorithm>
#include <cmath>

#include "platform/engine/audio_source.h"
#include "platform/engine/backend.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/label.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"

namespace sparkhollow::platform {

// ---- Sprite -------------------------------------------------------------------

void Sprite::MakePixelPerfect() {
  const Vec2 image = GetEngine().Art().ImageSize(atlas, spriteName);
  // A "@2x" picture holds two pixels per design unit each way, so a 128 x 64 image gets a size of
  // 64 x 32.
  const bool doubleDensity = spriteName.size() >= 3 && spriteName.ends_with("@2x");
  size = doubleDensity ? image * 0.5f : image;
}

// ---- Label --------------------------------------------------------------------

std::vector<TextLine> ParseMarkup(const std::string& text, Color base) {
  // There is one line from the start, so empty text still gives a single empty line and
  // lines.back() is valid throughout.
  std::vector<TextLine> lines(1);
  // A stack of open colours. The base stays at the bottom and is never popped, so a stray "[-]" is
  // swallowed without effect.
  std::vector<Color> colours{base};
  std::string run;
  // Must run before the colour stack or the line changes, because the pending run takes whatever
  // colour and line are last at that moment.
  const auto flush = [&] {
    if (!run.empty()) lines.back().push_back({run, colours.back()});
    run.clear();
  };
  const auto isHex = [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\n') {
      flush();
      lines.emplace_back();
      continue;
    }
    if (ch == '[' && i + 2 < text.size() && text[i + 1] == '-' && text[i + 2] == ']') {
      flush();
      if (colours.size() > 1) colours.pop_back();
      i += 2;
      continue;
    }
    // A colour tag is exactly eight characters, "[" plus six hex digits plus "]". Anything else in
    // brackets, such as "[12]", falls through and is kept as text.
    if (ch == '[' && i + 7 < text.size() && text[i + 7] == ']' &&
        std::all_of(text.begin() + static_cast<long>(i) + 1,
                    text.begin() + static_cast<long>(i) + 7, isHex)) {
      flush();
      Color colour = Color::FromHex(text.c_str() + i + 1);
      // Tags change only the hue; the label's own transparency holds for every span.
      colour.a = base.a;
      colours.push_back(colour);
      i += 7;
      continue;
    }
    run += ch;
  }
  flush();
  return lines;
}

std::vector<TextLine> Label::Lines() const { return ParseMarkup(text, color); }

std::string Label::PlainText() const {
  std::string plain;
  bool firstLine = true;
  for (const TextLine& line : Lines()) {
    if (!firstLine) plain += '\n';
    firstLine = false;
    for (const TextSpan& span : line) plain += span.text;
  }
  return plain;
}

namespace {

// The lines at one pixel size, broken at spaces where a line would pass `wrap` pixels (0: no
// breaks but the text's own).
LabelLayout LayOutAt(const std::vector<TextLine>& text, float pixelSize, float wrap,
                     float lineSpacing, Backend& backend) {
  LabelLayout layout;
  layout.pixelSize = pixelSize;
  layout.lineHeight = pixelSize * lineSpacing;
  for (const TextLine& line : text) {
    layout.lines.emplace_back();
    float width = 0;
    for (const TextSpan& span : line) {
      std::size_t start = 0;
      while (start <= span.text.size()) {
        // A word keeps its trailing space: "big cat" is measured as "big " and "cat", so the run
        // widths add up to the line's width. Without wrapping, the whole span is one run.
        const std::size_t end = wrap > 0 ? span.text.find(' ', start) : std::string::npos;
        const std::string word =
            span.text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
        // Reached for an empty span or one that ends in a space, where start equals the text's
        // length.
        if (word.empty()) break;
        const float w = backend.MeasureText(word, pixelSize).x;
        // The width > 0 test lets a word wider than the limit stand on a line of its own instead
        // of leaving an empty line before it.
        if (wrap > 0 && width > 0 && width + w > wrap) {
          layout.size.x = std::max(layout.size.x, width);
          layout.lines.emplace_back();
          width = 0;
        }
        layout.lines.back().push_back({{word, span.color}, w});
        width += w;
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    layout.size.x = std::max(layout.size.x, width);
  }
  // The glyphs of a line stand 1.17 sizes high, centred in their line.
  layout.size.y =
      layout.lineHeight * static_cast<float>(layout.lines.size() - 1) + pixelSize * 1.17f;
  return layout;
}

}  // namespace

LabelLayout Label::LayOut(Vec2 pixelsPerUnit, Backend& backend, float textScale) const {
  return LaidOut(pixelsPerUnit, backend, textScale);
}

// Two caches work together: fit_ holds the inputs and the size found, laidOut_ adds the backend,
// the colour and the finished lines. A new field that affects layout must be compared here and in
// FitAndLayOut, and stored in fit_. The reference points into the cache, so a later call with
// other inputs overwrites what it shows.
const LabelLayout& Label::LaidOut(Vec2 pixelsPerUnit, Backend& backend, float textScale) const {
  // A label that stays as it is, is drawn from its last layout: no parsing, no measuring.
  const bool same = laidOut_.backend == &backend && laidOut_.color == color && fit_.fitted > 0 &&
                    fit_.text == this->text && fit_.fontSize == fontSize &&
                    fit_.wrapWidth == wrapWidth && fit_.lineSpacing == lineSpacing &&
                    fit_.minFontSize == minFontSize && fit_.maxSize == maxSize &&
                    fit_.pixelsPerUnit == pixelsPerUnit && fit_.textScale == textScale;
  if (!same) laidOut_ = {&backend, color, FitAndLayOut(pixelsPerUnit, backend, textScale)};
  return laidOut_.layout;
}

LabelLayout Label::FitAndLayOut(Vec2 pixelsPerUnit, Backend& backend, float textScale) const {
  const std::vector<TextLine> text = Lines();
  const float wrap = wrapWidth * pixelsPerUnit.x;
  const auto at = [&](float size) {
    return LayOutAt(text, size * pixelsPerUnit.y, wrap, lineSpacing, backend);
  };
  // When only the colour changed, the size found earlier still holds: one layout replaces the
  // whole shrinking search.
  const bool sameFit = fit_.fitted > 0 && fit_.text == this->text && fit_.fontSize == fontSize &&
                       fit_.wrapWidth == wrapWidth && fit_.lineSpacing == lineSpacing &&
                       fit_.minFontSize == minFontSize && fit_.maxSize == maxSize &&
                       fit_.pixelsPerUnit == pixelsPerUnit && fit_.textScale == textScale;
  if (sameFit) return at(fit_.fitted);
  // Half a pixel of slack, so that rounding never shrinks a text that fits.
  const auto fits = [&](const LabelLayout& layout) {
    return (maxSize.x <= 0 || layout.size.x <= maxSize.x * pixelsPerUnit.x + 0.5f) &&
           (maxSize.y <= 0 || layout.size.y <= maxSize.y * pixelsPerUnit.y + 0.5f);
  };
  // Only a label that can shrink into its box grows with the player's text size.
  const bool boxed = maxSize.x > 0 || maxSize.y > 0;
  // In a box, a font size of 20 at a text scale of 1.3 starts the search at 26; outside one it
  // stays 20.
  float size = boxed ? std::round(fontSize * textScale) : fontSize;
  LabelLayout layout = at(size);
  // Steps down one design unit at a time. From 22 with a minimum of 20 it tries 22, 21 and 20,
  // then keeps 20 even if the text still overflows. A label without a box fits at once.
  while (!fits(layout) && size - 1 >= minFontSize) {
    size -= 1;
    layout = at(size);
  }
  fit_ = {this->text, fontSize, wrapWidth,     lineSpacing, minFontSize,
          textScale,  maxSize,  pixelsPerUnit, size};
  return layout;
}

// ---- BoxCollider --------------------------------------------------------------

bool BoxCollider::Contains(Vec2 world) const {
  const Transform2D transform = Object().WorldTransform();
  // A panel shrunk to nothing (a closed panel's scale tween) catches no touch.
  if (std::abs(transform.a * transform.d - transform.b * transform.c) < 1e-9f) return false;
  // Testing in the object's own space takes care of rotation and scale: at world scale 2, a point
  // 60 units from the middle is 30 locally and hits a box 64 wide. The edges count as inside.
  const Vec2 local = transform.Inverse().Apply(world) - center;
  return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f;
}

// ---- Tweens -------------------------------------------------------------------

void Tween::PlayForward() {
  // factor_ is left alone, so a tween turned round midway goes on from where it stands. Played
  // again at its end, it finishes anew on the next step.
  forward_ = true;
  running_ = true;
  enabled = true;
}

void Tween::PlayReverse() {
  forward_ = false;
  running_ = true;
  enabled = true;
}

void Tween::ResetToBeginning() {
  factor_ = 0;
  running_ = false;
  // Applied at once, so the object shows `from` without waiting for a frame, whichever way the
  // tween last ran.
  Apply(ValueAt(0));
}

Vec3 Tween::ValueAt(float factor) const {
  float t = std::clamp(factor, 0.0f, 1.0f);
  switch (easing) {
    case Easing::Linear:
      break;
    case Easing::EaseInOut:
      // Slow at both ends: 0.25 becomes about 0.156, while 0.5 stays 0.5.
      t = t * t * (3 - 2 * t);
      break;
    case Easing::EaseOutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1;
      const float u = t - 1;
      // Runs from 0 to 1 but passes 1 on the way: at half time t is about 1.09, so the value
      // overshoots before it settles.
      t = 1 + c3 * u * u * u + c1 * u * u;
      break;
    }
  }
  return Lerp(from, to, t);
}

bool Tween::Advance(float dt) {
  if (!running_) return false;
  // A step of 0.1 s in a 0.5 s tween moves factor_ by 0.2. A duration of zero or less jumps to the
  // end in one step, avoiding the division.
  const float step = duration <= 0 ? 1.0f : dt / duration;
  factor_ = std::clamp(factor_ + (forward_ ? step : -step), 0.0f, 1.0f);
  Apply(ValueAt(factor_));
  if ((forward_ && factor_ >= 1) || (!forward_ && factor_ <= 0)) {
    // True is returned only on the step that reaches the end. The engine runs the onFinished
    // handlers after stepping the tweens, so a handler may start this one again without the flag
    // being cleared behind it.
    running_ = false;
    return true;
  }
  return false;
}

void ScaleTween::Apply(Vec3 value) { Object().localScale = value; }

void PositionTween::Apply(Vec3 value) { Object().localPosition = value; }

// Only z is used; x and y of `from` and `to` have no effect.
void RotationTween::Apply(Vec3 value) { Object().SetLocalRotation({0, 0, value.z}); }

// ---- AudioSource --------------------------------------------------------------

void AudioSource::Begin(std::shared_ptr<const AudioClip> what, bool looping) {
  Engine& engine = GetEngine();
  // The channel is allocated on the first start and kept for later ones. Until then it is -1,
  // which the other methods take as nothing to tell the backend.
  if (channel_ < 0) channel_ = engine.AllocateChannel();
  // Stopping comes before the null check, so starting a null clip silences the source.
  engine.GetBackend().StopChannel(channel_);
  playing_ = std::move(what);
  if (!playing_) return;
  const int handle = engine.ClipHandle(*playing_);
  engine.GetBackend().PlayClip(channel_, handle, looping);
  // A mute set before the first start had no channel to go to, so it is passed on here.
  engine.GetBackend().MuteChannel(channel_, muted_);
}

void AudioSource::Play() { Begin(clip, loop); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> once) {
  Begin(std::move(once), false);
}

void AudioSource::Stop() {
  if (channel_ >= 0) GetEngine().GetBackend().StopChannel(channel_);
  // The mute flag and the channel survive a stop, ready for the next start.
  playing_.reset();
}

void AudioSource::SetMute(bool muted) {
  muted_ = muted;
  if (channel_ >= 0) GetEngine().GetBackend().MuteChannel(channel_, muted);
}

void AudioSource::Destroyed() {
  if (channel_ >= 0) GetEngine().GetBackend().StopChannel(channel_);
}

}  // namespace sparkhollow::platform
