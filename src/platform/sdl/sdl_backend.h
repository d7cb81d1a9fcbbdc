#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/art_catalog.h"
#include "platform/engine/backend.h"
#include "platform/log.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct Mix_Chunk;
typedef struct _TTF_Font TTF_Font;
typedef struct _SDL_GameController SDL_GameController;

namespace sparkhollow::platform {

// How the SDL window is made.
struct SdlBackendOptions {
  int width = 540;  // window points; portrait
  int height = 960;
  std::string title = "Sparkhollow";
  std::filesystem::path fontFile;  // DejaVu Sans, as the build copies it
  bool hidden = false;             // no visible window (screenshot runs)
  bool vsync = true;
  bool software = false;  // draw on the processor, never probing for GL (quickest to start)
  Log* log = nullptr;     // where problems are reported; standard error when null
  // Where F12 saves a screenshot of the window (numbered PNG files); empty: F12 does nothing.
  std::filesystem::path screenshotFolder;
};

// The engine's backend on SDL2: a resizable window drawn with SDL_Renderer, sprites rasterised
// from their SVG files at the size they are drawn, text from SDL_ttf, sound from SDL_mixer (silent
// when there is no audio device), mouse and touch as one pointer. One at a time per process.
class SdlBackend final : public Backend {
 public:
  // Opens the window and renderer, the font and, when a device is there, the audio. Throws
  // std::runtime_error when the window or renderer cannot be made, or when a visible window
  // is asked for and there is no display (unless SDL_VIDEODRIVER names SDL's memory driver).
  explicit SdlBackend(const ArtCatalog& art, SdlBackendOptions options = {});
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;
  // Frees every texture, font and clip and shuts SDL down.
  ~SdlBackend() override;

  // The renderer's output size in physical pixels.
  Vec2 ScreenSize() const override;
  // The display's DPI, or 160 when it reports none or a value no screen has.
  float Dpi() const override;

  // Drawing as Backend says: sprites from their SVG files cached per drawn size, text in DejaVu
  // Sans cached per text and size, both tinted by their colour.
  void BeginFrame(Color clear, PixelRect view) override;
  void DrawImage(const ImageDraw& image) override;
  void DrawText(const TextDraw& text) override;
  void EndFrame() override;
  Vec2 MeasureText(const std::string& text, float pixelSize) override;

  // The mouse (left, right and middle buttons, with the modifiers held) and the first finger as
  // the pointer in physical pixels; Escape, Backspace, the Android back key and a gamepad's B
  // and Back buttons as back; the game's other keys (arrows, W A S D, Space, Enter, Tab, H, L,
  // Z, Y, F12) as key events, repeats included; a gamepad's buttons as keys (D-pad: arrows,
  // A and Start: Enter, X: H, Y: Shift+Space, shoulders: Shift+Tab and Tab); focus, app
  // background and quit; a resize or an exposed window as Resized, since either needs a redraw.
  // Gamepads are opened as they are plugged in and closed as they go.
  std::vector<InputEvent> PollEvents(double waitSeconds) override;
  // Pushes an event of the game's own into SDL's queue, which ends a wait in PollEvents.
  void Wake() override;
  // How many gamepads are open.
  std::size_t GamepadCount() const { return gamepads_.size(); }
  // Seconds from the performance counter since the backend started.
  double Seconds() const override;
  // The system clock.
  std::chrono::system_clock::time_point Now() const override;

  // SDL_mixer chunks on numbered channels; a muted channel stays muted for later plays.
  int LoadClip(const std::vector<std::uint8_t>& wav) override;
  void PlayClip(int channel, int clip, bool loop) override;
  void StopChannel(int channel) override;
  void MuteChannel(int channel, bool muted) override;

  // The first preferred locale (then LANG), as the string table names languages; else English.
  std::string SystemLanguage() const override;
  // The first preferred locale that names a country, else LC_ALL, LC_MESSAGES or LANG (the
  // first one set); `countryOverride` when it is set (the --country option).
  std::string SystemCountry() const override;
  std::string countryOverride;
  // Opening addresses and the clipboard through SDL; failures are logged.
  void OpenUrl(const std::string& url) override;
  bool CanOpenMail() const override;
  void SetClipboardText(const std::string& text) override;

