// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_TESTSERVER_TESTCERTIFICATE_H
#define PLATFORM_NET_TESTSERVER_TESTCERTIFICATE_H

// A certificate authority and a server certificate made at run time, for
// the loopback test server: nothing secret is ever checked in, and every
// test program trusts only its own authority.

#include <string>
#include <vector>

namespace zt::net::testing {

struct TestCertificate {
  std::string authorityPem;  // the authority's certificate: what a client trusts
  std::string certificatePem;  // the server's, signed by the authority
  std::string keyPem;          // the server's private key
};

// The server certificate names 127.0.0.1, ::1, localhost and dnsNames.
// Throws std::runtime_error when OpenSSL fails.
TestCertificate MakeTestCertificate(const std::vector<std::string>& dnsNames = {});

}  // namespace zt::net::testing

#endif  // PLATFORM_NET_TESTSERVER_TESTCERTIFICATE_H
