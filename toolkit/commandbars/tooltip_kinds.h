// The tooltip kinds derived from the owner-drawn window: they share its
// timing, tool list, placement and message handling and replace only the
// size, the content drawing or the background.
//
//   CLunaToolTip      kind 4: a gradient and frame by the system theme
//   CRichEditToolTip  kind 3: the text is rich text (a windowless renderer)
//   CMarkupToolTip    kind 7: the text is markup; plain text falls back to
//                     the base drawing
//   CHTMLToolTip      kind 6: the text is HTML for a web-browser child.
//                     This platform's browser control offers no automation
//                     interface, so the tip creates the control once, finds
//                     no interface, destroys it again and stays hidden
//                     (0 x 0). Navigation, the document body and the wait
//                     for the ready state are not built; the width search
//                     is, over any measurer.
#pragma once

#include <functional>

#include "toolkit/commandbars/tooltip_window.h"

class CKTRichRender;
class CKTMarkupContext;
class CKTMarkupUIElement;

class CKTToolTipContext::CLunaToolTip : public CKTToolTipContextToolTip {
 public:
  explicit CLunaToolTip(CKTToolTipContext* pContext) : CKTToolTipContextToolTip(pContext) {}
  void DrawBackground(CDC* pDC, TOOLITEM* pTool, CRect rc) override;
};

class CKTToolTipContext::CRichEditToolTip : public CKTToolTipContextToolTip {
 public:
  explicit CRichEditToolTip(CKTToolTipContext* pContext);
  ~CRichEditToolTip() override;
  CSize CalcTipSize(TOOLITEM* pTool) override;
  void DrawEntry(CDC* pDC, TOOLITEM* pTool, CRect rc) override;

 protected:
  CKTRichRender* m_pRenderer;
};

class CKTToolTipContext::CMarkupToolTip : public CKTToolTipContextToolTip {
 public:
  explicit CMarkupToolTip(CKTToolTipContext* pContext);
  ~CMarkupToolTip() override;
  CSize CalcTipSize(TOOLITEM* pTool) override;
  void DrawEntry(CDC* pDC, TOOLITEM* pTool, CRect rc) override;
  CKTMarkupUIElement* GetElement() const { return m_pElement; }

 protected:
  CKTMarkupUIElement* m_pElement = nullptr;  // owned
  CKTMarkupContext* m_pMarkupContext;       // owned
};

class CKTToolTipContext::CHTMLToolTip : public CKTToolTipContextToolTip {
 public:
  // What a browser reports of its body at a width: scroll width and height.
  using Measurer = std::function<CSize(int nWidth)>;
  // The width of step to start from when measuring, in pixels.
  static constexpr int kReferenceWidth = 650;
  static constexpr UINT kBrowserID = 0xE900;

  explicit CHTMLToolTip(CKTToolTipContext* pContext);
  ~CHTMLToolTip() override;
  CSize CalcTipSize(TOOLITEM* pTool) override;
  void DrawEntry(CDC* pDC, TOOLITEM* pTool, CRect rc) override;
  void OnVisibilityChanged(BOOL bShown) override;

  // The narrowest width that keeps the height nHeight0 the text has at the
  // reference width, searched between 0 and twice the maximum width. A
  // maximum of -1 stands for the screen's width.
  static int SearchWidth(int nMaxWidth, int nHeight0, const Measurer& measure);
  // Whether the browser child has been tried and what became of it.
  BOOL HasBrowserWindow() const { return m_wndBrowser.GetSafeHwnd() != nullptr; }
  BOOL WasBrowserTried() const { return m_bBrowserTried; }

 protected:
  BOOL CreateBrowser();

  CWnd m_wndBrowser;  // the control's window while it lives
  IUnknown* m_pBrowser = nullptr;
  BOOL m_bBrowserTried = FALSE;
};
