// Painting the header control in the classic look: raised buttons with
// images, bitmaps, captions and sort arrows; custom and owner drawing.
#include <algorithm>

#include "platform/comctl/headerctl_internal.h"
#include "platform/comctl/headerctl_notify.h"

namespace platform::header {

namespace {

// The owner's answer is returned unchanged. Paint tests its CDRF_ bits to learn whether to draw at
// all, whether to ask again for single items, and whether to report when done.
LRESULT CustomDraw(Header* h, DWORD stage, HDC dc, const RECT& rc, DWORD_PTR item, UINT state, LPARAM lParam) {
  NMCUSTOMDRAW cd{};
  cd.dwDrawStage = stage;
  cd.hdc = dc;
  cd.rc = rc;
  cd.dwItemSpec = item;
  cd.uItemState = state;
  cd.lItemlParam = lParam;
  return cc::SendNotify(h->hwnd, h->notify, NM_CUSTOMDRAW, &cd.hdr);
}

// x and cy are the centre of a triangle nine pixels wide and five high. With x = 50 and cy = 10,
// the upward arrow has its base corners at (46, 12) and (54, 12) and its tip at (50, 8).
void SortArrow(HDC dc, int x, int cy, bool up) {
  HBRUSH b = GetSysColorBrush(COLOR_BTNSHADOW);
  HPEN p = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ ob = SelectObject(dc, b);
  HGDIOBJ op = SelectObject(dc, p);
  POINT pts[3];
  if (up) {
    pts[0] = POINT{x - 4, cy + 2};
    pts[1] = POINT{x, cy - 2};
    pts[2] = POINT{x + 4, cy + 2};
  } else {
    pts[0] = POINT{x - 4, cy - 2};
    pts[1] = POINT{x, cy + 2};
    pts[2] = POINT{x + 4, cy - 2};
  }
  Polygon(dc, pts, 3);
  // The pen must be out of the device context before it is deleted. The brush belongs to the
  // system and is not deleted.
  SelectObject(dc, op);
  SelectObject(dc, ob);
  DeleteObject(p);
}

// Copies the bitmap centred vertically in rc and reports the width it took, or 0 if there is
// nothing to draw, so the caller can move its edge on. A bitmap taller than rc loses its bottom
// rows; its width is not cut. A 16 pixel bitmap in a 20 pixel box starts 2 pixels down.
void DrawBitmap(HDC dc, HBITMAP bm, int x, const RECT& rc, int* width) {
  BITMAP info{};
  if (!bm || !GetObjectW(bm, sizeof(info), &info)) {
    *width = 0;
    return;
  }
  int cy = std::min<int>(info.bmHeight, rc.bottom - rc.top);
  int y = rc.top + (rc.bottom - rc.top - cy) / 2;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bm);
  BitBlt(dc, x, y, info.bmWidth, cy, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  *width = info.bmWidth;
}

}  // namespace

// Draws one button from the outside in. After the frame, left and right bound the free room;
// image, bitmap and arrow take their share from it, and the caption gets what remains. The caller
// must have selected the font, because the caption is measured with it.
void Header::PaintItem(HDC dc, int index, const RECT& rc, bool pressed) {
  const Item& it = items[static_cast<size_t>(index)];
  FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = rc;
  if (pressed) {
    FrameRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  // The owner draws over the face and edge already painted and gets the whole rectangle, not the
  // inner box. SendMessageW returns after the owner has handled the message, so dis may live on
  // the stack.
  if (it.fmt & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_HEADER;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = pressed ? ODS_SELECTED : 0;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = rc;
    dis.itemData = static_cast<ULONG_PTR>(it.lParam);
    SendMessageW(notify, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  RECT box = rc;
  InflateRect(&box, -2, -2);
  // Shifting the contents by one pixel makes the button look pushed in.
  if (pressed) OffsetRect(&box, 1, 1);
  // The inset takes 2 pixels from each side, so an item up to 4 pixels wide shows its frame alone.
  if (box.right <= box.left) return;
  const int margin = std::max(0, bitmapMargin);
  SIZE text{};
  if (!it.text.empty())
    GetTextExtentPoint32W(dc, it.text.data(), static_cast<int>(it.text.size()), &text);

  int left = box.left + margin, right = box.right - margin;
  bool onRight = (it.fmt & HDF_BITMAP_ON_RIGHT) != 0;
  // An image from the list.
  if ((it.fmt & HDF_IMAGE) && images && it.image >= 0 && it.image < ImageList_GetImageCount(images)) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    int y = box.top + (box.bottom - box.top - cy) / 2;
    if (onRight) {
      // The image stands just after the caption: with left 10, a 40 pixel caption and margin 6, x
      // is 56. If that does not fit, it moves back to right - cx, but never before left. The inner
      // max keeps the upper bound from falling below the lower one, which std::clamp requires.
      int x = std::clamp(left + static_cast<int>(text.cx) + margin, left, std::max(left, right - cx));
      ImageList_Draw(images, it.image, dc, x, y, ILD_TRANSPARENT);
      right = x - margin;
    } else {
      ImageList_Draw(images, it.image, dc, left, y, ILD_TRANSPARENT);
      left += cx + margin;
    }
  }
  // A bitmap of the item's own.
  if ((it.fmt & HDF_BITMAP) && it.bitmap) {
    int w = 0;
    if (onRight) {
      BITMAP info{};
      // The width is needed before drawing, since the bitmap is set against the right edge.
      GetObjectW(it.bitmap, sizeof(info), &info);
      int x = std::max(left, right - static_cast<int>(info.bmWidth));
      DrawBitmap(dc, it.bitmap, x, box, &w);
      right = x - margin;
    } else {
      DrawBitmap(dc, it.bitmap, left, box, &w);
      left += w + margin;
    }
  }
  // The sort arrow follows the caption.
  if (it.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
    // The 4 is half the arrow's width. With left 10, a 40 pixel caption and margin 6, x is 66 and
    // the caption may run to 56. In a narrow item the arrow moves left and the caption is
    // shortened with an ellipsis.
    int x = std::clamp(left + static_cast<int>(text.cx) + 2 * margin + 4, left + 4, std::max(left + 4, right - 6));
    SortArrow(dc, x, (box.top + box.bottom) / 2, (it.fmt & HDF_SORTUP) != 0);
    right = std::min(right, x - 4 - margin);
  }
  if (!it.text.empty() && right > left) {
    RECT tr{left, box.top, right, box.bottom};
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    switch (it.fmt & HDF_JUSTIFYMASK) {
      case HDF_RIGHT:
        fmt |= DT_RIGHT;
        break;
      case HDF_CENTER:
        fmt |= DT_CENTER;
        break;
      default:
        break;
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, it.text.data(), static_cast<int>(it.text.size()), &tr, fmt);
  }
}

// Lays the items out from left to right in display order and paints those that meet clip; a null
// clip paints them all. The outer SaveDC and RestoreDC give the caller back its device context as
// it was.
void Header::Paint(HDC dc, const RECT* clip) {
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  int saved = SaveDC(dc);
  SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  LRESULT pre = CustomDraw(this, CDDS_PREPAINT, dc, client, 0, 0, 0);
  if (!(pre & CDRF_SKIPDEFAULT)) {
    int x = 0;
    for (int idx : order) {
      const Item& it = items[static_cast<size_t>(idx)];
      RECT rc{x, 0, NextEdge(x, it.cxy), client.bottom};
      // Moved on before the skips below, so an item outside clip still pushes the later ones
      // along.
      x = rc.right;
      if (rc.right <= rc.left) continue;
      if (clip && (rc.right <= clip->left || rc.left >= clip->right)) continue;
      // A pressed button pops up again while the pointer is outside it, but a dragged one stays
      // down.
      bool pressed = idx == modeItem && ((mode == Mode::Press && pressedInside) || mode == Mode::Drag);
      UINT state = (pressed ? CDIS_SELECTED : 0) | (idx == hotItem ? CDIS_HOT : 0);
      LRESULT itemAnswer = CDRF_DODEFAULT;
      if (pre & CDRF_NOTIFYITEMDRAW) {
        // A font the owner selects during prepaint holds for PaintItem and is undone before the
        // next item.
        int inner = SaveDC(dc);
        itemAnswer = CustomDraw(this, CDDS_ITEMPREPAINT, dc, rc, static_cast<DWORD_PTR>(idx), state, it.lParam);
        if (!(itemAnswer & CDRF_SKIPDEFAULT)) PaintItem(dc, idx, rc, pressed);
        RestoreDC(dc, inner);
        if (itemAnswer & CDRF_NOTIFYPOSTPAINT)
          CustomDraw(this, CDDS_ITEMPOSTPAINT, dc, rc, static_cast<DWORD_PTR>(idx), state, it.lParam);
      } else {
        PaintItem(dc, idx, rc, pressed);
      }
    }
    if (x < client.right) {
      RECT rest{x, 0, client.right, client.bottom};
      FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    // Where a dragged item would land, or the divider the owner marked.
    if (hotDivider >= 0) {
      // hotDivider is the number of items before the mark. With item edges at 100 and 180, a value
      // of 2 fills 179 to 181, and 0 fills the first pixel column.
      int dx = 0;
      for (int p = 0; p < hotDivider && p < Count(); ++p) dx = NextEdge(dx, items[static_cast<size_t>(order[static_cast<size_t>(p)])].cxy);
      RECT mark{std::max(0, dx - 1), 0, dx + 1, client.bottom};
      FillRect(dc, &mark, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) CustomDraw(this, CDDS_POSTPAINT, dc, client, 0, 0, 0);
  RestoreDC(dc, saved);
}

}  // namespace platform::header
