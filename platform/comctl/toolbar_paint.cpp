// The toolbar's classic look: the background (its own, or the parent's for a
// transparent bar), the divider, flat and raised buttons with their states,
// images (hot, disabled, embossed when no disabled images are given), texts,
// drop-down arrows, and the custom-draw stages around all of it.
#include <algorithm>

#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/toolbar_internal.h"

namespace platform::toolbar {

namespace {

// Averages each channel and rounds down: 255 and 192 give 223.
COLORREF Mix(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

void Fill(HDC dc, const RECT& rc, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &rc, b);
  DeleteObject(b);
}

void Arrow(HDC dc, int cx, int cy, COLORREF c) {
  // A small down-pointing triangle, five pixels wide.
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  // LineTo leaves out its end point, so the three lines are 5, 3 and 1 pixels long, each starting
  // one pixel further right.
  for (int i = 0; i < 3; ++i) {
    MoveToEx(dc, cx - 2 + i, cy - 1 + i, nullptr);
    LineTo(dc, cx + 3 - i, cy - 1 + i);
  }
  // The pen must be out of the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Translates the button's state into custom-draw flags. A remembered hot index counts only while
// hot tracking is on.
UINT ItemState(const Toolbar* tb, int index) {
  const Button& b = tb->buttons[static_cast<size_t>(index)];
  UINT s = 0;
  if (index == tb->hot && tb->HotTracking()) s |= CDIS_HOT;
  if (b.state & TBSTATE_PRESSED) s |= CDIS_SELECTED;
  if (b.state & TBSTATE_CHECKED) s |= CDIS_CHECKED;
  if (!(b.state & TBSTATE_ENABLED)) s |= CDIS_DISABLED;
  if (b.state & TBSTATE_INDETERMINATE) s |= CDIS_INDETERMINATE;
  if (b.state & TBSTATE_MARKED) s |= CDIS_MARKED;
  return s;
}

// Runs before each first notification, so an owner needs to change only the values it cares about.
// The line brush belongs to the system and must not be deleted.
void DefaultColors(NMTBCUSTOMDRAW* cd) {
  cd->clrText = GetSysColor(COLOR_BTNTEXT);
  cd->clrMark = GetSysColor(COLOR_HIGHLIGHT);
  cd->clrTextHighlight = GetSysColor(COLOR_HIGHLIGHTTEXT);
  cd->clrBtnFace = GetSysColor(COLOR_BTNFACE);
  cd->clrBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  cd->clrHighlightHotTrack = GetSysColor(COLOR_HIGHLIGHT);
  cd->nStringBkMode = TRANSPARENT;
  cd->nHLStringBkMode = OPAQUE;
  cd->hbrLines = GetSysColorBrush(COLOR_BTNSHADOW);
  cd->hbrMonoDither = nullptr;
  cd->hpenLines = nullptr;
}

// Where the button's image and text go.
struct Geometry {
  RECT face;   // the button without its split arrow
  RECT arrow;  // the split arrow part (empty when none)
  POINT image;
  RECT text;
  // False also for an image index outside the list, so that DrawImage can draw without checking
  // the normal list again.
  bool hasImage;
};

// Works everything out from the rectangle Layout assigned. Paint calls it to offer the owner a
// text rectangle, and DrawButton calls it again for the rest.
Geometry Place(const Toolbar* tb, const Button& b) {
  Geometry g{};
  g.face = b.rc;
  // The same test as in Layout and OnDropArrow; all three must agree for the arrow's room, drawing
  // and click area to coincide.
  if ((b.style & BTNS_DROPDOWN) && !(b.style & BTNS_WHOLEDROPDOWN) && (tb->exStyle & TBSTYLE_EX_DRAWDDARROWS)) {
    g.arrow = RECT{b.rc.right - kSplitArrow, b.rc.top, b.rc.right, b.rc.bottom};
    g.face.right = g.arrow.left;
  }
  RECT content = g.face;
  // The arrow of a whole drop-down stays part of the face, so edges surround it, but image and
  // text keep clear of it.
  if (b.style & BTNS_WHOLEDROPDOWN) content.right -= kWholeArrow;
  HIMAGELIST list = tb->List(ImageKind::Normal);
  g.hasImage = list && b.image >= 0 && b.image < ImageList_GetImageCount(list) && tb->bitmap.cx > 0;
  bool text = tb->ShowsText(b);
  int w = content.right - content.left, h = content.bottom - content.top;
  if (tb->Style() & TBSTYLE_LIST) {
    // With the content at 0, height 22, padding 7 and a 16 by 16 bitmap, the image goes to 3, 3; a
    // gap of 4 then starts the text at 23.
    g.image = POINT{content.left + tb->padding.cx / 2, content.top + (h - tb->bitmap.cy) / 2};
    // The image column is kept even for a button without an image, so the texts line up. An
    // autosized button without an image has no such room and starts its text after the padding.
    int textLeft = g.hasImage || tb->bitmap.cx > 0 ? g.image.x + tb->bitmap.cx + tb->listGap : content.left + 2;
    if (!g.hasImage && (b.style & BTNS_AUTOSIZE)) textLeft = content.left + tb->padding.cx / 2;
    g.text = RECT{textLeft, content.top + 1, content.right - tb->padding.cx / 2 + 2, content.bottom - 1};
  } else {
    // The image is centred across and kept near the top to leave room for a text below. With
    // height 36, padding 6 and a 16 pixel bitmap it starts at 3, or at 10 when no text is shown
    // and it is centred both ways.
    g.image = POINT{content.left + (w - tb->bitmap.cx) / 2, content.top + tb->padding.cy / 2};
    if (!text) g.image.y = content.top + (h - tb->bitmap.cy) / 2;
    g.text = RECT{content.left + 2, g.image.y + tb->bitmap.cy + 1, content.right - 2, content.bottom - 2};
  }
  return g;
}

// `dx` shifts the image both right and down. The disabled state is settled first, so a disabled
// button does not get the hot image.
void DrawImage(Toolbar* tb, HDC dc, const Button& b, const Geometry& g, UINT state, LRESULT answer, int dx) {
  if (!g.hasImage) return;
  HIMAGELIST normal = tb->List(ImageKind::Normal);
  int x = g.image.x + dx, y = g.image.y + dx;
  if (state & CDIS_DISABLED) {
    HIMAGELIST dis = tb->List(ImageKind::Disabled);
    // A disabled list with too few images for this button falls through to the embossed look, like
    // a missing one.
    if (dis && b.image < ImageList_GetImageCount(dis)) {
      ImageList_Draw(dis, b.image, dc, x, y, ILD_TRANSPARENT);
      return;
    }
    // No disabled images: the image embossed.
    HICON icon = ImageList_GetIcon(normal, b.image, ILD_NORMAL);
    if (icon) {
      DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, tb->bitmap.cx, tb->bitmap.cy,
                 DST_ICON | DSS_DISABLED);
      // ImageList_GetIcon creates a new icon that the caller owns; without this each repaint of a
      // disabled button would leak one.
      DestroyIcon(icon);
    }
    return;
  }
  HIMAGELIST list = normal;
  HIMAGELIST hot = tb->List(ImageKind::Hot);
  // A hot list that is too short leaves the normal image in use.
  if ((state & CDIS_HOT) && hot && b.image < ImageList_GetImageCount(hot)) list = hot;
  UINT style = ILD_TRANSPARENT;
  if ((state & CDIS_INDETERMINATE) || (answer & TBCDRF_BLENDICON)) style |= ILD_BLEND50;
  ImageList_Draw(list, b.image, dc, x, y, style);
}

void DrawText(Toolbar* tb, HDC dc, const Button& b, RECT rc, UINT state, const NMTBCUSTOMDRAW& cd, LRESULT answer,
              int dx) {
  if (!tb->ShowsText(b)) return;
  std::u16string text = tb->TextOf(b);
  OffsetRect(&rc, dx, dx);
  UINT flags = DT_SINGLELINE | DT_END_ELLIPSIS | ((b.style & BTNS_NOPREFIX) ? DT_NOPREFIX : 0);
  flags |= (tb->Style() & TBSTYLE_LIST) ? (DT_LEFT | DT_VCENTER) : (DT_CENTER | DT_TOP);
  // The bits in dtMask are taken from dtFlags and the rest from the flags worked out above, so an
  // owner can replace the alignment without restating everything.
  flags = (flags & ~tb->dtMask) | (tb->dtFlags & tb->dtMask);
  // With CDRF_NEWFONT the owner chose the font already.
  HGDIOBJ oldFont = (answer & CDRF_NEWFONT) ? nullptr : SelectObject(dc, tb->Font());
  int oldMode = SetBkMode(dc, TRANSPARENT);
  if (state & CDIS_DISABLED) {
    // The etched look is a light copy one pixel right and down, with the shadow-coloured text
    // drawn over it; the order matters, or the light copy would cover the text.
    if (!(answer & TBCDRF_NOETCHEDEFFECT)) {
      RECT r1 = rc;
      OffsetRect(&r1, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r1, flags);
    }
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
  } else if ((state & CDIS_HOT) && (answer & TBCDRF_HILITEHOTTRACK)) {
    SetTextColor(dc, cd.clrTextHighlight);
  } else {
    SetTextColor(dc, cd.clrText);
  }
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, flags);
  SetBkMode(dc, oldMode);
  // Null means that the font was the owner's choice, so there is nothing to put back.
  if (oldFont) SelectObject(dc, oldFont);
}

// Draws from back to front: background, edges, image, text, arrow. State and colours come from
// `cd` and not from the button, so what the owner changed during its notification takes effect.
void DrawButton(Toolbar* tb, HDC dc, int index, const NMTBCUSTOMDRAW& cd, LRESULT answer) {
  const Button& b = tb->buttons[static_cast<size_t>(index)];
  UINT state = cd.nmcd.uItemState;
  bool flat = (tb->Style() & (TBSTYLE_FLAT | TBSTYLE_LIST)) != 0;
  Geometry g = Place(tb, b);
  bool pressed = (state & CDIS_SELECTED) != 0;
  bool checked = (state & CDIS_CHECKED) != 0;
  bool hot = (state & CDIS_HOT) != 0 && !(state & CDIS_DISABLED);
  bool dropOpen = tb->dropPressed == index;
  // An open drop-down sinks the whole face only when there is no split arrow; otherwise just the
  // arrow part looks pressed.
  bool facePressed = pressed || (dropOpen && IsRectEmpty(&g.arrow));

  // The first matching fill wins: marked, then hot, then checked. A flat button that matches none
  // is not filled, so the bar's background shows through it.
  if (!(answer & TBCDRF_NOBACKGROUND)) {
    if ((state & CDIS_MARKED) && !(answer & TBCDRF_NOMARK)) {
      Fill(dc, b.rc, Mix(cd.clrMark, cd.clrBtnFace));
    } else if (hot && (answer & TBCDRF_HILITEHOTTRACK)) {
      Fill(dc, b.rc, cd.clrHighlightHotTrack);
    } else if (checked && !facePressed && !hot) {
      Fill(dc, g.face, Mix(cd.clrBtnFace, cd.clrBtnHighlight));
    } else if (!flat) {
      Fill(dc, b.rc, cd.clrBtnFace);
    }
  }
  if (!(answer & TBCDRF_NOEDGES)) {
    RECT face = g.face;
    // Flat buttons have an edge only while pressed, checked, hot or open; raised ones have one at
    // all times.
    if (flat) {
      if (facePressed || checked) {
        DrawEdge(dc, &face, BDR_SUNKENOUTER, BF_RECT);
      } else if (hot || dropOpen) {
        DrawEdge(dc, &face, BDR_RAISEDINNER, BF_RECT);
      }
    } else {
      DrawEdge(dc, &face, (facePressed || checked) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    if (!IsRectEmpty(&g.arrow)) {
      RECT arrow = g.arrow;
      if (flat) {
        if (dropOpen) {
          DrawEdge(dc, &arrow, BDR_SUNKENOUTER, BF_RECT);
        } else if (hot || facePressed) {
          DrawEdge(dc, &arrow, BDR_RAISEDINNER, BF_RECT);
        }
      } else {
        DrawEdge(dc, &arrow, dropOpen ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
      }
    }
  }
  // A pressed or checked button moves its image and text one pixel right and down, so that it
  // seems pushed in.
  int dx = ((facePressed || checked) && !(answer & TBCDRF_NOOFFSET)) ? 1 : 0;
  DrawImage(tb, dc, b, g, state, answer, dx);
  // Taken from `cd` and not from Place, because the owner may have moved the text rectangle.
  RECT text = cd.rcText;
  DrawText(tb, dc, b, text, state, cd, answer, dx);

  COLORREF arrowColor = GetSysColor((state & CDIS_DISABLED) ? COLOR_3DSHADOW : COLOR_BTNTEXT);
  if (!IsRectEmpty(&g.arrow)) {
    int o = dropOpen ? 1 : 0;
    Arrow(dc, (g.arrow.left + g.arrow.right) / 2 - 1 + o, (g.arrow.top + g.arrow.bottom) / 2 + o, arrowColor);
  } else if (b.style & BTNS_WHOLEDROPDOWN) {
    int cx = g.face.right - kWholeArrow / 2 - 1 + dx;
    // Where the text stands below the image, the arrow lines up with the middle of the image;
    // otherwise it sits at half the button's height.
    int cy = (tb->Style() & TBSTYLE_LIST) || !tb->ShowsText(b) ? (g.face.top + g.face.bottom) / 2 + dx
                                                                : g.image.y + tb->bitmap.cy / 2 + dx;
    Arrow(dc, cx, cy, arrowColor);
  }
}

void DrawSeparator(Toolbar* tb, HDC dc, const Button& b) {
  // Between raised buttons a separator is just a gap; only flat and list bars draw a line in it.
  if (!(tb->Style() & (TBSTYLE_FLAT | TBSTYLE_LIST))) return;
  // This also skips the separators that Layout gave no width at the start of a row.
  if (b.rc.right - b.rc.left < 2) return;
  RECT rc = b.rc;
  // The line is two pixels wide and centred: a separator from 40 to 48 gets it at 43 and 44.
  int x = (rc.left + rc.right) / 2 - 1;
  RECT line{x, rc.top + 1, x + 2, rc.bottom - 1};
  DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
}

}  // namespace

// The owner's custom-draw stages run only with TBSTYLE_CUSTOMERASE; without it `answer` stays 0
// and the default background is drawn.
bool Toolbar::EraseBackground(HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  LRESULT answer = 0;
  NMTBCUSTOMDRAW cd{};
  if (Style() & TBSTYLE_CUSTOMERASE) {
    cd.nmcd.dwDrawStage = CDDS_PREERASE;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = client;
    DefaultColors(&cd);
    answer = Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
    if (answer & CDRF_SKIPDEFAULT) return true;
  }
  HWND parent = GetParent(hwnd);
  if ((Style() & TBSTYLE_TRANSPARENT) && parent) {
    // The parent paints what shows through.
    POINT pt{0, 0};
    MapWindowPoints(hwnd, parent, &pt, 1);
    POINT old;
    // Moves the origin so that the parent can draw in its own coordinates: for a bar at 10, 30 in
    // the parent, the parent's point 10, 30 lands on the bar's 0, 0.
    OffsetWindowOrgEx(dc, pt.x, pt.y, &old);
    // WM_PRINTCLIENT is the second try, for a parent that answers the erase message with 0.
    if (!SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0))
      SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // Without this the divider below would be drawn at the shifted origin.
    SetWindowOrgEx(dc, old.x, old.y, nullptr);
  } else {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  }
  if (!(Style() & CCS_NODIVIDER)) {
    // These two pixels are the ones TopMargin keeps free, so no button covers the line.
    RECT top{client.left, client.top, client.right, client.top + 2};
    DrawEdge(dc, &top, EDGE_ETCHED, BF_TOP);
  }
  if ((Style() & TBSTYLE_CUSTOMERASE) && (answer & CDRF_NOTIFYPOSTERASE)) {
    cd.nmcd.dwDrawStage = CDDS_POSTERASE;
    Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
  }
  return true;
}

// The owner's answer to the first stage decides what follows: skip everything, ask for each
// button, or be told at the end. Buttons are drawn in index order from the rectangles of the last
// Layout.
void Toolbar::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  NMTBCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = client;
  DefaultColors(&cd);
  cd.iListGap = listGap;
  LRESULT pre = Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
  if (pre & CDRF_SKIPDEFAULT) return;
  for (int i = 0; i < Count(); ++i) {
    Button& b = buttons[static_cast<size_t>(i)];
    if (!b.Visible() || IsRectEmpty(&b.rc)) continue;
    if (b.IsSep()) {
      DrawSeparator(this, dc, b);
      continue;
    }
    NMTBCUSTOMDRAW item{};
    item.nmcd.hdc = dc;
    item.nmcd.rc = b.rc;
    item.nmcd.dwItemSpec = static_cast<DWORD_PTR>(static_cast<UINT>(b.id));
    item.nmcd.uItemState = ItemState(this, i);
    item.nmcd.lItemlParam = static_cast<LPARAM>(b.data);
    DefaultColors(&item);
    item.iListGap = listGap;
    // Filled in before the owner is asked, so that it can read or change where the text goes.
    item.rcText = Place(this, b).text;
    LRESULT answer = 0;
    // If the owner did not ask for item stages, `answer` stays 0 and the button is drawn entirely
    // by default.
    if (pre & CDRF_NOTIFYITEMDRAW) {
      item.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      answer = Notify(NM_CUSTOMDRAW, &item.nmcd.hdr);
      if (!Valid(i)) return;  // the owner changed the buttons while asked
    }
    if (!(answer & CDRF_SKIPDEFAULT)) {
      // The index is passed rather than `b`, because the notification may have changed the buttons
      // and left that reference pointing at old storage.
      DrawButton(this, dc, i, item, answer);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) {
      item.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
      Notify(NM_CUSTOMDRAW, &item.nmcd.hdr);
      // The post-paint notification can shrink the button list as well; painting stops here if
      // this index is gone.
      if (!Valid(i)) return;
    }
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
  }
}

}  // namespace platform::toolbar
