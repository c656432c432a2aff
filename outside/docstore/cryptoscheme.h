// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_CRYPTOSCHEME_H
#define OUTSIDE_DOCSTORE_CRYPTOSCHEME_H

// An encryption scheme the document store offers.  Each names what is
// really used: AES-256 in GCM mode, with the key derived from the password
// and a per-document salt by scrypt or by PBKDF2-HMAC-SHA256.  The cipher
// has one key length, 256 bits, so a scheme offers only that length.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::docstore {

class CryptoScheme {
 public:
  // kdf is the store's key-derivation id (see sealedfile.h).
  CryptoScheme(std::string provider, std::string longName, std::string shortName, int kdf);

  const std::string& Provider() const { return provider_; }
  const std::string& LongAlgorithmName() const { return longName_; }
  const std::string& ShortAlgorithmName() const { return shortName_; }
  // The length the program asks for.  Whatever it is set to, documents are
  // written with a 256-bit key, the only one the cipher has.
  int32_t KeyLength() const { return keyLength_; }
  void SetKeyLength(int32_t bits) { keyLength_ = bits; }
  int32_t KeyLengthIncrement() const { return 0; }
  int32_t MinKeyLength() const { return 256; }
  int32_t MaxKeyLength() const { return 256; }

  int Kdf() const { return kdf_; }

 private:
  std::string provider_, longName_, shortName_;
  int32_t keyLength_ = 256;
  int kdf_;
};

// The store's schemes in a fixed order; the first is the default.
class SchemeCollection {
 public:
  SchemeCollection();
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // 1-based; out of range raises the subscript error.
  std::shared_ptr<CryptoScheme> Item(int32_t index) const;

 private:
  std::vector<std::shared_ptr<CryptoScheme>> items_;
};

}  // namespace zt::docstore

#endif  // OUTSIDE_DOCSTORE_CRYPTOSCHEME_H
