// Moving, docking, floating and stretching a toolbar with the mouse. Every
// dockable toolbar owns one; its gripper press starts a drag, a press on a
// floating bar's border starts a stretch, and a double click toggles
// between docked and floating. The command bars object does the docking
// and floating; this decides when and where. The most recent dock
// position, dock rectangle and float point live on the toolbar, where the
// bar state is saved from.
#pragma once

#include "platform/afx/afx_win.h"

class CKTToolBar;

// Moves the rectangle so that the point lies on or inside it.
void AdjustRectToPoint(CRect& rc, CPoint pt);

class CKTDockContext {
 public:
  static constexpr int kHitMove = 1;           // the hit code of a drag
  static constexpr int kDockReach = 20;        // how near a dock bar catches the cursor
  static constexpr int kKeepInWorkArea = 10;   // pixels a floating bar keeps on screen
  static constexpr DWORD kFloatLayout = 0x46;  // LM_COMMIT | LM_MRUWIDTH | LM_HORZ
  static constexpr DWORD kWidthLayout = 0x42;  // LM_COMMIT | LM_HORZ
  static constexpr DWORD kHeightLayout = 0x62; // LM_COMMIT | LM_LENGTHY | LM_HORZ

  explicit CKTDockContext(CKTToolBar* pBar) : m_pBar(pBar) {}
  virtual ~CKTDockContext() = default;
  CKTDockContext(const CKTDockContext&) = delete;
  CKTDockContext& operator=(const CKTDockContext&) = delete;

  // Both run until the left button is released (screen coordinates).
  virtual void StartDrag(int x, int y);
  virtual void StartResize(int nHitTest, int x, int y);
  // TRUE when the bar was docked or floated.
  virtual BOOL ToggleDocking();
  // The modal loop of a drag or stretch.
  virtual void Track();

  void Move(int x, int y);
  // A toolbar is stretched through its layout, a dialog bar by moving the
  // dragged edges of the frame and handing it to the bar.
  void StretchToolBar(int x, int y);
  void StretchDialogBar(int x, int y);
  // Keeps kKeepInWorkArea pixels of rc inside the work area of the monitor
  // under the cursor.
  void ClipToWorkArea(CRect& rc) const;

  int GetHitTest() const { return m_nHitTest; }
  CRect GetDockRect() const { return m_rcDock; }
  CRect GetFrameRect() const { return m_rcFrame; }

 private:
  CKTToolBar* m_pBar;     // not owned: the toolbar owns this
  int m_nHitTest = 0;     // kHitMove, or the border code of a stretch
  CPoint m_ptLast{0, 0};  // screen point of the previous step
  CRect m_rcDock{0, 0, 0, 0};   // screen: where the bar is offered to dock bars
  CRect m_rcFrame{0, 0, 0, 0};  // screen: the bar's tracked window rectangle
};
