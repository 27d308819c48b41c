// Painting a popup level: themed from the skin's MENU class when the skin
// gives the popup background a border size, else in the flat classic style.
#include <algorithm>

#include "platform/kernel/mathapi.h"
#include "platform/user/menu.h"
#include "platform/user/ownerdraw.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_menu_internal.h"
#include "toolkit/skin/skin_menu_tracking.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_popup_menu.h"

using namespace skin_menu;

namespace {

// A filled triangle pointing right with its tip at (tipX, centre).
void DrawArrow(CDC* pDC, int tipX, int centre, COLORREF color) {
  // The base lies three pixels left of the tip and reaches three up and down: tipX 100 and centre
  // 20 give (100,20), (97,17) and (97,23).
  const POINT points[3] = {{tipX, centre}, {tipX - 3, centre - 3}, {tipX - 3, centre + 3}};
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, color);
  CBrush brush;
  brush.CreateSolidBrush(color);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->Polygon(points, 3);
  // The old pen and brush must go back before the locals are destroyed, since GDI does not delete
  // an object still selected into a DC.
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

// The end coordinates are exclusive, so x0 = 10 and x1 = 11 fill one pixel column. An extent of
// zero or less is raised to 1, so a line is at least one pixel thick.
void DrawLine(CDC* pDC, int x0, int y0, int x1, int y1, COLORREF color) {
  pDC->FillSolidRect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0), color);
}

// The glyph part and the symbol-font character of a system bitmap; 0 for
// any other bitmap.
int SystemGlyph(HBITMAP bitmap, char* marlett) {
  // The comma operator stores the font character first and then returns the part. For other
  // bitmaps *marlett stays untouched, so callers test the result before using it.
  if (bitmap == HBMMENU_POPUP_CLOSE) return *marlett = 'r', MENU_SYSTEMCLOSE;
  if (bitmap == HBMMENU_POPUP_RESTORE) return *marlett = '2', MENU_SYSTEMRESTORE;
  if (bitmap == HBMMENU_POPUP_MAXIMIZE) return *marlett = '1', MENU_SYSTEMMAXIMIZE;
  if (bitmap == HBMMENU_POPUP_MINIMIZE) return *marlett = '0', MENU_SYSTEMMINIMIZE;
  return 0;
}

// Blits a monochrome-style bitmap with SRCAND, or alpha-blends a 32-bit
// DIB section on systems that blend menu bitmaps, centred vertically in
// the item and horizontally on x = centreX.
void DrawItemBitmap(CDC* pDC, HBITMAP bitmap, const CRect& item, int centreX, bool allowAlpha) {
  BITMAP bm = {};
  if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm)) return;
  // A 16-pixel bitmap in a 22-pixel item starts 3 pixels below its top. A bitmap taller than the
  // item gets a negative offset and overhangs both edges.
  const int x = centreX - bm.bmWidth / 2, y = item.top + (item.Height() - bm.bmHeight) / 2;
  HDC mem = ::CreateCompatibleDC(pDC->GetSafeHdc());
  HGDIOBJ old = ::SelectObject(mem, bitmap);
  // bmBits is set only for a DIB section, so a 32-bit device-dependent bitmap takes the SRCAND
  // path.
  if (allowAlpha && bm.bmBitsPixel == 32 && bm.bmBits && GetSystemVersion()->IsVistaOrLater()) {
    // Constant alpha 255 leaves the per-pixel alpha as it is; AC_SRC_ALPHA expects colours already
    // premultiplied.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(pDC->GetSafeHdc(), x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, bm.bmWidth, bm.bmHeight, blend);
  } else {
    // BitBlt from a monochrome source turns 0 bits into the text colour and 1 bits into the
    // background colour. With black and white, SRCAND blackens the 0 bits and leaves the item's
    // background showing through the rest.
    const COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
    const COLORREF oldBack = pDC->SetBkColor(RGB(255, 255, 255));
    ::BitBlt(pDC->GetSafeHdc(), x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCAND);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
  }
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

}  // namespace

// The paint DC is built before the state check, so the update region is validated even when
// nothing is drawn; otherwise WM_PAINT would keep coming back.
void CKTSkinPopupMenu::OnPaint() {
  CPaintDC paint(this);
  if (!m_pState) return;
  CRect client;
  GetClientRect(&client);
  // Declared after the paint DC, the buffer is destroyed before it, while its target is still
  // valid.
  CKTBufferDC dc(paint.GetSafeHdc(), client);
  DrawPopup(&dc, client);
}

