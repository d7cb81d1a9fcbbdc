// libFuzzer target for the product settings file: any text layered over the shipped settings, as
// `--settings FILE` does. A file is either taken whole or refused with a SettingsError that names
// it, and a refused file changes nothing; no other exception escapes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/settings/product_settings.h"

namespace {

constexpr std::string_view kSourceName = "fuzz-settings.json";

const sparkhollow::platform::ProductSettings& Shipped() {
  using namespace sparkhollow::platform;
  // Read once for the whole run: the fuzzer calls the target millions of times.
  static const ProductSettings shipped = [] {
    MemoryLog log;
    return ProductSettings::Load(SPARKHOLLOW_SHIPPED_SETTINGS, log);
  }();
  return shipped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sparkhollow::platform;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MemoryLog log;
  ProductSettings settings = Shipped();
  try {
    settings.ApplyText(text, kSourceName, log);
  } catch (const SettingsError& error) {
    if (std::string_view(error.what()).find(kSourceName) == std::string_view::npos) std::abort();
    if (!(settings == Shipped())) std::abort();
    return 0;
  }
  // What was taken can be shown, and taking it again over itself changes nothing.
  const std::string described = settings.Describe();
  if (described.empty()) std::abort();
  ProductSettings again = settings;
  again.ApplyText(text, kSourceName, log);
  if (!(again == settings)) std::abort();
  return 0;
}
