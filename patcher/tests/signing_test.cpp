// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/signing.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"

namespace patcher {
namespace {

// Checks signing, verification and hex conversion by their results. One signed message is tried
// again with a single thing altered each time: the key, the text, one bit of the signature, its
// length. A signature that does not match gives false, while an unusable key or a wrong passphrase
// throws.
TEST(SigningTest, OnlyTheKeysOwnSignatureOfTheSameBytesPasses) {
  const KeyPair pair = GenerateKeyPair("a passphrase");
  // The same passphrase gives another key: it guards the private key and does not determine it.
  const KeyPair other = GenerateKeyPair("a passphrase");
  EXPECT_NE(pair.privatePem.find("ENCRYPTED PRIVATE KEY"), std::string::npos);
  const std::string message = "ZNDL Patch Manifest 1\nPatch 10.04\n";
  const std::string sig = Sign(pair.privatePem, "a passphrase", message);
  ASSERT_EQ(sig.size(), kSignatureBytes);
  EXPECT_TRUE(VerifySignature(pair.publicPem, message, sig));
  EXPECT_FALSE(VerifySignature(other.publicPem, message, sig));
  EXPECT_FALSE(VerifySignature(pair.publicPem, message + " ", sig));
  std::string flipped = sig;
  flipped[10] ^= 1;
  EXPECT_FALSE(VerifySignature(pair.publicPem, message, flipped));
  EXPECT_FALSE(VerifySignature(pair.publicPem, message, sig.substr(1)));
}

TEST(SigningTest, BadKeysAndPassphrasesFailClearly) {
  const KeyPair pair = GenerateKeyPair("right");
  EXPECT_THROW(Sign(pair.privatePem, "wrong", "m"), zt::Error);
  EXPECT_THROW(GenerateKeyPair(""), zt::Error);
  // 64 bytes is the right length for an Ed25519 signature, so the key is what fails.
  EXPECT_THROW(VerifySignature("not a key", "m", std::string(64, 'x')), zt::Error);
  // A private key is no public key.
  EXPECT_THROW(VerifySignature(pair.privatePem, "m", std::string(64, 'x')), zt::Error);
}

TEST(SigningTest, HexAndSha256) {
  std::string bytes;
  ASSERT_TRUE(FromHex("00ff7A\n", bytes));
  // The length is given because the leading zero byte would end the literal.
  EXPECT_EQ(bytes, std::string("\x00\xff\x7a", 3));
  EXPECT_EQ(ToHex(bytes), "00ff7a");
  EXPECT_FALSE(FromHex("0", bytes));
  EXPECT_FALSE(FromHex("zz", bytes));
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace patcher
