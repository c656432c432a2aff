// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/testserver/testcertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace zt::net::testing {
namespace {

// Builds a P-256 authority and a server certificate signed by it, and returns them as PEM text.
// MakeTestCertificate drives the steps: NewKey and NewCert for the authority, then both again for
// the server with the authority as issuer, then ToPem. The unique_ptr aliases free the OpenSSL
// objects when Check throws part-way.
struct KeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct CertFree { void operator()(X509* c) const { X509_free(c); } };
struct BioFree { void operator()(BIO* b) const { BIO_free(b); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key NewKey() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  Check(key != nullptr, "key");
  return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  Check(ext != nullptr, "extension");
  // X509_add_ext appends a copy, so ext still has to be freed here.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A null issuer and issuerKey make a self-signed certificate, signed with key itself. altNames is
// read only when authority is false.
Cert NewCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
             bool authority, const std::string& altNames) {
  Cert cert(X509_new());
  Check(cert != nullptr, "certificate");
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  unsigned char serial[8];
  Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  // With the top bit clear, the DER integer needs no leading zero byte and the serial stays within
  // 8 bytes.
  serial[0] &= 0x7f;
  ASN1_INTEGER* sn = ASN1_INTEGER_new();
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, sn);
  X509_set_serialNumber(cert.get(), sn);
  BN_free(bn);
  ASN1_INTEGER_free(sn);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  // The name is copied, so the subject must be filled in before a self-signed certificate takes it
  // as issuer.
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer ? issuer : cert.get();
  if (authority) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
  }
  // Signing comes last because the signature covers the fields and extensions set above.
  Check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
  return cert;
}

std::string ToPem(X509* cert) {
  Bio bio(BIO_new(BIO_s_mem()));
  Check(bio && PEM_write_bio_X509(bio.get(), cert) == 1, "certificate PEM");
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &data);
  // data points into the BIO's own memory, so it is copied before bio is freed.
  return std::string(data, static_cast<std::size_t>(n));
}

std::string ToPem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  Check(bio && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "key PEM");
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(n));
}

}  // namespace

TestCertificate MakeTestCertificate(const std::vector<std::string>& dnsNames) {
  Key caKey = NewKey();
  Cert ca = NewCert(caKey.get(), "Zandrel Tessaly Test Authority", nullptr, nullptr, true, {});
  std::string alt = "IP:127.0.0.1,IP:::1,DNS:localhost";
  // The name a.test extends the list to "...,DNS:localhost,DNS:a.test". Commas separate entries,
  // so a name must not contain one.
  for (const std::string& n : dnsNames) alt += ",DNS:" + n;
  Key key = NewKey();
  Cert cert = NewCert(key.get(), "127.0.0.1", ca.get(), caKey.get(), false, alt);
  // The order follows TestCertificate's members; all are strings, so a swap would still compile.
  return {ToPem(ca.get()), ToPem(cert.get()), ToPem(key.get())};
}

}  // namespace zt::net::testing
