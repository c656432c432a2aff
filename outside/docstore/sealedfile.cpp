// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/sealedfile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

#include "outside/docstore/storeerrors.h"
#include "platform/core/errors.h"

namespace zt::docstore::detail {
namespace {

// Turns a plaintext into an authenticated encrypted file and back, using OpenSSL for key
// derivation and AES-256-GCM. To write, NewSealKey draws a salt and derives the key, and Seal
// builds the header and encrypts. To read, the calls go in a fixed order: ParseSealHeader checks
// sizes and costs, DeriveKey fills in the key, PasswordMatches tests it, and Unseal decrypts.
// SealKey carries the state between these steps. Header, ParseSealHeader and Unseal share the same
// byte offsets, so a change to the layout has to be made in all three.
constexpr char kMagic[8] = {'Z', 'N', 'D', 'S', 'E', 'A', 'L', 2};
constexpr char kMagicV1[8] = {'Z', 'N', 'D', 'S', 'E', 'A', 'L', 1};
// Part of the file format: with another label KeyCheck gives another value, and the right password
// is refused for existing files.
constexpr char kCheckLabel[] = "ZNDSEAL password check";
constexpr size_t kNonceSize = 12;

// Costs written for new documents: scrypt N = 2^15, r = 8, p = 1 (32 MB);
// PBKDF2-HMAC-SHA256 with 600,000 rounds.
constexpr uint32_t kScryptLogN = 15, kScryptR = 8, kScryptP = 1;
// Both this and the scrypt costs are also the upper limits in ParseSealHeader. Lowering one makes
// files already written at the higher cost unreadable.
constexpr uint32_t kPbkdf2Rounds = 600000;

// Most significant byte first: 600000 is 0x000927C0 and is stored as 00 09 27 C0.
void Put32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put64(std::string& s, uint64_t v) {
  for (int i = 7; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Reads what Put32 and Put64 wrote. It does no bounds check, so the caller must first make sure
// that at + bytes lies within s. The cast to uint8_t keeps a byte such as 0xC0 from being
// sign-extended where char is signed.
uint64_t Get(std::string_view s, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

[[noreturn]] void Damaged() {
  Raise(kErrDamaged, "The encrypted document is damaged or incomplete.");
}

// Declared ahead of its definition because KeyCheck already needs it.
[[noreturn]] void CryptoFailure();

// The check of a derived key: apart from the content's authentication, so
// a wrong password is told from a damaged file.
std::array<uint8_t, 16> KeyCheck(const SealKey& k) {
  uint8_t mac[EVP_MAX_MD_SIZE];
  unsigned int macLen = 0;
  // The derived key is the HMAC key and the label the message, without its terminating zero. The
  // first 16 of the 32 bytes of the result are the check, which goes into the header unencrypted
  // without showing the key.
  if (HMAC(EVP_sha256(), k.key.data(), static_cast<int>(k.key.size()),
           reinterpret_cast<const uint8_t*>(kCheckLabel), sizeof kCheckLabel - 1, mac,
           &macLen) == nullptr ||
      macLen < 16) {
    CryptoFailure();
  }
  std::array<uint8_t, 16> check{};
  std::memcpy(check.data(), mac, check.size());
  OPENSSL_cleanse(mac, sizeof mac);
  return check;
}

// Builds the 76 bytes in the order ParseSealHeader reads them: magic at 0, kdf at 8, costs at 12,
// 16 and 20, salt at 24, nonce at 40, length at 52, check at 60. The magic is that of the current
// form even when k was read from a file of the first form.
std::string Header(const SealKey& k, const uint8_t* nonce, uint64_t length) {
  std::string h(kMagic, sizeof kMagic);
  h.push_back(static_cast<char>(k.kdf));
  h.append(3, '\0');
  Put32(h, k.param1);
  Put32(h, k.param2);
  Put32(h, k.param3);
  h.append(reinterpret_cast<const char*>(k.salt.data()), k.salt.size());
  h.append(reinterpret_cast<const char*>(nonce), kNonceSize);
  Put64(h, length);
  const std::array<uint8_t, 16> check = KeyCheck(k);
  h.append(reinterpret_cast<const char*>(check.data()), check.size());
  return h;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

void CryptoFailure() { Raise(errnum::kAutomationError, "The encryption library failed."); }

}  // namespace

// Each copy of a SealKey wipes its own key bytes when it goes.
SealKey::~SealKey() { OPENSSL_cleanse(key.data(), key.size()); }

bool LooksSealed(std::string_view head) {
  return head.size() >= sizeof kMagic && (std::memcmp(head.data(), kMagic, sizeof kMagic) == 0 ||
                                          std::memcmp(head.data(), kMagicV1, sizeof kMagic) == 0);
}

// The salt must be in place before DeriveKey runs, since it enters the derivation. PBKDF2 uses
// only param1, so the other two stay 0 in the header. fileCheck stays empty, because no file was
// read.
SealKey NewSealKey(Kdf kdf, std::string_view password) {
  SealKey k;
  k.kdf = kdf;
  if (kdf == Kdf::kScrypt) {
    k.param1 = kScryptLogN;
    k.param2 = kScryptR;
    k.param3 = kScryptP;
  } else {
    k.param1 = kPbkdf2Rounds;
  }
  if (RAND_bytes(k.salt.data(), static_cast<int>(k.salt.size())) != 1) CryptoFailure();
  DeriveKey(k, password);
  return k;
}

// Returns everything but the key, which stays zero until DeriveKey is called. The view must cover
// the whole file, not just its head, because the length is compared with the file's size.
SealKey ParseSealHeader(std::string_view file) {
  if (!LooksSealed(file)) Damaged();
  SealKey k;
  const bool first = static_cast<uint8_t>(file[7]) == 1;
  k.headerSize = first ? kSealHeaderSizeV1 : kSealHeaderSize;
  // Guards the fixed offsets read below and keeps the subtraction in the length check from
  // wrapping below zero.
  if (file.size() < k.headerSize + kSealTagSize) Damaged();
  const auto kdf = static_cast<uint8_t>(file[8]);
  k.param1 = static_cast<uint32_t>(Get(file, 12, 4));
  k.param2 = static_cast<uint32_t>(Get(file, 16, 4));
  k.param3 = static_cast<uint32_t>(Get(file, 20, 4));
  // Costs come from the file: nothing above what this store writes is
  // accepted, so a crafted header cannot make each password attempt eat
  // the machine's memory or time.
  if (kdf == static_cast<uint8_t>(Kdf::kScrypt)) {
    k.kdf = Kdf::kScrypt;
    // param1 is the base-2 logarithm of N, so 10 to 15 stands for 1024 to 32768. The upper limit
    // also keeps the shift in DeriveKey in range.
    if (k.param1 < 10 || k.param1 > kScryptLogN || k.param2 < 1 || k.param2 > kScryptR ||
        k.param3 < 1 || k.param3 > kScryptP) {
      Damaged();
    }
  } else if (kdf == static_cast<uint8_t>(Kdf::kPbkdf2)) {
    k.kdf = Kdf::kPbkdf2;
    if (k.param1 < 10000 || k.param1 > kPbkdf2Rounds) Damaged();
  } else {
    Damaged();
  }
  std::memcpy(k.salt.data(), file.data() + 24, k.salt.size());
  const uint64_t length = Get(file, 52, 8);
  // The length must fit exactly, so both a cut file and one with extra bytes at the end are
  // refused. A plaintext of 1000 bytes in the current form makes a file of 76 + 1000 + 16 = 1092
  // bytes.
  if (length != file.size() - k.headerSize - kSealTagSize) Damaged();
  if (!first) {
    std::array<uint8_t, 16> check{};
    std::memcpy(check.data(), file.data() + 60, check.size());
    k.fileCheck = check;
  }
  return k;
}

// A file without a check gives true for whatever password was used; there a wrong one shows only
// when Unseal returns nothing.
bool PasswordMatches(const SealKey& k) {
  if (!k.fileCheck) return true;
  const std::array<uint8_t, 16> check = KeyCheck(k);
  // Compares in constant time, so the duration does not tell how many bytes agreed.
  return CRYPTO_memcmp(check.data(), k.fileCheck->data(), check.size()) == 0;
}

// Needs kdf, the costs and the salt set beforehand. The same password with the same values gives
// the same key, which is what lets a file be opened again.
void DeriveKey(SealKey& k, std::string_view password) {
  int ok = 0;
  if (k.kdf == Kdf::kScrypt) {
    const uint64_t n = uint64_t{1} << k.param1;
    // scrypt needs about 128 * r * N bytes: with r = 8 and N = 32768 that is 32 MB. The explicit 1
    // GB limit leaves room above this.
    ok = EVP_PBE_scrypt(password.data(), password.size(), k.salt.data(), k.salt.size(), n,
                        k.param2, k.param3, 1024ull * 1024 * 1024, k.key.data(), k.key.size());
  } else {
    ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), k.salt.data(),
                           static_cast<int>(k.salt.size()), static_cast<int>(k.param1),
                           EVP_sha256(), static_cast<int>(k.key.size()), k.key.data());
  }
  if (ok != 1) CryptoFailure();
}

std::string Seal(std::string_view plain, const SealKey& k) {
  uint8_t nonce[kNonceSize];
  // One key may seal many times, and GCM loses its protection when a nonce repeats under the same
  // key, so the nonce is drawn here and not kept in SealKey.
  if (RAND_bytes(nonce, kNonceSize) != 1) CryptoFailure();
  std::string out = Header(k, nonce, plain.size());
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k.key.data(), nonce) != 1) {
    CryptoFailure();
  }
  int len = 0;
  // A null output pointer passes the header as associated data: authenticated but not encrypted.
  // This has to come before any content.
  if (EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const uint8_t*>(out.data()),
                        static_cast<int>(out.size())) != 1) {
    CryptoFailure();
  }
  const size_t at = out.size();
  out.resize(at + plain.size() + kSealTagSize);
  // Taken only after the resize, which may move the buffer.
  auto* dst = reinterpret_cast<uint8_t*>(out.data() + at);
  const auto* src = reinterpret_cast<const uint8_t*>(plain.data());
  size_t done = 0;
  // In slices: the library takes int lengths.
  while (done < plain.size()) {
    const int n = static_cast<int>(std::min<size_t>(plain.size() - done, 1 << 30));
    if (EVP_EncryptUpdate(ctx.get(), dst + done, &len, src + done, n) != 1) CryptoFailure();
    done += static_cast<size_t>(len);
  }
  // GCM adds no padding, so the final call writes no bytes and the tag goes directly behind the
  // ciphertext.
  if (EVP_EncryptFinal_ex(ctx.get(), dst + done, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kSealTagSize, dst + plain.size()) != 1) {
    CryptoFailure();
  }
  return out;
}

