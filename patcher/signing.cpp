// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/signing.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <string>

#include "platform/core/errors.h"

namespace patcher {
namespace {

// Wraps the OpenSSL calls for hashing, key making, signing and checking. Each OpenSSL object sits
// in a unique_ptr with its own deleter, so it is released when Fail throws halfway through a
// function. Keys travel as PEM text through memory BIOs, and private keys take their passphrase
// from PassphraseCallback. OpenSSL's error queue is state shared by the calls of a thread, which
// is why both Fail and VerifySignature empty it.
[[noreturn]] void Fail(const std::string& what) {
  // Takes the oldest queued error, the one nearest the cause, and drops the rest so that a later
  // failure does not report them. A code of 0 means the queue was empty and the text goes out
  // alone.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  std::string text = what;
  if (code != 0) {
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    text += " (" + std::string(buf) + ")";
  }
  zt::Raise(zt::errnum::kInvalidCall, text);
}

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Bio = std::unique_ptr<BIO, BioFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// The BIO reads straight from text without copying it, so the caller's bytes must outlive the
// returned object. The size must fit an int.
Bio ReadBio(std::string_view text) {
  Bio bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
  if (!bio) Fail("Out of memory");
  return bio;
}

// The data pointer belongs to the BIO; the bytes are copied out before the caller's BIO goes away.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(n));
}

// user points to the caller's string_view. OpenSSL takes the length from the return value, so no
// terminator is written, and a passphrase longer than the buffer fails with -1 instead of being
// cut short.
int PassphraseCallback(char* buf, int size, int, void* user) {
  const auto* pass = static_cast<const std::string_view*>(user);
  if (pass->size() > static_cast<std::size_t>(size)) return -1;
  pass->copy(buf, pass->size());
  return static_cast<int>(pass->size());
}

// A public key has no passphrase; without this OpenSSL would ask the
// terminal for one when given an encrypted private key.
int NoPassphrase(char*, int, int, void*) { return -1; }

// PEM can hold other kinds of key, such as RSA, that parse without error; the type test refuses
// those too.
Pkey PublicKey(std::string_view pem) {
  Bio bio = ReadBio(pem);
  Pkey key(PEM_read_bio_PUBKEY(bio.get(), nullptr, NoPassphrase, nullptr));
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) Fail("The public key is not an Ed25519 key");
  return key;
}

}  // namespace

struct Sha256::Impl {
  MdCtx ctx{EVP_MD_CTX_new()};
  void Reset() {
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) Fail("SHA-256 is not available");
  }
};

Sha256::Sha256() : d_(std::make_unique<Impl>()) { d_->Reset(); }
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Sha256::~Sha256() = default;

void Sha256::Update(const void* data, std::size_t size) {
  if (EVP_DigestUpdate(d_->ctx.get(), data, size) != 1) Fail("SHA-256 failed");
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_DigestFinal_ex(d_->ctx.get(), digest, &n) != 1) Fail("SHA-256 failed");
  // A finalized context takes no more data until it is initialized again; this is what lets the
  // object be used for the next digest.
  d_->Reset();
  return ToHex(std::string_view(reinterpret_cast<const char*>(digest), n));
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256 h;
  h.Update(bytes.data(), bytes.size());
  return h.HexDigest();
}

KeyPair GenerateKeyPair(std::string_view passphrase) {
  if (passphrase.empty()) zt::Raise(zt::errnum::kInvalidCall, "A private key needs a passphrase");
  EVP_PKEY* raw = nullptr;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  // The chain stops at the first failure and leaves raw null. The context is freed before the
  // result is tested, so the throw below cannot leak it.
  const bool ok = ctx && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &raw) == 1;
  EVP_PKEY_CTX_free(ctx);
  Pkey key(raw);
  if (!ok || !key) Fail("No key pair could be made");
  KeyPair pair;
  Bio priv(BIO_new(BIO_s_mem()));
  Bio pub(BIO_new(BIO_s_mem()));
  if (!priv || !pub) Fail("Out of memory");
  // With no passphrase given directly (nullptr, 0), OpenSSL asks the callback, which receives the
  // address of the string_view.
  if (PEM_write_bio_PKCS8PrivateKey(priv.get(), key.get(), EVP_aes_256_cbc(), nullptr, 0,
                                    PassphraseCallback, &passphrase) != 1 ||
      PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1) {
    Fail("The key pair could not be written");
  }
  pair.privatePem = BioText(priv.get());
  pair.publicPem = BioText(pub.get());
  return pair;
}

std::string Sign(std::string_view privatePem, std::string_view passphrase,
                 std::string_view message) {
  Bio bio = ReadBio(privatePem);
  Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, PassphraseCallback, &passphrase));
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
    Fail("The private key cannot be read (a wrong passphrase, or not an Ed25519 key)");
  }
  MdCtx ctx(EVP_MD_CTX_new());
  std::string sig(kSignatureBytes, '\0');
  std::size_t len = sig.size();
  // Ed25519 does its own hashing, so no digest is named and the message must go in whole through
  // the one-shot call. len enters as the room in sig and comes back as the bytes written.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
      len != kSignatureBytes) {
    Fail("The manifest could not be signed");
  }
  return sig;
}

// A bad key or a failed setup throws, while a signature of the wrong length or one that does not
// match returns false. Callers have to handle both.
bool VerifySignature(std::string_view publicPem, std::string_view message,
                     std::string_view signature) {
  Pkey key = PublicKey(publicPem);
  if (signature.size() != kSignatureBytes) return false;
  MdCtx ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
    Fail("The signature cannot be checked");
  }
  const int rc = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                  signature.size(),
                                  reinterpret_cast<const unsigned char*>(message.data()),
                                  message.size());
  // A mismatch can leave entries in the error queue; without this the next Fail could report them
  // as its own cause.
  ERR_clear_error();
  return rc == 1;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type keeps the index in range for bytes above 127: 0xAF gives 10 and 15, so "af".
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Strips one "\n" and then one "\r", so "4a\r\n" decodes to the single byte 0x4A. Empty text gives
// true and no bytes. After a bad digit, bytes holds what was decoded up to there, so use it only
// when the result is true.
bool FromHex(std::string_view hex, std::string& bytes) {
  if (!hex.empty() && hex.back() == '\n') hex.remove_suffix(1);
  if (!hex.empty() && hex.back() == '\r') hex.remove_suffix(1);
  if (hex.size() % 2 != 0) return false;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  bytes.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi << 4 | lo);
  }
  return true;
}

}  // namespace patcher
