// Painting the list view: only the rows in the area being painted, with
// custom draw at every stage, owner-drawn rows, check boxes, images, grid
// lines and the focus rectangle. Nothing is allocated per row.
#include <algorithm>

#include "platform/comctl/headerctl_internal.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/listview_internal.h"
#include "platform/gdi/color_contrast.h"

namespace platform::listview {

namespace {

// Fills without a brush: the background colour of an opaque empty text.
void Fill(HDC dc, const RECT& rc, COLORREF c) {
  // Callers can pass CLR_NONE or a rectangle clipped down to nothing without testing first.
  if (c == CLR_NONE || rc.right <= rc.left || rc.bottom <= rc.top) return;
  SetBkColor(dc, c);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

// Only CLR_DEFAULT is replaced. CLR_NONE passes through, and Fill then leaves the background as it
// is.
COLORREF Resolve(COLORREF c, int sys) { return c == CLR_DEFAULT ? GetSysColor(sys) : c; }

// A selection shown without the focus (LVS_SHOWSELALWAYS) is drawn in the
// face colour, unless that face cannot be told from the list's background
// (under this ratio: the classic grey on white is 1.5:1, a skin's light
// face hardly more), where the user would no longer see which rows a
// question or a dialog over the list is about: then it is drawn in the
// highlight colours, as with the focus.
constexpr double kSelectionWithoutFocusContrast = 3.0;

void SelectionWithoutFocusColours(COLORREF background, COLORREF* fg, COLORREF* bg) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  if (platform::ContrastRatio(face, background) >= kSelectionWithoutFocusContrast) {
    *bg = face;
    *fg = GetSysColor(COLOR_BTNTEXT);
    return;
  }
  *bg = GetSysColor(COLOR_HIGHLIGHT);
  *fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
}

// Masks first, because a column's format can carry other bits besides its alignment.
UINT AlignOf(int fmt) {
  switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
      return DT_RIGHT;
    case LVCFMT_CENTER:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

// What the rows of one paint share. pre is the parent's answer to the first custom-draw stage and
// decides whether items are announced at all; font is kept so that it can be selected again after
// the parent has changed it.
struct PaintCtx {
  HDC dc;
  HFONT font;
  bool focusShown;
  LRESULT pre;
};

}  // namespace

namespace {

// Draws items through one custom-draw record that is reused for the whole paint. The parent edits
// colours and state in that record, and Colours and SelectedLook read them back, so the order is
// always reset, notify, draw. ctx is a reference, which lets Paint store the parent's first answer
// after this object exists.
struct RowPainter {
  ListView* lv;
  PaintCtx& ctx;
  NMLVCUSTOMDRAW cd{};

  // Rewrites all the fields of a stage except the colours, so those set by the row or by the
  // parent at an earlier stage survive.
  LRESULT Custom(DWORD stage, const RECT& rc, int i, int sub, UINT itemState, LPARAM lp) {
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = ctx.dc;
    cd.nmcd.rc = rc;
    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
    cd.nmcd.uItemState = itemState;
    cd.nmcd.lItemlParam = lp;
    cd.iSubItem = sub;
    return lv->Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
  }

  // The colours a cell is drawn with, from the custom-draw record.
  void Colours(bool highlightCell, COLORREF* fg, COLORREF* bg) {
    // Looks at the record and not at the item: a parent that clears CDIS_SELECTED gets its own
    // colours on a selected row.
    bool selectedLook = (cd.nmcd.uItemState & CDIS_SELECTED) && (lv->hasFocus || (lv->style & LVS_SHOWSELALWAYS));
    if (selectedLook && highlightCell) {
      if (!lv->hasFocus) {
        // A list without a background of its own stands on the window colour.
        const COLORREF background = lv->bkColor == CLR_NONE ? GetSysColor(COLOR_WINDOW) : Resolve(lv->bkColor, COLOR_WINDOW);
        SelectionWithoutFocusColours(background, fg, bg);
        return;
      }
      *bg = GetSysColor(COLOR_HIGHLIGHT);
      *fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
      return;
    }
    *fg = Resolve(cd.clrText, COLOR_WINDOWTEXT);
    *bg = cd.clrTextBk == CLR_DEFAULT ? Resolve(lv->bkColor, COLOR_WINDOW) : cd.clrTextBk;
  }

  bool SelectedLook() const {
    return (cd.nmcd.uItemState & CDIS_SELECTED) && (lv->hasFocus || (lv->style & LVS_SHOWSELALWAYS));
  }