// Paints back to front: frame and background once for the whole client area, then each item over
// them with the menu font selected.
void CKTSkinPopupMenu::DrawPopup(CDC* pDC, const CRect& client) {
  const int count = GetItemCount();
  const BOOL themed = IsThemedPaint();
  CKTSkinManagerClass* menuClass = GetMenuClass();
  if (themed) {
    menuClass->DrawThemeBackground(pDC, MENU_POPUPBORDERS, 0, &client);
    // Each layer covers part of the one before, so the order matters: borders over the whole
    // client, background inside the margin, gutter on the background's left strip.
    CRect inner = client;
    inner.DeflateRect(kPopupMargin, kPopupMargin);
    menuClass->DrawThemeBackground(pDC, MENU_POPUPBACKGROUND, 0, &inner);
    CRect gutter = inner;
    gutter.right = gutter.left + kGutterWidth;
    menuClass->DrawThemeBackground(pDC, MENU_POPUPGUTTER, 0, &gutter);
  } else {
    pDC->FillSolidRect(&client, GetColor(COLOR_MENU));
    const COLORREF shadow = GetColor(COLOR_BTNSHADOW);
    pDC->FillSolidRect(client.left, client.top, client.Width(), 1, shadow);
    pDC->FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, shadow);
    pDC->FillSolidRect(client.left, client.top, 1, client.Height(), shadow);
    // Right and bottom are exclusive, hence the - 1: a client 200 wide gets its right edge at x =
    // 199.
    pDC->FillSolidRect(client.right - 1, client.top, 1, client.Height(), shadow);
  }
  CKTSkinManagerMetrics* metrics = GetMetrics();
  // Null means no font was selected, and the restore after the loop is then skipped.
  CFont* oldFont = metrics && metrics->m_fntMenu.GetSafeHandle() ? pDC->SelectObject(&metrics->m_fntMenu) : nullptr;
  // Without this, each caption would paint a box in the background colour over the theme or the
  // highlight.
  pDC->SetBkMode(TRANSPARENT);
  for (int i = 0; i < count; ++i) {
    // Column bars of the classic style.
    CKTSkinPopupMenuItem* item = GetItem(i);
    // An item that opens a new column gets an etched bar in the gap to its left: with m_rc.left =
    // 120 the shadow is at x = 117 and the highlight at 118. The first item has no column before
    // it.
    if (!themed && i > 0 && (item->GetType() & MFT_MENUBARBREAK)) {
      DrawLine(pDC, item->m_rc.left - 3, client.top + 3, item->m_rc.left - 2, client.bottom - 3,
               GetColor(COLOR_BTNSHADOW));
      DrawLine(pDC, item->m_rc.left - 2, client.top + 3, item->m_rc.left - 1, client.bottom - 3,
               GetColor(COLOR_BTNHIGHLIGHT));
    }
    DrawItem(pDC, i, themed, menuClass);
  }
  if (oldFont) pDC->SelectObject(oldFont);
}

