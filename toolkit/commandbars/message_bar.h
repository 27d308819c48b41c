// CKTMessageBar: an information line a frame shows under its command bars:
// one line of message text (plain, or markup when enabled) on an
// info-coloured field, a row of push buttons, and an optional close button
// (id SC_CLOSE) at the top right. A button sends WM_COMMAND with its id to
// the command bars' site; the close button hides the bar and lays the site
// out again. The bar belongs to a CKTCommandBars object, whose paint
// manager, image manager and tooltip context it uses.
//
// The bar is always 32767 by 40. Buttons are at least 89 by 23, the close
// button 18 by 18. When the buttons do not fit after the message they are
// right-aligned; one that would start before the message's left edge is
// dropped (while a narrower one before it may still show) and the message
// ends in an ellipsis.
#pragma once

#include "platform/afx/afx_bars.h"

class CKTCommandBars;
class CKTMarkupContext;
class CKTMarkupUIElement;
class CKTPaintManager;

// One button of a message bar.
class CKTMessageBarButton {
 public:
  CRect m_rc = CRect(0, 0, 0, 0);  // set by the layout
  CString m_strCaption;
  CString m_strTooltip;
  BOOL m_bPressed = FALSE;
  BOOL m_bHot = FALSE;
  UINT m_nID = 0;
  CKTMarkupUIElement* m_pCaptionElement = nullptr;  // owned
};

class CKTMessageBar : public CControlBar {
 public:
  CKTMessageBar();
  ~CKTMessageBar() override;

  // FALSE when the window cannot be made.
  BOOL Create(CKTCommandBars* pCommandBars, DWORD dwStyle, UINT nID);

  // ---- Virtual operations, in this order
  // WM_COMMAND to the site; the close button hides the bar.
  virtual void OnButtonClick(CKTMessageBarButton* pButton);
  virtual void FillMessageBar(CDC* pDC);
  virtual CSize MeasureMessage(CDC* pDC);
  virtual CSize MeasureButton(CDC* pDC, CKTMessageBarButton* pButton);
  virtual void DrawMessage(CDC* pDC);
  virtual void RecalcLayout(CDC* pDC);
  virtual void DrawButton(CDC* pDC, CKTMessageBarButton* pButton);

  // ---- Content
  void SetMessage(LPCTSTR lpszMessage);
  const CString& GetMessage() const { return m_strMessage; }
  void AddButton(UINT nID, LPCTSTR lpszCaption, LPCTSTR lpszTooltip = nullptr);
  void RemoveButtons();
  CKTMessageBarButton* FindButton(UINT nID) const;
  CKTMessageBarButton* ButtonFromPoint(CPoint pt) const;
  int GetButtonCount() const { return static_cast<int>(m_arrButtons.GetSize()); }
  CKTMessageBarButton* GetButton(int nIndex) const;
  CKTMessageBarButton* GetHotButton() const { return m_pHotButton; }
  // The client rectangle less the margins, and less 18 more at the right
  // with a close button.
  CRect GetMessageRect() const;
  CRect GetMessageTextRect() const { return m_rcMessage; }
  void EnableMarkup(BOOL bEnable = TRUE);
  CKTPaintManager* GetPaintManager() const;
  CKTCommandBars* GetCommandBars() const { return m_pCommandBars; }

  // ---- Overrides
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  static constexpr int kHeight = 40;
  static constexpr int kCloseSize = 18;

 protected:
  // The hot button at a client point ((-1, -1): none).
  void UpdateHotButton(CPoint point);
  void PressButton(CKTMessageBarButton* pButton);
  // The regular font of the paint manager, else the stock GUI font.
  CFont* GetTextFont() const;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

  CString m_strMessage;
  CKTMarkupUIElement* m_pMessageElement = nullptr;
  CKTMarkupContext* m_pMarkupContext = nullptr;
  CKTCommandBars* m_pCommandBars = nullptr;  // not owned
  CKTMessageBarButton* m_pHotButton = nullptr;
  CArray<CKTMessageBarButton*, CKTMessageBarButton*> m_arrButtons;  // owned
  CRect m_rcMargins = CRect(3, 3, 3, 3);
  CRect m_rcPadding = CRect(5, 0, 5, 0);  // left: before the message; right: before every button
  CRect m_rcMessage = CRect(0, 0, 0, 0);

  DECLARE_MESSAGE_MAP()
};
