#include "platform/engine/backend.h"

#include <algorithm>
#include <cctype>

namespace sparkhollow::platform {

std::string LanguageName(const std::string& languageCode, const std::string& countryCode) {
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

}  // namespace sparkhollow::platform
