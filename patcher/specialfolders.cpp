// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/specialfolders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/roots.h"

namespace modSpcFldr {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

std::string Home() {
  const std::string h = Env("HOME");
  return h.empty() ? std::string("/tmp") : h;
}

std::string ConfigHome() {
  const std::string v = Env("XDG_CONFIG_HOME");
  return !v.empty() && v[0] == '/' ? v : Home() + "/.config";
}

// The desktop folder named in user-dirs.dirs, else ~/Desktop.
std::string XdgDesktop() {
  std::ifstream in(ConfigHome() + "/user-dirs.dirs");
  const std::string key = "XDG_DESKTOP_DIR=";
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) v = Home() + v.substr(5);
    if (!v.empty() && v[0] == '/') return v;
  }
  return Home() + "/Desktop";
}

std::string DataHome() {
  const std::string v = Env("XDG_DATA_HOME");
  return !v.empty() && v[0] == '/' ? v : Home() + "/.local/share";
}

std::string IfFolder(std::string path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if (path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string GetSpecialFolder(int folder) {
  switch (folder) {
    case kDesktop:
      return IfFolder(XdgDesktop());
    case kPersonal:
      return IfFolder(zt::roots::DocumentsDir());
    case kStartMenu:
      return IfFolder(DataHome());
    default:
      return {};
  }
}

std::string GetPersonalFolder() { return GetSpecialFolder(kPersonal); }

}  // namespace modSpcFldr
