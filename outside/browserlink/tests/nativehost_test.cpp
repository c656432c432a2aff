// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/browserlink/nativehost.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "outside/browserlink/jsonstring.h"
#include "platform/core/files.h"
#include "platform/testing/testroots.h"

namespace zt::browserlink {
namespace {

namespace fs = std::filesystem;

// Installs manifests into a temporary home and reads them back from disk. A small executable
// script stands in for the host, because InstallNativeHost refuses a path it cannot execute. The
// second test gives it such paths and checks that nothing is written.
TEST(NativeHostTest, ManifestsGoToEachBrowserOfTheUserAndNameOnlyOurAddOn) {
  const std::string home = zt::testing::MakeTempDir("home");
  const std::string config = home + "/.config";
  fs::create_directories(config + "/chromium");  // Chromium was run; Chrome never
  const std::string host = home + "/zt-browserlink-host";
  ASSERT_EQ(zt::files::ReplaceFile(host, "#!/bin/sh\n", nullptr, 0755), zt::files::ReplaceResult::kOk);

  EXPECT_FALSE(NativeHostInstalled(host, home));
  std::string error;
  ASSERT_TRUE(InstallNativeHost(host, home, config, &error)) << error;
  EXPECT_TRUE(NativeHostInstalled(host, home));
  // The manifest is there but names another path, so a host that has moved counts as not
  // installed.
  EXPECT_FALSE(NativeHostInstalled(home + "/moved/zt-browserlink-host", home));

  const auto firefox = zt::files::ReadFile(home + "/.mozilla/native-messaging-hosts/zndl_reader.json");
  const auto chromium = zt::files::ReadFile(config + "/chromium/NativeMessagingHosts/zndl_reader.json");
  ASSERT_TRUE(firefox && chromium);
  EXPECT_NE(firefox->find("\"path\": " + EncodeJsonString(host)), std::string::npos);
  const std::string onlyOurs = EncodeJsonString(kFirefoxAddonId);
  EXPECT_NE(firefox->find("\"allowed_extensions\": [" + onlyOurs + "]"), std::string::npos);
  std::string origin = "chrome-extension://";
  origin += kChromiumExtensionId;
  // Chromium's entry is an origin, so the id must be followed by a slash.
  EXPECT_NE(chromium->find(EncodeJsonString(origin + "/")), std::string::npos);
  // With no folder for Chrome and nothing passed as installed, its place is left out, and
  // installing must not create the folder.
  EXPECT_FALSE(fs::exists(config + "/google-chrome"));
}

// The first path is refused for being relative, the second because no file is there.
TEST(NativeHostTest, AHostThatIsNoProgramIsRefused) {
  const std::string home = zt::testing::MakeTempDir("home");
  std::string error;
  for (const std::string& host : {std::string("zt-browserlink-host"), home + "/missing"}) {
    EXPECT_FALSE(InstallNativeHost(host, home, home + "/.config", &error)) << host;
    EXPECT_FALSE(error.empty());
  }
  // The path is checked before any folder is made, so even Firefox's, which is otherwise always
  // written, must be absent.
  EXPECT_FALSE(fs::exists(home + "/.mozilla"));
}

}  // namespace
}  // namespace zt::browserlink
