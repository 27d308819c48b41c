// The date picker's geometry and painting in the classic look: the check
// box, the fields with the selected one highlighted, and the drop button or
// spin buttons at the right.
#include <algorithm>

#include "platform/base/codepage.h"
#include "platform/comctl/datetime_internal.h"
#include "platform/comctl/headerctl_notify.h"

namespace platform::dtp {

namespace {

// The side of the square check mark, in pixels.
constexpr int kCheckGlyph = 13;

// Measuring and drawing both take the font from here; with different fonts the field rectangles
// would not fit the text.
HFONT FontOf(const Picker* p) {
  return p->font ? p->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

// Empty when the picker has no check box. A client height of 21 gives h = 19 and the rectangle 1,1
// to 20,20; in a low window the width still leaves room for the glyph.
RECT Picker::CheckRect() const {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  if (!ShowNone()) return RECT{0, 0, 0, 0};
  int h = std::max<int>(0, rc.bottom - 2);
  return RECT{1, 1, 1 + std::max(h, kCheckGlyph + 2), 1 + h};
}

// As wide as a vertical scroll bar, but never starting left of the client area in a very narrow
// window.
RECT Picker::ButtonRect() const {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  int w = GetSystemMetrics(SM_CXVSCROLL);
  return RECT{std::max<LONG>(0, rc.right - w), 0, rc.right, rc.bottom};
}

RECT Picker::TextArea() const {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  RECT b = ButtonRect();
  int left = (ShowNone() ? CheckRect().right : 0) + 2;
  // The right edge is kept from falling left of the left one, so a narrow window gives an empty
  // area and not an inverted one.
  return RECT{left, 0, std::max<LONG>(left, b.left), rc.bottom};
}

// Returns one rectangle for each field, literals included, so its indexes match those of fields.
// They are laid side by side from the left of the text area and may run past its right edge; Paint
// clips them. It may send a notification to the owner while measuring.
std::vector<RECT> Picker::FieldRects(HDC dc) {
  std::vector<RECT> out;
  RECT area = TextArea();
  HGDIOBJ old = SelectObject(dc, FontOf(this));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  int top = (area.top + area.bottom - tm.tmHeight) / 2;
  int x = area.left;
  for (size_t i = 0; i < fields.size(); ++i) {
    std::u16string t = Text(i);
    SIZE s{};
    GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &s);
    int w = s.cx;
    if (fields[i].kind == FieldKind::Callback) {
      auto it = callbackSizes.find(fields[i].text);
      if (it == callbackSizes.end()) {
        // The owner says once how wide the field can get.
        SIZE q{0, 0};
        if (unicodeParent) {
          NMDATETIMEFORMATQUERYW nm{};
          nm.pszFormat = fields[i].text.c_str();
          cc::SendNotify(hwnd, notify, DTN_FORMATQUERYW, &nm.nmhdr);
          q = nm.szMax;
        } else {
          std::string fmt = Utf16ToGbk(fields[i].text);
          NMDATETIMEFORMATQUERYA nm{};
          nm.pszFormat = fmt.c_str();
          cc::SendNotify(hwnd, notify, DTN_FORMATQUERYA, &nm.nmhdr);
          q = nm.szMax;
        }
        // The answer is stored under the picture, so fields with the same picture share it and
        // later layouts don't ask again.
        it = callbackSizes.emplace(fields[i].text, q).first;
      }
      // The text can still be wider than the owner's answer, and then it decides the width.
      w = std::max<int>(w, it->second.cx);
    }
    out.push_back(RECT{x, top, x + w, top + tm.tmHeight});
    x += w;
  }
  SelectObject(dc, old);
  return out;
}

// Returns -1 outside the text area or when no field is editable.
int Picker::FieldAt(POINT pt) {
  HDC dc = GetDC(hwnd);
  std::vector<RECT> rects = FieldRects(dc);
  ReleaseDC(hwnd, dc);
  RECT area = TextArea();
  if (pt.x < area.left || pt.x >= area.right) return -1;
  // The nearest editable field at or left of the point, else the first.
  int best = -1;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i].Editable()) continue;
    // With the year at 2-30, "-" at 30-34 and the month at 34-48, a click at 32 keeps the year,
    // because the month starts right of it.
    if (best < 0 || rects[i].left <= pt.x) best = static_cast<int>(i);
    if (pt.x < rects[i].right) break;
  }
  return best;
}

void Picker::Paint(HDC dc) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  HBRUSH bg = GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
  FillRect(dc, &rc, bg);

  if (ShowNone()) {
    RECT c = CheckRect();
    // Centres the glyph: in a rectangle from 1 to 20 it starts at (21 - 13) / 2 = 4 and ends at
    // 17.
    RECT g{(c.left + c.right - kCheckGlyph) / 2, (c.top + c.bottom - kCheckGlyph) / 2, 0, 0};
    g.right = g.left + kCheckGlyph;
    g.bottom = g.top + kCheckGlyph;
    UINT st = DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &g, DFC_BUTTON, st);
  }

  std::vector<RECT> rects = FieldRects(dc);
  RECT area = TextArea();
  // The clip to the text area must be undone before the button is drawn, as the button lies
  // outside it.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  HGDIOBJ oldFont = SelectObject(dc, FontOf(this));
  SetBkMode(dc, TRANSPARENT);
  const COLORREF normal = GetSysColor(enabled && checked ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  for (size_t i = 0; i < fields.size(); ++i) {
    std::u16string t = Text(i);
    RECT r = rects[i];
    // The highlight is hidden while the calendar or the edit box is open, since keys don't go to
    // the field then. With cur at -1 no index matches.
    bool sel = hasFocus && checked && enabled && !cal && !edit && static_cast<int>(i) == cur;
    if (sel) {
      FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, normal);
    }
    DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(dc, oldFont);
  RestoreDC(dc, saved);

  RECT b = ButtonRect();
  if (UpDown() && spin) return;  // the up-down control paints its own arrows
  if (UpDown()) {
    int mid = (b.top + b.bottom) / 2;
    RECT up{b.left, b.top, b.right, mid}, down{b.left, mid, b.right, b.bottom};
    // The arrows are greyed without a date too, as there is nothing to step. The drop button below
    // is greyed only when the window is disabled.
    UINT dis = enabled && checked ? 0 : DFCS_INACTIVE;
    DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | dis | (spinPressed > 0 ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | dis | (spinPressed < 0 ? DFCS_PUSHED : 0));
  } else {
    UINT st = DFCS_SCROLLCOMBOBOX | (cal ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &b, DFC_SCROLL, st);
  }
}

}  // namespace platform::dtp
