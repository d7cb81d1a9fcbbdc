#pragma once

#include <array>
#include <string_view>

namespace sparkhollow::platform {

// One language a player may play in: its name (as --lang, the log and the system's language
// give it), the ISO 639 code the system names it by and, where the country decides (Brazil's
// Portuguese), the ISO 3166 country, and the stem of the PO file of the texts it shows.
struct GameLanguage {
  std::string_view name;
  std::string_view code;
  std::string_view country;  // empty: any country
  std::string_view texts;    // "pt" makes assets/lang/pt.po
};

// The languages, in the order the help lists them. Each PO file is one table of texts; Brazilian
// shows the Portuguese one.
inline constexpr std::array<GameLanguage, 7> kGameLanguages{{
    {"English", "en", "", "en"},
    {"Russian", "ru", "", "ru"},
    {"Ukrainian", "uk", "", "uk"},
    {"Polish", "pl", "", "pl"},
    {"Spanish", "es", "", "es"},
    {"Portuguese", "pt", "", "pt"},
    {"Brazilian", "pt", "BR", "pt"},
}};

}  // namespace sparkhollow::platform
