// The tooltip kinds derived from the owner-drawn window: they share its
// timing, tool list, placement and message handling and replace only the
// size, the content drawing or the background.
//
//   CLunaToolTip      kind 4: a gradient and frame by the system theme
//   CRichEditToolTip  kind 3: the text is rich text (a windowless renderer)
//   CMarkupToolTip    kind 7: the text is markup; plain text falls back to
//                     the base drawing
//   CHTMLToolTip      kind 6: the text is HTML, shown by a web-browser
//                     child as its page's body (tooltip_html.cpp)
#pragma once

#include <functional>

#include "platform/com/web_browser.h"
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
  // The width the text's height is first measured at, and the browser's
  // height while it is measured.
  static constexpr int kReferenceWidth = 650;
  static constexpr int kReferenceHeight = 200;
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
  // The browser child while it lives.
  BOOL HasBrowserWindow() const { return m_wndBrowser.GetSafeHwnd() != nullptr; }
  CWnd* GetBrowserWindow() { return &m_wndBrowser; }
  // The page the browser starts from: the tip's font and background, an
  // empty body.
  CStringW GetStartPage();

 protected:
  // Creates the browser child, gives it this tip as its site and shows the
  // start page; FALSE when there is no browser.
  BOOL CreateBrowser();
  // Navigates to the start page and waits until it is shown.
  BOOL ShowStartPage();
  // The body of the browser's page, or null.
  IHTMLElement* GetBody() const;
  void ReleaseBrowser();

  BEGIN_INTERFACE_PART(OleClientSite, IOleClientSite)
    STDMETHOD(SaveObject)() override;
    STDMETHOD(GetMoniker)(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
    STDMETHOD(GetContainer)(IOleContainer** ppContainer) override;
    STDMETHOD(ShowObject)() override;
    STDMETHOD(OnShowWindow)(BOOL fShow) override;
    STDMETHOD(RequestNewObjectLayout)() override;
  END_INTERFACE_PART(OleClientSite)

  BEGIN_INTERFACE_PART(DocHostUIHandler, IDocHostUIHandler)
    STDMETHOD(ShowContextMenu)(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved, IDispatch* pdispReserved) override;
    STDMETHOD(GetHostInfo)(DOCHOSTUIINFO* pInfo) override;
    STDMETHOD(ShowUI)(DWORD dwID, IOleInPlaceActiveObject* pActiveObject, IOleCommandTarget* pCommandTarget,
                      IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) override;
    STDMETHOD(HideUI)() override;
    STDMETHOD(UpdateUI)() override;
    STDMETHOD(EnableModeless)(BOOL fEnable) override;
    STDMETHOD(OnDocWindowActivate)(BOOL fActivate) override;
    STDMETHOD(OnFrameWindowActivate)(BOOL fActivate) override;
    STDMETHOD(ResizeBorder)(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fRameWindow) override;
    STDMETHOD(TranslateAccelerator)(MSG* lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    STDMETHOD(GetOptionKeyPath)(LPOLESTR* pchKey, DWORD dw) override;
    STDMETHOD(GetDropTarget)(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
    STDMETHOD(GetExternal)(IDispatch** ppDispatch) override;
    STDMETHOD(TranslateUrl)(DWORD dwTranslate, LPOLESTR pchURLIn, LPOLESTR* ppchURLOut) override;
    STDMETHOD(FilterDataObject)(IDataObject* pDO, IDataObject** ppDORet) override;
  END_INTERFACE_PART(DocHostUIHandler)

  CWnd m_wndBrowser;                   // the control's window while it lives
  IWebBrowser2* m_pBrowser = nullptr;  // one reference

  DECLARE_INTERFACE_MAP()
};
