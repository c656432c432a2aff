// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/pagivane.h"

#include <openssl/crypto.h>
#include <unistd.h>

#include "outside/docstore/cryptoscheme.h"
#include "outside/docstore/document.h"
#include "outside/docstore/fileio.h"
#include "outside/docstore/storecore.h"
#include "outside/docstore/storeerrors.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"

namespace zt::docstore {

using detail::DocCore;

namespace {

// Wipes a password copy the store made once it is no longer needed.
struct Wiped {
  std::string text;
  ~Wiped() { OPENSSL_cleanse(text.data(), text.size()); }
};

// Checks that db is a sound document: the integrity of every page of the
// database and the tables this store writes.
bool Sound(detail::Db& db) {
  detail::Stmt check(db.Handle(), "PRAGMA integrity_check");
  if (!check.Step() || check.Text(0) != "ok") return false;
  detail::Stmt tables(db.Handle(),
                      "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                      "('meta','sections','pages','streams','bookmarks')");
  if (!tables.Step() || tables.Int(0) != 5) return false;
  detail::Stmt roots(db.Handle(), "SELECT count(*) FROM sections WHERE parent=0");
  if (!roots.Step() || roots.Int(0) != 1) return false;
  detail::Stmt content(db.Handle(), "SELECT data, sum FROM streams");
  while (content.Step()) {
    if (detail::ContentSum(content.Blob(0)) != content.Int(1)) return false;
  }
  return true;
}

}  // namespace

struct Pagivane::Impl {
  RequestPasswordHandler onPassword;
  SchemeCollection schemes;

  std::shared_ptr<Document> OpenSealed(const std::string& path) {
    const std::string file = detail::ReadWholeFile(path);
    detail::SealKey key = detail::ParseSealHeader(file);
    // Copied: the handler may replace itself during its modal dialog.
    const RequestPasswordHandler handler = onPassword;
    for (int16_t attempt = 1; attempt <= kMaxPasswordAttempts; ++attempt) {
      Wiped password;
      int16_t cancel = -1;
      if (handler) handler(attempt, password.text, cancel);
      if (!handler || cancel != 0) return nullptr;
      secrets::Register(password.text);
      detail::DeriveKey(key, password.text);
      if (!detail::PasswordMatches(key)) continue;
      auto plain = detail::Unseal(file, key);
      if (!plain) {
        // The password was right: the content itself was changed.  A file
        // of the first form cannot tell the two apart.
        if (key.fileCheck) Raise(kErrDamaged, "The encrypted document \"" + path + "\" is damaged.");
        continue;
      }
      Wiped image{std::move(*plain)};
      try {
        detail::ClassifyFile(image.text, image.text.size(), path);
      } catch (const Error&) {
        Raise(kErrDamaged, "The encrypted document \"" + path + "\" is damaged.");
      }
      auto db = std::make_unique<detail::Db>(detail::Db::FromImage(image.text));
      auto core = DocCore::Load(std::move(db), path);
      core->seal = key;
      auto doc = std::make_shared<Document>(core);
      doc->SetFileName(path);
      return doc;
    }
    // No hint of the content: the same words whatever the file holds.
    Raise(kErrWrongPassword, "The password is not correct.");
  }
};

Pagivane::Pagivane() : impl_(std::make_unique<Impl>()) {}
Pagivane::~Pagivane() = default;

void Pagivane::SetRequestPasswordHandler(RequestPasswordHandler handler) {
  impl_->onPassword = std::move(handler);
}

std::shared_ptr<Document> Pagivane::CreateDocument() {
  return std::make_shared<Document>(DocCore::CreateEmpty());
}

std::shared_ptr<Document> Pagivane::OpenDocument(const std::string& path, bool, const std::string&) {
  if (detail::ClassifyPath(path) == detail::FileKind::kSealed) return impl_->OpenSealed(path);
  const bool writable = ::access(path.c_str(), W_OK) == 0;
  auto db = std::make_unique<detail::Db>(detail::Db::OpenFile(path, false, !writable));
  auto core = DocCore::Load(std::move(db), path);
  auto doc = std::make_shared<Document>(core);
  doc->SetFileName(path);
  return doc;
}

void Pagivane::CopyFile(const std::string& source, const std::string& target) {
  detail::CopyFileAtomically(source, target);
}

bool Pagivane::IsReadOnly(const std::string& path) const {
  return ::access(path.c_str(), W_OK) != 0;
}

void Pagivane::ReleaseFile(const std::string&) {}

std::shared_ptr<Document> Pagivane::NewDocumentForWriting(
    bool, bool encrypt, const std::string& password, const std::shared_ptr<CryptoScheme>& scheme) {
  auto core = DocCore::CreateEmpty();
  if (encrypt) {
    if (password.empty()) Raise(errnum::kInvalidCall, "An encrypted document needs a password.");
    secrets::Register(password);
    const auto chosen = scheme ? scheme : impl_->schemes.Item(1);
    const auto kdf = static_cast<detail::Kdf>(chosen->Kdf());
    if (kdf != detail::Kdf::kScrypt && kdf != detail::Kdf::kPbkdf2) {
      Raise(errnum::kInvalidCall, "Unknown encryption scheme.");
    }
    core->seal = detail::NewSealKey(kdf, password);
  }
  return std::make_shared<Document>(core);
}

const SchemeCollection& Pagivane::EncryptionSchemes() const { return impl_->schemes; }

std::shared_ptr<CryptoScheme> Pagivane::EncryptionSchemes(int32_t index) const {
  return impl_->schemes.Item(index);
}

bool Pagivane::CheckStoreFile(const std::string& path, int32_t) const {
  try {
    if (detail::ClassifyPath(path) == detail::FileKind::kSealed) {
      // Without the password only the frame can be checked: its header and
      // that its length matches; the content is authenticated on open.
      detail::ParseSealHeader(detail::ReadWholeFile(path));
      return true;
    }
    detail::Db db = detail::Db::OpenFile(path, false, true);
    return Sound(db);
  } catch (...) {
    // The question is whether the file is sound: a failure is the answer no.
    return false;
  }
}

}  // namespace zt::docstore
