// Anchored layout for dialog-like windows. A window carries a CKTResize
// beside its window class; every registered child control has four float
// anchors saying how much of each change of the owner's client width and
// height its left, top, right and bottom edges follow (0 stays, 1 follows
// fully, 0.5 half). The object also puts a size grip in the bottom-right
// corner, answers the tracking limits and keeps the owner's placement in
// the application profile. CKTResizeGroupBox is a group box that repaints
// without flicker while the controls inside it move.
//
// Rectangles and the layout pass: resize.cpp; placement, grip and group
// box: resize_placement.cpp, resize_group_box.cpp.
#pragma once

#include "platform/afx/afx_ctrl_std.h"
#include "platform/afx/afx_win.h"

// Float rectangle: anchors, or a rectangle in owner client coordinates.
class CKTResizeRect {
 public:
  CKTResizeRect() = default;
  CKTResizeRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  CKTResizeRect(const RECT& rc)  // NOLINT: converts like the integer rectangle
      : left((float)rc.left), top((float)rc.top), right((float)rc.right), bottom((float)rc.bottom) {}
  CKTResizeRect(const CKTResizeRect&) = default;
  CKTResizeRect& operator=(const CKTResizeRect&) = default;
  CKTResizeRect& operator=(const RECT& rc) { return *this = CKTResizeRect(rc); }

  bool operator==(const CKTResizeRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CKTResizeRect& o) const { return !(*this == o); }
  CKTResizeRect& operator+=(const CKTResizeRect& o);
  // The overlap; (0, 0, 0, 0) when there is none.
  CKTResizeRect operator&(const CKTResizeRect& o) const;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  BOOL IsNormalized() const { return right >= left && bottom >= top; }
  // Each field truncated toward zero.
  operator CRect() const { return CRect((int)left, (int)top, (int)right, (int)bottom); }

  float left = 0, top = 0, right = 0, bottom = 0;
};

// One corner's anchors; a pair of them is shorthand for a CKTResizeRect.
class CKTResizePoint {
 public:
  CKTResizePoint() = default;
  CKTResizePoint(float fx, float fy) : x(fx), y(fy) {}
  float x = 0, y = 0;
};

class CKTResize;

// One registered control.
class CKTResizeItem {
 public:
  CKTResizeItem(HWND hWnd, const CKTResizeRect& anchors, const CKTResizeRect& rect)
      : m_hWnd(hWnd), m_anchors(anchors), m_rcCurrent(rect), m_rcInitial(rect) {}
  virtual ~CKTResizeItem() = default;
  // Makes a plain group box transparent (see CKTResize).
  virtual void MakeTransparent(CKTResize* pResize);

  BOOL m_bTransparent = FALSE;  // invalidated after every move
  BOOL m_bLaidOut = FALSE;      // moved once by a layout pass
  HWND m_hWnd;
  CKTResizeRect m_anchors;
  CKTResizeRect m_rcCurrent;  // fractional positions kept between passes
  CKTResizeRect m_rcInitial;  // at registration
};

// The grip in the bottom-right corner: a size-grip scroll bar with the
// diagonal sizing cursor that never takes the focus.
class CKTSizeIcon : public CScrollBar {
 public:
  CKTSizeIcon();

 protected:
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

 private:
  HCURSOR m_hCursor;
};

enum KTResizeFlag : UINT {
  ResizeFlagNoGripper = 0x01,
  ResizeFlagFixedWidth = 0x02,   // no wider than the last layout pass
  ResizeFlagFixedHeight = 0x04,  // no taller than the last layout pass
  ResizeFlagNoMinSize = 0x08,    // the initial size is not the minimum
  ResizeFlagNoClipChildren = 0x10,
  ResizeFlagNoTransparentGroups = 0x20,
};

// Control id of the grip.
constexpr UINT kResizeGripId = 0x7FFF;
// The profile entry of a kept placement, and the only size it is read at.
constexpr char kPlacementEntry[] = "WindowPlacement";
constexpr UINT kPlacementBytes = 44;

class CKTResize {
 public:
  CKTResize(CWnd* pOwner, UINT nFlags);
  virtual ~CKTResize();
  CKTResize(const CKTResize&) = delete;
  CKTResize& operator=(const CKTResize&) = delete;

  // Once the owner window exists: drops all registrations, takes the size,
  // makes the grip.
  virtual void Init();
  // From the owner's WM_SIZE.
  virtual void Size();

  void SetResize(UINT nID, HWND hWnd, const CKTResizeRect& anchors);
  void SetResize(UINT nID, const CKTResizeRect& anchors) { SetResize(nID, nullptr, anchors); }
  void SetResize(UINT nID, CKTResizePoint topLeft, CKTResizePoint bottomRight) {
    SetResize(nID, nullptr, CKTResizeRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
  }
  void AddResizeItem(CWnd* pControl, const CKTResizeRect& anchors, RECT rect);
  BOOL RemoveResize(UINT nID);
  void RemoveAllControls();
  void OffsetItems(int dx, int dy);
  void ResetItems();
  void UpdateControlRect(CWnd* pControl);
  void GetMinMaxInfo(MINMAXINFO* pMMI);

  BOOL LoadPlacement(LPCSTR lpszSection);
  BOOL SavePlacement(LPCSTR lpszSection);
  BOOL AutoLoadPlacement(LPCSTR lpszSection);

  BOOL HasFlag(UINT nFlags) const { return (m_nFlags & nFlags) != 0; }
  void SetFlag(UINT nFlags) { m_nFlags |= nFlags; }

  int GetItemCount() const { return (int)m_arrItems.GetSize(); }
  CKTResizeItem* GetItem(int nIndex) const { return m_arrItems[nIndex]; }
  CKTSizeIcon& GetSizeIcon() { return m_sizeIcon; }
  CSize GetLastSize() const { return m_szLast; }

 protected:
  // May raise the size a pass lays out for (the base leaves it).
  virtual void AdjustSize(CSize& /*size*/) {}
  // Adds one item's move to the batch; FALSE only when the batch failed.
  virtual BOOL MoveItem(HDWP& hdwp, CKTResizeItem* pItem, int dx, int dy);
  // The owner-client rectangle of a window.
  CRect ChildRect(HWND hWnd) const;

  UINT m_nFlags;
  CWnd* m_pOwner;
  CSize m_szLast{0, 0};
  CSize m_szInit{0, 0};
  CSize m_szMin{0, 0};  // 0: no minimum that way
  CSize m_szMax{0, 0};  // 0: no maximum that way
  CString m_strSection;
  CKTSizeIcon m_sizeIcon;
  CArray<CKTResizeItem*, CKTResizeItem*> m_arrItems;

 private:
  CSize m_szPass{0, 0};  // the adjusted client size of the pass under way
};

// Placement kept in the application profile: binary "WindowPlacement" of a
// section, applied only when it is exactly 44 bytes.
BOOL KTLoadWindowPlacement(HWND hWnd, LPCSTR lpszSection);
BOOL KTSaveWindowPlacement(HWND hWnd, LPCSTR lpszSection);

// A group box that paints through a buffer and leaves out the controls
// lying inside it, so moving them does not flicker.
class CKTResizeGroupBox : public CButton {
  DECLARE_DYNAMIC(CKTResizeGroupBox)
 public:
  CKTResizeGroupBox() = default;
  // Clips away the visible siblings with a corner inside the rectangle.
  virtual void Exclude(CDC* pDC, const RECT& rcClient);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
