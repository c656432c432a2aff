// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_HRESULT_H
#define CONTROLS_PAGEIMAGE_HRESULT_H

// Result codes of the page image control's members and the error
// information of the calling thread (description and source), as the
// control's callers expect them.

#include <cstdint>
#include <string>

namespace Docuvant {

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);

struct ErrorInfo {
  std::string description;
  std::string source;
};

void SetErrorInfo(ErrorInfo info);
const ErrorInfo& GetErrorInfo();
void ClearErrorInfo();

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_HRESULT_H
