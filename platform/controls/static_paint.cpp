// The static control's look: text with its alignments, prefixes and
// ellipses on the parent's WM_CTLCOLORSTATIC brush (a hollow brush leaves
// the parent showing through), icons and bitmaps, filled and framed
// rectangles, etched lines and owner drawing.
#include <string>

#include "platform/controls/dialog_internal.h"
#include "platform/user/originals.h"
#include "platform/controls/static_internal.h"

namespace platform::stat {
namespace {

// Draws a static control into a DC supplied by the caller. Paint saves the DC's state, selects the
// stored font and picks a painter by the style's type. PaintText and PaintImage get their
// background through ParentBrush, whose message also lets the parent set colours in the DC, while
// PaintOwnerDraw leaves the drawing to the parent. The final RestoreDC undoes those changes, so
// the painters do not reset fonts, colours or modes themselves.
HBRUSH ParentBrush(HWND h, HDC dc) {
  HWND parent = GetParent(h);
  if (!parent) parent = h;
  auto b = reinterpret_cast<HBRUSH>(
      SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  // A parent that answers 0 gets the default handling, which supplies the system's brush and
  // colours.
  if (!b)
    b = reinterpret_cast<HBRUSH>(platform::original::DefWindowProcW(
        parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  return b;
}

void PaintText(HWND h, HDC dc, DWORD style, const RECT& rc) {
  HBRUSH b = ParentBrush(h, dc);
  // Filled before the test for empty text, so that clearing the text also wipes the old one from
  // the screen.
  if (b) FillRect(dc, &rc, b);
  std::u16string text = platform::dlg::WindowTextW(h);
  if (text.empty()) return;
  DWORD type = style & SS_TYPEMASK;
  UINT fmt = DT_EXPANDTABS;
  switch (type) {
    case SS_CENTER: fmt |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: fmt |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigns instead of adding, so this type alone drops DT_EXPANDTABS.
    case SS_SIMPLE: fmt = DT_SINGLELINE | DT_LEFT; break;
    case SS_LEFTNOWORDWRAP: fmt |= DT_LEFT; break;
    default: fmt |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
  // DT_HIDEPREFIX still swallows the ampersand and only leaves out the underline, so the text
  // keeps its layout when the UI state changes.
  if (SendMessageW(h, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) fmt |= DT_HIDEPREFIX;
  switch (style & SS_ELLIPSISMASK) {
    // An ellipsis needs a single line, so word breaking is taken out: SS_CENTER goes from
    // DT_CENTER | DT_WORDBREAK to DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS, with tabs still
    // expanded.
    case SS_ENDELLIPSIS: fmt = (fmt & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: fmt = (fmt & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: fmt = (fmt & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_WORD_ELLIPSIS; break;
    default: break;
  }
  // DT_VCENTER takes effect only together with DT_SINGLELINE, so centred text never wraps.
  if (style & SS_CENTERIMAGE) fmt = (fmt & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  SetBkMode(dc, TRANSPARENT);
  // Comes after ParentBrush so that grey replaces whatever text colour the parent chose.
  if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT r = rc;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, fmt);
}

// Measures the image, fills the background, then draws. A non-null mem marks the bitmap path in
// the later steps, and w and ht stay 0 for a missing or unreadable image, which leaves just the
// background.
void PaintImage(HWND h, HDC dc, DWORD style, const RECT& rc, bool icon) {
  HBRUSH b = ParentBrush(h, dc);
  HANDLE image = reinterpret_cast<HANDLE>(GetWindowLongPtrW(h, kImageOffset));
  int w = 0, ht = 0;
  HDC mem = nullptr;
  HGDIOBJ oldBm = nullptr;
  if (image && icon) {
    ICONINFO ii{};
    if (GetIconInfo(static_cast<HICON>(image), &ii)) {
      BITMAP bm{};
      GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
      w = bm.bmWidth;
      ht = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
      if (ii.hbmMask) DeleteObject(ii.hbmMask);
    }
  } else if (image) {
    BITMAP bm{};
    if (GetObjectW(image, sizeof bm, &bm)) {
      w = bm.bmWidth;
      ht = bm.bmHeight;
      mem = CreateCompatibleDC(dc);
      oldBm = SelectObject(mem, image);
    }
  }
  if (mem && (style & SS_CENTERIMAGE)) {
    // Around a centred bitmap the control shows the bitmap's corner colour.
    HBRUSH corner = CreateSolidBrush(GetPixel(mem, 0, 0));
    FillRect(dc, &rc, corner);
    DeleteObject(corner);
  } else if (b) {
    FillRect(dc, &rc, b);
  }
  if (w > 0 && ht > 0) {
    int x = rc.left, y = rc.top;
    if (style & SS_CENTERIMAGE) {
      // A 32-pixel image in a 100-pixel client starts at 34; in a 20-pixel client it starts at -6
      // and is cut on both sides.
      x = (rc.left + rc.right - w) / 2;
      y = (rc.top + rc.bottom - ht) / 2;
    } else if (style & SS_RIGHTJUST) {
      // Pins the image's bottom right corner to that of the client area.
      x = rc.right - w;
      y = rc.bottom - ht;
    }
    if (mem)
      BitBlt(dc, x, y, w, ht, mem, 0, 0, SRCCOPY);
    else
      DrawIconEx(dc, x, y, static_cast<HICON>(image), w, ht, 0, nullptr, DI_NORMAL);
  }
  if (mem) {
    // The bitmap must leave the DC before the DC goes, so that the next paint can select it again.
    // The bitmap itself stays with the control.
    SelectObject(mem, oldBm);
    DeleteDC(mem);
  }
}

void PaintOwnerDraw(HWND h, HDC dc, const RECT& rc) {
  HWND parent = GetParent(h);
  if (!parent) return;
  // The brush is ignored; the message is sent so that the parent can set the DC's colours before
  // WM_DRAWITEM.
  ParentBrush(h, dc);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_STATIC;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemAction = ODA_DRAWENTIRE;
  if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = h;
  dis.hDC = dc;
  dis.rcItem = rc;
  // SendMessageW returns only after the parent has drawn, so the structure can live on the stack.
  SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

}  // namespace

void Paint(HWND h, HDC dc) {
  if (!dc) return;
  DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  RECT rc;
  GetClientRect(h, &rc);
  int saved = SaveDC(dc);
  HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtrW(h, kFontOffset));
  if (font) SelectObject(dc, font);
  switch (style & SS_TYPEMASK) {
    case SS_ICON: PaintImage(h, dc, style, rc, true); break;
    case SS_BITMAP: PaintImage(h, dc, style, rc, false); break;
    case SS_BLACKRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_BACKGROUND)); break;
    case SS_WHITERECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_BACKGROUND)); break;
    case SS_WHITEFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &rc, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &rc, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT); break;
    case SS_OWNERDRAW: PaintOwnerDraw(h, dc, rc); break;
    // These two types draw nothing.
    case SS_USERITEM:
    case SS_ENHMETAFILE: break;
    // Takes the text types, and any type value without a case above.
    default: PaintText(h, dc, style, rc); break;
  }
  RestoreDC(dc, saved);
}

}  // namespace platform::stat
