// What the scroll-bar painters read of a toolkit-drawn scroll bar: the part
// codes, the geometry record, the tracking record and the owner's answers.
// The scroll base that computes the geometry and tracks the mouse builds on
// this.
#pragma once

#include "platform/afx/afx_win.h"

// Part codes of a scroll bar.
enum KTScrollBarPart {
  ktScrollPartNone = 0,
  ktScrollPartFirstArrow = 60,   // up or left
  ktScrollPartSecondArrow = 61,  // down or right
  ktScrollPartTrackBefore = 62,  // between the first arrow and the thumb
  ktScrollPartTrackAfter = 63,   // between the thumb and the second arrow
  ktScrollPartThumb = 64,
  ktScrollPartPopup = 65,        // galleries only
};

// Drawing styles of a scroll bar.
enum KTScrollBarStyle {
  ktScrollStyleFlat = 2,
  ktScrollStyleVisual = 3,
  ktScrollStyleOffice2007 = 5,
};

// The geometry of a scroll bar. "Start" and "end" run along the scroll
// axis (top and bottom of a vertical bar, left and right of a horizontal
// one); all pixels are client coordinates of the owner window.
struct SCROLLBARPOSINFO {
  int nMin;
  int nMax;
  int nPage;
  int nPos;
  int nBarStart;
  int nBarEnd;
  int nCrossStart;
  int nCrossEnd;
  int nThumbLength;
  int nFirstArrowEdge;   // end of the first arrow
  int nSecondArrowEdge;  // start of the second arrow
  int nDragStart;        // thumb start when a drag began
  int nThumbEnd;
  int nThumbStart;
  int nPopupEdge;        // start of a popup button after the second arrow, 0 none
  int nTrackLength;
  int nTrackStart;
  RECT rcBar;
  int nHotPart;
  BOOL bVertical;
};

// Exists only while the mouse tracks a part of the bar.
struct SCROLLBARTRACKINFO {
  BOOL bInside = FALSE;   // the cursor is inside the tracked part
  RECT rcTrack = {};      // the pressed part, or where a dragged thumb stays
  int nCommand = -1;      // SB_ code, -1 before the first
  UINT_PTR nTimer = 0;    // repeat timer, 0 none
  int nThumbOffset = 0;
  int nLastPixel = 0;
  int nLastPos = 0;
  int nNewPos = 0;
  BOOL bDragging = FALSE; // the thumb is being dragged
};

class CKTScrollBase {
 public:
  CKTScrollBase() { m_spi.bVertical = TRUE; }
  virtual ~CKTScrollBase() { delete m_pTracking; delete[] m_pTicks; }
  CKTScrollBase(const CKTScrollBase&) = delete;
  CKTScrollBase& operator=(const CKTScrollBase&) = delete;

  virtual BOOL IsScrollBarEnabled() const = 0;
  virtual CWnd* GetParentWindow() const = 0;
  // The explicit style when set; else flat, visual styles or the 2007 look
  // by the base theme of the painter's owner.
  virtual int GetScrollBarStyle() const { return m_nExplicitStyle ? m_nExplicitStyle : ktScrollStyleFlat; }

  SCROLLBARPOSINFO& GetGeometry() { return m_spi; }
  const SCROLLBARPOSINFO& GetGeometry() const { return m_spi; }
  const SCROLLBARTRACKINFO* GetTracking() const { return m_pTracking; }
  const double* GetTicks() const { return m_pTicks; }
  int GetTickCount() const { return m_nTicks; }
  // A copy of the values; a count of 0 removes them.
  void SetTicks(const double* pValues, int nCount) {
    delete[] m_pTicks;
    m_pTicks = nullptr;
    m_nTicks = 0;
    if (!pValues || nCount <= 0) return;
    m_pTicks = new double[static_cast<size_t>(nCount)];
    for (int i = 0; i < nCount; ++i) m_pTicks[i] = pValues[i];
    m_nTicks = nCount;
  }
  void SetExplicitStyle(int nStyle) { m_nExplicitStyle = nStyle; }

 protected:
  SCROLLBARPOSINFO m_spi = {};
  SCROLLBARTRACKINFO* m_pTracking = nullptr;  // owned while tracking
  int m_nExplicitStyle = 0;
  double* m_pTicks = nullptr;
  int m_nTicks = 0;
};

// What the progress painter reads of a progress bar.
class CKTProgressBase {
 public:
  virtual ~CKTProgressBase() = default;
  virtual CRect GetProgressRect() = 0;
  virtual void GetRange(int& nLower, int& nUpper) const = 0;
  virtual int GetPos() const = 0;
};
