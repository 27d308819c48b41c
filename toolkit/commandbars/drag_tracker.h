// The customise drag tracker one manager owns: the list of bars that accept
// dropped controls (every bar registers when its window is created and
// leaves when it is destroyed, without a reference), the three drag cursors
// and the customise dialog's window while one is open.
//
// The drag itself is not here yet: Track answers "cancelled" and takes no
// capture, so a control whose drag is asked for stays where it is.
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
  // Removes a bar; nothing when it is not there.
  void Unregister(CKTCommandBar* pCommandBar);
  BOOL IsRegistered(const CKTCommandBar* pCommandBar) const;
  int GetRegisteredCount() const { return static_cast<int>(m_arrBars.GetSize()); }

  // The window of the open customise dialog, or null.
  CWnd* GetCustomizeWindow() const { return m_pCustomizeWnd; }
  void SetCustomizeWindow(CWnd* pWnd) { m_pCustomizeWnd = pWnd; }

  // Drags a control between bars: KT_DRAG_COPIED, KT_DRAG_MOVED,
  // KT_DRAG_NONE or KT_DRAG_CANCELLED. For now always KT_DRAG_CANCELLED,
  // without touching the mouse capture.
  DROPEFFECT Track(CKTControl* pControl, BOOL bForceCopyCursor);

  HCURSOR GetNoDropCursor() const { return m_hcurNoDrop; }
  HCURSOR GetMoveCursor() const { return m_hcurMove; }
  HCURSOR GetCopyCursor() const { return m_hcurCopy; }

 private:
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
