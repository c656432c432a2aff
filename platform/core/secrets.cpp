// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/secrets.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace zt::secrets {
namespace {

std::mutex gMutex;
std::vector<std::string> gSecrets;  // longest first
std::atomic<bool> gAny{false};

}  // namespace

void Register(std::string_view secret) {
  if (secret.size() < 3) return;
  std::lock_guard<std::mutex> lock(gMutex);
  if (std::find(gSecrets.begin(), gSecrets.end(), secret) != gSecrets.end()) return;
  gSecrets.emplace_back(secret);
  std::sort(gSecrets.begin(), gSecrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  gAny = true;
}

void Forget(std::string_view secret) {
  std::lock_guard<std::mutex> lock(gMutex);
  gSecrets.erase(std::remove(gSecrets.begin(), gSecrets.end(), secret), gSecrets.end());
  gAny = !gSecrets.empty();
}

void ForgetAll() {
  std::lock_guard<std::mutex> lock(gMutex);
  gSecrets.clear();
  gAny = false;
}

std::string Redact(std::string_view text) {
  std::string out(text);
  if (!gAny) return out;
  std::lock_guard<std::mutex> lock(gMutex);
  for (const std::string& s : gSecrets) {
    std::size_t pos = 0;
    while ((pos = out.find(s, pos)) != std::string::npos) {
      out.replace(pos, s.size(), "****");
      pos += 4;
    }
  }
  return out;
}

}  // namespace zt::secrets