  void DrawText16(std::u16string_view text, RECT rc, UINT align, COLORREF fg) {
    // The length is passed along explicitly below, so text need not end in a zero.
    if (text.empty() || rc.right <= rc.left) return;
    SetTextColor(ctx.dc, fg);
    SetBkMode(ctx.dc, TRANSPARENT);
    DrawTextW(ctx.dc, text.data(), static_cast<int>(text.size()), &rc,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }

  void Icon(HIMAGELIST il, int image, int x, const RECT& row, UINT extra) {
    // A negative image number means no image, so callers need not test for it.
    if (!il || image < 0) return;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(il, &cx, &cy);
    // Centred vertically: a 16-pixel icon in a 30-pixel row sits 7 down.
    ImageList_Draw(il, image, ctx.dc, x, row.top + (row.bottom - row.top - cy) / 2, ILD_TRANSPARENT | extra);
  }

  void Cell(int i, int c, const RECT& cell, UINT state) {
    bool fullRow = (lv->exStyle & LVS_EX_FULLROWSELECT) != 0;
    COLORREF fg, bg;
    int fmt = c < lv->ColumnCount() ? lv->columns[static_cast<size_t>(c)].fmt : LVCFMT_LEFT;
    // The image is asked for only where one can be drawn.
    UINT mask = LVIF_TEXT | ((c == 0 || (lv->exStyle & LVS_EX_SUBITEMIMAGES)) ? LVIF_IMAGE : 0);
    ItemView v = lv->View(i, c, mask);
    if (c == 0) {
      RECT icon, label;
      lv->ItemRect(i, LVIR_ICON, &icon);
      lv->ItemRect(i, LVIR_LABEL, &label);
      // The part left of the label, with the state image, indent and icon, is never highlighted,
      // not even with full-row select.
      Colours(false, &fg, &bg);
      Fill(ctx.dc, RECT{cell.left, cell.top, label.left, cell.bottom}, bg);
      // The state number sits in bits 12 to 15 and counts from 1, with 0 for none: 0x2000 gives 2,
      // which is image 1, the ticked box.
      int stateImage = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
      if (stateImage > 0 && lv->images[LVSIL_STATE])
        Icon(lv->images[LVSIL_STATE], stateImage - 1, icon.left - lv->StateIcon().cx, cell, 0);
      UINT il = INDEXTOOVERLAYMASK((state & LVIS_OVERLAYMASK) >> 8);
      if (state & LVIS_CUT) il |= ILD_BLEND50;
      if (SelectedLook() && lv->hasFocus) il |= ILD_SELECTED;
      Icon(lv->images[LVSIL_SMALL], v.image, icon.left, cell, il);
      RECT textRc{label.left + 2, cell.top, label.right - 2, cell.bottom};
      // With full-row select the highlight covers the whole label. Otherwise the label gets its
      // normal background first and the highlight goes over it, as wide as the text.
      if (fullRow) {
        Colours(true, &fg, &bg);
        Fill(ctx.dc, label, bg);
      } else {
        Fill(ctx.dc, label, bg);
        if (SelectedLook()) {
          Colours(true, &fg, &bg);
          SIZE ext{};
          if (!v.text.empty()) GetTextExtentPoint32W(ctx.dc, v.text.data(), static_cast<int>(v.text.size()), &ext);
          // Four pixels more than the text, 2 on each side to match textRc: a text 50 wide gets a
          // 54-pixel bar, cut at the column's edge.
          RECT hl{label.left, label.top, std::min<int>(label.right, label.left + ext.cx + 4), label.bottom};
          Fill(ctx.dc, hl, bg);
        }
      }
      DrawText16(v.text, textRc, AlignOf(fmt), fg);
      return;
    }
    Colours(fullRow, &fg, &bg);
    Fill(ctx.dc, cell, bg);
    RECT textRc{cell.left + 6, cell.top, cell.right - 6, cell.bottom};
    if ((lv->exStyle & LVS_EX_SUBITEMIMAGES) && lv->images[LVSIL_SMALL] && v.image >= 0) {
      Icon(lv->images[LVSIL_SMALL], v.image, cell.left + 2, cell, 0);
      // The text moves past the image: in a cell at 100 with 16-pixel icons it starts at 120,
      // where a cell without an image starts it at 106.
      textRc.left = cell.left + 2 + lv->SmallIcon().cx + 2;
    }
    DrawText16(v.text, textRc, AlignOf(fmt), fg);
  }

  void FocusRect(const RECT& rc) {
    // The dotted pattern depends on the DC's colours, so those left behind by the last cell are
    // replaced.
    SetTextColor(ctx.dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(ctx.dc, GetSysColor(COLOR_WINDOW));
    DrawFocusRect(ctx.dc, &rc);
  }

  // Draws one report row. order lists column numbers in the order they are shown, and area serves
  // to skip cells. Post-paint goes out whenever the parent asked for it, even if it had the
  // default drawing skipped.
  void ReportRow(int i, const RECT& area, const std::vector<int>& order) {
    RECT row;
    lv->ItemRect(i, LVIR_BOUNDS, &row);
    UINT state = lv->StateOf(i);
    LPARAM lp = (lv->style & LVS_OWNERDATA) ? 0 : lv->rows[static_cast<size_t>(i)].lParam;
    bool focused = lv->focus == i && lv->hasFocus;
    UINT itemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | (focused ? CDIS_FOCUS : 0) |
                     (lv->hot == i ? CDIS_HOT : 0);
    if (ctx.focusShown) itemState |= CDIS_SHOWKEYBOARDCUES;
    // Set afresh for each row, or a colour the parent gave one row would run on into the next.
    // Between the cells of a row it is not reset, so a subitem's colour lasts until the parent
    // sets another.
    cd.clrText = lv->textColor;
    cd.clrTextBk = lv->textBkColor;
    cd.nmcd.uItemState = itemState;
    LRESULT ans = CDRF_DODEFAULT;
    if (ctx.pre & CDRF_NOTIFYITEMDRAW) ans = Custom(CDDS_ITEMPREPAINT, row, i, 0, itemState, lp);
    if (!(ans & CDRF_SKIPDEFAULT)) {
      for (int c : order) {
        RECT cell{lv->ColumnLeft(c) - lv->scrollX, row.top, 0, row.bottom};
        cell.right = cell.left + lv->ColumnWidth(c);
        // Cells outside the painted area and columns of no width are passed over before the parent
        // is asked about them.
        if (cell.right <= area.left || cell.left >= area.right || cell.right <= cell.left) continue;
        if (ans & CDRF_NOTIFYSUBITEMDRAW) {
          LRESULT sub = Custom(CDDS_SUBITEM | CDDS_ITEMPREPAINT, cell, i, c, cd.nmcd.uItemState, lp);
          if (!(sub & CDRF_SKIPDEFAULT)) Cell(i, c, cell, state);
          // The parent has selected a font of its own for this cell; the list's font must be back
          // before the next one is drawn.
          if (sub & CDRF_NEWFONT) SelectObject(ctx.dc, ctx.font);
          if (sub & CDRF_NOTIFYPOSTPAINT) Custom(CDDS_SUBITEM | CDDS_ITEMPOSTPAINT, cell, i, c, cd.nmcd.uItemState, lp);
        } else {
          Cell(i, c, cell, state);
        }
      }
      if (focused && ctx.focusShown) {
        RECT fr;
        if (lv->exStyle & LVS_EX_FULLROWSELECT) {
          fr = row;
        } else {
          lv->ItemRect(i, LVIR_LABEL, &fr);
        }
        FocusRect(fr);
      }
    }
    if (ans & CDRF_NEWFONT) SelectObject(ctx.dc, ctx.font);
    if (ans & CDRF_NOTIFYPOSTPAINT) Custom(CDDS_ITEMPOSTPAINT, row, i, 0, itemState, lp);
  }

  // Leaves the row to the parent. The selected flag is passed only when the selection is to be
  // seen, which means with focus or with LVS_SHOWSELALWAYS.
  void OwnerRow(int i) {
    RECT row;
    lv->ItemRect(i, LVIR_BOUNDS, &row);
    UINT state = lv->StateOf(i);
    bool showSel = (state & LVIS_SELECTED) && (lv->hasFocus || (lv->style & LVS_SHOWSELALWAYS));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(lv->hwnd));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (showSel ? ODS_SELECTED : 0) | ((lv->focus == i && lv->hasFocus) ? ODS_FOCUS : 0);
    dis.hwndItem = lv->hwnd;
    dis.hDC = ctx.dc;
    dis.rcItem = row;
    dis.itemData = static_cast<ULONG_PTR>((lv->style & LVS_OWNERDATA) ? 0 : lv->rows[static_cast<size_t>(i)].lParam);
    // Whatever the parent selects or sets in the DC is undone after each row, so it cannot affect
    // the following ones.
    int saved = SaveDC(ctx.dc);
    SendMessageW(lv->notify, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(ctx.dc, saved);
  }

  // Draws one item of the icon, small icon and list views. Just the large icon view centres its
  // text below the image and takes images from the normal list.
  void IconItem(int i) {
    RECT bounds, icon, label;
    lv->ItemRect(i, LVIR_BOUNDS, &bounds);
    lv->ItemRect(i, LVIR_ICON, &icon);
    lv->ItemRect(i, LVIR_LABEL, &label);
    UINT state = lv->StateOf(i);
    bool focused = lv->focus == i && lv->hasFocus;
    UINT itemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | (focused ? CDIS_FOCUS : 0);
    LPARAM lp = (lv->style & LVS_OWNERDATA) ? 0 : lv->rows[static_cast<size_t>(i)].lParam;
    cd.clrText = lv->textColor;
    cd.clrTextBk = lv->textBkColor;
    cd.nmcd.uItemState = itemState;
    LRESULT ans = CDRF_DODEFAULT;
    if (ctx.pre & CDRF_NOTIFYITEMDRAW) ans = Custom(CDDS_ITEMPREPAINT, bounds, i, 0, itemState, lp);
    if (!(ans & CDRF_SKIPDEFAULT)) {
      ItemView v = lv->View(i, 0, LVIF_TEXT | LVIF_IMAGE);
      bool big = lv->View() == LVS_ICON;
      int stateImage = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
      if (stateImage > 0 && lv->images[LVSIL_STATE])
        Icon(lv->images[LVSIL_STATE], stateImage - 1, icon.left - lv->StateIcon().cx, icon, 0);
      UINT il = INDEXTOOVERLAYMASK((state & LVIS_OVERLAYMASK) >> 8) | ((state & LVIS_CUT) ? ILD_BLEND50 : 0);
      if (SelectedLook() && lv->hasFocus) il |= ILD_SELECTED;
      HIMAGELIST list = big ? lv->images[LVSIL_NORMAL] : lv->images[LVSIL_SMALL];
      if (list && v.image >= 0) ImageList_Draw(list, v.image, ctx.dc, icon.left, icon.top + (big ? 0 : (icon.bottom - icon.top - lv->SmallIcon().cy) / 2), ILD_TRANSPARENT | il);
      COLORREF fg, bg;
      Colours(true, &fg, &bg);
      SIZE ext{};
      if (!v.text.empty()) GetTextExtentPoint32W(ctx.dc, v.text.data(), static_cast<int>(v.text.size()), &ext);
      RECT hl = label;
      if (big) {
        // The bar is as wide as the text needs and centred: for a label 73 wide and a text of 40
        // it is 44 wide and starts 14 in.
        int w = std::min<int>(label.right - label.left, ext.cx + 4);
        hl.left = label.left + (label.right - label.left - w) / 2;
        hl.right = hl.left + w;
        hl.bottom = std::min<int>(label.bottom, label.top + lv->fontHeight + 2);
      } else {
        hl.right = std::min<int>(label.right, label.left + ext.cx + 4);
      }
      // Unselected text is given a fill only when a text background was chosen; otherwise the
      // background laid down by Paint shows through.
      if (SelectedLook()) Fill(ctx.dc, hl, bg);
      else if (cd.clrTextBk != CLR_DEFAULT) Fill(ctx.dc, hl, bg);
      DrawText16(v.text, RECT{hl.left + 2, hl.top, hl.right - 2, hl.bottom}, big ? DT_CENTER : DT_LEFT, fg);
      if (focused && ctx.focusShown) FocusRect(hl);
    }
    if (ans & CDRF_NEWFONT) SelectObject(ctx.dc, ctx.font);
    if (ans & CDRF_NOTIFYPOSTPAINT) Custom(CDDS_ITEMPOSTPAINT, bounds, i, 0, itemState, lp);
  }
};

// Draws on the last pixel row of each line of the report and the last pixel column of each column.
// Horizontal lines go on below the last item to the bottom of the client area but stop at the
// right edge of the last column.
void GridLines(ListView* lv, HDC dc, const RECT& client, const std::vector<int>& order, int rh) {
  COLORREF grid = GetSysColor(COLOR_BTNFACE);
  int total = lv->TotalWidth() - lv->scrollX;
  int right = std::min<int>(client.right, total);
  // The top row always begins right at the header's bottom, so the lines can be counted from
  // there: a 20-pixel header and 18-pixel rows put them at 37, 55 and so on.
  for (int y = lv->headerHeight + rh - 1; y < client.bottom; y += rh) Fill(dc, RECT{client.left, y, right, y + 1}, grid);
  int x = -lv->scrollX;
  for (int c : order) {
    x += lv->ColumnWidth(c);
    if (x - 1 >= client.left && x - 1 < client.right)
      Fill(dc, RECT{x - 1, lv->headerHeight, x, client.bottom}, grid);
  }
}

}  // namespace

// Draws the part of the client area inside clip, or all of it when clip is null, into target.
void ListView::Paint(HDC target, const RECT* clip) {
  if (!target) return;
  RECT client = Client();
  RECT area = client;
  if (clip && !IntersectRect(&area, clip, &client)) return;
  HDC dc = target;
  HDC mem = nullptr;
  HBITMAP bm = nullptr;
  HGDIOBJ oldBm = nullptr;
  // The bitmap is as large as the client area, not just the clip, so all drawing uses the same
  // coordinates in both cases.
  if ((exStyle & LVS_EX_DOUBLEBUFFER) && client.right > 0 && client.bottom > 0) {
    mem = CreateCompatibleDC(target);
    bm = CreateCompatibleBitmap(target, client.right, client.bottom);
    oldBm = SelectObject(mem, bm);
    dc = mem;
  }
  int saved = SaveDC(dc);
  HFONT f = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SelectObject(dc, f);
  LRESULT ui = SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0);
  PaintCtx ctx{dc, f, !(ui & UISF_HIDEFOCUS), CDRF_DODEFAULT};
  COLORREF bk = Resolve(bkColor, COLOR_WINDOW);
  if (bkColor != CLR_NONE) Fill(dc, area, bk);

