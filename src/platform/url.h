#pragma once

#include <string>
#include <string_view>

namespace sparkhollow::platform {

// Percent-encodes text for one part of a web address (a path segment, a query value, a mailto:
// field): everything but letters, digits and "-._~" becomes "%XX", byte by byte.
std::string PercentEncoded(std::string_view text);

}  // namespace sparkhollow::platform
