#include "demos/mdi_tabs_demo.h"

#include <cstdio>
#include <string>

#include "demos/commandbars_demo_look.h"
#include "demos/demo_document_app.h"
#include "demos/demo_looks.h"
#include "platform/afx/afx_mdi.h"
#include "platform/display/display.h"
#include "platform/display/inject.h"
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/tabs/tab_client_wnd.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The scripted screenshots, one step per timer tick.
constexpr UINT_PTR kScriptTimer = 1;
constexpr UINT kScriptDelay = 300;
constexpr UINT kStartScript = WM_APP + 5;
constexpr UINT kExitCommand = 0xE141;  // the class library's App Exit

int g_nTheme = -1;
bool g_bGroups = false;

// The children: title and the stock icon of its tab.
struct DemoChild {
  const char* title;
  LPCSTR icon;
};
const DemoChild kChildren[] = {
    {"客户资料", IDI_APPLICATION}, {"拍照安排", IDI_INFORMATION}, {"选片记录", IDI_QUESTION},
    {"取件登记", IDI_WARNING},     {"服装管理", IDI_APPLICATION}, {"收款明细", IDI_ERROR},
};

std::string PathWith(const char* suffix) {
  std::string path = DemoScreenshotPath();
  const size_t nDot = path.rfind('.');
  const size_t nSlash = path.find_last_of("/\\");
  if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash)) return path + suffix;
  return path.substr(0, nDot) + suffix + path.substr(nDot);
}

void Save(const std::string& path) { WriteDemoScreen(path); }

// A child window that paints its title and answers for its tab's icon.
class DemoChildWnd : public CMDIChildWnd {
 public:
  HICON m_hIcon = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GETICON) return (LRESULT)m_hIcon;
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      CRect rc;
      ::GetClientRect(m_hWnd, &rc);
      ::FillRect(hdc, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
      char szTitle[64] = {};
      ::GetWindowTextA(m_hWnd, szTitle, sizeof(szTitle));
      rc.DeflateRect(12, 12);
      ::DrawTextA(hdc, szTitle, -1, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }
};

class DemoFrame : public CKTMDIFrameWnd {
 public:
  CKTTabClientWnd m_tabs;