// Relies on ParseSealHeader having accepted this same file, since the length is computed
// unchecked. headerSize is that of the file parsed: a key from a first-form file keeps 60 and does
// not fit what Seal makes with it, which must be parsed anew. An empty document gives an empty
// string, which is distinct from nothing.
std::optional<std::string> Unseal(std::string_view file, const SealKey& k) {
  const size_t headerSize = k.headerSize;
  const size_t length = file.size() - headerSize - kSealTagSize;
  // The nonce lies at offset 40 in both forms, as they differ only behind the length field.
  const auto* nonce = reinterpret_cast<const uint8_t*>(file.data() + 40);
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k.key.data(), nonce) != 1) {
    CryptoFailure();
  }
  int len = 0;
  if (EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const uint8_t*>(file.data()),
                        static_cast<int>(headerSize)) != 1) {
    CryptoFailure();
  }
  std::string plain(length, '\0');
  auto* dst = reinterpret_cast<uint8_t*>(plain.data());
  const auto* src = reinterpret_cast<const uint8_t*>(file.data() + headerSize);
  size_t done = 0;
  while (done < length) {
    const int n = static_cast<int>(std::min<size_t>(length - done, 1 << 30));
    if (EVP_DecryptUpdate(ctx.get(), dst + done, &len, src + done, n) != 1) CryptoFailure();
    done += static_cast<size_t>(len);
  }
  uint8_t tag[kSealTagSize];
  std::memcpy(tag, file.data() + headerSize + length, kSealTagSize);
  // The expected tag must be set before the final call, which does the comparison. Until that
  // succeeds, the bytes in plain are unverified.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kSealTagSize, tag) != 1) CryptoFailure();
  if (EVP_DecryptFinal_ex(ctx.get(), dst + done, &len) != 1) {
    // Nothing of an unauthenticated plaintext leaves this function.
    OPENSSL_cleanse(plain.data(), plain.size());
    return std::nullopt;
  }
  return plain;
}

}  // namespace zt::docstore::detail
