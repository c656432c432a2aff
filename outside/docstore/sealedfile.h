// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_SEALEDFILE_H
#define OUTSIDE_DOCSTORE_SEALEDFILE_H

// The sealed form of an encrypted document: the whole database image under
// AES-256-GCM, with a key derived from the password and a per-document
// random salt.  Layout (integers big-endian):
//
//   "ZNDSEAL\2" | kdf u8 | 3 zero bytes | param1 u32 | param2 u32 |
//   param3 u32 | salt[16] | nonce[12] | length u64 | check[16] |
//   ciphertext | tag[16]
//
// The 76-byte header is authenticated with the content, so no byte of the
// file can change unnoticed.  A fresh nonce is drawn for every seal.  The
// check (from the derived key, apart from the content) tells a wrong
// password from a damaged file.  Files of the first form ("ZNDSEAL\1", a
// 60-byte header without the check) are read too; they are written anew
// in this form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt::docstore::detail {

enum class Kdf : uint8_t { kScrypt = 1, kPbkdf2 = 2 };

inline constexpr size_t kSealHeaderSize = 76;  // of the files this store writes
inline constexpr size_t kSealHeaderSizeV1 = 60;
inline constexpr size_t kSealTagSize = 16;

// A derived key with what is needed to derive it again.
struct SealKey {
  Kdf kdf = Kdf::kScrypt;
  uint32_t param1 = 0, param2 = 0, param3 = 0;
  std::array<uint8_t, 16> salt{};
  std::array<uint8_t, 32> key{};
  // Of the file it was read from: its header's size and its check (none
  // in the first form).
  size_t headerSize = kSealHeaderSize;
  std::optional<std::array<uint8_t, 16>> fileCheck;
  SealKey() = default;
  SealKey(const SealKey&) = default;
  SealKey& operator=(const SealKey&) = default;
  ~SealKey();
};

// True when the bytes begin like a sealed document.
bool LooksSealed(std::string_view head);

// A key for a new document: fresh salt, the default cost of the method.
SealKey NewSealKey(Kdf kdf, std::string_view password);

// Reads the header of a sealed file; raises kErrDamaged when the file is
// cut short or its header is out of the range this store writes.
SealKey ParseSealHeader(std::string_view file);
// Derives the key for the parsed header (fills key).
void DeriveKey(SealKey& k, std::string_view password);
// False when the file's check says the derived key is not the one it was
// sealed with (a wrong password); true when it matches or the file has no
// check.
bool PasswordMatches(const SealKey& k);

// The plaintext, or nothing when the key does not open the file: a
// changed byte, or a wrong password in a file without a check.
std::optional<std::string> Unseal(std::string_view file, const SealKey& k);
std::string Seal(std::string_view plain, const SealKey& k);

}  // namespace zt::docstore::detail

#endif  // OUTSIDE_DOCSTORE_SEALEDFILE_H
