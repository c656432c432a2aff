// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_NOTICES_H
#define PLATFORM_TESTING_NOTICES_H

// Notices to the user recorded instead of shown, for a test's scope.  The
// answer is OK unless the test says otherwise.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/notices.h"

namespace zt::testing {

class RecordedNotices : public NoticeSink {
 public:
  RecordedNotices() : previous_(GetNoticeSink()) { SetNoticeSink(this); }
  ~RecordedNotices() override { SetNoticeSink(previous_); }
  RecordedNotices(const RecordedNotices&) = delete;
  RecordedNotices& operator=(const RecordedNotices&) = delete;

  int Show(const Notice& notice) override {
    seen.push_back(notice);
    texts.push_back(notice.text);
    return answer ? answer(notice) : mb::kAnswerOk;
  }

  std::vector<Notice> seen;
  std::vector<std::string> texts;
  std::function<int(const Notice&)> answer;

 private:
  NoticeSink* previous_;
};

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_NOTICES_H
