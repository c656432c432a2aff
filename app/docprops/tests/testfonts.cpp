// Zandrel Tessaly - GPL-3.0-or-later
// The fonts of this test program.  Pages drawn by the program and by the
// PDF renderer are compared, and they agree only where both draw with one
// font: every family asked for (Helvetica, Arial, a text's own) is Nimbus
// Sans, Helvetica's free twin that ghostscript brings (fonts-urw-base35),
// with DejaVu Sans (fonts-dejavu-core) for the characters it lacks.  The
// font files are named one by one; no other font of the machine and none
// of its font rules take part.  Qt and the poppler tools the tests run read
// the configuration written here before anything draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/testroots.h"

namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Italic.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-BoldItalic.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

struct TestFonts : ::testing::Environment {
  void SetUp() override {
    namespace fs = std::filesystem;
    const std::string dir = zt::testing::MakeTempDir("fontconfig");
    const std::string fonts = dir + "/fonts";
    fs::create_directories(fonts);
    for (const char* file : kFontFiles) {
      std::error_code ec;
      fs::create_symlink(file, fs::path(fonts) / fs::path(file).filename(), ec);
      if (!fs::exists(file) || ec) ADD_FAILURE() << "the tests' font " << file << " is missing";
    }
    const std::string conf = dir + "/fonts.conf";
    zt::testing::WriteFile(
        conf,
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n"
        "  <dir>" + fonts + "</dir>\n"
        "  <cachedir>" + dir + "/cache</cachedir>\n"
        "  <match target=\"pattern\">\n"
        "    <edit name=\"family\" mode=\"prepend_first\" binding=\"strong\">"
        "<string>Nimbus Sans</string></edit>\n"
        "  </match>\n"
        // Smoothed, lightly hinted glyphs, as a desktop draws them.
        "  <match target=\"font\">\n"
        "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
        "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
        "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
        "    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>\n"
        "  </match>\n"
        "</fontconfig>\n");
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  }
};

[[maybe_unused]] const auto* const kFonts = ::testing::AddGlobalTestEnvironment(new TestFonts);

}  // namespace
