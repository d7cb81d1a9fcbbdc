#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/backend.h"

namespace sparkhollow::platform {

// The engine without a window: it keeps what a frame drew, what was played and opened, and hands
// out the input and the clock a test sets.
class HeadlessBackend final : public Backend {
 public:
  // One thing done to a sound channel.
  struct AudioEvent {
    enum class Kind { Play, Stop, Mute, Unmute } kind;
    int channel;
    int clip;   // for Play
    bool loop;  // for Play
  };

  Vec2 screenSize{540, 960};
  float dpi = 160;
  std::string language = "English";
  // The system's country ("" as a system that names none).
  std::string country = "US";
  std::chrono::system_clock::time_point now =
      std::chrono::system_clock::from_time_t(1766400000);  // 2025-12-22
  double seconds = 0;

  // What the last finished frame drew, in drawing order.
  std::vector<ImageDraw> images;
  std::vector<TextDraw> texts;
  // For each text of `texts`, how many of `images` were drawn before it (what lies behind it).
  std::vector<std::size_t> imagesBeforeText;
  PixelRect view;  // where the last frame's drawing shows
  Color clear;     // the colour the last frame cleared the window to
  int framesDrawn = 0;
  std::vector<AudioEvent> audio;
  std::vector<std::size_t> clipSizes;  // bytes of each loaded clip, by handle
  std::vector<std::string> openedUrls;
  std::string clipboard;
  // Whether mailto: addresses count as opening a mail program (a test chooses).
  bool canOpenMail = false;
  std::deque<InputEvent> queued;
  // How long the engine offered to wait at each poll (the headless backend never sleeps).
  std::vector<double> waits;
  // How many times work posted from another thread asked the loop to wake.
  std::atomic<int> wakes{0};
  // When set, texts are measured with it (a real font's metrics) instead of the guess.
  std::function<Vec2(const std::string& text, float pixelSize)> measureText;

  Vec2 ScreenSize() const override { return screenSize; }
  float Dpi() const override { return dpi; }
  void BeginFrame(Color clear, PixelRect view) override;
  void DrawImage(const ImageDraw& image) override { frameImages_.push_back(image); }
  void DrawText(const TextDraw& text) override {
    frameTexts_.push_back(text);
    frameImagesBeforeText_.push_back(frameImages_.size());
  }
  void EndFrame() override;
  // `measureText` when set, else a fixed-pitch guess: 0.55 of the size per character, 1.17 sizes
  // high per line.
  Vec2 MeasureText(const std::string& text, float pixelSize) override;
  std::vector<InputEvent> PollEvents(double waitSeconds) override;
  // Counts the wake-ups asked for (the headless backend never sleeps).
  void Wake() override { ++wakes; }
  // Queues a key going down and up, as the next poll hands them out.
  void QueueKeyPress(Key key, Modifiers modifiers = Modifiers::None);
  // Queues a press and a release of a mouse button at a window pixel.
  void QueueClick(Vec2 pixels, PointerButton button = PointerButton::Left,
                  Modifiers modifiers = Modifiers::None);
  double Seconds() const override { return seconds; }
  std::chrono::system_clock::time_point Now() const override { return now; }
  int LoadClip(const std::vector<std::uint8_t>& wav) override;
  void PlayClip(int channel, int clip, bool loop) override;
  void StopChannel(int channel) override;
  void MuteChannel(int channel, bool muted) override;
  std::string SystemLanguage() const override { return language; }
  std::string SystemCountry() const override { return country; }
  void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
  bool CanOpenMail() const override { return canOpenMail; }
  void SetClipboardText(const std::string& text) override { clipboard = text; }

 private:
  std::vector<ImageDraw> frameImages_;
  std::vector<TextDraw> frameTexts_;
  std::vector<std::size_t> frameImagesBeforeText_;
  PixelRect frameView_;
  Color frameClear_;
};

}  // namespace sparkhollow::platform
