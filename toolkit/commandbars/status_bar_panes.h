// The status bar's special panes: a row of switch buttons, a toolkit-drawn
// scroll bar, a slider and a progress bar. Each replaces some of the pane's
// virtual operations and reuses the scroll and progress machinery
// (scroll_base.h, progress_base.h) and their painters.
//
// The scroll-bar and slider panes do not move themselves: a scroll sends
// KT_SBN_SCROLL through the command routing of the bar's parent, and the
// receiver sets the new position with SetPos.
#pragma once

#include "toolkit/commandbars/progress_base.h"
#include "toolkit/commandbars/scroll_base.h"
#include "toolkit/commandbars/status_bar.h"

// The scroll notification of a scroll-bar or slider pane.
#define KT_SBN_SCROLL 0x1007

// What a scroll notification carries.
struct NMKTSCROLL {
  NMHDR hdr;
  CKTStatusBarPane* pPane;
  int nCommand;  // SB_ code
  int nPos;
};

class CKTStatusBarSwitchPane : public CKTStatusBarPane {
  DECLARE_DYNAMIC(CKTStatusBarSwitchPane)

 public:
  struct SWITCH {
    CString strText;  // also the tooltip
    UINT nID = 0;
    int nWidth = 0;   // set when the pane is measured
    BOOL bChecked = FALSE;
    BOOL bHot = FALSE;
    BOOL bPressed = FALSE;
    BOOL bEnabled = TRUE;
  };

  CKTStatusBarSwitchPane();
  ~CKTStatusBarSwitchPane() override;

  // Measured by the paint manager (every switch gets its width).
  int GetWidth() override;
  void Draw(CDC* pDC, CRect rcItem) override;
  // The switch press: a click sends the bar's OnSwitchCommand.
  void OnLButtonDown(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) override;

  SWITCH* AddSwitch(UINT nID, LPCTSTR lpszText);
  // The text from the string resource of the id (empty when none).
  SWITCH* AddSwitch(UINT nID);
  BOOL SetSwitches(const UINT* lpIDArray, int nIDCount);
  void RemoveSwitch(UINT nID);
  void RemoveAll();
  // Every switch is checked exactly when its id is the one given.
  void SetChecked(UINT nID);
  void EnableSwitch(UINT nID, BOOL bEnabled);
  SWITCH* FindSwitch(UINT nID) const;
  SWITCH* GetSwitch(int nIndex) const;
  int GetSwitchCount() const { return static_cast<int>(m_arrSwitches.GetSize()); }
  SWITCH* GetHotSwitch() const { return m_pHotSwitch; }
  // The switch under a client point, each taking its width from the pane's
  // left edge over the pane's height; its rectangle when asked.
  SWITCH* HitTest(CPoint point, CRect* pRect = nullptr) const;

 protected:
  CArray<SWITCH*, SWITCH*> m_arrSwitches;  // owned
  SWITCH* m_pHotSwitch = nullptr;
};

class CKTStatusBarScrollBarPane : public CKTStatusBarPane, public CKTScrollBase {
  DECLARE_DYNAMIC(CKTStatusBarScrollBarPane)

 public:
  CKTStatusBarScrollBarPane();

  void Draw(CDC* pDC, CRect rcItem) override;
  void OnLButtonDown(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) override;

  // The scroll base's questions.
  BOOL IsScrollBarEnabled() const override;
  CWnd* GetParentWindow() const override;
  void GetScrollBarRect(RECT* pRect) override;
  void GetScrollInfo(SCROLLINFO* pSI) override;
  void DoScroll(int nCommand, int nPos) override;
  void RedrawScrollBar() override;
  CKTScrollBarPaintManager* GetScrollBarPaintManager() const override;
  CCmdTarget* GetTrackingHolder() override { return this; }

  void SetRange(int nMin, int nMax) {
    m_nMin = nMin;
    m_nMax = nMax;
  }
  void SetPos(int nPos);
  int GetPos() const { return m_nPos; }
  void SetPage(int nPage) { m_nPage = nPage; }
  // Scroll part 0 or 60 line up, 1 or 61 line down, 2 or 62 page up, 3 or 63 page
  // down, 5 or 64 the thumb; others change nothing.
  void SetTooltipPart(int nPart, LPCTSTR lpszTooltip);
  CString GetTooltipPart(int nPart) const;

 protected:
  int m_nMin = 0;
  int m_nMax = 100;
  int m_nPage = 0;
  int m_nPos = 0;
  CString m_strPartTips[5];  // line up, line down, page up, page down, thumb
};

class CKTStatusBarSliderPane : public CKTStatusBarScrollBarPane {
  DECLARE_DYNAMIC(CKTStatusBarSliderPane)

 public:
  CKTScrollBarPaintManager* GetScrollBarPaintManager() const override;
};

class CKTStatusBarProgressPane : public CKTStatusBarPane, public CKTProgressBase {
  DECLARE_DYNAMIC(CKTStatusBarProgressPane)

 public:
  CKTStatusBarProgressPane();

  void Draw(CDC* pDC, CRect rcItem) override;
  CRect GetProgressRect() override;
  void RedrawProgress() override { Redraw(); }
  CKTProgressPaintManager* GetProgressPaintManager() override;
};
