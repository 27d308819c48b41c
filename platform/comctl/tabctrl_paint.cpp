// The tab control's classic drawing: the pane, raised tabs with the
// selected one grown into the pane, buttons, images, texts and owner draw.
#include <algorithm>
#include <cstring>

#include "platform/comctl/tabctrl_internal.h"

namespace platform::tab {

namespace {

// The edges of a tab, all but the one that meets the pane.
UINT TabEdges(DWORD style) {
  // The edge left out is the one towards the pane, so the tab and the pane join without a line
  // between them.
  if (style & TCS_VERTICAL) return (style & TCS_RIGHT) ? (BF_TOP | BF_RIGHT | BF_BOTTOM) : (BF_LEFT | BF_TOP | BF_BOTTOM);
  return (style & TCS_BOTTOM) ? (BF_LEFT | BF_BOTTOM | BF_RIGHT) : (BF_LEFT | BF_TOP | BF_RIGHT);
}

// Grows a selected tab by two pixels all round: outward and sideways, and
// over the pane's border on the inner side.
RECT Grown(RECT r) {
  InflateRect(&r, 2, 2);
  return r;
}

// Measures and draws with the font already selected into dc, which Tab::Paint does beforehand.
// Text colour and background mode are put back at the end, so one item's colours don't leak into
// the next.
void DrawContent(Tab* t, HDC dc, int i, RECT r, bool selected) {
  const Item& it = t->items[static_cast<size_t>(i)];
  DWORD style = t->Style();
  bool vertical = (style & TCS_VERTICAL) != 0;
  int imgCx = 0, imgCy = 0;
  bool image = t->images && it.image >= 0 && ImageList_GetIconSize(t->images, &imgCx, &imgCy);
  COLORREF color = GetSysColor(COLOR_BTNTEXT);
  if (!IsWindowEnabled(t->hwnd)) color = GetSysColor(COLOR_GRAYTEXT);
  else if ((style & TCS_HOTTRACK) && t->hot == i) color = GetSysColor(COLOR_HOTLIGHT);
  // Highlighting overrides the disabled and hot colours chosen above. The fill is inset by 2
  // pixels so that the edge drawn around the tab survives.
  if (it.state & TCIS_HIGHLIGHTED) {
    RECT h = r;
    InflateRect(&h, -2, -2);
    FillRect(dc, &h, GetSysColorBrush(COLOR_HIGHLIGHT));
    color = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  COLORREF oldColor = SetTextColor(dc, color);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  if (vertical) {
    // padding.cx is the padding along the tab's length, which runs downwards here.
    int y = r.top + t->padding.cx;
    if (image) {
      ImageList_Draw(t->images, it.image, dc, (r.left + r.right - imgCx) / 2, y, ILD_TRANSPARENT);
      y += imgCy + t->padding.cx;
    }
    // Upright characters one under another, as vertical writing.
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    for (char16_t c : it.text) {
      SIZE sz{};
      GetTextExtentPoint32W(dc, &c, 1, &sz);
      TextOutW(dc, (r.left + r.right - sz.cx) / 2, y, &c, 1);
      y += tm.tmHeight;
    }
  } else {
    RECT tr = r;
    tr.left += t->padding.cx;
    tr.right -= t->padding.cx;
    SIZE sz{};
    GetTextExtentPoint32W(dc, it.text.c_str(), static_cast<int>(it.text.size()), &sz);
    int content = sz.cx + (image ? imgCx + t->padding.cx : 0);
    int x = tr.left;
    // Centres image and text together, but never starts left of the padding. Between 6 and 94,
    // content of 60 starts at 20; content of 120 would start at -10 and is held at 6.
    if (!(style & TCS_FORCELABELLEFT)) x = std::max(static_cast<int>(tr.left), (tr.left + tr.right - content) / 2);
    if (image) {
      int ix = (style & TCS_FORCEICONLEFT) ? tr.left : x;
      ImageList_Draw(t->images, it.image, dc, ix, (r.top + r.bottom - imgCy) / 2 + (selected ? 0 : 1), ILD_TRANSPARENT);
      // ix is never right of x, so an icon forced to the left does not pull the text along: the
      // text stays where the centred pair would have put it.
      x = std::max(x + imgCx + static_cast<int>(t->padding.cx), ix + imgCx + static_cast<int>(t->padding.cx));
    }
    RECT text{x, r.top, tr.right, r.bottom};
    DrawTextW(dc, it.text.c_str(), static_cast<int>(it.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
  }
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
}

// Hands the drawing to the notify window by WM_DRAWITEM; without such a window the item gets no
// content.
void OwnerDraw(Tab* t, HDC dc, int i, const RECT& r, bool selected) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_TAB;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(t->hwnd));
  dis.itemID = static_cast<UINT>(i);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = selected ? ODS_SELECTED : 0;
  if (t->hasFocus && t->focus == i) dis.itemState |= ODS_FOCUS;
  dis.hwndItem = t->hwnd;
  dis.hDC = dc;
  dis.rcItem = r;
  // Keeps the owner's rectangle inside the edge that Paint has already drawn.
  InflateRect(&dis.rcItem, -2, -2);
  const auto& extra = t->items[static_cast<size_t>(i)].extra;
  ULONG_PTR data = 0;
  // The item's bytes can be shorter or longer than a ULONG_PTR. The minimum keeps the copy within
  // both, and bytes not supplied stay zero.
  std::memcpy(&data, extra.data(), std::min(extra.size(), sizeof(data)));
  dis.itemData = data;
  if (t->notify) SendMessageW(t->notify, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

}  // namespace

// Paints back to front: background, pane, unselected items, then the selected one. It reads the
// rectangles, rows and arrows left by Layout and changes none of them.
void Tab::Paint(HDC dc) {
  DWORD style = Style();
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  bool buttons = Buttons();
  if (!buttons) {
    // Drawn before the tabs, because the selected tab has to cover the part of the pane's border
    // it meets, and before the clipping below, so that the border stays whole.
    RECT pane = PaneRect();
    DrawEdge(dc, &pane, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  // The arrows' strip is left to them.
  int saved = SaveDC(dc);
  // Tabs that run on under the arrows would otherwise be painted over them. RestoreDC at the end
  // lifts this clipping again.
  if (arrows && IsWindowVisible(arrows)) {
    RECT ar;
    GetWindowRect(arrows, &ar);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&ar), 2);
    ExcludeClipRect(dc, ar.left, client.top, client.right, ar.bottom + 2);
  }
  auto drawOne = [&](int i) {
    RECT r;
    ItemRect(i, &r);
    // A pressed item is drawn as selected even when it is not the current one, but only the
    // current tab is grown below.
    bool selected = i == cur || (items[static_cast<size_t>(i)].state & TCIS_BUTTONPRESSED);
    if (buttons) {
      if (selected) {
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
      } else if (!(style & TCS_FLATBUTTONS)) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_SOFT);
      } else if (exStyle & TCS_EX_FLATSEPARATORS) {
        // Lies inside the 10-pixel gap that Layout leaves between flat buttons, from 4 to 6 pixels
        // past the right edge.
        RECT sep{r.right + 4, r.top, r.right + 6, r.bottom};
        DrawEdge(dc, &sep, EDGE_ETCHED, BF_LEFT);
      }
    } else {
      if (i == cur) r = Grown(r);
      // For the grown tab this fill also wipes the pane's border beneath it, which opens the tab
      // into the pane.
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      RECT e = r;
      DrawEdge(dc, &e, EDGE_RAISED, TabEdges(style) | BF_SOFT);
    }
    if (style & TCS_OWNERDRAWFIXED) OwnerDraw(this, dc, i, r, selected);
    else DrawContent(this, dc, i, r, selected);
    if (hasFocus && focus == i && !(style & TCS_FOCUSNEVER)) {
      RECT f = r;
      InflateRect(&f, -3, -3);
      DrawFocusRect(dc, &f);
    }
  };
  // The current tab goes last because it overlaps its neighbours by 2 pixels; drawn earlier, it
  // would lose its sides to them.
  for (int i = 0; i < Count(); ++i)
    if (i != cur) drawOne(i);
  if (Valid(cur)) drawOne(cur);
  RestoreDC(dc, saved);
  SelectObject(dc, oldFont);
}

}  // namespace platform::tab
