/*
 * Two stateless helpers for what the system and the player's settings decide. LanguageName turns
 * locale codes into the string table's language names; TextContrast::Apply picks the colour a text
 * is drawn in.
 */
#include "platform/engine/backend.h"

#include <algorithm>
#include <cctype>

namespace sparkhollow::platform {

std::string LanguageName(const std::string& languageCode, const std::string& countryCode) {
  // With no separator the search gives npos and the whole code is kept. A region inside the code
  // is dropped ("pt-BR" gives "pt"), so Brazilian depends on countryCode alone.
  std::string code = languageCode.substr(0, languageCode.find_first_of("-_"));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  std::string country = countryCode;
  std::transform(country.begin(), country.end(), country.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  if (code == "en") return "English";
  if (code == "ru") return "Russian";
  if (code == "uk") return "Ukrainian";
  if (code == "pl") return "Polish";
  if (code == "es") return "Spanish";
  if (code == "pt") return country == "BR" ? "Brazilian" : "Portuguese";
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
