/*
 * Keeps a yes/no mark on the window itself, as a window property, so there is no table here to
 * lock or to clean up. The text test stands apart from the mark: it only answers, and the caller
 * decides whether to set one.
 */
#include "platform/user/lost_characters.h"

#include "platform/base/codepage.h"
#include "platform/user/user.h"

namespace platform {

namespace {
// The window property that carries the mark.
constexpr const char* kLostCharactersProp = "platform.LostCharacters";
}  // namespace

void MarkLostCharacters(HWND hwnd) {
  if (hwnd && ::IsWindow(hwnd)) ::SetPropA(hwnd, kLostCharactersProp, reinterpret_cast<HANDLE>(1));
}

bool HasLostCharacters(HWND hwnd) { return hwnd && ::GetPropA(hwnd, kLostCharactersProp) != nullptr; }

void ClearLostCharacters(HWND hwnd) {
  if (hwnd) ::RemovePropA(hwnd, kLostCharactersProp);
}

bool LosesInAnsi(const WCHAR* text, int length) {
  if (!text || length <= 0) return false;
  // With no output buffer the call only measures, but still reports a replaced character here.
  BOOL usedDefault = FALSE;
  ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, &usedDefault);
  return usedDefault != FALSE;
}

}  // namespace platform
