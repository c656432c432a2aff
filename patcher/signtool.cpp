// Zandrel Tessaly - GPL-3.0-or-later
// The maintainers' signing tool.
//
//   zt-patch-sign keygen PRIVATE-KEY PUBLIC-KEY
//   zt-patch-sign sign PRIVATE-KEY FOLDER [--patch ID] [--archive FILE]
//                 [--version TARGET=VERSION]...
//
// Both ask for the private key's passphrase on the terminal, or read its
// first line from the file given with --passphrase-file.  keygen never
// overwrites a key.  The public key is what the program installs as
// "patch-key.pem"; the private key stays with the maintainers.

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "patcher/fileio.h"
#include "patcher/patchscript.h"
#include "patcher/patchsigner.h"
#include "patcher/signing.h"
#include "platform/core/atomicfile.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"

namespace {

// Command line for making signing keys and signed patches. Run sorts the arguments into options
// and plain words, then either generates and writes a key pair or reads the private key, signs the
// folder and packs it if an archive was named. Errors from these steps travel as exceptions to
// main, which prints them redacted and returns 1; wrong usage returns 2 and success 0. This
// constant is the limit given when the private key file is read.
constexpr std::size_t kMaxKeyBytes = 64 * 1024;

int Usage() {
  std::cerr << "usage: zt-patch-sign keygen PRIVATE-KEY PUBLIC-KEY [--passphrase-file FILE]\n"
               "       zt-patch-sign sign PRIVATE-KEY FOLDER [--patch ID] [--archive FILE]\n"
               "                     [--version TARGET=VERSION]... [--passphrase-file FILE]\n";
  return 2;
}

// One line from the terminal, not echoed.
std::string AskPassphrase(const char* prompt) {
  // The controlling terminal is opened directly, so the prompt works even when standard input or
  // output is redirected.
  const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) zt::Raise(zt::errnum::kInvalidCall, "No terminal to ask for the passphrase");
  (void)!::write(tty, prompt, std::strlen(prompt));
  termios saved {};
  const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
  if (isTerminal) {
    // Only a copy is changed; saved stays as it was for restoring the terminal. TCSAFLUSH also
    // discards input typed before echo went off.
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(tty, TCSAFLUSH, &quiet);
  }
  std::string line;
  // Reads byte by byte and stops at the line end, at end of input or on an error; the line end is
  // not kept.
  char c = 0;
  while (::read(tty, &c, 1) == 1 && c != '\n') line += c;
  // Echo must come back before returning, or the user's shell would stay silent. The line break
  // written next stands in for the Enter key that was not echoed.
  if (isTerminal) ::tcsetattr(tty, TCSAFLUSH, &saved);
  (void)!::write(tty, "\n", 1);
  ::close(tty);
  return line;
}

std::string Passphrase(const std::string& file, bool twice) {
  std::string pass;
  if (!file.empty()) {
    pass = patcher::ReadSmallFile(file, 4096);
    // Without a line end find returns npos and substr keeps the whole text; "abc\ndef" gives
    // "abc".
    pass = pass.substr(0, pass.find('\n'));
  } else {
    pass = AskPassphrase("Passphrase of the private key: ");
    // A new key is asked for twice, since a slip in unseen typing would leave a key nobody can
    // open. A passphrase from a file is not asked for again.
    if (twice && AskPassphrase("The same passphrase again: ") != pass) {
      zt::Raise(zt::errnum::kInvalidCall, "The two passphrases differ");
    }
  }
  // Registered before any caller uses it, so that main's Redact call knows it when an error text
  // is printed.
  zt::secrets::Register(pass);
  return pass;
}

void Write(const std::string& path, const std::string& bytes, int mode) {
  int error = 0;
  if (zt::files::ReplaceFile(path, bytes, &error, mode) != zt::files::ReplaceResult::kOk) {
    zt::Raise(zt::errnum::kPathFileAccess, "Cannot write " + path + ": " + std::strerror(error));
  }
}

int Run(std::vector<std::string> args) {
  std::string passFile, archive;
  patcher::SignOptions options;
  options.patchId = patcher::kPatchId;
  std::vector<std::string> plain;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option in last place has no value, so it misses its own branch and falls to the "--" test
    // below, which prints the usage.
    const bool hasValue = i + 1 < args.size();
    if (a == "--passphrase-file" && hasValue) {
      passFile = args[++i];
    } else if (a == "--archive" && hasValue) {
      archive = args[++i];
    } else if (a == "--patch" && hasValue) {
      options.patchId = args[++i];
    } else if (a == "--version" && hasValue) {
      const std::string& v = args[++i];
      // Splits at the first "=": "common/Swaplex.OCX=3.0.2.40000" gives the target and
      // "3.0.2.40000". A target given twice keeps the later version.
      const std::size_t eq = v.find('=');
      if (eq == std::string::npos) return Usage();
      options.versions[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a.rfind("--", 0) == 0) {
      return Usage();
    } else {
      plain.push_back(a);
    }
  }
  // The command word and its two paths; both commands take exactly that many.
  if (plain.size() != 3) return Usage();
  if (plain[0] == "keygen") {
    struct stat st {};
    // Both paths are tested before the passphrase is asked for and before either file is written,
    // because Write replaces what it finds.
    if (::stat(plain[1].c_str(), &st) == 0 || ::stat(plain[2].c_str(), &st) == 0) {
      zt::Raise(zt::errnum::kInvalidCall, "A key file is there already; no key is overwritten");
    }
    const patcher::KeyPair pair = patcher::GenerateKeyPair(Passphrase(passFile, true));
    // 0600 keeps the private key readable by its owner alone; the public key may be read by all.
    Write(plain[1], pair.privatePem, 0600);
    Write(plain[2], pair.publicPem, 0644);
    std::cout << "Key pair written; keep " << plain[1] << " and its passphrase away from the "
              << "build machines.\n";
    return 0;
  }
  if (plain[0] != "sign") return Usage();
  const std::string key = patcher::ReadSmallFile(plain[1], kMaxKeyBytes);
  const patcher::Manifest m =
      patcher::SignPatchFolder(plain[2], key, Passphrase(passFile, false), options);
  if (!archive.empty()) patcher::PackPatch(plain[2], m, archive);
  std::cout << "Patch " << m.patchId << " signed: " << m.files.size() << " files"
            << (archive.empty() ? "" : ", packed into " + archive) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "zt-patch-sign: " << zt::secrets::Redact(e.what()) << "\n";
    return 1;
  }
}
