/*
 * Records what the engine draws and plays, and feeds it scripted input. Drawing calls between
 * BeginFrame and EndFrame collect in private frame lists, and EndFrame moves them to the public
 * fields, so a test sees whole frames only. Input waits in queued until PollEvents hands it all
 * over at once. Sound calls become entries in audio.
 */
#include "platform/headless/headless_backend.h"

namespace sparkhollow::platform {

void HeadlessBackend::BeginFrame(Color clear, PixelRect frameView) {
  frameClear_ = clear;
  frameView_ = frameView;
  frameImages_.clear();
  frameTexts_.clear();
  frameImagesBeforeText_.clear();
}

void HeadlessBackend::EndFrame() {
  // The moved-from lists are not used again until BeginFrame clears them, so each frame must start
  // with BeginFrame.
  images = std::move(frameImages_);
  texts = std::move(frameTexts_);
  imagesBeforeText = std::move(frameImagesBeforeText_);
  view = frameView_;
  clear = frameClear_;
  ++framesDrawn;
}

Vec2 HeadlessBackend::MeasureText(const std::string& text, float pixelSize) {
  if (measureText) return measureText(text, pixelSize);
  // Count code points, not bytes, so Cyrillic measures like Latin.
  std::size_t characters = 0;
  // A UTF-8 continuation byte has 10 as its top bits and is skipped: two Cyrillic letters take
  // four bytes but count as 2, giving a width of 22 at size 20. A line break counts as one more
  // character and adds no height.
  for (const unsigned char ch : text) characters += (ch & 0xC0) != 0x80 ? 1 : 0;
  return {static_cast<float>(characters) * pixelSize * 0.55f, pixelSize * 1.17f};
}

std::vector<InputEvent> HeadlessBackend::PollEvents(double waitSeconds) {
  waits.push_back(waitSeconds);
  std::vector<InputEvent> events(queued.begin(), queued.end());
  queued.clear();
  return events;
}

void HeadlessBackend::QueueKeyPress(Key key, Modifiers modifiers) {
  // The back key has event kinds of its own, so it never arrives as a plain KeyDown or KeyUp.
  const bool back = key == Key::Back;
  queued.push_back({back ? InputEvent::Kind::BackDown : InputEvent::Kind::KeyDown,
                    {},
                    PointerButton::Left,
                    key,
                    modifiers});
  queued.push_back({back ? InputEvent::Kind::BackUp : InputEvent::Kind::KeyUp,
                    {},
                    PointerButton::Left,
                    key,
                    modifiers});
}

void HeadlessBackend::QueueClick(Vec2 pixels, PointerButton button, Modifiers modifiers) {
  queued.push_back({InputEvent::Kind::PointerDown, pixels, button, Key::None, modifiers});
  queued.push_back({InputEvent::Kind::PointerUp, pixels, button, Key::None, modifiers});
}

int HeadlessBackend::LoadClip(const std::vector<std::uint8_t>& wav) {
  clipSizes.push_back(wav.size());
  // The handle is the clip's index in clipSizes, starting at 0; only the size is kept, not the
  // sound.
  return static_cast<int>(clipSizes.size()) - 1;
}

void HeadlessBackend::PlayClip(int channel, int clip, bool loop) {
  audio.push_back({AudioEvent::Kind::Play, channel, clip, loop});
}

void HeadlessBackend::StopChannel(int channel) {
  // Stop, mute and unmute name no clip, so -1 fills the field, which no handle from LoadClip
  // equals.
  audio.push_back({AudioEvent::Kind::Stop, channel, -1, false});
}

void HeadlessBackend::MuteChannel(int channel, bool muted) {
  audio.push_back({muted ? AudioEvent::Kind::Mute : AudioEvent::Kind::Unmute, channel, -1, false});
}

}  // namespace sparkhollow::platform
