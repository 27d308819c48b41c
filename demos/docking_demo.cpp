#include "demos/docking_demo.h"

#include <cstdio>
#include <string>

#include "demos/demo_document_app.h"
#include "demos/demo_looks.h"
#include "demos/sdi_demo_res.h"
#include "platform/afx/afx_win.h"
#include "platform/display/display.h"
#include "platform/user/display_port.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_sticker_wnd.h"

namespace {

constexpr UINT kTakeScreenshot = WM_APP + 4;
// Steps of the scripted drag and selector pictures, run inside their loops.
constexpr UINT kDragStep = WM_APP + 5;
constexpr UINT kSelectStep = WM_APP + 6;
constexpr char kLayoutName[] = "DemoLayout";
constexpr char kThemedLayoutName[] = "DemoLayoutThemed";
constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT kCloseDelay = 50;
bool g_bStickers = false;
int g_nTheme = -1;  // the docking theme asked for, -1 for none
constexpr int kOffice2007Theme = 10, kOffice2007WordTheme = 11, kOffice2007OutlookTheme = 12;
// Themed floating frames and scrolling auto-hide strips.
bool g_bThemedFrames = false;

// Long tab captions for the panes hidden on the right with
// "--themed-frames": more than the strip holds.
struct DemoStripCaption {
  int nId;
  const char* title;
};

std::string ShotPath(const char* lpszSuffix) {
  std::string path = DemoScreenshotPath();
  size_t dot = path.rfind(".png");
  path.insert(dot == std::string::npos ? path.size() : dot, lpszSuffix);
  return path;
}

void SaveShot(const char* lpszSuffix) { WriteDemoScreen(ShotPath(lpszSuffix)); }

void InjectKeyPress(UINT nKey, UINT nScan, bool bDown) { platform::display::InjectKey(nKey, nScan, bDown); }

// The drag of the pictures: once its loop runs, the cursor goes over a
// group; the first step there is photographed, and Esc ends the drag.
class DemoDragContext : public CKTDockingPaneContext {
 public:
  CWnd* m_pFrame = nullptr;
  bool m_bScripted = false;
  void Track() override {
    if (m_bScripted && m_pFrame) m_pFrame->PostMessage(kDragStep);
    CKTDockingPaneContext::Track();
  }
  void Move(int x, int y) override {
    CKTDockingPaneContext::Move(x, y);
    if (!m_bScripted) return;
    m_bScripted = false;
    for (auto* p : GetStickers()) p->UpdateWindow();
    SaveShot("-drag");
    InjectKeyPress(VK_ESCAPE, 0x01, true);
    InjectKeyPress(VK_ESCAPE, 0x01, false);
  }
};

// The selector of the pictures: once up, it asks the frame for its picture.
class DemoWindowSelect : public CKTDockingPaneWindowSelect {
  DECLARE_DYNCREATE(DemoWindowSelect)
 public:
  static CWnd* s_pFrame;
  BOOL BuildItems() override {
    BOOL bBuilt = CKTDockingPaneWindowSelect::BuildItems();
    if (s_pFrame) s_pFrame->PostMessage(kSelectStep);
    return bBuilt;
  }
};
IMPLEMENT_DYNCREATE(DemoWindowSelect, CKTDockingPaneWindowSelect)
CWnd* DemoWindowSelect::s_pFrame = nullptr;

// The panes: id, title ("title\ntab caption"), the text their window shows.
struct DemoPane {
  int nId;
  const char* title;
  const char* text;
};
const DemoPane kPanes[] = {
    {1, "客户列表\n客户", "张先生 / 李小姐\r\n王先生 / 赵小姐"},
    {2, "订单\n订单", "2024-05-20  婚纱照套系 A"},
    {3, "输出", "已载入 2 位客户"},
    {4, "照片预览", "(无照片)"},
    {5, "日程", "周六 10:00 外景拍摄"},
    {6, "提醒", "3 位客户待回访"},
    {7, "备注", "关闭的窗格"},
    {8, "查找", "按姓名或电话查找客户"},
};
enum DemoPaneId { kList = 1, kOrders, kOutput, kPreview, kSchedule, kReminders, kNotes, kSearch };
const DemoStripCaption kStripCaptions[] = {
    {kOrders, "订单\n婚纱照套系订单明细"},
    {kSchedule, "日程\n本周日程与外景拍摄安排"},
    {kReminders, "提醒\n待回访客户与取件提醒"},
    {kNotes, "备注\n客户备注与特殊要求记录"},
};

class DemoDoc : public CDocument {
  DECLARE_DYNCREATE(DemoDoc)
};
IMPLEMENT_DYNCREATE(DemoDoc, CDocument)

class DemoView : public CView {
  DECLARE_DYNCREATE(DemoView)
 public:
  // A slid-out pane lies over the view: the view paints around it.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.style |= WS_CLIPSIBLINGS;
    return CView::PreCreateWindow(cs);
  }
  void OnDraw(CDC* pDC) override {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(rc, ::GetSysColor(COLOR_WINDOW));
    pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(16, 16, "客户资料视图", 12);
  }
};
IMPLEMENT_DYNCREATE(DemoView, CView)

