// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/wordconverter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/shell/process.h"

namespace TextBoxModule {
namespace {

std::mutex gMutex;
WordConverter gConverter;

// A fresh profile that runs no macro, whatever a document holds.
constexpr const char* kProfileSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Misc\">"
    "<prop oor:name=\"FirstRun\" oor:op=\"fuse\"><value>false</value></prop></item>\n"
    "</oor:items>\n";

std::string FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char ch : path) {
    const auto b = static_cast<unsigned char>(ch);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                       b == '/' || b == '-' || b == '_' || b == '.' || b == '~';
    if (plain) {
      url += ch;
    } else {
      url += '%';
      url += kHex[b >> 4];
      url += kHex[b & 15];
    }
  }
  return url;
}

void Fail(const std::string& why) {
  zt::SetPendingError(zt::errnum::kPathFileAccess, why);
  zt::Report(false, "ConvertRtfToWord");
  zt::ClearPendingError();
}

// The first bytes of a regular file; "" when it is none or empty.
std::string Head(const std::string& path, std::size_t n) {
  const int fd = zt::files::OpenRegular(path);
  if (fd < 0) return {};
  std::string bytes(n, '\0');
  const ssize_t got = ::read(fd, bytes.data(), n);
  ::close(fd);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

}  // namespace

void SetWordConverter(WordConverter converter) {
  std::lock_guard<std::mutex> lock(gMutex);
  gConverter = std::move(converter);
}

int32_t ConvertRtfToWord(const std::string& rtf, const std::string& target, int32_t flags) {
  WordConverter converter;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    converter = gConverter;
  }
  if (converter) return converter(rtf, target, flags);
  return ConvertWithLibreOffice(rtf, target);
}

int32_t ConvertWithLibreOffice(const std::string& rtf, const std::string& target,
                               int64_t timeoutMs) {
  std::string program = zt::shell::FindProgram("soffice");
  if (program.empty()) program = zt::shell::FindProgram("libreoffice");
  if (program.empty()) {
    Fail("LibreOffice is not installed");
    return -1;
  }
  const bool oldWord = zt::text::EqualsNoCase(zt::text::Right(target, 4), ".doc");
  const std::string ext = oldWord ? "doc" : "docx";
  const std::string filter = oldWord ? "doc:MS Word 97" : "docx:MS Word 2007 XML";
  // An OLE compound file, or a zip.
  const std::string magic = oldWord ? std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                                    : std::string("PK\x03\x04", 4);

  zt::shell::PrivateFolder scratch;
  if (!scratch.Ok()) {
    Fail("no private folder for LibreOffice");
    return -1;
  }
  const std::string profile = scratch.Path() + "/profile";
  const std::string out = scratch.Path() + "/out";
  if (::mkdir(profile.c_str(), 0700) != 0 || ::mkdir((profile + "/user").c_str(), 0700) != 0 ||
      ::mkdir(out.c_str(), 0700) != 0 ||
      zt::files::ReplaceFile(profile + "/user/registrymodifications.xcu", kProfileSettings) !=
          zt::files::ReplaceResult::kOk) {
    Fail("the LibreOffice profile could not be made");
    return -1;
  }
  // A source name that starts with "-" would be taken for an option.
  const std::string source = rtf.empty() || rtf[0] == '/' ? rtf : "./" + rtf;
  zt::shell::ProcessOptions o;
  o.args = {program,         "-env:UserInstallation=" + FileUrl(profile),
            "--headless",    "--invisible",
            "--norestore",   "--nologo",
            "--nodefault",   "--nolockcheck",
            "--convert-to",  filter,
            "--outdir",      out,
            source};
  o.privateHome = scratch.Path();
  o.timeoutMs = timeoutMs;
  const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
  if (!r.Succeeded()) {
    Fail("LibreOffice: " + r.error + " " + zt::text::Right(r.output, 400));
    return -1;
  }
  std::string stem = rtf.substr(rtf.rfind('/') + 1);
  if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
  const std::string produced = out + "/" + stem + "." + ext;
  if (Head(produced, magic.size()) != magic) {
    Fail("LibreOffice made no " + ext + " document: " + zt::text::Right(r.output, 400));
    return -1;
  }
  int error = 0;
  if (!zt::files::CopyFile(produced, target, &error)) {
    Fail(target + ": " + zt::files::ErrorText(error));
    return -1;
  }
  return 0;
}

}  // namespace TextBoxModule