  BOOL Make() {
    if (!Create(nullptr, "标签工作区", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 30, 840, 590))) return FALSE;
    if (!InitCommandBars()) return FALSE;
    CKTCommandBars* pBars = GetCommandBars();
    UseDemoColourScheme(g_nTheme);
    if (g_nTheme >= 0) pBars->SetTheme(g_nTheme);
    // The Office 2007 looks draw the bars (and the ribbon theme the tabs)
    // from the picture package.
    if (g_nTheme == ktThemeOffice2007 || g_nTheme == ktThemeRibbon) LoadDemoOffice2007Package(pBars);
    CKTMenuBar* pMenuBar = pBars->SetMenu("Menu Bar", 0);
    if (!pMenuBar) return FALSE;
    CMenu menu, file, window;
    menu.CreateMenu();
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, kExitCommand, "退出(&X)");
    window.CreatePopupMenu();
    // The group commands the workspace enables for the active tab.
    window.AppendMenu(MF_STRING, KT_ID_WORKSPACE_NEWHORIZONTAL, "新建水平标签组(&Z)");
    window.AppendMenu(MF_STRING, KT_ID_WORKSPACE_NEWVERTICAL, "新建垂直标签组(&V)");
    window.AppendMenu(MF_STRING, KT_ID_WORKSPACE_MOVEPREVIOUS, "移到上一个标签组(&P)");
    window.AppendMenu(MF_STRING, KT_ID_WORKSPACE_MOVENEXT, "移到下一个标签组(&N)");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)file.Detach(), "文件(&F)");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)window.Detach(), "窗口(&W)");
    pMenuBar->LoadMenu(&menu);

    m_tabs.SetFlags(ktWorkspaceActiveFilesButton | ktWorkspaceArrowsWhenNeeded);
    if (!m_tabs.Attach(this, TRUE)) return FALSE;
    for (const DemoChild& c : kChildren) {
      auto* pChild = new DemoChildWnd;
      pChild->m_hIcon = ::LoadIcon(nullptr, c.icon);
      pChild->Create(nullptr, c.title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rectDefault, this);
    }
    if (g_bGroups) {
      // The last three go to a second group beside the first.
      CKTTabManagerItem* pFourth = m_tabs.GetWorkspace(0)->GetItem(3);
      m_tabs.MoveItemToGroup(pFourth, m_tabs.GetWorkspace(0), ktDropNewRight);
      while (m_tabs.GetWorkspace(0)->GetRealItemCount() > 3)
        m_tabs.MoveItemToGroup(m_tabs.GetWorkspace(0)->GetItem(3), m_tabs.GetWorkspace(1), ktDropIntoGroup);
    }
    RecalcLayout();
    return TRUE;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kExitCommand) {
      PostMessage(WM_CLOSE);
      return TRUE;
    }
    return CKTMDIFrameWnd::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kStartScript) {
      SetTimer(kScriptTimer, kScriptDelay, nullptr);
      return 0;
    }
    if (message == WM_TIMER && wParam == kScriptTimer) {
      Step();
      return 0;
    }
    return CKTMDIFrameWnd::WindowProc(message, wParam, lParam);
  }

 private:
  // The script: the layout; the popup (its tick comes inside the popup's
  // loop); a drag toward the right edge (its tick inside the drag loop).
  void Step() {
    switch (m_nStep++) {
      case 0: {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
        Save(DemoScreenshotPath());
        CKTTabClientWnd::CWorkspace* w = m_tabs.GetWorkspace(0);
        if (CKTTabManagerNavigateButton* pButton = w->FindNavigateButton(4))
          pButton->PerformClick(m_tabs.m_hWnd, pButton->GetRect().CenterPoint());
        break;
      }
      case 1:
        Save(PathWith("-popup"));
        platform::display::PressKey(VK_ESCAPE);
        StartDrag();
        break;
      case 2: {
        // The marker is drawn straight onto the screen, and a composition
        // of the windows paints over it: it is shown again on a freshly
        // composed screen for the picture, then taken away.
        platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
        platform::display::ComposeScreen();
        m_tabs.DrawDragFeedback(TRUE);
        if (platform::SaveSurfacePng(*platform::ScreenSurface(), PathWith("-drag").c_str()))
          std::printf("tams: screen written to %s\n", PathWith("-drag").c_str());
        m_tabs.DrawDragFeedback(FALSE);
        platform::display::PressKey(VK_ESCAPE);
        break;
      }
      default: {
        KillTimer(kScriptTimer);
        CPoint pt = m_ptDrag;
        platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
        PostMessage(WM_CLOSE);
        break;
      }
    }
  }
  // Presses a tab of the first group and moves toward that group's right
  // edge; the press is dispatched after the popup's loop has ended.
  void StartDrag() {
    CKTTabClientWnd::CWorkspace* w = m_tabs.GetWorkspace(0);
    CPoint from = w->GetItem(1)->GetRect().CenterPoint();
    CRect rc = w->GetControlRect();
    CPoint to(rc.right - 10, rc.CenterPoint().y);
    m_tabs.ClientToScreen(&from);
    m_tabs.ClientToScreen(&to);
    m_ptDrag = to;
    using platform::display::InjectMouseButton;
    using platform::display::InjectMouseMove;
    InjectMouseMove(from.x, from.y);
    InjectMouseButton(platform::display::MouseButton::Left, true, from.x, from.y);
    InjectMouseMove((from.x + to.x) / 2, to.y);
    InjectMouseMove(to.x, to.y);
  }

  int m_nStep = 0;
  CPoint m_ptDrag;
};

class MdiTabsApp : public CWinApp {
 public:
  MdiTabsApp() : CWinApp("影楼客户管理") {}
  BOOL InitInstance() override {
    auto* pFrame = new DemoFrame;
    if (!pFrame->Make()) return FALSE;
    m_pMainWnd = pFrame;
    pFrame->UpdateWindow();
    if (!DemoScreenshotPath().empty()) {
      OnIdle(0);
      pFrame->PostMessage(kStartScript);
    }
    return TRUE;
  }
};

}  // namespace

int RunMdiTabsDemo(int nTheme, bool bGroups) {
  g_nTheme = nTheme;
  g_bGroups = bGroups;
  MdiTabsApp app;
  return AfxRunMain();
}
