// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/frmmapi.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"

namespace {

using NetworkModule::MailDocuments;

// The documents and reading over them: reading finds the text of the page
// the window shows.
class FakeDocuments : public MailDocuments, public NetworkModule::MailReading {
 public:
  // A tag of 0 stands for no open document; the "no document" case sets it and expects that
  // nothing is started and nobody is asked.
  int16_t ActiveDocTag() override { return tag; }
  bool CopyProtected(int16_t) override { return protectedCopy; }
  bool IsUntitled(int16_t) override { return untitled; }
  bool IsDirty(int16_t) override { return dirty; }
  std::string FileName(int16_t) override { return fileName; }
  // Only a result of 1 changes the document: it is then neither untitled nor dirty. Other results
  // leave both flags as they were, so a failed save still looks unsaved to the caller.
  int SaveFile(int16_t) override {
    ++saves;
    if (saveResult == 1) {
      untitled = false;
      dirty = false;
      // The path is given only where there was none. An untitled document with a cleared name
      // becomes Essay.rtf, while a changed one keeps Notes.rtf.
      if (fileName.empty()) fileName = "/home/ann/Documents/Essay.rtf";
    }
    return saveResult;
  }
  // The list of pages doubles as the switch between the two kinds of document: empty, the text
  // comes from TextBoxText; filled, it has to be read page by page.
  bool FormFileIsZNDLFile(int16_t) override { return !pages.empty(); }
  bool IsDisplayingPicture(int16_t) override { return false; }
  int32_t PageOffset(int16_t) override { return offset; }
  int32_t PageCount(int16_t) override { return static_cast<int32_t>(pages.size()); }
  int32_t CurrentPageNumber(int16_t) override { return current; }
  // Moving the window also decides what ShownPageText returns next, so a page's text can be had
  // only after going to that page.
  void GoToPage(int16_t, int32_t page) override {
    current = page;
    shown.push_back(page);
  }
  std::string TextBoxText(int16_t) override { return "The whole text."; }
  // Page numbers begin at offset + 1. With an offset of 4 and page 6 showing, the index is 6 - 4 -
  // 1 = 1, the second page. A page outside the range makes at() throw, which fails the test.
  std::string ShownPageText(int16_t) override { return pages.at(current - offset - 1); }