  // Writes what has been drawn since BeginFrame to a PNG file; call it before EndFrame presents
  // the frame (or use RequestScreenshot). False, with a log line, when it fails.
  bool SaveScreenshot(const std::string& pngPath);
  // Makes the next EndFrame save the frame to a PNG file before presenting it.
  void RequestScreenshot(std::string pngPath) { screenshotPath_ = std::move(pngPath); }
  // True when the latest screenshot asked for with RequestScreenshot was written.
  bool LastScreenshotSaved() const { return lastScreenshotSaved_; }
  // True when an audio device opened (it is opened with the first clip); otherwise every sound
  // call is a no-op.
  bool AudioOk() const { return audioOk_; }
  // The window, for main's own needs (icon, fullscreen).
  SDL_Window* Window() const { return window_; }

 private:
  // One SDL event as the game's input events (most give none); a finger, a key and a gamepad
  // coming or going each have their own part.
  void Translate(const SDL_Event& event, std::vector<InputEvent>& events);
  void TranslateFinger(const SDL_Event& event, std::vector<InputEvent>& events);
  void TranslateKey(const SDL_Event& event, std::vector<InputEvent>& events);
  void TranslateGamepadDevice(const SDL_Event& event);

  // Textures by key, dropping the least recently used past a bound.
  class TextureCache {
   public:
    explicit TextureCache(std::size_t capacity) : capacity_(capacity) {}
    SDL_Texture* Find(const std::string& key);
    void Add(const std::string& key, SDL_Texture* texture);
    void Clear();

   private:
    std::size_t capacity_;
    std::list<std::pair<std::string, SDL_Texture*>> entries_;  // most recent first
    std::unordered_map<std::string, std::list<std::pair<std::string, SDL_Texture*>>::iterator>
        index_;
  };

  // A drawing call of the frame, drawn at EndFrame (or when a screenshot needs the pixels).
  using QueuedDraw = std::variant<ImageDraw, TextDraw>;

  void Shutdown();
  void PrepareSprites();
  void Flush();
  void DrawImageNow(const ImageDraw& image);
  void DrawTextNow(const TextDraw& text);
  void OpenAudio();
  SDL_Texture* SpriteTexture(const std::string& atlas, const std::string& sprite, int width,
                             int height);
  const std::string* SvgText(const std::filesystem::path& file);
  TTF_Font* Font(int pixelSize);
  Vec2 WindowPointsToPixels(float x, float y) const;
  void EnsureChannel(int channel);

  const ArtCatalog& art_;
  SdlBackendOptions options_;
  StderrLog stderrLog_;
  Log* log_;
  bool sdlStarted_ = false;
  // The SDL event type that Wake pushes (SDL's "none" until SDL has started).
  std::uint32_t wakeEvent_ = static_cast<std::uint32_t>(-1);
  bool ttfStarted_ = false;
  bool audioOk_ = false;
  bool audioTried_ = false;
  std::vector<QueuedDraw> queue_;
  Color clear_;
  PixelRect view_;
  bool cleared_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::uint64_t counterStart_ = 0;
  double counterFrequency_ = 1;

  TextureCache sprites_{384};
  TextureCache texts_{512};
  std::map<std::filesystem::path, std::string> svgTexts_;
  std::set<std::string> reportedSprites_;

  std::vector<unsigned char> fontData_;
  bool fontReported_ = false;
  std::map<int, std::pair<TTF_Font*, std::uint64_t>> fonts_;  // pixel size: font, last use
  std::uint64_t fontUse_ = 0;

  std::vector<Mix_Chunk*> clips_;
  std::vector<bool> mutedChannels_;
  int allocatedChannels_ = 0;

  bool gamepadsStarted_ = false;
  std::map<std::int32_t, SDL_GameController*> gamepads_;  // by joystick instance id
  std::int64_t pointerFinger_ = -1;  // the touch that is the pointer, while one is down
  bool fingerDown_ = false;
  std::string screenshotPath_;
  int screenshotCount_ = 0;
  bool announceScreenshot_ = false;
  bool lastScreenshotSaved_ = false;
};

}  // namespace sparkhollow::platform
