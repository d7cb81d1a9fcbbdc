#include "services/connectivity.h"

#include "services/services.h"

namespace sparkhollow::services {
namespace {

// The bytes of the first `characters` UTF-8 characters of `text` (all of it when shorter).
std::size_t CharactersPrefix(const std::string& text, std::size_t characters) {
  std::size_t bytes = 0;
  for (std::size_t count = 0; bytes < text.size() && count < characters; ++count) {
    ++bytes;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
      ++bytes;
    }
  }
  return bytes;
}

}  // namespace

std::string Connectivity::PageStart(const platform::HttpResponse& response) {
  if (response.Failed() || response.status < 200 || response.status > 298) return "";
  return response.body.substr(0, CharactersPrefix(response.body, JudgedCharacters));
}

void Connectivity::CheckConnection(Services& services) {
  // One probe a run: a second menu start while the first probe waits sends no second one.
  if (started_) return;
  started_ = true;
  const platform::ProductSettings::ConnectivitySettings& probe = services.settings.Connectivity;
  if (services.http == nullptr || probe.ProbeUrl.empty()) {
    checked_ = true;
    services.internet = false;
    services.GetLog().Info("Connectivity: no probe to fetch; the game plays offline this run");
    return;
  }
  // Only the first read counts, and a UTF-8 character takes at most four bytes.
  platform::HttpReadLimit limit;
  limit.maxBytes = JudgedCharacters * 4;
  limit.firstReadOnly = true;
  services.http->Get(probe.ProbeUrl, limit,
                     [this, &services, marker = probe.Marker](const platform::HttpResponse& page) {
                       const std::string text = PageStart(page);
                       checked_ = true;
                       services.internet = !text.empty() && text.find(marker) != std::string::npos;
                       services.GetLog().Debug(services.internet ? "Connectivity: online"
                                                                 : "Connectivity: offline");
                     });
}

}  // namespace sparkhollow::services
