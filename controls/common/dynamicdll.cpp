// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/dynamicdll.h"

#include <dlfcn.h>

#include <utility>

namespace ctlcommon {

CDynamicDLL::CDynamicDLL(std::string nameOrPath) : path_(std::move(nameOrPath)) {}

CDynamicDLL::~CDynamicDLL() {
  if (module_) dlclose(module_);
}

bool CDynamicDLL::SetLibraryName(std::string nameOrPath) {
  if (module_) return false;
  path_ = std::move(nameOrPath);
  loadError_.clear();
  return true;
}

bool CDynamicDLL::Load() {
  if (module_) return true;
  loadError_.clear();
  if (path_.empty()) {
    loadError_ = "no library name";
  } else if (path_.find('/') != std::string::npos && path_.front() != '/') {
    // dlopen would resolve this against the current folder.
    loadError_ = "a library path must be absolute: " + path_;
  } else {
    // An absolute library finds its own dependencies through its run path,
    // so one attempt covers both of the original's.
    dlerror();
    module_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
      const char* why = dlerror();
      loadError_ = why ? why : "cannot load " + path_;
    }
  }
  if (!module_) OnLoadFailed();
  return module_ != nullptr;
}

void* CDynamicDLL::GetProc(const char* name) {
  void* address = nullptr;
  if (name && *name && Load()) {
    dlerror();
    address = dlsym(module_, name);
  }
  if (!address) OnProcNotFound(name ? name : "");
  return address;
}

bool CDllFunction::Bind(CDynamicDLL* dll, std::string name) {
  if (dll_ || !dll || name.empty()) return false;
  dll_ = dll;
  name_ = std::move(name);
  return true;
}

bool CDllFunction::Resolve() {
  if (pfn_) return true;
  if (!dll_) return false;
  pfn_ = dll_->GetProc(name_.c_str());
  return pfn_ != nullptr;
}

}  // namespace ctlcommon
