// The gallery control and its items as far as the gallery painter reads
// them: an item's caption; of a gallery, its borders and items area,
// whether other controls follow its items in a popup bar, whether it has a
// popup (and so three scroll buttons in place of a scroll bar), which of
// those buttons may be pressed, and its scroll base, whose hot and tracked
// part codes give their states. The item collection, the layout of the
// items, scrolling, input and the items' drawing build on this.
#pragma once

#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/scroll_base.h"

class CKTControlGalleryPaintManager;

// One entry of a gallery: an item, or a label row across the gallery.
class CKTControlGalleryItem : public CCmdTarget {
 public:
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : ""; }
  BOOL IsLabel() const { return m_bLabel; }
  void SetLabel(BOOL bLabel) { m_bLabel = bLabel; }

 protected:
  CString m_strCaption;
  BOOL m_bLabel = FALSE;  // a full-width caption row, never selectable
};

class CKTControlGallery : public CKTControlPopup, public CKTScrollBase {
 public:
  // The control's own size after construction.
  static constexpr int kDefaultWidth = 120;
  static constexpr int kDefaultHeight = 60;

  CKTControlGallery();

  // ---- The scroll base's owner
  BOOL IsScrollBarEnabled() const override { return GetEnabled(); }
  CWnd* GetParentWindow() const override;
  // The column at the right, inside the borders; empty without a scroll bar.
  void GetScrollBarRect(RECT* pRect) override;
  // 0 to the content height, a page of the items area, at the offset.
  void GetScrollInfo(SCROLLINFO* pSI) override;
  // Pages, thumb moves and the ends move the offset; lines come with the
  // items' layout.
  void DoScroll(int nCommand, int nPos) override;
  void RedrawScrollBar() override { RedrawParent(FALSE); }
  CKTScrollBarPaintManager* GetScrollBarPaintManager() const override;
  // The tracking loop keeps the control alive.
  CCmdTarget* GetTrackingHolder() override { return this; }

  // ---- Borders and the items area
  // Widths of the frame on each side: 1 with borders shown; the scroll
  // buttons' column (with a popup) or a scroll bar's width on the right
  // while the scroll bar is shown in a bar; 2 at the bottom when controls
  // follow the items in a popup; then the margins.
  virtual CRect GetBorders() const;
  // The control rectangle less the borders.
  CRect GetItemsRect() const;
  void SetMargin(int nLeft, int nTop, int nRight, int nBottom) { m_rcMargin.SetRect(nLeft, nTop, nRight, nBottom); }

  // ---- What the painter reads
  BOOL IsShowBorders() const { return m_bShowBorders; }
  void SetShowBorders(BOOL bShow) { m_bShowBorders = bShow; }
  BOOL IsShowScrollBar() const { return m_bShowScrollBar; }
  void SetShowScrollBar(BOOL bShow) { m_bShowScrollBar = bShow; }
  // Its popup is a popup bar: up, down and popup buttons replace the
  // scroll bar.
  BOOL HasPopup() const;
  // In a popup bar, without borders, with a further visible control after
  // this one.
  BOOL IsItemsInPopup() const;
  // FALSE when the control is disabled; TRUE without a popup; the up
  // button while scrolled down, the down button while content lies below
  // the items area; TRUE for any other part.
  BOOL IsScrollButtonEnabled(int nPart) const;

  // ---- Scrolling state, kept by the layout
  int GetScrollPos() const { return m_nScrollPos; }
  void SetScrollPos(int nPos) { m_nScrollPos = nPos; }
  int GetContentHeight() const { return m_nContentHeight; }
  void SetContentHeight(int nHeight) { m_nContentHeight = nHeight; }

 protected:
  CKTControlGalleryPaintManager* GetGalleryPaintManager() const;

  int m_nScrollPos = 0;       // pixels from the top of the content
  int m_nContentHeight = 0;   // height of all laid-out rows
  BOOL m_bShowBorders = FALSE;
  BOOL m_bShowScrollBar = TRUE;
  CRect m_rcMargin{0, 0, 0, 0};  // extra inner margins
};
