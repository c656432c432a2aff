// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/clipboardreader/clipboardreader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace zt::clipboardreader {
namespace {

// Runs the clipboard control against the application's real clipboard and checks its stored
// setting. The two clipboard tests share that one clipboard, so they set or clear it before Begin
// records it. The settings test resets the registry instance before and after its own work.
constexpr const char* kKey = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Clipboard Reader";

QClipboard* Board() { return QGuiApplication::clipboard(); }

TEST(ClipboardReaderTest, TheCopiedTextIsTakenAndTheMarkedOneWhereThereIsOne) {
  ClipboardReader reader;
  Board()->setText("copied text", QClipboard::Clipboard);
  reader.Begin();
  // With the flag true nothing is written, so End has nothing to undo and the copied text must
  // still be there.
  bool useClipboard = true;
  EXPECT_TRUE(reader.TakeSelection(useClipboard));
  EXPECT_TRUE(reader.HasText());
  reader.End();
  EXPECT_EQ(Board()->text(QClipboard::Clipboard).toStdString(), "copied text");

  bool marked = false;
  reader.Begin();
  // Without a primary selection the remaining steps cannot run, so the test ends after checking
  // the refusal.
  if (!Board()->supportsSelection()) {
    EXPECT_FALSE(reader.TakeSelection(marked));  // nothing is marked where nothing can be
    return;
  }
  Board()->setText("marked words", QClipboard::Selection);
  ASSERT_TRUE(reader.TakeSelection(marked));
  EXPECT_EQ(Board()->text(QClipboard::Clipboard).toStdString(), "marked words");
  reader.End();  // what the user had copied comes back
  EXPECT_EQ(Board()->text(QClipboard::Clipboard).toStdString(), "copied text");
}

TEST(ClipboardReaderTest, AnEmptyClipboardHasNothingToTake) {
  ClipboardReader reader;
  Board()->clear(QClipboard::Clipboard);
  reader.Begin();
  bool useClipboard = true;
  EXPECT_FALSE(reader.TakeSelection(useClipboard));
  EXPECT_FALSE(reader.HasText());
}

TEST(ClipboardReaderTest, TheUsersSettingDecides) {
  zt::testing::ScopedRoots roots;
  zt::registry::RegistryControl::Reset();
  ClipboardReader reader;
  EXPECT_TRUE(reader.ReadSettings(kKey));
  auto& registry = zt::registry::RegistryControl::Instance();
  // The lower-case value also checks that the comparison with "False" ignores case.
  registry.CreateKey(registry.CurrentUserRoot(), kKey).SetValue("UseClipboard", "false");
  EXPECT_FALSE(reader.ReadSettings(kKey));
  zt::registry::RegistryControl::Reset();
}

}  // namespace
}  // namespace zt::clipboardreader
