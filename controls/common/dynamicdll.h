// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_DYNAMICDLL_H
#define CONTROLS_COMMON_DYNAMICDLL_H

// Run-time binding of optional libraries (speech drivers, the MP3 encoder
// library).  A library that is missing is an ordinary outcome, never an
// error box or a crash: Load says false and every function stays unbound.
//
// A name without a slash ("libmp3lame.so.0") is looked up on the system's
// library path only; a path with a slash must be absolute.  A relative path
// is refused, so a library is never picked up from the current folder.
//
//   class CFooDLL : public CDynamicDLL {
//    public:
//     CFooDLL() : CDynamicDLL("libfoo.so.1") {
//       if (Load()) fooOpen_.Bind(this, "foo_open");
//     }
//     CDllFunction fooOpen_;
//   };

#include <string>

namespace ctlcommon {

class CDynamicDLL {
 public:
  explicit CDynamicDLL(std::string nameOrPath);
  virtual ~CDynamicDLL();
  CDynamicDLL(const CDynamicDLL&) = delete;
  CDynamicDLL& operator=(const CDynamicDLL&) = delete;

  // Refused (false) while the library is loaded.
  bool SetLibraryName(std::string nameOrPath);
  const std::string& LibraryName() const { return path_; }

  // Loads once; true when the library is loaded.  A failure calls
  // OnLoadFailed and leaves the reason in LoadError.
  bool Load();
  bool IsLoaded() const { return module_ != nullptr; }
  const std::string& LoadError() const { return loadError_; }

  // Loads when needed; null (after OnProcNotFound) when the library or the
  // function is missing.
  void* GetProc(const char* name);

 protected:
  virtual void OnLoadFailed() {}
  virtual void OnProcNotFound(const char* /*name*/) {}

 private:
  std::string path_;
  std::string loadError_;
  void* module_ = nullptr;
};

// One function of a CDynamicDLL, bound by name and resolved on first use.
class CDllFunction {
 public:
  CDllFunction() = default;
  CDllFunction(const CDllFunction&) = delete;
  CDllFunction& operator=(const CDllFunction&) = delete;

  // Allowed once; false when already bound or given no library or name.
  bool Bind(CDynamicDLL* dll, std::string name);
  bool IsBound() const { return dll_ != nullptr; }
  const std::string& Name() const { return name_; }

  // True when the address is known; asks the library only until found.
  bool Resolve();

  // The resolved address as a function pointer type (null when missing).
  template <typename Fn>
  Fn As() {
    return Resolve() ? reinterpret_cast<Fn>(pfn_) : nullptr;
  }

 private:
  CDynamicDLL* dll_ = nullptr;
  std::string name_;
  void* pfn_ = nullptr;
};

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_DYNAMICDLL_H
