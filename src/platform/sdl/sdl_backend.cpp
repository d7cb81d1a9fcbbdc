#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace sparkhollow::platform {
namespace {

// Sprites larger than this are drawn from a smaller raster, stretched; no screen needs more.
constexpr int kMaxRaster = 4096;
// Sound channels opened up front; a source with a higher channel number grows the set.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
// Open font sizes kept; a label whose size is tweened would otherwise open one per frame.
constexpr std::size_t kMaxFonts = 32;
// What a player without a display is told.
constexpr const char* kDisplayNeeded =
    "The game needs a display: run it on an X11 or Wayland desktop (DISPLAY or WAYLAND_DISPLAY "
    "set). Without one, SDL_VIDEODRIVER=offscreen works for --screenshot.";

Uint8 Channel(float value) {
  return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void Modulate(SDL_Texture* texture, const Color& color) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

SDL_Texture* UploadSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (texture != nullptr) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

std::string FormatNumber(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The opening tag's attributes without one named attribute (name="..." or name='...').
std::string WithoutAttribute(std::string tag, const std::string& name) {
  std::size_t from = 0;
  for (std::size_t at; (at = tag.find(name, from)) != std::string::npos;) {
    from = at + 1;
    // Only a whole attribute name: "width" must not match inside "stroke-width".
    if (at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1])) == 0) continue;
    const std::size_t equals = tag.find_first_not_of(" \t\r\n", at + name.size());
    if (equals == std::string::npos || tag[equals] != '=') continue;
    const std::size_t quote = tag.find_first_not_of(" \t\r\n", equals + 1);
    if (quote == std::string::npos || (tag[quote] != '"' && tag[quote] != '\'')) continue;
    const std::size_t end = tag.find(tag[quote], quote + 1);
    if (end == std::string::npos) break;
    tag.erase(at - 1, end + 2 - at);  // with the space before it
    from = at - 1;
  }
  return tag;
}

// The drawing with its root sized to exactly width x height, stretched to fill it: the SVG
// loader keeps a drawing's aspect, which would leave a panel drawn wider than its file blurred.
std::string StretchedSvg(const std::string& svg, int width, int height) {
  const std::size_t open = svg.find("<svg");
  const std::size_t close = open == std::string::npos ? open : svg.find('>', open);
  if (close == std::string::npos) return svg;
  const std::string original = svg.substr(open + 4, close - open - 4);
  const Vec2 declared = ArtCatalog::SvgSize(svg.substr(open, close - open + 1));
  std::string tag = original;
  for (const char* name : {"width", "height", "preserveAspectRatio"}) {
    tag = WithoutAttribute(tag, name);
  }
  std::string root = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                     "\" preserveAspectRatio=\"none\"";
  const bool hasViewBox = WithoutAttribute(original, "viewBox").size() != original.size();
  if (!hasViewBox && declared.x > 0 && declared.y > 0) {
    root += " viewBox=\"0 0 " + FormatNumber(declared.x) + " " + FormatNumber(declared.y) + "\"";
  }
  return svg.substr(0, open + 4) + root + tag + svg.substr(close);
}

// The drawing rasterised at exactly width x height pixels (stretched when its own aspect
// differs); safe to call from several threads at once.
SDL_Surface* RasterizeSvg(const std::string& svg, int width, int height) {
  // Drawn with another aspect than its file's: rasterise it stretched rather than scale pixels.
  const Vec2 declared = ArtCatalog::SvgSize(svg.substr(0, 2048));
  const bool keepsAspect =
      declared.x <= 0 || declared.y <= 0 ||
      std::abs(declared.x * static_cast<float>(height) - declared.y * static_cast<float>(width)) <=
          std::max(declared.x, declared.y) * 1.5f;
  const std::string stretched = keepsAspect ? std::string() : StretchedSvg(svg, width, height);
  const std::string& text = keepsAspect ? svg : stretched;
  SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface =
      keepsAspect ? IMG_LoadSizedSVG_RW(source, width, height) : IMG_LoadSVG_RW(source);
  SDL_RWclose(source);
  return surface;
}