  std::vector<std::string> pages;  // a page document's pages' text, the first first
  int32_t offset = 0, current = 1;
  std::vector<int32_t> shown;  // the pages the window was shown, in order
  int16_t tag = 1;
  bool protectedCopy = false, untitled = false, dirty = false;
  std::string fileName = "/home/ann/Documents/Notes.rtf";
  // The cases use 1 for a file that was saved and 2 for one that was not.
  int saveResult = 1;
  int saves = 0;
};

class FakeFrame : public app::MessageBoxes {
 public:
  // The same answer is given to each box, which is enough as no case expects more than one. A
  // message without a prompt is recorded as an empty string.
  int MessageBox(const app::BoxMessage& message) override {
    texts.push_back(message.text);
    styles.push_back(message.style);
    prompts.push_back(message.prompt.value_or(""));
    return answer;
  }
  std::vector<std::string> texts, prompts;
  std::vector<int> styles;
  // Answers are the usual message box results: 1 OK, 2 Cancel, 6 Yes, 7 No.
  int answer = 1;
};

constexpr const char* kUntitled = "The file is untitled. Do you want to save it?";
constexpr const char* kChanged = "The file has been changed. Do you want to save it?";

// Ports that hand the mail program's arguments to `started` and never ask
// the desktop.
NetworkModule::MailPorts RecordingPorts(FakeDocuments& docs, FakeFrame& frame,
                                        std::vector<std::string>& started) {
  // The ports hold plain pointers to docs and frame and a reference to started, so all three must
  // outlive the form that is given them.
  NetworkModule::MailPorts ports;
  ports.frame = &frame;
  ports.documents = &docs;
  ports.reading = &docs;
  ports.mailProgram = "mailer";
  // An empty string means the program started; a text would be the reason it did not.
  ports.start = [&started](const std::vector<std::string>& args) {
    started = args;
    return std::string();
  };
  ports.mailClient = [] { return true; };
  return ports;
}

TEST(frmMAPI, WhatIsHandedToTheMailProgram) {
  struct Case {
    const char* name;
    bool attach;
    // Runs on documents with their default values, so a case states only what differs from a
    // saved, unprotected Notes.rtf.
    std::function<void(FakeDocuments&)> setup;
    int answer;
    std::vector<std::string> boxes;
    std::vector<std::string> args;  // empty: nothing started
  } cases[] = {
      {"no document", false, [](FakeDocuments& d) { d.tag = 0; }, 1, {}, {}},
      {"copying forbidden", true, [](FakeDocuments& d) { d.protectedCopy = true; }, 1, {}, {}},
      {"text of an untitled document",
       false,
       [](FakeDocuments& d) { d.untitled = true; },
       1,
       {},
       {"mailer", "--utf8", "--subject", "Untitled.rtf", "--body", "The whole text."}},
      {"text of a changed document: no question",
       false,
       [](FakeDocuments& d) { d.dirty = true; },
       1,
       {},
       {"mailer", "--utf8", "--subject", "Notes.rtf", "--body", "The whole text."}},
      {"attached",
       true,
       [](FakeDocuments&) {},
       1,
       {},
       {"mailer", "--utf8", "--subject", "Notes.rtf", "--body", "File Notes.rtf is attached.",
        "--attach", "/home/ann/Documents/Notes.rtf"}},
      {"untitled, saved first",
       true,
       [](FakeDocuments& d) {
         // With the name cleared, the save supplies the path. Essay.rtf in the expected subject,
         // body and attachment proves that the name is read after saving, not before.
         d.untitled = true;
         d.fileName.clear();
       },
       1,
       {kUntitled},
       {"mailer", "--utf8", "--subject", "Essay.rtf", "--body", "File Essay.rtf is attached.",
        "--attach", "/home/ann/Documents/Essay.rtf"}},
      {"untitled, cancelled",
       true,
       [](FakeDocuments& d) { d.untitled = true; },
       2,
       {kUntitled},
       {}},
      {"untitled, save failed",
       true,
       [](FakeDocuments& d) {
         // The box is answered OK but the save gives 2, so the document stays untitled and no mail
         // program may be started.
         d.untitled = true;
         d.saveResult = 2;
       },
       1,
       {kUntitled},
       {}},
      {"changed, not saved: as last saved",
       true,
       [](FakeDocuments& d) { d.dirty = true; },
       7,
       {kChanged},
       {"mailer", "--utf8", "--subject", "Notes.rtf", "--body", "File Notes.rtf is attached.",
        "--attach", "/home/ann/Documents/Notes.rtf"}},
      {"changed, saved",
       true,
       [](FakeDocuments& d) { d.dirty = true; },
       6,
       {kChanged},
       {"mailer", "--utf8", "--subject", "Notes.rtf", "--body", "File Notes.rtf is attached.",
        "--attach", "/home/ann/Documents/Notes.rtf"}},
      {"changed, cancelled", true, [](FakeDocuments& d) { d.dirty = true; }, 2, {kChanged}, {}},
  };
  // Documents, frame and arguments are made anew for each case, so a save or a box in one cannot
  // show up in the next.
  for (const Case& c : cases) {
    FakeDocuments docs;
    FakeFrame frame;
    frame.answer = c.answer;
    c.setup(docs);
    // Stays empty unless the start port is called, which is how an expected empty list means that
    // nothing was started.
    std::vector<std::string> started;
    frmMAPI mail(RecordingPorts(docs, frame, started));
    mail.SendMail(c.attach);
    EXPECT_EQ(frame.texts, c.boxes) << c.name;
    EXPECT_EQ(started, c.args) << c.name;
    // Checks nothing where no box was shown; the comparison of the texts above already settles how
    // many there were.
    for (const std::string& p : frame.prompts) EXPECT_EQ(p, "Press Enter to accept") << c.name;
  }
}

// A page document's body is each page's recognised text, one a line, in
// the order of its pages numbered after the offset; the window is back on
// the page it showed.
TEST(frmMAPI, APageDocumentIsMailedPageByPage) {
  FakeDocuments docs;
  // The carriage return and line feed inside the second page must reach the body as a single line
  // feed, like the breaks between pages.
  docs.pages = {"First page.", "Second\r\npage.", "Third page."};
  // Three pages after an offset of 4 are numbered 5, 6 and 7. The window starts on 6, a middle
  // page, so going back to it differs from ending on the first or last.
  docs.offset = 4;
  docs.current = 6;
  FakeFrame frame;
  std::vector<std::string> started;
  frmMAPI(RecordingPorts(docs, frame, started)).SendMail(false);
  EXPECT_EQ(started, (std::vector<std::string>{"mailer", "--utf8", "--subject", "Notes.rtf",
                                               "--body",
                                               "First page.\nSecond\npage.\nThird page."}));
  // 5, 6 and 7 are the reading; the closing 6 is the return to the page shown before.
  EXPECT_EQ(docs.shown, (std::vector<int32_t>{5, 6, 7, 6}));
}

TEST(frmMAPI, AMailProgramThatDoesNotStartIsLoggedOnly) {
  std::vector<std::string> reports;
  // The reporter writes to a local vector by reference, so it has to be taken out again before the
  // test ends. Reports whose condition holds are left out.
  zt::SetReporter([&](bool condition, std::string_view text) {
    if (!condition) reports.emplace_back(text);
  });
  FakeDocuments docs;
  FakeFrame frame;
  NetworkModule::MailPorts ports;
  ports.frame = &frame;
  ports.documents = &docs;
  ports.reading = &docs;
  // The text returned here is the failure, and it comes back in brackets in the report expected
  // below.
  ports.start = [](const std::vector<std::string>&) { return std::string("No such file"); };
  ports.mailClient = [] { return true; };  // the desktop is not asked
  frmMAPI mail(ports);
  mail.SendMail(false);
  zt::SetReporter(nullptr);
  EXPECT_TRUE(frame.texts.empty());
  EXPECT_EQ(reports, std::vector<std::string>{"frmMAPI.SendMail: 2 (No such file)"});
}

TEST(frmMAPI, MailIsAvailableWithTheMailProgramAndAWriterOfMessages) {
  struct Case {
    const char* program;
    bool writer;  // the desktop names a program that writes messages
    bool available;
  };
  // Both conditions are needed: each of the last two rows takes away one of them and expects no
  // mail.
  for (const Case& c : {Case{"/bin/sh", true, true}, Case{"/bin/sh", false, false},
                        Case{"no-such-mail-program-here", true, false}}) {
    // Frame, documents and reading are not set: asking whether mail is available has to work
    // without them.
    NetworkModule::MailPorts ports;
    ports.mailProgram = c.program;
    ports.mailClient = [&] { return c.writer; };
    EXPECT_EQ(frmMAPI(ports).MailAvailable(), c.available) << c.program << " " << c.writer;
  }
}

// The desktop is asked only when the answer is: making the form asks
// nothing, and each call asks anew, on the caller's thread, and sees a
// change.
TEST(frmMAPI, TheDesktopIsAskedOnlyWhenTheAnswerIs) {
  int asked = 0;
  bool writer = true;
  const std::thread::id caller = std::this_thread::get_id();
  bool onCaller = true;
  NetworkModule::MailPorts ports;
  ports.mailProgram = "/bin/sh";
  ports.mailClient = [&] {
    ++asked;
    // Once false it stays false, so a single call from another thread would be noticed at the end.
    onCaller = onCaller && std::this_thread::get_id() == caller;
    return writer;
  };
  frmMAPI mail(ports);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(mail.MailAvailable());
  EXPECT_EQ(asked, 1);
  // The port sees this change through its reference. An answer kept from the first call would
  // still be true and fail the next check.
  writer = false;
  EXPECT_FALSE(mail.MailAvailable());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(onCaller);
}

}  // namespace