class DemoFrame : public CFrameWnd {
  DECLARE_DYNCREATE(DemoFrame)

 public:
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_panes.InstallDockingPanes(this)) return -1;
    m_panes.m_strDefaultFrameTitle = "窗格";
    m_pContext = new DemoDragContext;
    m_pContext->m_pFrame = this;
    m_panes.SetDockingContext(m_pContext);
    // The Office 2007 themes draw their tabs from the picture package.
    if (g_nTheme == kOffice2007Theme || g_nTheme == kOffice2007WordTheme || g_nTheme == kOffice2007OutlookTheme)
      LoadDemoPicturePackage();
    if (g_nTheme >= 0) m_panes.SetTheme(g_nTheme);
    if (g_bThemedFrames) {
      m_panes.SetThemedFloatingFrames(TRUE);
      m_panes.m_bScrollableAutoHideStrips = TRUE;
    }
    const char* lpszLayout = g_bThemedFrames ? kThemedLayoutName : kLayoutName;
    m_panes.m_bAlphaDragPreview = m_panes.m_bShowDragStickers = m_panes.m_bSidePanelDocking = g_bStickers;
    m_panes.EnableKeyboardNavigation(KTNavigationPaneMenu | KTNavigationNextPane | KTNavigationSelectPanes |
                                     KTNavigationSelectWindows);
    CKTDockingPaneLayout* pStored = m_panes.CreateLayout();
    if (!pStored->Load(lpszLayout)) {
      BuildPanes();
      // Saved, reset, and restored from the profile.
      CKTDockingPaneLayout* pLayout = m_panes.CreateLayout();
      m_panes.GetLayout(pLayout);
      pLayout->Save(lpszLayout);
      pLayout->InternalRelease();
      m_panes.ResetLayout();
      pStored->Load(lpszLayout);
    }
    m_panes.SetLayout(pStored);
    pStored->InternalRelease();
    return 0;
  }
  void OnClose() {
    CKTDockingPaneLayout* pLayout = m_panes.CreateLayout();
    m_panes.GetLayout(pLayout);
    pLayout->Save(g_bThemedFrames ? kThemedLayoutName : kLayoutName);
    pLayout->InternalRelease();
    CFrameWnd::OnClose();
  }
  // A pane about to show gets its window (the layout's panes have none
  // after a restore).
  LRESULT OnDockingNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam != KTNotifyShowWindow) return 0;
    auto* pPane = reinterpret_cast<CKTDockingPane*>(lParam);
    if (pPane->GetChild()) return 0;
    for (const DemoPane& p : kPanes) {
      if (p.nId != pPane->GetId()) continue;
      auto* pEdit = new CEdit;
      pEdit->Create(WS_CHILD | ES_MULTILINE | ES_READONLY, CRect(0, 0, 10, 10), this, 100 + p.nId);
      // In the program's own 12-pixel face, as the panes' captions and
      // tabs are: a line of the demo's texts fits a pane of its width.
      pEdit->SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
      pEdit->SetWindowText(p.text);
      m_windows.push_back(pEdit);
      pPane->Attach(pEdit);
    }
    return TRUE;
  }
  LRESULT OnTakeScreenshot(WPARAM, LPARAM) {
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
    UpdateFloatingFrames();
    std::string path = DemoScreenshotPath();
    WriteDemoScreen(path);
    // The second picture: one auto-hidden pane slid out.
    CKTDockingPane* pSchedule = m_panes.FindPane(kSchedule);
    // No slide animation for the picture: the pane comes out whole at once.
    CKTDockingPaneManager::SetAnimationDelay(0.0, 128, 16);
    if (auto* pPanel = m_panes.GetLayout()->GetAutoHidePanel(KTDockRight)) pPanel->ShowAutoHideWindow(pSchedule, FALSE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
    UpdateFloatingFrames();
    std::string slid = path;
    size_t dot = slid.rfind(".png");
    slid.insert(dot == std::string::npos ? slid.size() : dot, "-slid");
    WriteDemoScreen(slid);
    if (auto* pPanel = m_panes.GetLayout()->GetAutoHidePanel(KTDockRight)) pPanel->CloseActiveWindow();
    if (g_bThemedFrames) {
      // The floating frame switched back to the system's border and caption.
      m_panes.SetThemedFloatingFrames(FALSE);
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
      UpdateFloatingFrames();
      SaveShot("-plain");
      m_panes.SetThemedFloatingFrames(TRUE);
    }
    // The third: the output pane dragged over the list's group.
    CKTDockingPane* pOutput = m_panes.FindPane(kOutput);
    if (CKTDockingPaneTabbedContainer* pGroup = pOutput ? pOutput->GetTabbedContainer() : nullptr) {
      CPoint pt = pGroup->GetWindowRect().TopLeft() + CSize(40, 8);
      m_pContext->m_bScripted = true;
      m_pContext->Drag(pGroup, pt.x, pt.y);
    }
    // The fourth: the selector opened by Ctrl+Tab from the list.
    if (CKTDockingPane* pList = m_panes.FindPane(kList)) m_panes.ShowPane(pList, TRUE);
    m_panes.m_pWindowSelectClass = RUNTIME_CLASS(DemoWindowSelect);
    DemoWindowSelect::s_pFrame = this;
    InjectKeyPress(VK_CONTROL, 0x1D, true);
    InjectKeyPress(VK_TAB, 0x0F, true);
    // Closes once the keys were read and no selector runs any more.
    SetTimer(kCloseTimer, kCloseDelay, nullptr);
    return 0;
  }
  void OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kCloseTimer) return CFrameWnd::OnTimer(nIDEvent);
    if (CKTDockingPaneKeyboardHook::GetThreadHook()->GetActiveSelector()) return;
    KillTimer(kCloseTimer);
    PostMessage(WM_CLOSE);
  }
  LRESULT OnDragStep(WPARAM, LPARAM) {
    CKTDockingPane* pList = m_panes.FindPane(kList);
    CKTDockingPaneTabbedContainer* pGroup = pList ? pList->GetTabbedContainer() : nullptr;
    if (!pGroup) return 0;
    CRect rc = pGroup->GetWindowRect();
    CPoint pt(rc.CenterPoint().x, rc.CenterPoint().y + 30);
    platform::display::InjectMouseMove(pt.x, pt.y);
    return 0;
  }
  LRESULT OnSelectStep(WPARAM, LPARAM) {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (CKTDockingPaneWindowSelect* pSelector = CKTDockingPaneKeyboardHook::GetThreadHook()->GetActiveSelector())
      pSelector->UpdateWindow();
    SaveShot("-select");
    InjectKeyPress(VK_TAB, 0x0F, false);
    InjectKeyPress(VK_ESCAPE, 0x01, true);
    InjectKeyPress(VK_ESCAPE, 0x01, false);
    InjectKeyPress(VK_CONTROL, 0x1D, false);
    return 0;
  }
  ~DemoFrame() override {
    for (CWnd* p : m_windows) delete p;
  }

 private:
  void BuildPanes() {
    CKTDockingPane* pList = m_panes.CreatePane(kList, CRect(0, 0, 200, 200), KTDockLeft);
    CKTDockingPane* pOrders = m_panes.CreatePane(kOrders, CRect(0, 0, 200, 200), KTDockLeft);
    m_panes.AttachPane(pOrders, pList);
    m_panes.CreatePane(kOutput, CRect(0, 0, 300, 120), KTDockBottom);
    CKTDockingPane* pPreview = m_panes.CreatePane(kPreview, CRect(0, 0, 200, 150), KTDockRight);
    CKTDockingPane* pSchedule = m_panes.CreatePane(kSchedule, CRect(0, 0, 220, 200), KTDockRight);
    CKTDockingPane* pReminders = m_panes.CreatePane(kReminders, CRect(0, 0, 220, 200), KTDockRight);
    CKTDockingPane* pNotes = m_panes.CreatePane(kNotes, CRect(0, 0, 200, 120), KTDockBottom);
    CKTDockingPane* pSearch = m_panes.CreatePane(kSearch, CRect(0, 0, 180, 160), KTDockTop);
    for (const DemoPane& p : kPanes) m_panes.FindPane(p.nId)->SetTitle(p.title);
    if (g_bThemedFrames) {
      // Four panes on the right strip, more than it holds: it scrolls.
      for (const DemoStripCaption& c : kStripCaptions) m_panes.FindPane(c.nId)->SetTitle(c.title);
      m_panes.DockPane(pOrders, KTDockRight);
      m_panes.DockPane(pNotes, KTDockRight);
      m_panes.HidePane(pOrders);
      m_panes.HidePane(pNotes);
    }
    CRect rcFrame;
    GetWindowRect(&rcFrame);
    m_panes.FloatPane(pPreview, CRect(rcFrame.right - 420, rcFrame.top + 150, rcFrame.right - 200, rcFrame.top + 320));
    m_panes.HidePane(pSchedule);
    m_panes.HidePane(pReminders);
    if (!g_bThemedFrames) m_panes.ClosePane(pNotes);
    m_panes.DockAsSidePanel(pSearch, KTDockLeft, CRect(0, 60, 180, 220));
  }
  void UpdateFloatingFrames() {
    for (CKTDockingPaneBase* p : m_panes.GetLayout()->GetNodes()) {
      if (p->GetType() != KTNodeFloatingFrame) continue;
      if (CWnd* pWnd = static_cast<CKTDockingPaneMiniWnd*>(p)->GetWnd())
        pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    }
  }

  CKTDockingPaneManager m_panes;
  DemoDragContext* m_pContext = nullptr;  // the manager's
  std::vector<CWnd*> m_windows;
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DemoFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(DemoFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_MESSAGE(WM_DOCKING_NOTIFY, OnDockingNotify)
  ON_MESSAGE(kTakeScreenshot, OnTakeScreenshot)
  ON_WM_TIMER()
  ON_MESSAGE(kDragStep, OnDragStep)
  ON_MESSAGE(kSelectStep, OnSelectStep)
END_MESSAGE_MAP()

class DemoApp : public DemoDocumentApp {
 public:
  BOOL InitInstance() override {
    SetRegistryKey("TAMS");
    return OpenDemoDocument(new CSingleDocTemplate(IDR_SDIDEMO, RUNTIME_CLASS(DemoDoc),
                                                   RUNTIME_CLASS(DemoFrame), RUNTIME_CLASS(DemoView)),
                            CRect(40, 30, 840, 590), kTakeScreenshot);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DemoApp, DemoDocumentApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

}  // namespace

int RunDockingDemo(bool bStickers, int nTheme, bool bThemedFrames) {
  g_bStickers = bStickers;
  g_nTheme = nTheme;
  g_bThemedFrames = bThemedFrames;
  DemoApp app;
  return AfxRunMain();
}