bool IsBackKey(SDL_Keycode key) {
  return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

// The game's key for an SDL key; Key::None for keys the game does not use. Letters follow the
// keyboard's layout (Ctrl+Z is the key marked Z).
Key GameKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_h:
      return Key::H;
    case SDLK_l:
      return Key::L;
    case SDLK_z:
      return Key::Z;
    case SDLK_y:
      return Key::Y;
    case SDLK_F12:
      return Key::F12;
    default:
      return Key::None;
  }
}

Modifiers GameModifiers(unsigned mod) {
  Modifiers held = Modifiers::None;
  if ((mod & KMOD_SHIFT) != 0) held = held | Modifiers::Shift;
  if ((mod & KMOD_CTRL) != 0) held = held | Modifiers::Ctrl;
  if ((mod & KMOD_ALT) != 0) held = held | Modifiers::Alt;
  return held;
}

// A gamepad button as the key (and modifiers) it stands for; Key::None for the rest.
std::pair<Key, Modifiers> GamepadKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return {Key::Up, Modifiers::None};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return {Key::Down, Modifiers::None};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return {Key::Left, Modifiers::None};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return {Key::Right, Modifiers::None};
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
      return {Key::Enter, Modifiers::None};
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return {Key::Back, Modifiers::None};
    case SDL_CONTROLLER_BUTTON_X:
      return {Key::H, Modifiers::None};
    case SDL_CONTROLLER_BUTTON_Y:
      return {Key::Space, Modifiers::Shift};
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return {Key::Tab, Modifiers::Shift};
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return {Key::Tab, Modifiers::None};
    default:
      return {Key::None, Modifiers::None};
  }
}

PointerButton GameButton(Uint8 button) {
  return button == SDL_BUTTON_RIGHT    ? PointerButton::Right
         : button == SDL_BUTTON_MIDDLE ? PointerButton::Middle
                                       : PointerButton::Left;
}

// "ru_RU.UTF-8" or "pt-BR" as a language and a country code.
std::pair<std::string, std::string> SplitLocale(const std::string& locale) {
  const std::string name = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t separator = name.find_first_of("_-");
  if (separator == std::string::npos) return {name, ""};
  return {name.substr(0, separator), name.substr(separator + 1)};
}

bool IsNeutralLocale(const std::string& language) {
  return language.empty() || language == "C" || language == "POSIX";
}

// The render driver SDL picks for an accelerated renderer (the one SDL_RENDER_DRIVER names, else
// the first accelerated one) when it draws with GL, as on Linux; -1 when it is another kind.
int GlRenderDriver() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool named = asked != nullptr && *asked != '\0';
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    const bool picked = named ? SDL_strcasecmp(asked, info.name) == 0
                              : (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    if (!picked) continue;
    const std::string name = info.name;
    return name == "opengl" || name == "opengles2" ? i : -1;
  }
  return -1;
}

// False when GL can only draw on the processor here, known without loading it: on a Linux
// desktop every driver that draws on a graphics processor opens a device for it, and without
// one (or with LIBGL_ALWAYS_SOFTWARE set) GL is a software rasteriser, slower to start than
// SDL's software renderer and far bigger. Elsewhere only a probe tells.
bool MayHaveGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced != nullptr && *forced != '\0' && std::string(forced) != "0") return false;
  std::error_code error;
  for (const char* device : {"/dev/dri", "/dev/nvidiactl", "/dev/dxg"}) {
    if (std::filesystem::exists(device, error)) return true;
  }
  return false;
#else
  return true;
#endif
}

