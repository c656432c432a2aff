// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/cryptoscheme.h"

#include "outside/docstore/sealedfile.h"
#include "platform/core/errors.h"

namespace zt::docstore {

CryptoScheme::CryptoScheme(std::string provider, std::string longName, std::string shortName,
                           int kdf)
    : provider_(std::move(provider)),
      longName_(std::move(longName)),
      shortName_(std::move(shortName)),
      kdf_(kdf) {}

SchemeCollection::SchemeCollection() {
  // The display names (provider, long name, short name) are kept in user
  // settings, so they must never change.
  items_.push_back(std::make_shared<CryptoScheme>(
      "OpenSSL", "AES-256 GCM, key from scrypt", "AES-256-GCM/scrypt",
      static_cast<int>(detail::Kdf::kScrypt)));
  items_.push_back(std::make_shared<CryptoScheme>(
      "OpenSSL", "AES-256 GCM, key from PBKDF2-HMAC-SHA256", "AES-256-GCM/PBKDF2",
      static_cast<int>(detail::Kdf::kPbkdf2)));
}

std::shared_ptr<CryptoScheme> SchemeCollection::Item(int32_t index) const {
  if (index < 1 || index > Count()) {
    Raise(errnum::kSubscriptOutOfRange, "There is no encryption scheme " + std::to_string(index) + ".");
  }
  return items_[static_cast<size_t>(index - 1)];
}

}  // namespace zt::docstore
