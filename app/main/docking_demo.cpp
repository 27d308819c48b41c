/*
 * Runs a frame whose docking panes are restored from a stored layout, or built in code when there
 * is none. DemoFrame owns the pane manager and the edit controls shown in the panes; a control is
 * made when the manager announces that its pane is about to show, so built and restored panes take
 * the same path. The frame's OnCreate loads the layout and its OnClose saves it under the same
 * name, which also happens at the end of a screenshot run.
 */
#include "app/main/docking_demo.h"

#include <cstdio>
#include <string>

#include "app/main/demo_document_app.h"
#include "app/main/sdi_demo_res.h"
#include "platform/afx/afx_win.h"
#include "platform/display/display.h"
#include "toolkit/docking/docking_internal.h"

namespace {

constexpr UINT kTakeScreenshot = WM_APP + 4;
// Loading and saving must use this same name, or a later start would not find the layout.
constexpr char kLayoutName[] = "DemoLayout";

// The panes: id, title ("title\ntab caption"), the text their window shows.
struct DemoPane {
  // Ties the row to its pane: OnDockingNotify looks the text up by this id, and the edit control
  // gets 100 plus it, 101 to 107.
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
};
// These values must equal the ids in kPanes: BuildPanes creates the panes by these names, then
// looks them up by the table's ids.
enum DemoPaneId { kList = 1, kOrders, kOutput, kPreview, kSchedule, kReminders, kNotes };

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
    // CreateLayout gives a reference that the caller releases, as done for each layout in this
    // class.
    CKTDockingPaneLayout* pStored = m_panes.CreateLayout();
    if (!pStored->Load(kLayoutName)) {
      BuildPanes();
      // Saved, reset, and restored from the profile.
      CKTDockingPaneLayout* pLayout = m_panes.CreateLayout();
      m_panes.GetLayout(pLayout);
      pLayout->Save(kLayoutName);
      pLayout->InternalRelease();
      m_panes.ResetLayout();
      // Fills the same object whose first load failed, so both branches end with the layout to
      // apply in pStored.
      pStored->Load(kLayoutName);
    }
    m_panes.SetLayout(pStored);
    pStored->InternalRelease();
    return 0;
  }
  void OnClose() {
    // Taken before the base class handles the close, since that destroys the frame window.
    CKTDockingPaneLayout* pLayout = m_panes.CreateLayout();
    m_panes.GetLayout(pLayout);
    pLayout->Save(kLayoutName);
    pLayout->InternalRelease();
    CFrameWnd::OnClose();
  }
  // A pane about to show gets its window (the layout's panes have none
  // after a restore).
  LRESULT OnDockingNotify(WPARAM wParam, LPARAM lParam) {
    // Other notifications get 0, as does a pane that already has its window, so a pane shown again
    // keeps the control it has.
    if (wParam != KTNotifyShowWindow) return 0;
    auto* pPane = reinterpret_cast<CKTDockingPane*>(lParam);
    if (pPane->GetChild()) return 0;
    for (const DemoPane& p : kPanes) {
      if (p.nId != pPane->GetId()) continue;
      auto* pEdit = new CEdit;
      // Created hidden, at a token size and with the frame as its first parent; Attach then hands
      // it to the pane.
      pEdit->Create(WS_CHILD | ES_MULTILINE | ES_READONLY, CRect(0, 0, 10, 10), this, 100 + p.nId);
      pEdit->SetWindowText(p.text);
      // The frame keeps the pointer because a CEdit does not delete itself when its window goes.
      m_windows.push_back(pEdit);
      pPane->Attach(pEdit);
    }
    return TRUE;
  }
  LRESULT OnTakeScreenshot(WPARAM, LPARAM) {
    // The layout is brought up to date and painted at once, without waiting for paint messages, so
    // the picture shows finished windows.
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
    UpdateFloatingFrames();
    std::string path = DemoScreenshotPath();
    if (platform::display::SaveScreenshot(path.c_str())) std::printf("tams: screen written to %s\n", path.c_str());
    // The second picture: one auto-hidden pane slid out.
    CKTDockingPane* pSchedule = m_panes.FindPane(kSchedule);
    // No slide animation for the picture: the pane comes out whole at once.
    CKTDockingPaneManager::SetAnimationDelay(0.0, 128, 16);
    if (auto* pPanel = m_panes.GetLayout()->GetAutoHidePanel(KTDockRight)) pPanel->SlideOut(pSchedule);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
    UpdateFloatingFrames();
    std::string slid = path;
    // Puts the suffix before the last ".png", so "out.png" gives "out-slid.png"; a path without it
    // gets the suffix at its end.
    size_t dot = slid.rfind(".png");
    slid.insert(dot == std::string::npos ? slid.size() : dot, "-slid");
    if (platform::display::SaveScreenshot(slid.c_str())) std::printf("tams: screen written to %s\n", slid.c_str());
    // Posted, so this handler returns before the frame closes.
    PostMessage(WM_CLOSE);
    return 0;
  }
  ~DemoFrame() override {
    for (CWnd* p : m_windows) delete p;
  }

 private:
  void BuildPanes() {
    CKTDockingPane* pList = m_panes.CreatePane(kList, CRect(0, 0, 200, 200), KTDockLeft);
    CKTDockingPane* pOrders = m_panes.CreatePane(kOrders, CRect(0, 0, 200, 200), KTDockLeft);
    // Joins the second pane to the first as a tab instead of leaving it docked separately.
    m_panes.AttachPane(pOrders, pList);
    m_panes.CreatePane(kOutput, CRect(0, 0, 300, 120), KTDockBottom);
    CKTDockingPane* pPreview = m_panes.CreatePane(kPreview, CRect(0, 0, 200, 150), KTDockRight);
    CKTDockingPane* pSchedule = m_panes.CreatePane(kSchedule, CRect(0, 0, 220, 200), KTDockRight);
    CKTDockingPane* pReminders = m_panes.CreatePane(kReminders, CRect(0, 0, 220, 200), KTDockRight);
    CKTDockingPane* pNotes = m_panes.CreatePane(kNotes, CRect(0, 0, 200, 120), KTDockBottom);
    // Needs all seven panes to exist, as the result of FindPane is used unchecked; a new row in
    // kPanes therefore needs a CreatePane above.
    for (const DemoPane& p : kPanes) m_panes.FindPane(p.nId)->SetTitle(p.title);
    CRect rcFrame;
    GetWindowRect(&rcFrame);
    // Placed relative to the frame in screen coordinates, 220 by 170 pixels: with the frame's
    // right edge at 840 and its top at 30, the pane covers (420, 180) to (640, 350).
    m_panes.FloatPane(pPreview, CRect(rcFrame.right - 420, rcFrame.top + 150, rcFrame.right - 200, rcFrame.top + 320));
    m_panes.HidePane(pSchedule);
    m_panes.HidePane(pReminders);
    m_panes.ClosePane(pNotes);
  }
  void UpdateFloatingFrames() {
    for (CKTDockingPaneBase* p : m_panes.GetLayout()->GetNodes()) {
      // The cast below is valid for this node type alone; a floating frame may also have no window
      // yet.
      if (p->GetType() != KTNodeFloatingFrame) continue;
      if (CWnd* pWnd = static_cast<CKTDockingPaneMiniWnd*>(p)->GetWnd())
        pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    }
  }

  CKTDockingPaneManager m_panes;
  std::vector<CWnd*> m_windows;
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DemoFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(DemoFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_MESSAGE(WM_DOCKING_NOTIFY, OnDockingNotify)
  ON_MESSAGE(kTakeScreenshot, OnTakeScreenshot)
END_MESSAGE_MAP()

class DemoApp : public DemoDocumentApp {
 public:
  BOOL InitInstance() override {
    // Must come before the document opens, because the frame's OnCreate already reads the layout
    // from the profile.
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

int RunDockingDemo() {
  DemoApp app;
  return AfxRunMain();
}