  RowPainter rp{this, ctx};
  rp.cd.clrText = textColor;
  rp.cd.clrTextBk = textBkColor;
  // Owner-drawn lists send no custom draw; for them pre keeps CDRF_DODEFAULT.
  if (!OwnerDraw()) ctx.pre = rp.Custom(CDDS_PREPAINT, client, 0, 0, 0, 0);
  if (!(ctx.pre & CDRF_SKIPDEFAULT) && Count() > 0) {
    if (Report()) {
      int rh = RowHeight();
      // With top 10, a 20-pixel header and 17-pixel rows, an area starting at y 60 begins at row
      // 10 + 40 / 17 = 12. An area that starts inside the header begins at top.
      int first = top + std::max(0, (static_cast<int>(area.top) - headerHeight) / rh);
      // The bottom edge is not part of the area, hence the 1 taken off: a bottom of 88 gives 67 /
      // 17 = 3, row 13, where 68 would add a row that is not touched.
      int last = std::min(Count() - 1, top + std::max(0, (static_cast<int>(area.bottom) - headerHeight - 1) / rh));
      if ((style & LVS_OWNERDATA) && first <= last) {
        // Tells the owner the range before the first row is drawn, so it can fetch the data in one
        // go.
        NMLVCACHEHINT hint{};
        hint.iFrom = first;
        hint.iTo = last;
        Notify(LVN_ODCACHEHINT, &hint.hdr);
      }
      std::vector<int> order = ColumnOrder();
      for (int i = first; i <= last; ++i) {
        if (OwnerDraw())
          rp.OwnerRow(i);
        else
          rp.ReportRow(i, area, order);
      }
      if ((exStyle & LVS_EX_GRIDLINES) && !OwnerDraw()) GridLines(this, dc, client, order, rh);
    } else {
      for (int i = 0; i < Count(); ++i) {
        RECT b, vis;
        ItemRect(i, LVIR_BOUNDS, &b);
        // In the icon views later items never lie higher, so the rest can be left out. The list
        // view starts at the top again with each column and has to go on.
        if (b.top >= area.bottom && View() != LVS_LIST) break;
        if (!IntersectRect(&vis, &b, &area)) continue;
        rp.IconItem(i);
      }
    }
  } else if (Report() && (exStyle & LVS_EX_GRIDLINES) && !(ctx.pre & CDRF_SKIPDEFAULT)) {
    // An empty report still shows its grid.
    GridLines(this, dc, client, ColumnOrder(), RowHeight());
  }
  if (ctx.pre & CDRF_NOTIFYPOSTPAINT) rp.Custom(CDDS_POSTPAINT, client, 0, 0, 0, 0);
  // Must come before the old bitmap is selected below: restoring the DC also brings back the
  // bitmap that was current at SaveDC, which is bm, and a selected bitmap cannot be deleted.
  RestoreDC(dc, saved);
  if (mem) {
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, mem, area.left, area.top,
           SRCCOPY);
    SelectObject(mem, oldBm);
    DeleteObject(bm);
    DeleteDC(mem);
  }
}

}  // namespace platform::listview
