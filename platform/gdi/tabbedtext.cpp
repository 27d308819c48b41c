// TabbedTextOut and GetTabbedTextExtent: text whose tabs move to the
// caller's tab stops.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/userdraw.h"

namespace {

struct TabStops {
  int origin;  // tab positions are measured from here (logical x)
  std::vector<int> stops;
  int every;  // the spacing used when no explicit stop is left

  int Next(int x) const {
    for (int s : stops)
      if (origin + s > x) return origin + s;
    if (every <= 0) return x;
    int rel = x - origin;
    return origin + (rel / every + 1) * every;
  }
};

TabStops MakeStops(HDC hdc, int n, const INT* tabs, int origin) {
  TEXTMETRICW tm{};
  GetTextMetricsW(hdc, &tm);
  TabStops t{origin, {}, 8 * tm.tmAveCharWidth};
  if (n > 0 && tabs) {
    if (n == 1) {
      t.every = std::abs(tabs[0]);
    } else {
      for (int i = 0; i < n; ++i) t.stops.push_back(std::abs(tabs[i]));
    }
  }
  return t;
}

// Measures (and, with draw set, draws) the text; returns MAKELONG(width, height).
DWORD Run(HDC hdc, int x, int y, const std::u16string& s, int n, const INT* tabs, int origin, bool draw) {
  TabStops t = MakeStops(hdc, n, tabs, origin);
  TEXTMETRICW tm{};
  GetTextMetricsW(hdc, &tm);
  // Segment positions first, so an opaque background can be laid once.
  struct Seg {
    int x, from, to;
  };
  std::vector<Seg> segs;
  int pos = x;
  size_t i = 0;
  while (i <= s.size()) {
    size_t e = i;
    while (e < s.size() && s[e] != '\t') ++e;
    SIZE sz{};
    if (e > i) GetTextExtentPoint32W(hdc, s.data() + i, (int)(e - i), &sz);
    segs.push_back(Seg{pos, (int)i, (int)e});
    pos += sz.cx;
    if (e >= s.size()) break;
    pos = t.Next(pos);
    i = e + 1;
  }
  int width = pos - x;
  if (draw) {
    int mode = GetBkMode(hdc);
    if (mode == OPAQUE) {
      RECT r{x, y, pos, y + tm.tmHeight};
      ExtTextOutW(hdc, x, y, ETO_OPAQUE, &r, nullptr, 0, nullptr);
      SetBkMode(hdc, TRANSPARENT);
    }
    for (const Seg& g : segs)
      if (g.to > g.from) ExtTextOutW(hdc, g.x, y, 0, nullptr, s.data() + g.from, (UINT)(g.to - g.from), nullptr);
    if (mode == OPAQUE) SetBkMode(hdc, mode);
  }
  return (DWORD)(WORD)width | ((DWORD)(WORD)tm.tmHeight << 16);
}

std::u16string Wide(LPCSTR s, int c) { return platform::GbkToUtf16(std::string_view(s, (size_t)c)); }

}  // namespace

LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int cch, int nTabs, const INT* tabs, int origin) {
  if (!text || cch < 0) return 0;
  return (LONG)Run(hdc, x, y, std::u16string(text, (size_t)cch), nTabs, tabs, origin, true);
}

LONG TabbedTextOutA(HDC hdc, int x, int y, LPCSTR text, int cch, int nTabs, const INT* tabs, int origin) {
  if (!text || cch < 0) return 0;
  return (LONG)Run(hdc, x, y, Wide(text, cch), nTabs, tabs, origin, true);
}

DWORD GetTabbedTextExtentW(HDC hdc, LPCWSTR text, int cch, int nTabs, const INT* tabs) {
  if (!text || cch <= 0) return 0;  // nothing to measure: no width, no height
  return Run(hdc, 0, 0, std::u16string(text, (size_t)cch), nTabs, tabs, 0, false);
}

DWORD GetTabbedTextExtentA(HDC hdc, LPCSTR text, int cch, int nTabs, const INT* tabs) {
  if (!text || cch <= 0) return 0;  // nothing to measure: no width, no height
  return Run(hdc, 0, 0, Wide(text, cch), nTabs, tabs, 0, false);
}
