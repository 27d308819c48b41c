// The customise drag tracker one manager owns: the list of bars that accept
// dropped controls (every bar registers when its window is created and
// leaves when it is destroyed, without a reference), the three drag cursors,
// the customise dialog's window while one is open, and the drag itself.
//
// Track runs a modal loop on the mouse capture of the customise window (else
// the manager's site). Over the registered bars, from the last registered to
// the first, the bar under the cursor becomes the target when it accepts the
// drag; the cursor tells move, copy (Ctrl) or no drop. The answer:
//   KT_DRAG_MOVED / KT_DRAG_COPIED  released over a target (it got the drop);
//   KT_DRAG_NONE                    released after moving, over no bar: the
//                                   caller takes the control off its bar;
//   KT_DRAG_CANCELLED               Escape, the right button, the capture
//                                   lost, a quit message, released without
//                                   moving, or a drag that could not start.
// A drag that cannot start answers "cancelled" so that the control, which
// never moved, stays where it is.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/com/ole_dragdrop.h"

class CKTCommandBar;
class CKTCommandBars;
class CKTControl;

// The toolkit's drag cursors (resources of the toolkit's own).
#define KT_IDC_CUSTOMIZE_COPY 9105
#define KT_IDC_CUSTOMIZE_MOVE 9106
#define KT_IDC_CUSTOMIZE_NODROP 9107

// Results of Track.
#define KT_DRAG_NONE 0       // dropped nowhere
#define KT_DRAG_COPIED 1
#define KT_DRAG_MOVED 2
#define KT_DRAG_CANCELLED 5

class CommandBarDragTracker {
 public:
  // Loads the three cursors through the resource manager.
  explicit CommandBarDragTracker(CKTCommandBars* pCommandBars);
  // Frees the list only: the bars are not referenced and the cursors are
  // shared resources.
  ~CommandBarDragTracker() = default;
  CommandBarDragTracker(const CommandBarDragTracker&) = delete;
  CommandBarDragTracker& operator=(const CommandBarDragTracker&) = delete;

  // Adds a bar (once).
  void Register(CKTCommandBar* pCommandBar);
  // Removes a bar; nothing when it is not there. A bar leaving while it is
  // the drag's target stops being the target: it hears nothing more.
  void Unregister(CKTCommandBar* pCommandBar);
  BOOL IsRegistered(const CKTCommandBar* pCommandBar) const;
  int GetRegisteredCount() const { return static_cast<int>(m_arrBars.GetSize()); }

  // The window of the open customise dialog, or null. The customise sheet
  // sets it while it is open.
  CWnd* GetCustomizeWindow() const { return m_pCustomizeWnd; }
  void SetCustomizeWindow(CWnd* pWnd) { m_pCustomizeWnd = pWnd; }

  // Drags a control between bars (see above).
  DROPEFFECT Track(CKTControl* pControl, BOOL bForceCopyCursor);

  // The bar under the cursor that accepted the drag, while one runs.
  CKTCommandBar* GetTarget() const { return m_pTarget; }
  BOOL IsMoving() const { return m_bMove; }

  HCURSOR GetNoDropCursor() const { return m_hcurNoDrop; }
  HCURSOR GetMoveCursor() const { return m_hcurMove; }
  HCURSOR GetCopyCursor() const { return m_hcurCopy; }

 private:
  // One point of the drag, in screen coordinates: finds the target and sets
  // the cursor.
  void TrackPoint(CPoint ptScreen);
  // The registered bar under a screen point, or null.
  CKTCommandBar* FindBarAt(CPoint ptScreen) const;
  void LeaveTarget();
  void UpdateCursor();
  // The first mouse move: the dragged control hears of itself, so that its
  // open popups close.
  void OnFirstMove(CPoint ptScreen);
  // Ends the loop over a target: its drop at the cursor's screen point,
  // which may change the result.
  DROPEFFECT Drop(DROPEFFECT dropEffect, CPoint ptCursor);

  HWND m_hWndCapture = nullptr;        // holds the capture during a drag
  CKTControl* m_pDragControl = nullptr;
  BOOL m_bMove = FALSE;                // moving, not copying (Ctrl up)
  BOOL m_bForceCopyCursor = FALSE;
  CKTCommandBar* m_pTarget = nullptr;  // the bar under the cursor that took the drag
  CWnd* m_pCustomizeWnd = nullptr;
  CPoint m_ptStart;
  CTypedPtrArray<CPtrArray, CKTCommandBar*> m_arrBars;  // not referenced
  CKTCommandBars* m_pCommandBars;
  HCURSOR m_hcurNoDrop;
  HCURSOR m_hcurMove;
  HCURSOR m_hcurCopy;
};