// The item's flags are asked from the menu on each paint, by position, so a changed check or
// enabled state shows at the next repaint. Owner-drawn items and separators return early; the rest
// get highlight, caption, arrow and check column in that order.
void CKTSkinPopupMenu::DrawItem(CDC* pDC, int index, BOOL themed, CKTSkinManagerClass* menuClass) {
  CKTSkinPopupMenuItem* item = GetItem(index);
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  // One query for all but the caption, which is read apart (GetCaptionW):
  // the type alone here, not the text.
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_CHECKMARKS | MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU | MIIM_BITMAP;
  ::GetMenuItemInfoA(item->m_hMenu, (UINT)item->m_nPosition, TRUE, &info);
  const CRect rc = item->m_rc;
  const BOOL separator = (info.fType & MFT_SEPARATOR) != 0;
  // A separator is never hot, even when m_nHot points at it.
  const BOOL hot = index == m_nHot && !separator;
  const BOOL enabled = (info.fState & (MF_GRAYED | MF_DISABLED)) == 0;
  const COLORREF baseText = GetColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  const int centre = rc.top + rc.Height() / 2;
  HMENU subMenu = IsSystemBarLevel(this) ? item->GetSubMenu() : info.hSubMenu;

  // The owner paints the whole item through WM_DRAWITEM; only the submenu arrow is added here,
  // afterwards, so that it lies on top.
  if (info.fType & MFT_OWNERDRAW) {
    pDC->SetTextColor(GetColor(COLOR_MENUTEXT));
    pDC->SetBkColor(GetColor(COLOR_MENU));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.CtlID = 0;
    dis.itemID = info.wID;
    dis.itemAction = ODA_DRAWENTIRE;
    if (hot) dis.itemState |= ODS_SELECTED;
    if (info.fState & MF_GRAYED) dis.itemState |= ODS_GRAYED;
    // A grayed item is reported as disabled too, while one that is only disabled does not get
    // ODS_GRAYED.
    if (info.fState & (MF_GRAYED | MF_DISABLED)) dis.itemState |= ODS_DISABLED;
    if (info.fState & MFS_CHECKED) dis.itemState |= ODS_CHECKED;
    if (info.fState & MFS_DEFAULT) dis.itemState |= ODS_DEFAULT;
    // For a menu, WM_DRAWITEM carries the menu handle in the window field.
    dis.hwndItem = reinterpret_cast<HWND>(item->m_hMenu);
    dis.hDC = pDC->GetSafeHdc();
    dis.rcItem = rc;
    dis.itemData = info.dwItemData;
    ::SendMessageA(m_hWndOwner, WM_DRAWITEM, 0, (LPARAM)&dis);
    if (subMenu) DrawArrow(pDC, rc.right - (themed ? 10 : 5), centre, enabled ? baseText : GetColor(COLOR_GRAYTEXT));
    return;
  }
  if (separator) {
    if (themed) {
      CRect sep = rc;
      sep.left += kGutterWidth;
      menuClass->DrawThemeBackground(pDC, MENU_POPUPSEPARATOR, 0, &sep);
    } else {
      // Two one-pixel rows make the etched line: an item with top 40 and height 8 has its shadow
      // at y = 44 and its highlight at 45.
      DrawLine(pDC, rc.left + 1, centre, rc.right - 1, centre + 1, GetColor(COLOR_BTNSHADOW));
      DrawLine(pDC, rc.left + 1, centre + 1, rc.right - 1, centre + 2, GetColor(COLOR_BTNHIGHLIGHT));
    }
    return;
  }

  COLORREF text = baseText;
  // In the themed style the skin draws the hot background, so the caption keeps the normal menu
  // colour instead of the highlight text colour.
  if (themed) {
    if (hot) menuClass->DrawThemeBackground(pDC, MENU_POPUPITEM, 2, &rc);
    text = GetColor(COLOR_MENUTEXT);
  } else if (hot) {
    pDC->FillSolidRect(&rc, GetColor(COLOR_HIGHLIGHT));
  }
  // Gray is applied last and so wins over the hot colour.
  if (!enabled) text = GetColor(COLOR_GRAYTEXT);
  pDC->SetTextColor(text);

  CFont* oldFont = nullptr;
  if (info.fState & MFS_DEFAULT) {
    // Without a bold font oldFont stays null, and the caption is drawn in the font already
    // selected.
    if (CFont* bold = GetBoldFont()) oldFont = pDC->SelectObject(bold);
  }
  WCHAR caption[kMaxCaption + 1];
  const int length = item->GetCaptionW(caption, kMaxCaption + 1);
  // The first tab splits caption from accelerator. For "Open", a tab and "Ctrl+O" the length is 11
  // and the tab is at 4, so 6 characters go right and 4 go left. Without a tab the whole caption
  // goes left.
  const WCHAR* tab = std::find(caption, caption + length, u'\t');
  if (tab != caption + length) {
    CRect rcAccel = rc;
    rcAccel.right -= kAcceleratorRight;
    ::DrawTextW(pDC->GetSafeHdc(), tab + 1, (int)(caption + length - tab - 1), &rcAccel,
                DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  CRect rcText = rc;
  rcText.left += themed ? kThemedTextLeft : kClassicTextLeft;
  ::DrawTextW(pDC->GetSafeHdc(), caption, (int)(tab - caption), &rcText, DT_SINGLELINE | DT_VCENTER);
  if (oldFont) pDC->SelectObject(oldFont);

  if (subMenu) {
    if (themed) {
      CRect arrow(rc.right - 16, rc.top, rc.right - 7, rc.bottom);
      menuClass->DrawThemeBackground(pDC, MENU_POPUPSUBMENU, enabled ? 1 : 2, &arrow);
    } else {
      DrawArrow(pDC, rc.right - 5, centre, text);
    }
  }
  // Comes after SetTextColor because the classic tick takes its colour from the DC.
  DrawCheckColumn(pDC, item, info, themed, enabled, menuClass);
}

// The first match wins: the item's own check bitmap, then the standard check mark, then the item
// bitmap. A checked item therefore does not show its item bitmap.
void CKTSkinPopupMenu::DrawCheckColumn(CDC* pDC, CKTSkinPopupMenuItem* item, const MENUITEMINFOA& info,
                                       BOOL themed, BOOL enabled, CKTSkinManagerClass* menuClass) {
  const CRect rc = item->m_rc;
  const int centre = rc.top + rc.Height() / 2;
  const int checkX = themed ? kThemedCheckCentre : kClassicCheckCentre;
  const BOOL checked = (info.fState & MFS_CHECKED) != 0;
  // An unchecked item can have a bitmap of its own too, which also ends the search.
  HBITMAP own = checked ? info.hbmpChecked : info.hbmpUnchecked;
  if (own) {
    DrawItemBitmap(pDC, own, rc, checkX, false);
    return;
  }
  if (checked) {
    if (themed) {
      CRect check(rc.left, rc.top, rc.left + kThemedCheckWidth, rc.bottom);
      menuClass->DrawThemeBackground(pDC, MENU_POPUPCHECKBACKGROUND, enabled ? 1 : 2, &check);
      menuClass->DrawThemeBackground(pDC, MENU_POPUPCHECK, enabled ? 1 : 2, &check);
    } else {
      const int l = rc.left, c = centre;
      // The upper edge goes down 2 and up 4, and the lower edge is the same path 2 pixels further
      // down. With l = 0 and c = 10 it runs (5,10), (7,12), (11,8), then back through (11,10),
      // (7,14), (5,12).
      const POINT points[6] = {{l + 5, c}, {l + 7, c + 2}, {l + 11, c - 2}, {l + 11, c}, {l + 7, c + 4}, {l + 5, c + 2}};
      const COLORREF color = pDC->GetTextColor();
      CPen pen;
      pen.CreatePen(PS_SOLID, 1, color);
      CBrush brush;
      brush.CreateSolidBrush(color);
      CPen* oldPen = pDC->SelectObject(&pen);
      CBrush* oldBrush = pDC->SelectObject(&brush);
      pDC->Polygon(points, 6);
      pDC->SelectObject(oldPen);
      pDC->SelectObject(oldBrush);
    }
    return;
  }
  HBITMAP bitmap = CKTSkinPopupMenuItem::ItemBitmapOf(info);
  if (!bitmap) return;
  char symbol = 0;
  if (const int glyph = SystemGlyph(bitmap, &symbol)) {
    const int top = rc.top + (rc.Height() - kGlyphSize) / 2;
    if (themed) {
      CRect glyphRect(6, top, 6 + kGlyphSize, top + kGlyphSize);
      menuClass->DrawThemeBackground(pDC, glyph, enabled ? 1 : 2, &glyphRect);
    } else {
      CFont marlett;
      const int dpi = ::GetDeviceCaps(pDC->GetSafeHdc(), LOGPIXELSX);
      // CreatePointFont scales tenths of a point by the DC's resolution, and this factor cancels
      // that, so the glyph fits the fixed kGlyphSize box: 80 at 96 dpi and 40 at 192 dpi both give
      // about 11 pixels.
      marlett.CreatePointFont(::MulDiv(80, 96, dpi ? dpi : 96), "Marlett", pDC);
      CFont* old = pDC->SelectObject(&marlett);
      CRect glyphRect(1, top + 1, 1 + kGlyphSize, top + 1 + kGlyphSize);
      pDC->DrawText(&symbol, 1, &glyphRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // The font must leave the DC before marlett is destroyed at the end of this block.
      pDC->SelectObject(old);
    }
    return;
  }
  // These are predefined HBMMENU values, not real bitmap handles, so they cannot be selected into
  // a DC.
  if (bitmap == HBMMENU_CALLBACK || (ULONG_PTR)bitmap < 16) return;
  DrawItemBitmap(pDC, bitmap, rc, checkX, true);
}