// The GL driver's own name for itself (GL_RENDERER) while a GL renderer's context is current;
// empty otherwise.
std::string GlRendererName() {
  if (SDL_GL_GetCurrentContext() == nullptr) return "";
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return "";
  const GLubyte* name = getString(GL_RENDERER);
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// True for the GL drivers that rasterise on the processor: Mesa's llvmpipe, softpipe and
// swrast, SwiftShader, and Windows' own fallback.
bool IsSoftwareRasteriser(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  for (const char* known :
       {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic"}) {
    if (name.find(known) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

// ---- Texture cache --------------------------------------------------------------------

SDL_Texture* SdlBackend::TextureCache::Find(const std::string& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, it->second);
  return it->second->second;
}

void SdlBackend::TextureCache::Add(const std::string& key, SDL_Texture* texture) {
  entries_.emplace_front(key, texture);
  index_[key] = entries_.begin();
  while (entries_.size() > capacity_) {
    SDL_DestroyTexture(entries_.back().second);
    index_.erase(entries_.back().first);
    entries_.pop_back();
  }
}

void SdlBackend::TextureCache::Clear() {
  for (const auto& entry : entries_) SDL_DestroyTexture(entry.second);
  entries_.clear();
  index_.clear();
}

// ---- Start and end --------------------------------------------------------------------

SdlBackend::SdlBackend(const ArtCatalog& art, SdlBackendOptions options)
    : art_(art),
      options_(std::move(options)),
      log_(options_.log != nullptr ? options_.log : &stderrLog_) {
  const auto fail = [this](const std::string& what) {
    const std::string message = what + ": " + SDL_GetError();
    Shutdown();
    throw std::runtime_error(message);
  };
  // Android's back key arrives as SDLK_AC_BACK only when SDL does not handle it itself.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Without a graphics device GL could only draw on the processor: no probe then either.
  const bool noDevice = !options_.software && GlRenderDriver() >= 0 && !MayHaveGraphicsDevice();
  const bool software = options_.software || noDevice;
  if (software) {
    // No GL probe at all: the window surface and the renderer stay on the processor.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const std::string message =
        std::string("Cannot open a display (") + SDL_GetError() + "). " + kDisplayNeeded;
    Shutdown();
    throw std::runtime_error(message);
  }
  sdlStarted_ = true;
  wakeEvent_ = SDL_RegisterEvents(1);
  // Without a display SDL falls back to drawing into memory: a window nobody sees, which would
  // run until killed. Only a screenshot run, or someone who asked for that driver, wants it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string current = driver != nullptr ? driver : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!options_.hidden && (current == "offscreen" || current == "dummy") &&
      (asked == nullptr || current != asked)) {
    Shutdown();
    throw std::runtime_error(
        "No display to show the game on (SDL found none and fell back to "
        "its " +
        current + " driver). " + kDisplayNeeded);
  }
  counterStart_ = SDL_GetPerformanceCounter();
  counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());

  if (noDevice) log_->Info("No graphics device; drawing in software");
  // When the accelerated renderer draws with GL, the window is made for GL from the start, so
  // that SDL need not make it again when the renderer asks for GL.
  int glDriver = software ? -1 : GlRenderDriver();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (glDriver >= 0) flags |= SDL_WINDOW_OPENGL;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (window_ == nullptr && glDriver >= 0) {
    // A video driver without GL (SDL's dummy one) makes only plain windows.
    glDriver = -1;
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options_.width, options_.height, flags & ~SDL_WINDOW_OPENGL);
  }
  if (window_ == nullptr) fail("Cannot create the window");
  const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ =
      software ? nullptr : SDL_CreateRenderer(window_, glDriver, SDL_RENDERER_ACCELERATED | vsync);
  if (renderer_ == nullptr && !software) {
    log_->Info(std::string("No accelerated renderer (") + SDL_GetError() +
               "); drawing in software");
  } else if (renderer_ != nullptr) {
    // A GL driver that rasterises on the processor draws no faster than SDL's own software
    // renderer, and holds far more memory: draw in software then.
    const std::string gl = GlRendererName();
    if (IsSoftwareRasteriser(gl)) {
      log_->Info("The GL driver (" + gl + ") draws on the processor; drawing in software");
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (renderer_ == nullptr) {
    // The software renderer's window surface stays on the processor too, never through GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) fail("Cannot create the renderer");
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // Gamepads are optional: without the subsystem the game still runs on mouse and keys.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    gamepadsStarted_ = true;
  } else {
    log_->Info(std::string("No gamepad support (") + SDL_GetError() + ")");
  }
  IMG_Init(IMG_INIT_PNG);
  if (TTF_Init() != 0) fail("Cannot start SDL_ttf");
  ttfStarted_ = true;
  // The font is read once; each pixel size opens its own face from memory.
  std::ifstream font(options_.fontFile, std::ios::binary);
  fontData_.assign(std::istreambuf_iterator<char>(font), std::istreambuf_iterator<char>());
  if (fontData_.empty()) {
    log_->Error("Cannot read the font \"" + options_.fontFile.string() + "\"; text is not drawn");
    fontReported_ = true;
  }
}

void SdlBackend::OpenAudio() {
  // Opened with the first clip, so probing for a sound device never delays the first frame.
  if (audioTried_) return;
  audioTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_->Info(std::string("No audio device (") + SDL_GetError() + "); the game is silent");
    return;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log_->Info(std::string("Cannot open audio (") + Mix_GetError() + "); the game is silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audioOk_ = true;
  allocatedChannels_ = Mix_AllocateChannels(kInitialChannels);
}

SdlBackend::~SdlBackend() { Shutdown(); }

void SdlBackend::Shutdown() {
  if (audioOk_) {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : clips_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOk_ = false;
  }
  clips_.clear();
  sprites_.Clear();
  texts_.Clear();
  for (const auto& [size, font] : fonts_) TTF_CloseFont(font.first);
  fonts_.clear();
  for (const auto& [id, pad] : gamepads_) SDL_GameControllerClose(pad);
  gamepads_.clear();
  if (gamepadsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  gamepadsStarted_ = false;
  if (ttfStarted_) TTF_Quit();
  ttfStarted_ = false;
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  IMG_Quit();
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
}

// ---- Screen ---------------------------------------------------------------------------

Vec2 SdlBackend::ScreenSize() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

float SdlBackend::Dpi() const {
  float diagonal = 0;
  float horizontal = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, nullptr) != 0) return 160;
  const float dpi = diagonal > 0 ? diagonal : horizontal;
  // Virtual and misconfigured displays report anything; such a number would size buttons badly.
  return std::isfinite(dpi) && dpi >= 50 && dpi <= 1000 ? dpi : 160;
}

Vec2 SdlBackend::WindowPointsToPixels(float x, float y) const {
  int points = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(window_, &points, &pointsHigh);
  const Vec2 pixels = ScreenSize();
  if (points <= 0 || pointsHigh <= 0) return {x, y};
  return {x * pixels.x / static_cast<float>(points), y * pixels.y / static_cast<float>(pointsHigh)};
}

// ---- Drawing --------------------------------------------------------------------------

void SdlBackend::BeginFrame(Color clear, PixelRect view) {
  clear_ = clear;
  view_ = view;
  cleared_ = false;
  queue_.clear();
}

// ---- Drawing: a frame is queued, then drawn at once ---------------------------------
//
// Sprites missing from the cache are rasterised first, on every core, so a screen full of new
// art (the first frame above all) costs the time of its slowest drawing rather than the sum.

void SdlBackend::PrepareSprites() {
  struct Job {
    std::string key;
    const std::string* svg;
    int width;
    int height;
    SDL_Surface* surface = nullptr;
  };
  std::vector<Job> jobs;
  std::set<std::string> queued;
  for (const QueuedDraw& item : queue_) {
    const auto* drawn = std::get_if<ImageDraw>(&item);
    if (drawn == nullptr) continue;
    const ImageDraw& image = *drawn;
    const int width = std::clamp(static_cast<int>(std::lround(image.size.x)), 1, kMaxRaster);
    const int height = std::clamp(static_cast<int>(std::lround(image.size.y)), 1, kMaxRaster);
    const std::string key = image.atlas + "/" + image.sprite + "/" + std::to_string(width) + "/" +
                            std::to_string(height);
    if (queued.count(key) || sprites_.Find(key) != nullptr) continue;
    const auto file = art_.File(image.atlas, image.sprite);
    const std::string* svg = file ? SvgText(*file) : nullptr;
    if (svg == nullptr) continue;  // reported when it is drawn
    queued.insert(key);
    jobs.push_back({key, svg, width, height});
  }
  if (jobs.size() < 2) return;  // one drawing is made where it is drawn
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min<std::size_t>(cores, jobs.size());
  std::vector<std::thread> threads;
  for (std::size_t worker = 0; worker < workers; ++worker) {
    threads.emplace_back([&jobs, worker, workers] {
      for (std::size_t i = worker; i < jobs.size(); i += workers) {
        jobs[i].surface = RasterizeSvg(*jobs[i].svg, jobs[i].width, jobs[i].height);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (Job& job : jobs) {
    if (job.surface == nullptr) continue;
    if (SDL_Texture* texture = UploadSurface(renderer_, job.surface))
      sprites_.Add(job.key, texture);
    SDL_FreeSurface(job.surface);
  }
}

void SdlBackend::Flush() {
  PrepareSprites();
  if (!cleared_) {
    // The clear ignores the clip, so the bars beside the view take the clear colour too.
    SDL_SetRenderDrawColor(renderer_, Channel(clear_.r), Channel(clear_.g), Channel(clear_.b), 255);
    SDL_RenderClear(renderer_);
    cleared_ = true;
  }
  const int left = static_cast<int>(std::lround(view_.topLeft.x));
  const int top = static_cast<int>(std::lround(view_.topLeft.y));
  const SDL_Rect clip{left, top,
                      static_cast<int>(std::lround(view_.topLeft.x + view_.size.x)) - left,
                      static_cast<int>(std::lround(view_.topLeft.y + view_.size.y)) - top};
  SDL_RenderSetClipRect(renderer_, clip.w > 0 && clip.h > 0 ? &clip : nullptr);
  for (const QueuedDraw& item : queue_) {
    if (const auto* text = std::get_if<TextDraw>(&item)) {
      DrawTextNow(*text);
    } else {
      DrawImageNow(std::get<ImageDraw>(item));
    }
  }
  queue_.clear();
}

void SdlBackend::DrawImage(const ImageDraw& image) {
  if (image.color.a <= 0 || image.size.x < 0.5f || image.size.y < 0.5f) return;
  queue_.emplace_back(image);
}

void SdlBackend::DrawText(const TextDraw& text) {
  if (text.text.empty() || text.color.a <= 0 || text.pixelSize < 1) return;
  queue_.emplace_back(text);
}

const std::string* SdlBackend::SvgText(const std::filesystem::path& file) {
  if (const auto it = svgTexts_.find(file); it != svgTexts_.end()) return &it->second;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return &svgTexts_.emplace(file, std::move(text)).first->second;
}

SDL_Texture* SdlBackend::SpriteTexture(const std::string& atlas, const std::string& sprite,
                                       int width, int height) {
  const std::string name = atlas + "/" + sprite;
  const std::string key = name + "/" + std::to_string(width) + "/" + std::to_string(height);
  if (SDL_Texture* cached = sprites_.Find(key)) return cached;
  const auto report = [this, &name](const std::string& why) {
    if (reportedSprites_.insert(name).second) {
      log_->Warning("Cannot draw the sprite \"" + name + "\": " + why);
    }
    return nullptr;
  };
  const auto file = art_.File(atlas, sprite);
  if (!file) return report("no such file");
  const std::string* svg = SvgText(*file);
  if (svg == nullptr) return report("cannot read " + file->string());

  SDL_Surface* surface = RasterizeSvg(*svg, width, height);
  if (surface == nullptr) return report(IMG_GetError());
  SDL_Texture* texture = UploadSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture == nullptr) return report(SDL_GetError());
  sprites_.Add(key, texture);
  return texture;
}

void SdlBackend::DrawImageNow(const ImageDraw& image) {
  const int width = std::clamp(static_cast<int>(std::lround(image.size.x)), 1, kMaxRaster);
  const int height = std::clamp(static_cast<int>(std::lround(image.size.y)), 1, kMaxRaster);
  SDL_Texture* texture = SpriteTexture(image.atlas, image.sprite, width, height);
  if (texture == nullptr) return;
  Modulate(texture, image.color);
  const SDL_FRect target{image.center.x - image.size.x / 2, image.center.y - image.size.y / 2,
                         image.size.x, image.size.y};
  int flip = SDL_FLIP_NONE;
  if (image.flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (image.flipY) flip |= SDL_FLIP_VERTICAL;
  // SDL turns clockwise on screen; the engine's angles are counter-clockwise.
  SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -image.rotationDegrees, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

TTF_Font* SdlBackend::Font(int pixelSize) {
  if (fontData_.empty()) return nullptr;
  if (const auto it = fonts_.find(pixelSize); it != fonts_.end()) {
    it->second.second = ++fontUse_;
    return it->second.first;
  }
  SDL_RWops* source = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
  TTF_Font* font = TTF_OpenFontRW(source, 1, pixelSize);
  if (font == nullptr) {
    if (!fontReported_) log_->Error(std::string("Cannot open the font: ") + TTF_GetError());
    fontReported_ = true;
    return nullptr;
  }
  if (fonts_.size() >= kMaxFonts) {
    const auto oldest = std::min_element(
        fonts_.begin(), fonts_.end(),
        [](const auto& a, const auto& b) { return a.second.second < b.second.second; });
    TTF_CloseFont(oldest->second.first);
    fonts_.erase(oldest);
  }
  fonts_[pixelSize] = {font, ++fontUse_};
  return font;
}

void SdlBackend::DrawTextNow(const TextDraw& text) {
  const int size = static_cast<int>(std::lround(text.pixelSize));
  const std::string key = std::to_string(size) + "\n" + text.text;
  SDL_Texture* texture = texts_.Find(key);
  if (texture == nullptr) {
    TTF_Font* font = Font(size);
    if (font == nullptr) return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.text.c_str(), {255, 255, 255, 255});
    if (surface == nullptr) return;
    texture = UploadSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) return;
    texts_.Add(key, texture);
  }
  int width = 0;
  int height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  Modulate(texture, text.color);
  const SDL_FRect target{text.topLeft.x, text.topLeft.y, static_cast<float>(width),
                         static_cast<float>(height)};
  SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

Vec2 SdlBackend::MeasureText(const std::string& text, float pixelSize) {
  const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
  TTF_Font* font = Font(size);
  if (font == nullptr) {
    // Without a font nothing is drawn; a rough size still lets layouts be made.
    return {0.55f * pixelSize * static_cast<float>(text.size()), 1.17f * pixelSize};
  }
  int width = 0;
  int height = 0;
  if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &width, &height);
  const int lineSkip = TTF_FontLineSkip(font);
  return {static_cast<float>(width),
          static_cast<float>(lineSkip > 0 ? lineSkip : std::max(height, TTF_FontHeight(font)))};
}

bool SdlBackend::SaveScreenshot(const std::string& pngPath) {
  Flush();
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
    log_->Error(std::string("Cannot save a screenshot: ") + SDL_GetError());
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  // Written beside its place and then moved there, so the picture appears whole or not at all.
  const std::string partPath = pngPath + ".part";
  bool saved = shot != nullptr &&
               SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                    shot->pitch) == 0 &&
               IMG_SavePNG(shot, partPath.c_str()) == 0;
  std::string problem = saved ? "" : SDL_GetError();
  if (shot != nullptr) SDL_FreeSurface(shot);
  std::error_code error;
  if (saved) {
    std::filesystem::rename(partPath, pngPath, error);
    saved = !error;
    if (error) problem = error.message();
  }
  if (!saved) {
    std::filesystem::remove(partPath, error);
    log_->Error("Cannot save a screenshot to " + Quoted(pngPath) + ": " + problem);
  }
  return saved;
}

void SdlBackend::EndFrame() {
  Flush();
  if (!screenshotPath_.empty()) {
    // The player's own screenshots (F12) say where they went.
    lastScreenshotSaved_ = SaveScreenshot(screenshotPath_);
    if (lastScreenshotSaved_ && announceScreenshot_)
      log_->Info("Screenshot saved: " + screenshotPath_);
    screenshotPath_.clear();
    announceScreenshot_ = false;
  }
  SDL_RenderPresent(renderer_);
}

// ---- Input and time -------------------------------------------------------------------

void SdlBackend::Wake() {
  if (wakeEvent_ == static_cast<std::uint32_t>(-1)) return;
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

namespace {

// A key going down or up; the back key has events of its own, which never repeat.
void PushKey(std::vector<InputEvent>& events, bool down, Key which, Modifiers modifiers,
             bool repeat) {
  using Kind = InputEvent::Kind;
  const bool back = which == Key::Back;
  const Kind kind =
      back ? (down ? Kind::BackDown : Kind::BackUp) : (down ? Kind::KeyDown : Kind::KeyUp);
  events.push_back({kind, {}, PointerButton::Left, which, modifiers, repeat && !back});
}

void Push(std::vector<InputEvent>& events, InputEvent::Kind kind) { events.push_back({kind, {}}); }

}  // namespace

std::vector<InputEvent> SdlBackend::PollEvents(double waitSeconds) {
  std::vector<InputEvent> events;
  SDL_Event event;
  bool have = false;
  if (std::isinf(waitSeconds)) {
    have = SDL_WaitEvent(&event) == 1;
  } else if (waitSeconds > 0) {
    const int milliseconds = static_cast<int>(std::ceil(std::min(waitSeconds, 3600.0) * 1000));
    have = SDL_WaitEventTimeout(&event, milliseconds) == 1;
  }
  if (!have) have = SDL_PollEvent(&event) == 1;
  for (; have; have = SDL_PollEvent(&event) == 1) Translate(event, events);
  return events;
}

void SdlBackend::Translate(const SDL_Event& event, std::vector<InputEvent>& events) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's copies of them as mouse clicks are dropped.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT &&
          event.button.button != SDL_BUTTON_MIDDLE)
        break;
      events.push_back({event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                          : InputEvent::Kind::PointerUp,
                        WindowPointsToPixels(static_cast<float>(event.button.x),
                                             static_cast<float>(event.button.y)),
                        GameButton(event.button.button), Key::None,
                        GameModifiers(SDL_GetModState())});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      events.push_back({InputEvent::Kind::PointerMove,
                        WindowPointsToPixels(static_cast<float>(event.motion.x),
                                             static_cast<float>(event.motion.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      TranslateFinger(event, events);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event, events);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto [which, modifiers] = GamepadKey(event.cbutton.button);
      if (which != Key::None)
        PushKey(events, event.type == SDL_CONTROLLERBUTTONDOWN, which, modifiers, false);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      TranslateGamepadDevice(event);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Push(events, InputEvent::Kind::FocusLost);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Push(events, InputEvent::Kind::FocusGained);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          // Either way the window needs drawing again, also when nothing animates.
          Push(events, InputEvent::Kind::Resized);
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Push(events, InputEvent::Kind::FocusLost);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Push(events, InputEvent::Kind::FocusGained);
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The device lost every texture; they are rasterised again on their next draw.
      sprites_.Clear();
      texts_.Clear();
      Push(events, InputEvent::Kind::Resized);
      break;
    case SDL_QUIT:
      Push(events, InputEvent::Kind::Quit);
      break;
    default:
      break;
  }
}

void SdlBackend::TranslateFinger(const SDL_Event& event, std::vector<InputEvent>& events) {
  if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
  // One pointer: the first finger down is followed until it lifts; others are ignored.
  if (event.type == SDL_FINGERDOWN) {
    if (fingerDown_) return;
    fingerDown_ = true;
    pointerFinger_ = event.tfinger.fingerId;
  } else if (!fingerDown_ || event.tfinger.fingerId != pointerFinger_) {
    return;
  }
  const Vec2 screen = ScreenSize();
  const Vec2 position{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
  if (event.type == SDL_FINGERDOWN) {
    events.push_back({InputEvent::Kind::PointerDown, position});
  } else if (event.type == SDL_FINGERUP) {
    fingerDown_ = false;
    events.push_back({InputEvent::Kind::PointerUp, position});
  } else {
    events.push_back({InputEvent::Kind::PointerMove, position});
  }
}

void SdlBackend::TranslateKey(const SDL_Event& event, std::vector<InputEvent>& events) {
  const bool down = event.type == SDL_KEYDOWN;
  const Modifiers modifiers = GameModifiers(event.key.keysym.mod);
  if (IsBackKey(event.key.keysym.sym)) {
    if (event.key.repeat == 0) PushKey(events, down, Key::Back, modifiers, false);
    return;
  }
  const Key which = GameKey(event.key.keysym.sym);
  if (which != Key::None && which != Key::F12) {
    // A held arrow keeps moving the focus or the cursor.
    PushKey(events, down, which, modifiers, event.key.repeat != 0);
    return;
  }
  if (event.key.repeat != 0) return;
  if (which == Key::F12) PushKey(events, down, Key::F12, modifiers, false);
  if (event.key.keysym.sym == SDLK_F12 && event.type == SDL_KEYUP &&
      !options_.screenshotFolder.empty()) {
    const std::filesystem::path file =
        options_.screenshotFolder / ("sparkhollow-" + std::to_string(++screenshotCount_) + ".png");
    std::error_code error;
    std::filesystem::create_directories(options_.screenshotFolder, error);
    RequestScreenshot(file.string());
    announceScreenshot_ = true;
    Push(events, InputEvent::Kind::Redraw);
  }
}

void SdlBackend::TranslateGamepadDevice(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    if (const auto it = gamepads_.find(event.cdevice.which); it != gamepads_.end()) {
      SDL_GameControllerClose(it->second);
      gamepads_.erase(it);
    }
    return;
  }
  SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
  if (pad == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (gamepads_.count(id) != 0) {
    SDL_GameControllerClose(pad);  // opened already; SDL counts each open
    return;
  }
  gamepads_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  log_->Info(std::string("Gamepad connected: ") + (name != nullptr ? name : "unnamed"));
}

double SdlBackend::Seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

std::chrono::system_clock::time_point SdlBackend::Now() const {
  return std::chrono::system_clock::now();
}

// ---- Sound ----------------------------------------------------------------------------

int SdlBackend::LoadClip(const std::vector<std::uint8_t>& wav) {
  OpenAudio();
  if (!audioOk_ || wav.empty()) return -1;
  SDL_RWops* source = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  // Closed here: on data it does not recognise, SDL_mixer returns without freeing the source.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
  SDL_RWclose(source);
  if (chunk == nullptr) {
    log_->Warning(std::string("Cannot load a sound: ") + Mix_GetError());
    return -1;
  }
  clips_.push_back(chunk);
  return static_cast<int>(clips_.size()) - 1;
}

void SdlBackend::EnsureChannel(int channel) {
  if (channel < allocatedChannels_) return;
  allocatedChannels_ = Mix_AllocateChannels(std::max(channel + 1, allocatedChannels_ * 2));
  for (int i = 0; i < allocatedChannels_ && i < static_cast<int>(mutedChannels_.size()); ++i) {
    if (mutedChannels_[i]) Mix_Volume(i, 0);
  }
}

void SdlBackend::PlayClip(int channel, int clip, bool loop) {
  if (!audioOk_ || channel < 0 || channel >= kMaxChannels || clip < 0 ||
      clip >= static_cast<int>(clips_.size())) {
    return;
  }
  EnsureChannel(channel);
  const bool muted = channel < static_cast<int>(mutedChannels_.size()) && mutedChannels_[channel];
  Mix_Volume(channel, muted ? 0 : MIX_MAX_VOLUME);
  Mix_PlayChannel(channel, clips_[clip], loop ? -1 : 0);
}

void SdlBackend::StopChannel(int channel) {
  if (!audioOk_ || channel < 0 || channel >= allocatedChannels_) return;
  Mix_HaltChannel(channel);
}

void SdlBackend::MuteChannel(int channel, bool muted) {
  if (channel < 0 || channel >= kMaxChannels) return;
  if (channel >= static_cast<int>(mutedChannels_.size())) mutedChannels_.resize(channel + 1, false);
  mutedChannels_[channel] = muted;
  if (audioOk_ && channel < allocatedChannels_) Mix_Volume(channel, muted ? 0 : MIX_MAX_VOLUME);
}

// ---- System ---------------------------------------------------------------------------

std::string SdlBackend::SystemLanguage() const {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string language = locales[0].language != nullptr ? locales[0].language : "";
    std::string country = locales[0].country != nullptr ? locales[0].country : "";
    SDL_free(locales);
    if (!IsNeutralLocale(language)) return LanguageName(language, country);
  }
  if (const char* lang = std::getenv("LANG")) {
    const auto [language, country] = SplitLocale(lang);
    if (!IsNeutralLocale(language)) return LanguageName(language, country);
  }
  return "English";
}

std::string SdlBackend::SystemCountry() const {
  const auto upper = [](std::string code) {
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
  };
  if (!countryOverride.empty()) return upper(countryOverride);
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string country;
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
      if (locale->country != nullptr && *locale->country != '\0') {
        country = locale->country;
        break;
      }
    }
    SDL_free(locales);
    if (!country.empty()) return upper(country);
  }
  // The first variable that is set decides, as the C library's own lookup does.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    return upper(SplitLocale(value).second);
  }
  return "";
}

void SdlBackend::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_->Warning("Cannot open \"" + url + "\": " + SDL_GetError());
  }
}

bool SdlBackend::CanOpenMail() const {
  // Windows and macOS always have a handler for mailto:. A Linux desktop often has none, and
  // the address then opens nothing at all without telling us.
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return false;
#endif
}

void SdlBackend::SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    log_->Warning(std::string("Cannot set the clipboard: ") + SDL_GetError());
  }
}

}  // namespace sparkhollow::platform
