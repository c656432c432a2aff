// Zandrel Tessaly - GPL-3.0-or-later
// The document properties dialog on real documents: the one-way
// permissions and their confirmations, the encryption set, changed and
// removed through the save, and the password confirmations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/tagproplist.h"
#include "app/docprops/docpropsdialogs.h"
#include "app/docprops/frmdocprops.h"
#include "app/docprops/frmencryption.h"
#include "app/docprops/frmpictureprops.h"
#include "app/docprops/tests/nullports.h"
#include "app/docwindow/data/noteoptions.h"
#include "app/core/usersettings.h"
#include "app/docwindow/data/tests/nulldata.h"
#include "outside/richtext/textdocument.h"
#include "platform/gdi/bmpfile.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/frmopenfilepassword.h"
#include "app/documents/model/tests/docfixture.h"
#include "app/modes/featurelocks.h"
#include "outside/docstore/document.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"

namespace {

using doctest::DocTest;
namespace user = zt::forms::user;

// One object answers all five interfaces frmDocProps is built over, which is why the tests pass
// ports five times. Instead of acting, it records what the dialog asked for, so a test can check
// the calls afterwards.
struct FakePorts final : DocProps::NullDocPropsPorts,
                         DocProps::NullPrintingModes,
                         DocProps::NullStatusLine,
                         DocProps::NullSpeechPorts,
                         Toolbars::DocumentToolbarSet {
  using NullDocPropsPorts::NullDocPropsPorts;
  std::vector<std::string> said;
  int refreshes = 0;
  // One entry per SaveTBToDoc call, holding its include flag. An empty vector therefore means that
  // the document's toolbars were not touched, which differs from a single false, a set taken away.
  std::vector<bool> toolbarSaves;
  // The answer DocContainsToolbarInfo gives; a test sets it before the dialog is loaded.
  bool hasToolbar = false;
  void SpeakButtonName(const std::string& text) override { said.push_back(text); }
  void ShutUpAll() override {}
  void ShowHelpTopic(const std::string&) override {}
  void RefreshState() override { ++refreshes; }
  bool DocContainsToolbarInfo(int16_t) override { return hasToolbar; }
  void SaveTBToDoc(int16_t, bool include) override { toolbarSaves.push_back(include); }
};

// The message box wraps long texts at blanks.
std::string Unwrapped(std::string text) {
  // Carriage returns become blanks and the blanks left at the end are dropped: "to make\rthis
  // change?\r" becomes "to make this change?". Expected texts can then be written as one line,
  // wherever the box happens to break them.
  for (char& ch : text)
    if (ch == '\r') ch = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class DocPropsTest : public DocTest {
 protected:
  // Gives the tag of the document that is active after a successful open, or 0 when OpenFile
  // returns zero or less. Tests use the 0 both as a failed setup and as the expected result of a
  // wrong password.
  int16_t Open(const std::string& path) {
    return fileModule::OpenFile(Docs(), path) > 0 ? Docs().ActiveDocTag() : 0;
  }
  // Reads the property from the stored file object rather than from the model's own flag, so a
  // test can check that both agree. The document must have a ZNDL file, which is dereferenced
  // here.
  std::string TagValue(int16_t tag, const char* key) {
    return fileModule::GetPropValueFromObjTag(*Doc(tag).ZNDLFile(), key);
  }
  // Works on the fixture's document table, so the dialogs see the documents that Open adds.
  FakePorts ports{Docs()};
};

// Each case ticks its boxes, presses OK and answers the one question that follows, then saves,
// closes and reopens the file to see what lasted.
TEST_F(DocPropsTest, PermissionsAreAddedOnlyAfterTheirConfirmation) {
  struct Case {
    const char* name;
    bool copy, print;
    int answer;  // to the confirmation
    const char* firstSentence;
  };
  const Case cases[] = {
      {"both", true, true, zt::mb::kAnswerOk,
       "Once a file is marked with either \"Prevent Printing\" or \"Prevent Copying\" you cannot "
       "remove the setting. "},
      {"copy", true, false, zt::mb::kAnswerOk,
       "Once a file is marked with \"Prevent Copying\" you cannot remove the setting. "},
      {"print", false, true, zt::mb::kAnswerOk,
       "Once a file is marked with \"Prevent Printing\" you cannot remove the setting. "},
      {"declined", true, true, zt::mb::kAnswerCancel, "Once a file is marked with either"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is also the file name, so no case finds marks an earlier one left in its file.
    const int16_t tag = Open(MakeZnd(std::string(c.name) + ".znd", 1));
    ASSERT_GT(tag, 0);
    zt::forms::DialogScript script;
    // The script must exist and hold its answer before OK is pressed, because the question comes
    // up inside that press.
    script.AnswerMessage(c.answer);
    frmDocProps dialog(ports, ports, ports, ports, ports);
    dialog.Load();
    ASSERT_TRUE(dialog.chkNoCopy.Enabled());
    if (c.copy) user::Press(dialog.chkNoCopy);
    if (c.print) user::Press(dialog.chkNoPrint);
    user::Press(dialog.cmdOptionsOK);
    ASSERT_EQ(script.Messages().size(), 1u);
    const std::string text = Unwrapped(script.Messages()[0].text);
    // rfind with position 0 can match only at the very start, so this is a prefix test. That lets
    // the "declined" case give just the opening words of the sentence.
    EXPECT_EQ(text.rfind(c.firstSentence, 0), 0u) << text;
    EXPECT_NE(text.find("You may want to save a copy of this file first. Are you sure you want "
                        "to make this change?"),
              std::string::npos);
    // The remaining expectations hang on this flag. In "copy", ok and c.copy make CopyProtected
    // true and its tag "True", while NoPrinting stays false with an empty tag; in "declined" both
    // marks stay off although both boxes were ticked.
    const bool ok = c.answer == zt::mb::kAnswerOk;
    EXPECT_EQ(dialog.Loaded(), !ok);  // declined: the dialog stays open
    EXPECT_EQ(Doc(tag).CopyProtected, ok && c.copy);
    EXPECT_EQ(Doc(tag).NoPrinting, ok && c.print);
    EXPECT_EQ(TagValue(tag, "CopyProtected"), ok && c.copy ? "True" : "");
    EXPECT_EQ(TagValue(tag, "NoPrinting"), ok && c.print ? "True" : "");
    if (dialog.Loaded()) user::Press(dialog.cmdOptionsCancel);
    // The permissions reach the file with the save and come back set and fixed.
    ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
    // The path is taken before CloseDoc, because the document it is read from is no longer open
    // afterwards.
    const std::string path = Doc(tag).ZNDLFile()->FileName();
    fileModule::CloseDoc(Docs(), tag);
    const int16_t again = Open(path);
    frmDocProps reopened(ports, ports, ports, ports, ports);
    reopened.Load();
    EXPECT_EQ(reopened.chkNoCopy.Value(), ok && c.copy ? 1 : 0);
    EXPECT_EQ(reopened.chkNoCopy.Enabled(), !(ok && c.copy));
    EXPECT_EQ(reopened.chkNoPrint.Enabled(), !(ok && c.print));
    user::Press(reopened.cmdOptionsOK);  // nothing changed: nothing asked
    // Still the single message from the first dialog: a permission that was already set raises no
    // new question.
    EXPECT_EQ(script.Messages().size(), 1u);
    fileModule::CloseDoc(Docs(), again);
  }
}

// The dialogs open over no window.
struct NoMainWindow final : DocProps::NullDocPropsCommandFrame {
  zt::forms::Form* MainWindow() override { return nullptr; }
};

// The guard is tested from inside a running modal dialog, the one moment at which a second command
// could open another over it.
TEST_F(DocPropsTest, ACommandWhileOneOfTheirDialogsIsUpDoesNothing) {
  NoMainWindow frame;
  DocProps::DocPropsDialogs dialogs(ports, ports, ports, ports, ports, frame);
  zt::forms::DialogScript script;
  // File Join, and meanwhile File Join, Save Page Range and Picture
  // Properties again.
  script.OnModal([&](zt::forms::Form&) {
    dialogs.ShowFileJoin();
    dialogs.SavePageRange();
    // ShowPictureProps answers true while another dialog is up, yet false further down, where no
    // dialog is up and no picture is selected. A true result is thus no proof that its own dialog
    // was shown.
    EXPECT_TRUE(dialogs.ShowPictureProps());
  });
  dialogs.ShowFileJoin();
  // One entry although ShowFileJoin was called twice: the nested calls opened nothing.
  EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmFileJoin"});
  // Once it is closed the next one shows; without a selected picture
  // Picture Properties shows nothing.
  script.OnModal([](zt::forms::Form&) {});
  dialogs.ShowFileJoin();
  EXPECT_EQ(script.ModalForms().size(), 2u);
  EXPECT_FALSE(dialogs.ShowPictureProps());
  EXPECT_EQ(script.ModalForms().size(), 2u);
}

TEST_F(DocPropsTest, AReadOnlyDocumentKeepsEveryBoxFixed) {
  const int16_t tag = Open(MakeZnd("fixed.znd", 1));
  ASSERT_GT(tag, 0);
  // The flag is set before Load, so the dialog already finds the document read-only when it
  // decides which boxes to enable.
  Doc(tag).SetFileReadOnly(true);
  frmDocProps dialog(ports, ports, ports, ports, ports);
  dialog.Load();
  EXPECT_FALSE(dialog.chkNoCopy.Enabled());
  EXPECT_FALSE(dialog.chkNoPrint.Enabled());
  EXPECT_FALSE(dialog.cmdEncryption.Enabled());
  EXPECT_FALSE(dialog.chkSaveLockFeatures.Enabled());
  EXPECT_FALSE(dialog.chkSaveToolbars.Enabled());
  // The dialog reopens on the category last used, so this caption relies on the shared
  // CurrentPropsCategory standing at the general one. The test that switches categories puts it
  // back for that reason.
  EXPECT_EQ(dialog.Caption(), "Document Properties: General Options");
  user::Press(dialog.cmdOptionsCancel);
}

TEST_F(DocPropsTest, FeatureLocksAreWrittenOnceAfterTheQuestion) {
  const int16_t tag = Open(MakeZnd("locks.znd", 1));
  zt::forms::DialogScript script;
  // Answers are used up in the order they are queued: the first OK gets No, the second gets Yes.
  script.AnswerMessage(zt::mb::kAnswerNo);
  script.AnswerMessage(zt::mb::kAnswerYes);
  frmDocProps dialog(ports, ports, ports, ports, ports);
  dialog.Load();
  user::Press(dialog.chkSaveLockFeatures);
  user::Press(dialog.cmdOptionsOK);
  // No leaves the dialog open with nothing written. The box keeps its tick, so pressing OK again
  // is enough to raise the question a second time.
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_TRUE(TagValue(tag, app::kDocLockKey.data()).empty());
  user::Press(dialog.cmdOptionsOK);
  EXPECT_FALSE(dialog.Loaded());
  // The tag must hold the lock state packed exactly as PackLockFeatures gives it now; nothing
  // between the write and this check changes the locks.
  EXPECT_EQ(TagValue(tag, app::kDocLockKey.data()), StateModule::PackLockFeatures());
  // No toolbar set before nor after: none is stored.
  EXPECT_TRUE(ports.toolbarSaves.empty());
  frmDocProps again(ports, ports, ports, ports, ports);
  again.Load();
  EXPECT_EQ(again.chkSaveLockFeatures.Value(), 1);
  EXPECT_FALSE(again.chkSaveLockFeatures.Enabled());
  user::Press(again.cmdOptionsOK);
  // Both messages belong to the first dialog. With the locks already stored, this last OK asks
  // nothing.
  EXPECT_EQ(script.Messages().size(), 2u);
}

// The toolbar box stores what it says when it says something: a set
// given, a set taken away, a set kept (from the layout as it stands); a
// document left without one is not touched.
TEST_F(DocPropsTest, TheToolbarBoxStoresASetOnlyWhereOneIsOrWas) {
  struct Case {
    bool had;
    bool ticked;
    std::vector<bool> saves;
  } cases[] = {{false, false, {}}, {false, true, {true}}, {true, false, {false}}, {true, true, {true}}};
  // One document serves all the cases, because hasToolbar and the recorded saves live in the ports
  // and nothing of them reaches the file.
  Open(MakeZnd("bars.znd", 1));
  for (const Case& c : cases) {
    ports.hasToolbar = c.had;
    ports.toolbarSaves.clear();
    frmDocProps dialog(ports, ports, ports, ports, ports);
    dialog.Load();
    // The box starts out as the document stands, so it is pressed only where the case wants the
    // opposite. With had true and ticked false, one press unticks it and OK records a single
    // false.
    if (c.ticked != c.had) user::Press(dialog.chkSaveToolbars);
    user::Press(dialog.cmdOptionsOK);
    EXPECT_EQ(ports.toolbarSaves, c.saves) << c.had << c.ticked;
  }
}

// Drives File Encryption: types the new password (nullptr: leaves it) and
// answers the confirmation prompts in order.
void ScriptEncryption(zt::forms::DialogScript& script, const char* password,
                      std::vector<std::pair<const char*, bool>> confirmations) {
  // The action runs later, when the encryption dialog opens and this function has returned, so it
  // captures by value. The cast to frmEncryption relies on the actions being queued in the order
  // in which the forms appear.
  script.OnModal([=](zt::forms::Form& form) {
    auto& dialog = static_cast<frmEncryption&>(form);
    EXPECT_GE(dialog.lstEncrypt.ListIndex(), 0);
    // The refused OK leaves a key length message behind, which is why the cases that start from a
    // plain document list that message first.
    if (dialog.txtKeyLength.Text() == "0") {
      // No scheme yet and no stored length: refused until a valid one is typed.
      user::Press(dialog.OKButton);
      EXPECT_TRUE(dialog.Loaded());
      dialog.txtKeyLength.SetText("");
      user::Type(dialog.txtKeyLength, "256");
    }
    // An empty password is not the same as nullptr: it clears the box and types nothing, which is
    // how the "removed" case takes the encryption off.
    if (password) {
      dialog.txtPassword.SetText("");
      user::Type(dialog.txtPassword, password);
    }
    // The confirmation prompts come up inside this press and use up the actions queued below. If
    // the dialog is still loaded afterwards, the change was not accepted, and it has to be
    // cancelled or the modal run would not end.
    user::Press(dialog.OKButton);
    if (dialog.Loaded()) user::Press(dialog.CancelButton);
  });
  // Copied by name: clang 14 does not capture structured bindings.
  for (auto [typed, ok] : confirmations)
    script.OnModal([typed = typed, ok = ok](zt::forms::Form& form) {
      auto& prompt = static_cast<frmOpenFilePassword&>(form);
      EXPECT_EQ(prompt.Caption(), "Confirm Password");
      user::Type(prompt.txtPassword, typed);
      user::Press(ok ? prompt.OKButton : prompt.CancelButton);
    });
}

TEST_F(DocPropsTest, EncryptionIsSetChangedAndRemovedThroughTheSave) {
  const std::string kKeyLength = "The key length must be a multiple of 0, between 256 and 256.";
  struct Case {
    const char* name;
    const char* before;  // the document's password, "" plain
    const char* typed;   // in File Encryption
    std::vector<std::pair<const char*, bool>> prompts;  // current, then new
    const char* after;   // the password the saved file opens with, "" plain
    std::vector<std::string> messages;
  };
  // For a document that has a password, the first prompt is the present one and the rest confirm
  // the new one. In "set after a mismatch", "sesame" differs from "Sesame" in letter case alone,
  // which brings the message and a second prompt.
  const std::vector<Case> cases = {
      {"set", "", "Sesame", {{"Sesame", true}}, "Sesame", {kKeyLength}},
      {"set after a mismatch", "", "Sesame", {{"sesame", true}, {"Sesame", true}}, "Sesame",
       {kKeyLength, "Passwords do not match."}},
      {"changed", "Old", "New", {{"Old", true}, {"New", true}}, "New", {}},
      {"removed", "Old", "", {{"Old", true}, {"", true}}, "", {}},
      {"new one cancelled", "Old", "New", {{"Old", true}, {"New", false}}, "Old", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MakeZnd(std::string(c.name) + ".znd", 2, c.before);
    std::string given = c.before;
    // The lambda holds given by reference, so assigning to given later changes what the next open
    // is answered with.
    services.askOpenPassword = [&](int) { return std::optional<std::string>(given); };
    const int16_t tag = Open(path);
    ASSERT_GT(tag, 0);
    zt::forms::DialogScript script;
    std::vector<std::pair<const char*, bool>> prompts = c.prompts;
    frmDocProps dialog(ports, ports, ports, ports, ports);
    dialog.Load();
    // A plain document has no present password to ask for, so its prompts all belong to the
    // confirmation.
    if (*c.before) {
      // The present password is asked first, then the dialog opens.
      script.OnModal([first = prompts.front()](zt::forms::Form& form) {
        auto& prompt = static_cast<frmOpenFilePassword&>(form);
        user::Type(prompt.txtPassword, first.first);
        user::Press(prompt.OKButton);
      });
      // The present password has its own action now. What remains goes to ScriptEncryption: for
      // "changed", just the prompt for "New".
      prompts.erase(prompts.begin());
    }
    ScriptEncryption(script, c.typed, prompts);
    user::Press(dialog.cmdEncryption);
    // Nothing may be left in the queue: a leftover action would mean that an expected prompt never
    // came up.
    EXPECT_EQ(script.PendingModalActions(), 0);
    std::vector<std::string> messages;
    for (const auto& m : script.Messages()) messages.push_back(Unwrapped(m.text));
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(Doc(tag).FileSavePassword, c.after);
    // Only a real change marks the encryption for the save. "changed" goes from Old to New and is
    // dirty; "new one cancelled" ends on Old as it began and is not.
    EXPECT_EQ(Doc(tag).bEncryptDirty, std::string(c.after) != c.before);
    user::Press(dialog.cmdOptionsOK);
    ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
    fileModule::CloseDoc(Docs(), tag);
    // Opens with the new password only; a plain file asks nothing.
    int asked = 0;
    given = c.after;
    services.askOpenPassword = [&](int attempt) {
      ++asked;
      // Only the first attempt is answered. Giving nothing from the second on ends the open
      // instead of offering the same password again and again.
      return attempt == 1 ? std::optional<std::string>(given) : std::nullopt;
    };
    const int16_t again = Open(path);
    ASSERT_GT(again, 0);
    EXPECT_EQ(asked, *c.after ? 1 : 0);
    EXPECT_EQ(PageCount(again), 2);
    fileModule::CloseDoc(Docs(), again);
    if (*c.after) {
      // The file is closed by now, so this is a fresh open. The first attempt gives "wrong", the
      // second gives nothing, and Open returns 0.
      given = "wrong";
      EXPECT_EQ(Open(path), 0);
    }
    // The callback refers to given and asked, which end with this pass of the loop, so it is
    // removed before they do.
    services.askOpenPassword = nullptr;
  }
}

TEST_F(DocPropsTest, AWrongPresentPasswordKeepsTheEncryptionDialogShut) {
  std::string given = "Old";
  services.askOpenPassword = [&](int) { return std::optional<std::string>(given); };
  const int16_t tag = Open(MakeZnd("guarded.znd", 1, "Old"));
  ASSERT_GT(tag, 0);
  zt::forms::DialogScript script;
  // "old" confirmed with OK is a mismatch in letter case and brings the prompt back; the second
  // prompt is then cancelled.
  for (auto [typed, ok] : {std::pair{"old", true}, std::pair{"", false}})
    script.OnModal([typed = typed, ok = ok](zt::forms::Form& form) {
      auto& prompt = static_cast<frmOpenFilePassword&>(form);
      user::Type(prompt.txtPassword, typed);
      user::Press(ok ? prompt.OKButton : prompt.CancelButton);
    });
  frmDocProps dialog(ports, ports, ports, ports, ports);
  dialog.Load();
  user::Press(dialog.cmdEncryption);
  // Two password prompts and no frmEncryption: the encryption dialog itself was never reached.
  EXPECT_EQ(script.ModalForms(),
            (std::vector<std::string>{"frmOpenFilePassword", "frmOpenFilePassword"}));
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Passwords do not match.");
  EXPECT_EQ(Doc(tag).FileSavePassword, "Old");
  EXPECT_FALSE(Doc(tag).IsDirty());
}

namespace picture {

using zt::forms::DialogScript;

// A text document holding "a", a 20 x 10 picture and "b", the picture
// selected.
class PicturePropsTest : public DocPropsTest {
 protected:
  void SetUp() override {
    zt::gdi::BmpHeader h;
    h.width = 20;
    h.height = 10;
    // 10 rows of 60 bytes: 20 pixels at 3 bytes each, and 60 divides by 4, so the rows need no
    // padding. The string written after the headers has the same 600 bytes.
    h.imageBytes = 600;
    zt::testing::WriteFile(dir_ + "/p.bmp", zt::gdi::BmpHeaders(h) + std::string(600, '\x80'));
    zt::testing::WriteFile(dir_ + "/t.txt", "ab");
    tag = Open(dir_ + "/t.txt");
    ASSERT_GT(tag, 0);
    auto& box = View(tag).TextBox();
    // Position 1 lies between "a" and "b". The picture goes in there and takes up one character,
    // so Select(1) afterwards covers exactly the picture.
    box.SetSelStart(1);
    box.SetOLEObject("atxpic:" + dir_ + "/p.bmp");
    Select(1);
    // Inserting the picture is an edit. Clearing the mark lets the tests take a dirty document as
    // the work of the dialog.
    Doc(tag).MarkClean();
  }
  // RulerUnits is a program-wide setting that the size test changes; it goes back to inches here,
  // even when a test stops early.
  void TearDown() override { app::Settings.RulerUnits = 0; }
  // At 1 the selection is one character long and holds the picture; elsewhere it is an empty
  // caret, with no picture selected.
  void Select(int32_t at) {
    auto& box = View(tag).TextBox();
    box.SetSelStart(at);
    box.SetSelLength(at == 1 ? 1 : 0);
  }
  // Reading takes two steps: the parameter is named first, then its value is read for the selected
  // object. The picture must therefore be selected, and the box stays set to this name afterwards.
  std::string Param(const char* name) {
    auto& box = View(tag).TextBox();
    box.SetExtObjParam(name);
    return box.ExtObjValue();
  }
  // The old text is cleared directly, but the new one is typed key by key, so that the box's own
  // key checks see every character.
  static void Retype(zt::forms::TextBox& box, const std::string& text) {
    box.SetText("");
    user::Type(box, text);
  }
  int16_t tag = 0;
};

TEST_F(PicturePropsTest, ChangedSizesAreCheckedAndWrittenInTheRulerUnits) {
  struct Case {
    const char* name;
    int16_t units;
    const char* height;
    const char* heightParam;  // after OK; "" refused with message
    const char* message;
  };
  // Heights are stored in twips, 1440 to the inch: "2" inches gives 2880, ".5" gives 720, and
  // "2.54" centimetres is one inch, 1440. Twenty inches, 28800, is still accepted and 20.01 is
  // not. The centimetre message shows the same limits converted: 0.01 inch is about 0.03 and 20
  // inches are 50.80.
  const Case cases[] = {
      {"inches", 0, "2", "2880", nullptr},
      {"twenty inches", 0, "20", "28800", nullptr},
      {"centimetres", 1, "2.54", "1440", nullptr},
      {"leading point", 0, ".5", "720", nullptr},
      {"too tall", 0, "20.01", "", "Height must be between 0.01 and 20.00 inches."},
      {"empty", 1, "", "", "Height must be between 0.03 and 50.80 centimeters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::Settings.RulerUnits = c.units;
    // Read anew for each case, since the picture is shared and accepted cases change it. By the
    // time "too tall" runs, the height to be kept is the 720 from "leading point".
    const std::string before = Param("Height");
    DialogScript script;
    frmPictureProps dialog(ports);
    dialog.Load();
    EXPECT_EQ(dialog.LabelHeightUnits.Caption(), c.units ? "cm" : "in.");
    EXPECT_TRUE(dialog.TextBoxHeight.Enabled());
    EXPECT_FALSE(dialog.ApplyButton.Enabled());
    Retype(dialog.TextBoxHeight, c.height);
    EXPECT_TRUE(dialog.ApplyButton.Enabled());
    user::Press(dialog.OKButton);
    if (c.message) {
      ASSERT_EQ(script.Messages().size(), 1u);
      EXPECT_EQ(Unwrapped(script.Messages()[0].text), c.message);
      EXPECT_TRUE(dialog.Loaded());
      // A refused size leaves both the picture and the dirty mark alone, and the dialog stays open
      // for another try.
      EXPECT_EQ(Param("Height"), before);
      EXPECT_FALSE(Doc(tag).IsDirty());
      user::Press(dialog.CancelButton);
    } else {
      EXPECT_TRUE(script.Messages().empty());
      EXPECT_FALSE(dialog.Loaded());
      EXPECT_EQ(Param("Height"), c.heightParam);
      // "Top" is rewritten with the new height.
      EXPECT_EQ(Param("Base Line Descent"), "4");
      EXPECT_TRUE(Doc(tag).IsDirty());
    }
    // The next case works on the same document, so its dirty check needs a clean start.
    Doc(tag).MarkClean();
  }
}

TEST_F(PicturePropsTest, ApplyWritesOnlyWhatChangedAndTheBoxesTakeOnlyASize) {
  DialogScript script;
  frmPictureProps dialog(ports);
  dialog.Load();
  EXPECT_EQ(dialog.TextBoxHeight.Text(), "0.10");
  EXPECT_EQ(dialog.ComboBoxBaseline.ListIndex(), 0);
  // A letter or a second point is refused; the text stays a size.
  Retype(dialog.TextBoxWidth, "1.2.5x");
  // The second point and the "x" are dropped as they are typed, leaving 1.25. At 1440 twips to the
  // inch that is the width of 1800 checked after Apply.
  EXPECT_EQ(dialog.TextBoxWidth.Text(), "1.25");
  dialog.ComboBoxFrame.SetListIndex(2);
  user::Press(dialog.ApplyButton);
  EXPECT_EQ(Param("Width"), "1800");
  EXPECT_EQ(Param("Frame Type"), "2");
  EXPECT_FALSE(dialog.ApplyButton.Enabled());
  // A second Apply without changes writes nothing.
  View(tag).TextBox().SetExtObjParam("Frame Type");
  // The value is changed behind the dialog, which still shows 2. If OK wrote unchanged boxes as
  // well, the frame type would go back to 2, so finding 3 proves that it was left alone.
  View(tag).TextBox().SetExtObjValue("3");
  user::Press(dialog.OKButton);
  EXPECT_EQ(Param("Frame Type"), "3");
  EXPECT_TRUE(script.Messages().empty());
}

// A refused key leaves the box as it was, so there is nothing to apply.
TEST_F(PicturePropsTest, ARefusedKeyLeavesApplyOff) {
  for (const char* key : {"x", ".", "-"}) {
    SCOPED_TRACE(key);
    frmPictureProps dialog(ports);
    dialog.Load();
    // The caret goes to the end, so a key that was let through would be added to "0.10" and show
    // up in the text. The point is among the refused keys because the text already has one.
    dialog.TextBoxHeight.SetSelection(dialog.TextBoxHeight.Text().size(), 0);
    user::Type(dialog.TextBoxHeight, key);
    EXPECT_EQ(dialog.TextBoxHeight.Text(), "0.10");
    EXPECT_FALSE(dialog.ApplyButton.Enabled());
    // A digit at the same place is accepted and turns Apply on, which shows that the earlier keys
    // were refused and not simply lost.
    user::Type(dialog.TextBoxHeight, "5");
    EXPECT_TRUE(dialog.ApplyButton.Enabled());
    user::Press(dialog.CancelButton);
  }
}

TEST_F(PicturePropsTest, WithoutASelectedPictureEverythingIsDisabled) {
  // An empty caret before "a": the picture is still in the document, just not selected.
  Select(0);
  EXPECT_FALSE(DocProps::SinglePictureSelected(Docs()));
  frmPictureProps dialog(ports);
  dialog.Load();
  EXPECT_FALSE(dialog.TextBoxHeight.Enabled());
  EXPECT_FALSE(dialog.ComboBoxFrame.Enabled());
  EXPECT_EQ(dialog.TextBoxHeight.Text(), "");
  // OK closes the dialog even though the height box is empty; with no picture there is no size to
  // check.
  user::Press(dialog.OKButton);
  EXPECT_FALSE(dialog.Loaded());
  Select(1);
  EXPECT_TRUE(DocProps::SinglePictureSelected(Docs()));
}

// A text file is saved as text: no password could protect it.
TEST_F(PicturePropsTest, ATextFileOffersNoEncryption) {
  // The dialog works on the active document, here the t.txt that SetUp opened.
  frmDocProps dialog(ports, ports, ports, ports, ports);
  dialog.Load();
  EXPECT_FALSE(dialog.cmdEncryption.Enabled());
  EXPECT_FALSE(dialog.chkNoCopy.Enabled());
  user::Press(dialog.cmdOptionsCancel);
}

}  // namespace picture

}  // namespace

namespace {

// The note panes over a document's own note options.
struct NotePorts final : DocProps::NullDocPropsPorts,
                         DocProps::NullPrintingModes,
                         DocProps::NullStatusLine,
                         DocProps::NullSpeechPorts,
                         DocProps::NullDocumentToolbarSet {
  using NullDocPropsPorts::NullDocPropsPorts;
  void SpeakButtonName(const std::string& text) override { said.push_back(text); }
  void ShutUpAll() override {}
  void ShowHelpTopic(const std::string&) override {}
  void RefreshState() override {}
  // Null until a test supplies options, and the note panes are then shown but disabled.
  app::DocumentNoteOptions* NoteOptions(int16_t) override { return options; }
  void UpdateStickyOrTextNoteFontAndColor(int16_t) override { ++updates; }
  std::vector<std::string> WritingFonts() override { return fonts; }
  bool WritingSizesListed() override { return true; }
  std::vector<std::string> fonts = {"Arial", "Verdana"};
  app::DocumentNoteOptions* options = nullptr;
  std::vector<std::string> said;
  int updates = 0;
};

TEST_F(DocPropsTest, NotePanesShowTheDocumentsOptionsAndOkWritesOnlyChanges) {
  struct Case {
    const char* name;
    const char* font;
    int16_t size;
    const char* order;
    const char* shownFont;
    const char* shownSize;
    const char* shownOrder;
    const char* storedFont;   // in the tag after OK, "" none
    const char* storedOrder;  // likewise
    // The fonts as the writing row lists them: first its blank entry for a
    // selection of mixed fonts, which is no note's font.
    bool writingRow = false;
    const char* chosen = nullptr;  // the font the student picks before OK
  };
  // A font missing from the list shows the first one, Arial, yet nothing is stored unless the
  // student picks a font. Size and order behave differently: 11 is shown as "5" and "Manual" as
  // "In Place", and OK stores those replacements. A mere difference in letter case, as in "after
  // primary text", is matched and not stored.
  const Case cases[] = {
      {"as listed", "Verdana", 14, "Before Primary Text", "Verdana", "14", "Before Primary Text", "", ""},
      {"unknown font", "Courier", 14, "In Place", "Arial", "14", "In Place", "", ""},
      {"size not listed", "Arial", 11, "In Place", "Arial", "5", "In Place", "", ""},
      {"manual", "Arial", 14, "Manual", "Arial", "14", "In Place", "", "In Place"},
      {"letter case", "Arial", 14, "after primary text", "Arial", "14", "After Primary Text", "", ""},
      {"font not installed", "Courier", 14, "In Place", "Arial", "14", "In Place", "", "", true},
      {"font chosen", "Courier", 14, "In Place", "Arial", "14", "In Place", "Verdana", "", true, "Verdana"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int16_t tag = Open(MakeZnd(std::string(c.name) + ".znd", 1));
    ASSERT_GT(tag, 0);
    app::NoteOptionValues v;
    v.stickyFontName = c.font;
    v.stickyFontSize = c.size;
    v.stickyReadingOrder = c.order;
    v.textFontName = "Arial";
    v.textFontSize = 12;
    struct Window : app::testing::NullNoteOptionsPorts {
      zt::docstore::Document* document = nullptr;
      app::NoteOptionValues defaults;
      zt::docstore::Document* Document() override { return document; }
      app::NoteOptionValues UserDefaults() override { return defaults; }
      int dirty = 0;
      void MarkDirty() override { ++dirty; }
    } window;
    // The window stub only borrows the document, so the stub is used no longer than the document
    // is open.
    window.document = Doc(tag).ZNDLFile().get();
    window.defaults = v;
    app::DocumentNoteOptions options(window);
    // The values come from the defaults and not from tags in the file, so a tag found after OK
    // must have been written by the dialog.
    options.LoadNoteOptionsFromGlobalValues();
    NotePorts notePorts{Docs()};
    notePorts.options = &options;
    if (c.writingRow) notePorts.fonts.insert(notePorts.fonts.begin(), "");
    frmDocProps dialog(notePorts, notePorts, notePorts, notePorts, notePorts);
    dialog.Load();
    EXPECT_EQ(dialog.fraSticky.comboFont.Text(), c.shownFont);
    // Two entries in every case, even where the blank one was put in front: the pane leaves the
    // blank out, so it can never be the fallback font.
    EXPECT_EQ(dialog.fraSticky.comboFont.ListCount(), 2);
    EXPECT_EQ(dialog.fraSticky.txtSample.GetFont().name, c.shownFont);
    EXPECT_EQ(dialog.fraText.comboFont.Text(), "Arial");
    EXPECT_EQ(dialog.fraSticky.comboFontSize.Text(), c.shownSize);
    EXPECT_EQ(dialog.fraSticky.comboReadingOrder.Text(), c.shownOrder);
    EXPECT_EQ(dialog.fraSticky.comboBackColor->Text(), "Yellow");
    EXPECT_EQ(dialog.fraText.comboForeColor.Text(), "Blue");
    EXPECT_EQ(dialog.fraText.comboFontSize.ListCount(), 37);
    EXPECT_EQ(dialog.fraText.txtSample.Text(), "Text Note");
    if (c.chosen) {
      // Setting the text counts as the student's choice; the sample follows at once, before OK.
      dialog.fraSticky.comboFont.SetText(c.chosen);
      EXPECT_EQ(dialog.fraSticky.txtSample.GetFont().name, c.chosen);
    }
    user::Press(dialog.cmdOptionsOK);
    EXPECT_EQ(TagValue(tag, "StickyNoteFont"), c.storedFont);
    EXPECT_EQ(TagValue(tag, "StickyNoteReadingOrder"), c.storedOrder);
    // The size was replaced if the text shown differs from the number given: "5" against 11 is
    // written, "14" against 14 is not.
    const bool sizeWritten = std::string(c.shownSize) != std::to_string(c.size);
    EXPECT_EQ(TagValue(tag, "StickyNoteFontSize"), sizeWritten ? c.shownSize : "");
    // One dirty mark for each stored value: none for "as listed", one for "manual", one for "size
    // not listed".
    EXPECT_EQ(window.dirty, (*c.storedFont ? 1 : 0) + (*c.storedOrder ? 1 : 0) + (sizeWritten ? 1 : 0));
    // The notes on show are refreshed once per OK, even when no option was written.
    EXPECT_EQ(notePorts.updates, 1);
    fileModule::CloseDoc(Docs(), tag);
  }
}

TEST_F(DocPropsTest, TheCategoriesShowTheirPanesAndTheDialogReopensOnTheLast) {
  const int16_t tag = Open(MakeZnd("panes.znd", 1));
  ASSERT_GT(tag, 0);
  NotePorts notePorts{Docs()};
  {
    frmDocProps dialog(notePorts, notePorts, notePorts, notePorts, notePorts);
    dialog.Load();
    // Node 3 is the text note category. Its pane takes the place of the general one, and the
    // directions, hidden again under node 1, come with it.
    dialog.tvCategories.NodeClick(3);
    EXPECT_EQ(dialog.Caption(), "Document Properties: Text Note Options");
    EXPECT_TRUE(dialog.fraText.frame.Visible());
    EXPECT_FALSE(dialog.fraGeneral.Visible());
    EXPECT_TRUE(dialog.fraDirections.Visible());
    // Without the window's options the panes are there but closed.
    EXPECT_FALSE(dialog.fraText.frame.Enabled());
    user::Press(dialog.cmdOptionsCancel);
  }
  // A second dialog object, built after the first is gone, so the category can only have come from
  // state kept outside the dialog.
  frmDocProps again(notePorts, notePorts, notePorts, notePorts, notePorts);
  again.Load();
  EXPECT_EQ(again.Caption(), "Document Properties: Text Note Options");
  // The caption is also spoken when the dialog opens, so the last thing said names the reopened
  // category.
  EXPECT_EQ(notePorts.said.back(), "Document Properties: Text Note Options");
  again.tvCategories.NodeClick(1);
  EXPECT_FALSE(again.fraDirections.Visible());
  again.Unload();
  // The remembered category outlives the dialog and the test; left at another value, it would
  // change the caption that other tests expect.
  DocProps::CurrentPropsCategory = 1;
}

}  // namespace
