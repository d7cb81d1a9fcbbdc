#pragma once

#include <string_view>

namespace sparkhollow::services {

// True when the promotion banner of our word game shows after a solved level: to players whose
// system speaks Spanish.
inline bool PromotionShows(std::string_view systemLanguage) { return systemLanguage == "Spanish"; }

}  // namespace sparkhollow::services
