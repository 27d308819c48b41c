// Reaching a dialog's controls by id: texts, numbers, check states and
// messages.
#include <cstdio>
#include <string>

#include "platform/controls/button.h"
#include "platform/controls/dialog_internal.h"
#include "platform/kernel/modules.h"

// No state is kept: a control is looked up by GetDlgItem on every call, and a failed lookup ends
// in 0 or FALSE. Numbers travel as text, so SetDlgItemInt formats its value and hands it to
// SetDlgItemTextA, while GetDlgItemInt parses what the control holds. Check states go as
// BM_SETCHECK and BM_GETCHECK messages.
UINT GetDlgItemTextA(HWND dlg, int id, LPSTR text, int max) {
  // Emptied before the lookup, so the buffer holds a valid empty string even when the control is
  // missing.
  if (text && max > 0) *text = 0;
  HWND h = GetDlgItem(dlg, id);
  if (!h || !text || max <= 0) return 0;
  return static_cast<UINT>(GetWindowTextA(h, text, max));
}

UINT GetDlgItemTextW(HWND dlg, int id, LPWSTR text, int max) {
  if (text && max > 0) *text = 0;
  HWND h = GetDlgItem(dlg, id);
  if (!h || !text || max <= 0) return 0;
  return static_cast<UINT>(GetWindowTextW(h, text, max));
}

BOOL SetDlgItemTextA(HWND dlg, int id, LPCSTR text) {
  HWND h = GetDlgItem(dlg, id);
  return h ? SetWindowTextA(h, text) : FALSE;
}

BOOL SetDlgItemTextW(HWND dlg, int id, LPCWSTR text) {
  HWND h = GetDlgItem(dlg, id);
  return h ? SetWindowTextW(h, text) : FALSE;
}

// A return of 0 means either the number 0 or a refusal; `translated` tells them apart, as it turns
// TRUE just before the two successful returns.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND h = GetDlgItem(dlg, id);
  if (!h) return 0;
  char buf[64] = {};
  GetWindowTextA(h, buf, sizeof buf);
  // Leading blanks, an optional minus for signed numbers, digits, then
  // nothing but blanks; values out of range are refused.
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  // For unsigned reads the minus stays in place and fails the digit test below, so "-5" is
  // refused; a plus is accepted either way.
  if (*p == '-' && isSigned) {
    neg = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + static_cast<unsigned>(*p - '0');
    // Tested after each digit, so v is at most 4294967295 before the next multiplication and
    // cannot overflow its 64 bits.
    if (v > 0xFFFFFFFFull) return 0;
    ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return 0;
  if (isSigned) {
    // The negative side reaches one further: "-2147483648" passes while "2147483648" is refused.
    if (neg ? v > 0x80000000ull : v > 0x7FFFFFFFull) return 0;
    if (translated) *translated = TRUE;
    long long s = neg ? -static_cast<long long>(v) : static_cast<long long>(v);
    return static_cast<UINT>(static_cast<int>(s));
  }
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  char buf[32];
  if (isSigned)
    snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  else
    snprintf(buf, sizeof buf, "%u", value);
  return SetDlgItemTextA(dlg, id, buf);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) return FALSE;
  SendMessageW(h, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND h = GetDlgItem(dlg, id);
  return h ? static_cast<UINT>(SendMessageW(h, BM_GETCHECK, 0, 0)) : 0;
}

// The range includes `last`, and ids without a control are skipped. When `check` has no control
// nothing changes; when it lies outside the range, the range is cleared and `check` itself is not
// set.
BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  if (!GetDlgItem(dlg, check)) return FALSE;
  for (int id = first; id <= last; ++id)
    if (HWND h = GetDlgItem(dlg, id)) SendMessageW(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = GetDlgItem(dlg, id);
  return h ? SendMessageA(h, msg, wParam, lParam) : 0;
}

LRESULT SendDlgItemMessageW(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = GetDlgItem(dlg, id);
  return h ? SendMessageW(h, msg, wParam, lParam) : 0;
}

PLATFORM_EXPORT("USER32.dll", "GetDlgItemTextA", &GetDlgItemTextA);
PLATFORM_EXPORT("USER32.dll", "GetDlgItemTextW", &GetDlgItemTextW);
PLATFORM_EXPORT("USER32.dll", "SetDlgItemTextA", &SetDlgItemTextA);
PLATFORM_EXPORT("USER32.dll", "SetDlgItemTextW", &SetDlgItemTextW);
PLATFORM_EXPORT("USER32.dll", "GetDlgItemInt", &GetDlgItemInt);
PLATFORM_EXPORT("USER32.dll", "SetDlgItemInt", &SetDlgItemInt);
PLATFORM_EXPORT("USER32.dll", "CheckDlgButton", &CheckDlgButton);
PLATFORM_EXPORT("USER32.dll", "IsDlgButtonChecked", &IsDlgButtonChecked);
PLATFORM_EXPORT("USER32.dll", "CheckRadioButton", &CheckRadioButton);
PLATFORM_EXPORT("USER32.dll", "SendDlgItemMessageA", &SendDlgItemMessageA);
PLATFORM_EXPORT("USER32.dll", "SendDlgItemMessageW", &SendDlgItemMessageW);
