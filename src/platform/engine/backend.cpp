#include "platform/engine/backend.h"

#include <algorithm>
#include <cctype>

#include "platform/languages.h"

namespace sparkhollow::platform {

std::string LanguageName(const std::string& languageCode, const std::string& countryCode) {
  std::string code = languageCode.substr(0, languageCode.find_first_of("-_"));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  std::string country = countryCode;
  std::transform(country.begin(), country.end(), country.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  // A language the game has, the country's own form first (pt_BR is Brazilian).
  const GameLanguage* found = nullptr;
  for (const GameLanguage& language : kGameLanguages) {
    if (language.code != code) continue;
    if (language.country == country) return std::string(language.name);
    if (language.country.empty() && found == nullptr) found = &language;
  }
  if (found != nullptr) return std::string(found->name);
  // Some the game has no texts in, named for the log.
  if (code == "de") return "German";
  if (code == "fr") return "French";
  if (code == "be") return "Belarusian";
  if (code == "zh") return "Chinese";
  return code.empty() ? "Unknown" : code;
}

Color TextContrast::Apply(Color color) const {
  if (!on) return color;
  // Gold, amber and the warm highlights: a strong red and green over little blue.
  const bool warm = color.r > 0.85f && color.g > 0.55f && color.b < 0.55f;
  Color drawn = warm ? accent : light;
  // The replacement colours bring their own alpha; without this line a fading text would stop
  // fading.
  drawn.a = color.a;
  return drawn;
}

}  // namespace sparkhollow::platform
