// The rebar's classic look: the bar's colour, each band's colour or tiled
// bitmap, band borders, the raised gripper, the band's image and text, with
// the custom-draw stages around them.
#include <algorithm>

#include "platform/comctl/rebar_internal.h"

namespace platform::rebar {

namespace {

// Paints the bar in layers: the whole client area in the background colour, then for each visible
// band its bitmap or colour, its border lines, and the gripper, image and text from left to right.
// The answer to the first custom-draw notification steers the rest: it can end the painting at
// once, or ask for a notification per band and one at the end. TileBitmap fills a band with copies
// of a bitmap laid on a grid through a given origin.
void TileBitmap(HDC dc, HBITMAP bmp, const RECT& rc, POINT origin) {
  BITMAP bm{};
  if (!GetObjectW(bmp, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bmp);
  // Finds the grid line at or before the left edge. Division rounds toward zero, so an origin
  // right of the edge needs one more step back: origin 5, left 0 and width 10 give 5, then -5.
  int startX = origin.x + ((rc.left - origin.x) / bm.bmWidth) * bm.bmWidth;
  int startY = origin.y + ((rc.top - origin.y) / bm.bmHeight) * bm.bmHeight;
  if (startX > rc.left) startX -= bm.bmWidth;
  if (startY > rc.top) startY -= bm.bmHeight;
  HRGN clip = CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom);
  int saved = SaveDC(dc);
  ExtSelectClipRgn(dc, clip, RGN_AND);
  for (int y = startY; y < rc.bottom; y += bm.bmHeight)
    for (int x = startX; x < rc.right; x += bm.bmWidth) BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  RestoreDC(dc, saved);
  DeleteObject(clip);
  SelectObject(mem, old);
  DeleteDC(mem);
}

}  // namespace

void Rebar::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  NMCUSTOMDRAW cd{};
  cd.dwDrawStage = CDDS_PREPAINT;
  cd.hdc = dc;
  cd.rc = client;
  LRESULT pre = Notify(NM_CUSTOMDRAW, &cd.hdr);
  if (pre & CDRF_SKIPDEFAULT) return;

  HBRUSH bkBrush = CreateSolidBrush(BkColor());
  FillRect(dc, &client, bkBrush);
  DeleteObject(bkBrush);
  bool borders = (Style() & RBS_BANDBORDERS) != 0;
  for (int i = 0; i < Count(); ++i) {
    const Band& b = bands[static_cast<size_t>(i)];
    if (!b.Visible() || IsRectEmpty(&b.rc)) continue;
    NMCUSTOMDRAW item{};
    item.hdc = dc;
    item.rc = b.rc;
    item.dwItemSpec = b.id;
    item.lItemlParam = b.lParam;
    LRESULT answer = 0;
    if (pre & CDRF_NOTIFYITEMDRAW) {
      item.dwDrawStage = CDDS_ITEMPREPAINT;
      answer = Notify(NM_CUSTOMDRAW, &item.hdr);
      // The handler may have removed bands, so the whole paint ends here if index i is gone.
      if (!Valid(i)) return;
    }
    if (!(answer & CDRF_SKIPDEFAULT)) {
      if (b.bitmap) {
        // With RBBS_FIXEDBMP the tiles of neighbouring bands line up on one grid from the bar's
        // corner; otherwise the pattern starts afresh in each band.
        POINT origin = (b.style & RBBS_FIXEDBMP) ? POINT{0, 0} : POINT{b.rc.left, b.rc.top};
        TileBitmap(dc, b.bitmap, b.rc, origin);
      } else if (b.back != CLR_DEFAULT) {
        HBRUSH br = CreateSolidBrush(b.back);
        FillRect(dc, &b.rc, br);
        DeleteObject(br);
      }
      if (borders) {
        // An etched line left of every band but a row's first, and below
        // every row but the last.
        if (b.rc.left > 0) {
          RECT line{b.rc.left - kBorder, b.rc.top, b.rc.left, b.rc.bottom};
          DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        }
        if (b.row + 1 < static_cast<int>(rowHeights.size())) {
          // Starts kBorder further left when the band has a left line, so that the horizontal line
          // also runs under that gap.
          RECT line{b.rc.left - (b.rc.left > 0 ? kBorder : 0), b.rc.bottom, b.rc.right,
                    b.rc.bottom + kBorder};
          DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        }
      }
      int x = b.rc.left + kLeftMargin;
      if (HasGripper(b)) {
        RECT grip{x, b.rc.top + 2, x + kGripper, b.rc.bottom - 2};
        DrawEdge(dc, &grip, BDR_RAISEDINNER, BF_RECT);
        x = b.rc.left + GripperWidth(b);
      }
      // Centres the image on the band's height: top 10, bottom 40 and a 16-pixel image give cy 25
      // and a top of 17.
      int cy = (b.rc.top + b.rc.bottom) / 2;
      if (images && b.image >= 0 && b.image < ImageList_GetImageCount(images)) {
        int icx = 0, icy = 0;
        ImageList_GetIconSize(images, &icx, &icy);
        ImageList_Draw(images, b.image, dc, x, cy - icy / 2, ILD_TRANSPARENT);
        x += icx + kTextGap;
      }
      if (!b.text.empty() && !(b.style & RBBS_HIDETITLE)) {
        HGDIOBJ oldFont = SelectObject(dc, Font());
        int mode = SetBkMode(dc, TRANSPARENT);
        COLORREF oc = SetTextColor(dc, b.fore != CLR_DEFAULT ? b.fore : TextColor());
        RECT tr{x, b.rc.top, b.rc.left + HeaderWidth(b), b.rc.bottom};
        DrawTextW(dc, b.text.c_str(), static_cast<int>(b.text.size()), &tr,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetTextColor(dc, oc);
        SetBkMode(dc, mode);
        SelectObject(dc, oldFont);
      }
    }
    // Tested outside the block above, so a band whose default drawing was skipped can still get
    // its post-paint stage.
    if (answer & CDRF_NOTIFYPOSTPAINT) {
      item.dwDrawStage = CDDS_ITEMPOSTPAINT;
      Notify(NM_CUSTOMDRAW, &item.hdr);
      if (!Valid(i)) return;
    }
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) {
    cd.dwDrawStage = CDDS_POSTPAINT;
    Notify(NM_CUSTOMDRAW, &cd.hdr);
  }
}

}  // namespace platform::rebar
