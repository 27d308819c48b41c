/*
 * Opens a frame window whose view hosts a small dialog for typing customers into a list box.
 * RunSdiDemo keeps the application object on its stack and enters the library's main, which calls
 * InitInstance; that passes a template naming the document, frame and view classes to
 * OpenDemoDocument. The view creates the panel in its own creation handler, and the panel reaches
 * back through its parent view to flag the document as modified.
 */
#include "demos/sdi_demo.h"

#include "demos/demo_document_app.h"
#include "demos/sdi_demo_res.h"
#include "platform/afx/afx_win.h"

namespace {

// The same number goes to OpenDemoDocument and into DemoFrame's message map; if the two differ,
// the frame does not answer the request.
constexpr UINT kTakeScreenshot = WM_APP + 2;

// The document holds nothing; the panel keeps its own list.
class DemoDoc : public CDocument {
  DECLARE_DYNCREATE(DemoDoc)
};
IMPLEMENT_DYNCREATE(DemoDoc, CDocument)

// The customer panel: a modeless child dialog inside the view.
class DemoPanel : public CDialog {
 public:
  DemoPanel() : CDialog(IDD_SDIDEMO_PANEL) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_SDIDEMO_NAME, "张先生");
    SetDlgItemText(IDC_SDIDEMO_PHONE, "13800138000");
    SendDlgItemMessage(IDC_SDIDEMO_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("李小姐  13900139000"));
    return TRUE;
  }
  void OnAdd() {
    CString name, phone;
    GetDlgItemText(IDC_SDIDEMO_NAME, name);
    GetDlgItemText(IDC_SDIDEMO_PHONE, phone);
    // Without a name nothing is added and both fields stay as typed. An empty phone is accepted:
    // "A" with no phone gives the line "A" followed by two spaces.
    if (name.IsEmpty()) return;
    CString line = name + "  " + phone;
    // The send returns after the list box has handled the message, so the pointer into the local
    // string is valid throughout.
    SendDlgItemMessage(IDC_SDIDEMO_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
    SetDlgItemText(IDC_SDIDEMO_NAME, "");
    SetDlgItemText(IDC_SDIDEMO_PHONE, "");
    // The unchecked cast holds because DemoView::OnCreate makes the view the panel's parent; under
    // any other parent it would be wrong.
    if (CDocument* pDoc = static_cast<CView*>(GetParent())->GetDocument()) pDoc->SetModifiedFlag();
  }
  // A child panel: Enter and Escape must not end it.
  void OnOK() override {}
  // The base handler calls EndDialog, which only hides a modeless dialog, so the view would be
  // left with an invisible panel.
  void OnCancel() override {}
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DemoPanel, CDialog)
  ON_BN_CLICKED(IDC_SDIDEMO_ADD, OnAdd)
END_MESSAGE_MAP()

class DemoView : public CView {
  DECLARE_DYNCREATE(DemoView)
 public:
  DemoPanel m_panel;
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1) return -1;
    // Returning -1 makes the view's own creation fail, so a view does not go on without its panel.
    return m_panel.Create(IDD_SDIDEMO_PANEL, this) ? 0 : -1;
  }
  void OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // A size message may arrive before the panel has a window, hence the test. The zeros are
    // ignored because of SWP_NOSIZE; y = 64 keeps the panel under the text lines drawn at 12 and
    // 38.
    if (m_panel.m_hWnd) m_panel.SetWindowPos(nullptr, 16, 64, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void OnDraw(CDC* pDC) override {
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
    CFont font;
    // The height is in tenths of a point: 140 is 14 points.
    font.CreatePointFont(140, "宋体");
    CFont* pOld = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(128, 0, 64));
    pDC->TextOut(16, 12, CString("欢迎使用影楼客户管理"));
    // The old font must be selected again before the local one is destroyed; the second line of
    // text is then drawn in it.
    pDC->SelectObject(pOld);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    pDC->TextOut(16, 38, CString("单文档演示：框架、文档、视图与视图中的面板。"));
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DemoView, CView)
BEGIN_MESSAGE_MAP(DemoView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

class DemoFrame : public CFrameWnd {
  DECLARE_DYNCREATE(DemoFrame)
 public:
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // The order matters: the buttons can be loaded only into a toolbar window that exists, and ||
    // stops at the first failure.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS) ||
        !m_wndToolBar.LoadToolBar(IDR_SDIDEMO))
      return -1;
    // The count must match the length of the indicators array.
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4)) return -1;
    return 0;
  }
  LRESULT OnTakeScreenshot(WPARAM, LPARAM) {
    DemoScreenshotAndClose(this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DemoFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(DemoFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_MESSAGE(kTakeScreenshot, OnTakeScreenshot)
END_MESSAGE_MAP()

class DemoApp : public DemoDocumentApp {
 public:
  BOOL InitInstance() override {
    return OpenDemoDocument(new CSingleDocTemplate(IDR_SDIDEMO, RUNTIME_CLASS(DemoDoc), RUNTIME_CLASS(DemoFrame),
                                                   RUNTIME_CLASS(DemoView)),
                            CRect(60, 40, 700, 500), kTakeScreenshot);
  }
  void OnAppAbout() { AfxMessageBox("影楼客户管理 单文档演示", MB_ICONINFORMATION); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DemoApp, DemoDocumentApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

}  // namespace

int RunSdiDemo() {
  // The application object lives for the run only; the class library's
  // entry finds it as the current application.
  DemoApp app;
  return AfxRunMain();
}
