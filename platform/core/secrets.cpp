// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/secrets.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace zt::secrets {
namespace {

// Below this length a secret is replaced only where it stands as a word of
// its own: inside longer words a short text is everywhere.
constexpr std::size_t kWordOnlyBelow = 3;

std::mutex gMutex;
std::vector<std::string> gSecrets;  // longest first
std::atomic<bool> gAny{false};

// Letters, digits and every byte of a multi-byte UTF-8 character.
bool WordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool StandsAlone(const std::string& text, std::size_t pos, std::size_t length) {
  return (pos == 0 || !WordByte(text[pos - 1])) &&
         (pos + length >= text.size() || !WordByte(text[pos + length]));
}

}  // namespace

void Register(std::string_view secret) {
  if (secret.empty()) return;
  std::lock_guard<std::mutex> lock(gMutex);
  if (std::find(gSecrets.begin(), gSecrets.end(), secret) != gSecrets.end()) return;
  gSecrets.emplace_back(secret);
  std::stable_sort(gSecrets.begin(), gSecrets.end(),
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
    const bool wordOnly = s.size() < kWordOnlyBelow;
    std::size_t pos = 0;
    while ((pos = out.find(s, pos)) != std::string::npos) {
      if (wordOnly && !StandsAlone(out, pos, s.size())) {
        ++pos;
        continue;
      }
      out.replace(pos, s.size(), "****");
      pos += 4;
    }
  }
  return out;
}

}  // namespace zt::secrets
