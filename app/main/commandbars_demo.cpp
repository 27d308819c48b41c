#include "app/main/commandbars_demo.h"

#include <vector>

#include "app/main/demo_document_app.h"
#include "app/main/sdi_demo_res.h"
#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/shortcut_manager.h"

namespace {

constexpr UINT kTakeScreenshot = WM_APP + 3;
// The print commands the program hides.
constexpr UINT kHiddenCommands[] = {0xE107, 0xE109};

// The view's text layout.
constexpr int kMargin = 16;
constexpr int kLineHeight = 18;
constexpr int kSecondColumn = 380;

// A menu command: its caption without mnemonic and shortcut hint.
struct MenuCommand {
  UINT nID;
  CString strCaption;
};

void CollectCommands(HMENU hMenu, std::vector<MenuCommand>& commands) {
  int nCount = ::GetMenuItemCount(hMenu);
  for (int i = 0; i < nCount; ++i) {
    if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
      CollectCommands(hSub, commands);
      continue;
    }
    UINT nID = ::GetMenuItemID(hMenu, i);
    if (nID == 0 || nID == static_cast<UINT>(-1)) continue;  // separators
    char szText[128] = {};
    ::GetMenuStringA(hMenu, i, szText, sizeof(szText), MF_BYPOSITION);
    CString strCaption(szText);
    int nTab = strCaption.Find('\t');
    if (nTab >= 0) strCaption = strCaption.Left(nTab);
    strCaption.Remove('&');
    commands.push_back({nID, strCaption});
  }
}

class DemoDoc : public CDocument {
  DECLARE_DYNCREATE(DemoDoc)
};
IMPLEMENT_DYNCREATE(DemoDoc, CDocument)

// The frame makes its command bars as the program's frame does.
class DemoFrame : public CKTFrameWnd {
  DECLARE_DYNCREATE(DemoFrame)

 public:
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CKTFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!InitCommandBars(RUNTIME_CLASS(CKTCommandBars))) return -1;
    GetCommandBars()->HideCommands(kHiddenCommands, 2);
    return 0;
  }
  LRESULT OnTakeScreenshot(WPARAM, LPARAM) {
    DemoScreenshotAndClose(this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DemoFrame, CKTFrameWnd)
BEGIN_MESSAGE_MAP(DemoFrame, CKTFrameWnd)
  ON_WM_CREATE()
  ON_MESSAGE(kTakeScreenshot, OnTakeScreenshot)
END_MESSAGE_MAP()

// Lists the command bars' state.
class DemoView : public CView {
  DECLARE_DYNCREATE(DemoView)

 public:
  void OnDraw(CDC* pDC) override {
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
    DemoFrame* pFrame = DYNAMIC_DOWNCAST(DemoFrame, GetParentFrame());
    CKTCommandBars* pBars = pFrame ? pFrame->GetCommandBars() : nullptr;
    if (!pBars) return;
    CFont font;
    font.CreatePointFont(90, "宋体");
    CFont* pOld = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    int y = kMargin;
    DrawHeading(pDC, kMargin, y, "停靠栏");
    for (int i = 0; i < 4; ++i) DrawDockBar(pDC, pFrame, pBars->GetDockBar(i), y);
    y += kLineHeight / 2;
    DrawHeading(pDC, kMargin, y, "选项");
    DrawOptions(pDC, pBars, y);
    y = kMargin;
    DrawHeading(pDC, kSecondColumn, y, "菜单命令的快捷键");
    DrawShortcuts(pDC, pFrame, pBars, y);
    pDC->SelectObject(pOld);
  }

 private:
  static void Line(CDC* pDC, int x, int& y, const CString& text) {
    pDC->TextOut(x, y, text);
    y += kLineHeight;
  }
  static void DrawHeading(CDC* pDC, int x, int& y, LPCSTR lpszText) {
    pDC->SetTextColor(RGB(128, 0, 64));
    Line(pDC, x, y, lpszText);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  }
  static void DrawDockBar(CDC* pDC, CWnd* pFrame, CKTDockBar* pDock, int& y) {
    if (!pDock) return;
    CString strText;
    pDock->GetWindowText(strText);
    CRect rc;
    pDock->GetWindowRect(&rc);
    pFrame->ScreenToClient(&rc);
    CString line;
    line.Format("%-12s 0x%04X  0x%08lX  (%ld, %ld)-(%ld, %ld)", strText.GetString(), pDock->GetDlgCtrlID(),
                static_cast<unsigned long>(pDock->GetStyle()), static_cast<long>(rc.left), static_cast<long>(rc.top),
                static_cast<long>(rc.right), static_cast<long>(rc.bottom));
    Line(pDC, kMargin, y, line);
  }
  static void DrawOptions(CDC* pDC, CKTCommandBars* pBars, int& y) {
    const CKTCommandBarsOptions* pOptions = pBars->GetCommandBarsOptions();
    struct Row {
      LPCSTR name;
      int value;
    } rows[] = {
        {"AlwaysShowFullMenus", pOptions->AlwaysShowFullMenus},
        {"ShowFullAfterDelay", pOptions->ShowFullAfterDelay},
        {"ToolBarScreenTips", pOptions->ToolBarScreenTips},
        {"ToolBarAccelTips", pOptions->ToolBarAccelTips},
        {"LargeIcons", pOptions->LargeIcons},
        {"Animation", pOptions->Animation},
        {"KeyboardCuesUse", pOptions->KeyboardCuesUse},
        {"KeyboardCuesShow", pOptions->KeyboardCuesShow},
    };
    CString line;
    for (const Row& r : rows) {
      line.Format("%-22s %d", r.name, r.value);
      Line(pDC, kMargin, y, line);
    }
    line.Format("下划线提示: %s, %s", pBars->IsKeyboardCuesAuto() ? "自动 (按 Alt 显示)" : "固定",
                pBars->IsKeyboardCuesVisible() ? "显示" : "隐藏");
    Line(pDC, kMargin, y, line);
    line.Format("隐藏的命令: 0xE107 %s, 0xE109 %s", pBars->IsCommandHidden(0xE107) ? "是" : "否",
                pBars->IsCommandHidden(0xE109) ? "是" : "否");
    Line(pDC, kMargin, y, line);
  }
  static void DrawShortcuts(CDC* pDC, CFrameWnd* pFrame, CKTCommandBars* pBars, int& y) {
    std::vector<MenuCommand> commands;
    CollectCommands(::GetMenu(pFrame->m_hWnd), commands);
    CKTShortcutManager* pShortcuts = pBars->GetShortcutManager();
    for (const MenuCommand& c : commands) {
      CString strShortcut;
      pShortcuts->FindDefaultAccelerator(c.nID, strShortcut);
      CString line;
      line.Format("0x%04X %-14s \"%s\"", c.nID, c.strCaption.GetString(), strShortcut.GetString());
      Line(pDC, kSecondColumn, y, line);
    }
  }
};
IMPLEMENT_DYNCREATE(DemoView, CView)

class DemoApp : public DemoDocumentApp {
 public:
  BOOL InitInstance() override {
    return OpenDemoDocument(new CSingleDocTemplate(IDR_SDIDEMO, RUNTIME_CLASS(DemoDoc), RUNTIME_CLASS(DemoFrame),
                                                   RUNTIME_CLASS(DemoView)),
                            CRect(40, 30, 800, 510), kTakeScreenshot);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DemoApp, DemoDocumentApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

}  // namespace

int RunCommandBarsDemo() {
  DemoApp app;
  return AfxRunMain();
}
