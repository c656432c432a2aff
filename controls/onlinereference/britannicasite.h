// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_BRITANNICASITE_H
#define CONTROLS_ONLINEREFERENCE_BRITANNICASITE_H

// The three editions of the Britannica service: Concise, searched with no
// member logged in, and the member editions Full and Student.  The member
// log-in is one for the whole process, shared by every Britannica site of
// every control: its state, the credentials of the last good log-in and
// the service's cookies are module-wide, under one lock, and the
// editions' requests run one at a time.  A log-in posts the credentials
// over https only; the saved pair lives in memory only.

#include <string>

#include "controls/onlinereference/referencesite.h"

namespace lexiqua {

class CBritannicaReferenceSite : public CReferenceSite {
 public:
  static constexpr int32_t kMemberLoggedIn = 1;
  static constexpr int32_t kNoMember = 2;
  static constexpr const char* kNoResults = " Sorry, we were unable to find results for your search.";

  int32_t Type() const override { return 1; }
  int16_t EntryLangID() const override { return 9; }
  int16_t ArticleLangID() const override { return 9; }

  virtual bool IsEditionPath(const std::string& path) const = 0;
  virtual std::string ContentKey() const = 0;
  virtual int32_t RequiredLoginState() const = 0;

  // The module-wide log-in state (tests; a new process starts with
  // kNoMember and no saved credentials).
  static int32_t LoginState();
  static void ResetLoginState();

 protected:
  CBritannicaReferenceSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings);
  Outcome DoSearchForEntry(const std::string& text) override;
  Outcome DoGetArticle(const std::string& url) override;

 private:
  bool LogIn();
  void LogOut();
  Outcome Search(const std::string& text);
};

class CBritannicaConciseReferenceSite : public CBritannicaReferenceSite {
 public:
  CBritannicaConciseReferenceSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings)
      : CBritannicaReferenceSite(std::move(control), settings) {}
  std::string Name() const override { return "Encyclopaedia Britannica Concise"; }
  bool IsEditionPath(const std::string& path) const override { return path.rfind("/ebc/", 0) == 0; }
  std::string ContentKey() const override { return "ct="; }
  int32_t RequiredLoginState() const override { return kNoMember; }
};

class CBritannicaFullReferenceSite : public CBritannicaReferenceSite {
 public:
  CBritannicaFullReferenceSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings)
      : CBritannicaReferenceSite(std::move(control), settings) {}
  std::string Name() const override { return "Encyclopaedia Britannica ($)"; }
  bool IsEditionPath(const std::string& path) const override { return path.rfind("/eb/", 0) == 0; }
  std::string ContentKey() const override { return "ct=eb"; }
  int32_t RequiredLoginState() const override { return kMemberLoggedIn; }
};

class CBritannicaStudentReferenceSite : public CBritannicaReferenceSite {
 public:
  CBritannicaStudentReferenceSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings)
      : CBritannicaReferenceSite(std::move(control), settings) {}
  std::string Name() const override { return "Encyclopaedia Britannica Student ($)"; }
  bool IsEditionPath(const std::string& path) const override { return path.rfind("/ebi/", 0) == 0; }
  std::string ContentKey() const override { return "ct=ebi"; }
  int32_t RequiredLoginState() const override { return kMemberLoggedIn; }
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_BRITANNICASITE_H
