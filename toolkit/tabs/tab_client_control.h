// The tab workspace as a command-bar control: the tabs of an MDI tab client
// shown inside a toolbar. The control sizes itself from the tab strip's
// header height along its bar and hands clicks, moves and tooltips to the
// tab manager while it is linked to a client.
#pragma once

#include "toolkit/commandbars/control_button.h"
#include "toolkit/tabs/tab_client_wnd.h"

class CKTControlTabWorkspace : public CKTControlButton, public CKTTabClientWnd::CWorkspace {
  DECLARE_SERIAL(CKTControlTabWorkspace)

 public:
  // The extent along the bar the control takes by default.
  static constexpr int kDefaultLength = 220;
  // Keyboard navigation skips it, and customising cannot move it.
  static constexpr DWORD kControlFlags = KT_CONTROLFLAG_SKIP_FOCUS | KT_CONTROLFLAG_NO_MOVABLE;

  CKTControlTabWorkspace();

  // ---- The control ----
  void SetRect(CRect rcControl) override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  void OnMouseMove(CPoint point) override;
  void OnRemoved() override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  CKTControl* Clone(BOOL bRecursive) override;
  // The length is what an archive keeps.
  void Serialize(CArchive& ar) override;

  // ---- The workspace ----
  void Reposition() override { CKTTabClientWnd::CWorkspace::Reposition(); }
  CKTTabPaintManager* GetPaintManager() const override;
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  int GetPosition() const override;
  HWND GetWindow() const override;
  void RepositionControl() override;

  int GetLength() const { return m_nLength; }
  void SetLength(int nLength) { m_nLength = nLength; }
  BOOL IsLinked() const { return m_pClient != nullptr; }

 private:
  int m_nLength = kDefaultLength;
};
