// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_SIGNING_H
#define PATCHER_SIGNING_H

// SHA-256 and Ed25519 signatures (OpenSSL libcrypto behind these calls).
// Keys are PEM text: the public key as SubjectPublicKeyInfo, the private
// key as PKCS#8 encrypted with a passphrase (AES-256-CBC under PBKDF2), so
// it never lies on a disk in the clear.  Failures are zt::Error exceptions.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace patcher {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void Update(const void* data, std::size_t size);
  // The digest as 64 lower-case hex digits; the object starts anew.
  std::string HexDigest();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

std::string Sha256Hex(std::string_view bytes);

inline constexpr std::size_t kSignatureBytes = 64;

struct KeyPair {
  std::string privatePem;
  std::string publicPem;
};

// A new key pair; the private key is encrypted with the passphrase, which
// must not be empty.
KeyPair GenerateKeyPair(std::string_view passphrase);
// The signature (64 bytes) of the message.
std::string Sign(std::string_view privatePem, std::string_view passphrase,
                 std::string_view message);
// Whether signature is the key's signature of the message.  A public key
// that cannot be read, or is not an Ed25519 key, fails (error 5).
bool VerifySignature(std::string_view publicPem, std::string_view message,
                     std::string_view signature);

std::string ToHex(std::string_view bytes);
// Two hex digits a byte, either case; a trailing line end is allowed.
// False when the text is not that.
bool FromHex(std::string_view hex, std::string& bytes);

}  // namespace patcher

#endif  // PATCHER_SIGNING_H
