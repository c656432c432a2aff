// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_TESTS_EVENTRECORDER_H
#define CONTROLS_ONLINEBOOKS_TESTS_EVENTRECORDER_H

// A sink of the control's events that writes each as one line, and
// answers the questions as a test tells it.

#include <functional>
#include <string>
#include <vector>

#include "controls/onlinebooks/bibliantctrl.h"

namespace bibliant::testing {

// Turns the control's callbacks into text lines that a test can compare, and keeps the last
// arguments beside them. Completions pass through Add, which stores the line, the error and the
// message and counts it, while progress passes through Progress. Both call onEvent last, so a hook
// can step in during an operation and already sees the current fields. Questions add their line
// without calling onEvent and take their answers from the public fields, which a test must set
// beforehand.
class EventRecorder : public BibliantEvents {
 public:
  // In order of arrival. Questions are always noted, progress only while recordProgress is true.
  std::vector<std::string> events;
  // Completion events so far.
  int done = 0;
  // Switching this off only keeps progress out of the list; onEvent still gets those lines.
  bool recordProgress = true;

  // Answers: a log-in (unset: the question is left unanswered).
  bool answerLogin = false;
  std::string user = "reader";
  // The & and = would break up a form or query if the password were sent without escaping.
  std::string password = "s3cret&pw=1";
  int logins = 0;
  // Format and member answers: -2 leaves the question unanswered.
  int formatIndex = -2;
  // There is no value for cancelling here: any number except -2 is passed on as the index.
  int memberIndex = -2;
  std::vector<std::string> formatNames;
  std::vector<std::string> memberNames;

  BookInfosPtr lastResults;
  BookInfoPtr lastBook;
  std::vector<std::string> lastFiles;
  // Stays -1 until the first completion, so it differs from the code 0 until then.
  int32_t lastError = -1;
  std::string lastMessage;
  std::function<void(const std::string&)> onEvent;

  void LookForBooksDone(const BookSitePtr& site, int32_t errorCode, const std::string& errorMsg) override {
    Add("LookForBooksDone " + Name(site) + " " + std::to_string(errorCode), errorCode, errorMsg);
  }
  void FetchDone(const BookInfoPtr& book, const std::vector<std::string>& destFileNames, int32_t errorCode,
                 const std::string& errorMsg) override {
    // Both fields are set before Add, because onEvent runs inside it and may look at them.
    lastBook = book;
    lastFiles = destFileNames;
    Add("FetchDone " + std::to_string(destFileNames.size()) + " " + std::to_string(errorCode), errorCode,
        errorMsg);
  }
  void SearchDone(const BookSitePtr& site, const BookInfosPtr& results, int32_t errorCode,
                  const std::string& errorMsg) override {
    lastResults = results;
    // A missing result list is written as null, which keeps it apart from an empty one with count
    // 0.
    Add("SearchDone " + Name(site) + " " + (results ? std::to_string(results->Count()) : "null") + " " +
            std::to_string(errorCode),
        errorCode, errorMsg);
  }
  void LookForBooksProgress(const BookSitePtr& site, int32_t t, int32_t s) override {
    Progress("LookForBooksProgress " + Name(site) + " " + std::to_string(t) + "/" + std::to_string(s));
  }
  void FetchProgress(const BookInfoPtr&, int32_t t, int32_t s) override {
    Progress("FetchProgress " + std::to_string(t) + "/" + std::to_string(s));
  }
  void SearchProgress(const BookSitePtr& site, int32_t t, int32_t s) override {
    Progress("SearchProgress " + Name(site) + " " + std::to_string(t) + "/" + std::to_string(s));
  }
  void RequestLogin(const BookSitePtr& site, std::string& u, std::string& p, bool& cancel) override {
    ++logins;
    events.push_back("RequestLogin " + Name(site));
    // Unanswered, the caller's name, password and cancel flag stay as they came in.
    if (!answerLogin) return;
    u = user;
    p = password;
    cancel = false;
  }
  void RequestFormatSelection(const BookInfoPtr&, const std::vector<std::string>& names, bool& cancel,
                              int32_t& index) override {
    formatNames = names;
    events.push_back("RequestFormatSelection " + std::to_string(names.size()));
    if (formatIndex == -2) return;
    // The value -3 cancels the format question and leaves the index alone.
    if (formatIndex == -3) {
      cancel = true;
      return;
    }
    // The cancel flag is not touched on this path, so the caller's starting value stands, whereas
    // the member answer clears it.
    index = formatIndex;
  }
  void RequestMemberSelection(const BookInfoPtr&, const std::vector<std::string>& names, bool& cancel,
                              int32_t& index) override {
    memberNames = names;
    events.push_back("RequestMemberSelection " + std::to_string(names.size()));
    if (memberIndex == -2) return;
    cancel = false;
    index = memberIndex;
  }

  // The events without progress.
  std::vector<std::string> Completions() const {
    std::vector<std::string> out;
    for (const std::string& e : events) {
      if (e.find("Progress") == std::string::npos) out.push_back(e);
    }
    return out;
  }

 private:
  static std::string Name(const BookSitePtr& site) { return site ? site->SiteName() : "(all)"; }
  void Progress(const std::string& line) {
    if (recordProgress) events.push_back(line);
    if (onEvent) onEvent(line);
  }
  void Add(const std::string& line, int32_t error, const std::string& message) {
    events.push_back(line);
    lastError = error;
    lastMessage = message;
    ++done;
    if (onEvent) onEvent(line);
  }
};

}  // namespace bibliant::testing

#endif  // CONTROLS_ONLINEBOOKS_TESTS_EVENTRECORDER_H
