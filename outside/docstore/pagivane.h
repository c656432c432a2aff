// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_PAGIVANE_H
#define OUTSIDE_DOCSTORE_PAGIVANE_H

// The document store control: creates, opens, copies and checks documents
// of the program's own format ("znd"), lists the encryption schemes and
// raises the password request while it opens an encrypted document.
//
// Everything runs on the calling thread.  The password request is raised
// inside OpenDocument; the store holds no lock meanwhile, so the handler
// may run a modal dialog that calls the store again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zt::docstore {

class CryptoScheme;
class Document;
class SchemeCollection;

class Pagivane {
 public:
  // The password request: attempt counts from 1; the handler sets password
  // and cancel (non-zero to give up).  Before each call the store sets
  // password to "" and cancel to true, so a handler that answers nothing
  // cancels.
  using RequestPasswordHandler =
      std::function<void(int16_t attempt, std::string& password, int16_t& cancel)>;
  static constexpr int kMaxPasswordAttempts = 3;

  Pagivane();
  ~Pagivane();

  void SetRequestPasswordHandler(RequestPasswordHandler handler);

  // A new empty document bound to no file.
  std::shared_ptr<Document> CreateDocument();
  // Opens the document file at path and binds it to that file.  For an
  // encrypted file the password is requested; cancel answers nothing, and
  // a wrong password after the last attempt raises kErrWrongPassword.  A
  // foreign file raises kErrNotStoreFile, a damaged one kErrDamaged.
  // readOnly and password are accepted for the callers and not used.
  std::shared_ptr<Document> OpenDocument(const std::string& path, bool readOnly = false,
                                         const std::string& password = {});
  // Copies a document file; the target is replaced only once complete.
  void CopyFile(const std::string& source, const std::string& target);
  // True when the file cannot be written by this user.
  bool IsReadOnly(const std::string& path) const;
  // Nothing to do: the store keeps no file open but a document's own.
  void ReleaseFile(const std::string& path);
  // An empty document that SaveFile writes encrypted with password and
  // scheme (the default scheme when none), or plain when encrypt is false.
  std::shared_ptr<Document> NewDocumentForWriting(bool reserved, bool encrypt,
                                                  const std::string& password,
                                                  const std::shared_ptr<CryptoScheme>& scheme);
  const SchemeCollection& EncryptionSchemes() const;
  std::shared_ptr<CryptoScheme> EncryptionSchemes(int32_t index) const;
  // True when path is a complete, sound document file.  Never raises; the
  // file is closed on return.
  bool CheckStoreFile(const std::string& path, int32_t mode) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zt::docstore

#endif  // OUTSIDE_DOCSTORE_PAGIVANE_H
