/*
 * Carries text and notifications between a common control and its parent. A control asks which
 * character set the parent wants and then sends its records through SendNotify. Incoming text
 * becomes UTF-16; outgoing text is cut to the caller's buffer, and converted to GBK for the ANSI
 * form.
 */
#include "platform/comctl/headerctl_notify.h"

#include <cstring>

#include "platform/base/codepage.h"

namespace platform::cc {

bool AskParentUnicode(HWND self, HWND parent) {
  if (!parent) return true;
  LRESULT r = SendMessageW(parent, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(self), NF_QUERY);
  if (r == NFR_UNICODE) return true;
  if (r == NFR_ANSI) return false;
  return IsWindowUnicode(parent) != FALSE;
}

LRESULT SendNotify(HWND self, HWND parent, UINT code, NMHDR* nm) {
  nm->hwndFrom = self;
  nm->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(self));
  nm->code = code;
  // Without a parent the answer is 0, which callers read as no objection.
  if (!parent) return 0;
  return SendMessageW(parent, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm));
}

std::u16string FromA(LPCSTR s) {
  if (!s) return {};
  return GbkToUtf16(std::string_view(s));
}

std::u16string FromW(LPCWSTR s) {
  if (!s) return {};
  return std::u16string(s);
}

int CopyOutA(std::u16string_view s, LPSTR buf, int max) {
  if (!buf || max <= 0) return 0;
  std::string g = Utf16ToGbk(s);
  size_t n = g.size();
  if (n > static_cast<size_t>(max - 1)) {
    n = static_cast<size_t>(max - 1);
    // Step back over a lead byte whose trail would be cut off.
    size_t i = 0;
    // Walks from the start, as a trail byte can look like a lead byte. One ASCII and one
    // double-byte character in a buffer of 3 leave room for 2 bytes, so only the first is copied.
    while (i < n) {
      size_t step = (static_cast<unsigned char>(g[i]) >= 0x81 && i + 1 < g.size()) ? 2 : 1;
      if (i + step > n) break;
      i += step;
    }
    n = i;
  }
  std::memcpy(buf, g.data(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}

int CopyOutW(std::u16string_view s, LPWSTR buf, int max) {
  if (!buf || max <= 0) return 0;
  size_t n = s.size() < static_cast<size_t>(max - 1) ? s.size() : static_cast<size_t>(max - 1);
  // Drops a high surrogate whose other half was cut off.
  if (n > 0 && n < s.size() && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
  std::memcpy(buf, s.data(), n * sizeof(WCHAR));
  buf[n] = 0;
  return static_cast<int>(n);
}

int FontHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight > 0 ? tm.tmHeight : 12;
}

}  // namespace platform::cc
