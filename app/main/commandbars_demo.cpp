/*
 * Runs a single-document application whose view draws a text report on the state of its frame's
 * command bars, under two sample bars of its own. RunCommandBarsDemo stores the theme and starts
 * the message loop; DemoApp then opens the document, which creates DemoFrame and, inside its
 * OnCreate, the command-bar manager. DemoView fetches that manager from its parent frame, so the
 * frame must have set it up before the view's first update. The bars are made and measured in that
 * update, and the height they take decides where OnDraw starts its text.
 */
#include "app/main/commandbars_demo.h"

#include <algorithm>
#include <vector>

#include "app/main/demo_document_app.h"
#include "app/main/sdi_demo_res.h"
#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// DemoApp hands this value to OpenDemoDocument and DemoFrame's message map catches it, so both
// must use the same constant.
constexpr UINT kTakeScreenshot = WM_APP + 3;
// The paint theme the frame selects; negative: the current one.
int g_nDemoTheme = -1;
// The print commands the program hides.
constexpr UINT kHiddenCommands[] = {0xE107, 0xE109};

// The view's text layout.
constexpr int kMargin = 16;
// The two command bars stand at the view's top, this far apart.
constexpr int kBarGap = 4;
// The toolbar command whose update handler checks its button.
constexpr UINT kCheckedCommand = 0xE122;  // Copy
// Row pitch in pixels; half of it, 9, separates the two sections of the left column.
constexpr int kLineHeight = 18;
constexpr int kSecondColumn = 380;

// A menu command: its caption without mnemonic and shortcut hint.
struct MenuCommand {
  UINT nID;
  CString strCaption;
};

// Walks the menu depth first and appends to the caller's vector, so commands come out in the order
// a user reads them and a submenu's own caption is left out. A null or invalid menu gives a count
// of -1, the loop does not run and the vector stays as it was.
void CollectCommands(HMENU hMenu, std::vector<MenuCommand>& commands) {
  int nCount = ::GetMenuItemCount(hMenu);
  for (int i = 0; i < nCount; ++i) {
    if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
      CollectCommands(hSub, commands);
      continue;
    }
    UINT nID = ::GetMenuItemID(hMenu, i);
    if (nID == 0 || nID == static_cast<UINT>(-1)) continue;  // separators
    // Room for 127 bytes and the terminator; a longer caption is cut.
    char szText[128] = {};
    ::GetMenuStringA(hMenu, i, szText, sizeof(szText), MF_BYPOSITION);
    CString strCaption(szText);
    // The shortcut hint follows a tab, so "&Open\tCtrl+O" becomes "&Open" here and "Open" once the
    // ampersand is removed.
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
    // Returning -1 from here makes the window's creation fail. The base class goes first because
    // the command bars need an existing frame window, and GetCommandBars is used only after
    // InitCommandBars has succeeded.
    if (CKTFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!InitCommandBars(RUNTIME_CLASS(CKTCommandBars))) return -1;
    if (g_nDemoTheme >= 0) CKTPaintManager::SetTheme(g_nDemoTheme);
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

// The items of the toolbar resource: command ids, 0 for a separator.
std::vector<UINT> ToolBarItems(UINT nIDResource) {
  std::vector<UINT> items;
  HINSTANCE hInstance = AfxGetResourceHandle();
  HRSRC hResource = ::FindResourceA(hInstance, MAKEINTRESOURCEA(nIDResource), RT_TOOLBAR);
  HGLOBAL hData = hResource ? ::LoadResource(hInstance, hResource) : nullptr;
  const WORD* pData = hData ? static_cast<const WORD*>(::LockResource(hData)) : nullptr;
  const DWORD dwSize = hResource ? ::SizeofResource(hInstance, hResource) : 0;
  // The header takes four words, 8 bytes; a missing or shorter resource gives an empty list, which
  // leaves the toolbar without buttons.
  if (!pData || dwSize < 4 * sizeof(WORD)) return items;
  const size_t nCount = pData[3];  // version, width, height, count, then the items
  // The count comes from the resource itself, so it is checked against the real size before the
  // items are read: 3 items need (4 + 3) * 2 = 14 bytes.
  if ((4 + nCount) * sizeof(WORD) > dwSize) return items;
  for (size_t i = 0; i < nCount; ++i) items.push_back(pData[4 + i]);
  return items;
}

// Shows two plain command bars at its top, laid out by their controls and
// painted by the current theme: one filled from the demo menu, one with the
// demo toolbar's buttons. Below them it lists the command bars' state.
class DemoView : public CView {
  DECLARE_DYNCREATE(DemoView)

 public:
  void OnInitialUpdate() override {
    CView::OnInitialUpdate();
    DemoFrame* pFrame = DYNAMIC_DOWNCAST(DemoFrame, GetParentFrame());
    CKTCommandBars* pBars = pFrame ? pFrame->GetCommandBars() : nullptr;
    // Creating a new document updates the same view again; the bars made the first time are then
    // kept instead of being made twice.
    if (!pBars || m_pMenuBar) return;
    m_pMenuBar = MakeBar(pBars, "菜单");
    CMenu menu;
    if (m_pMenuBar && menu.LoadMenu(IDR_SDIDEMO)) m_pMenuBar->LoadMenu(&menu, TRUE);
    m_pToolBar = MakeBar(pBars, "标准");
    if (m_pToolBar) {
      ::GetImageManager()->SetIconsFromToolBarResource(IDR_SDIDEMO);
      // Remembers a separator until the next button, which then begins a group. Items A, 0, B give
      // A without a group and B with one; several zeros in a row count as one, and a zero at the
      // end has no effect.
      BOOL bGroup = FALSE;
      for (UINT nID : ToolBarItems(IDR_SDIDEMO)) {
        if (nID == 0) {
          bGroup = TRUE;
          continue;
        }
        CKTControl* pButton = m_pToolBar->GetControls()->AddByType(ktControlButton, static_cast<int>(nID));
        if (pButton) pButton->SetBeginGroup(bGroup);
        bGroup = FALSE;
      }
    }
    // Needs both bars filled, since their sizes come from their controls.
    LayOutBars();
  }
  void OnDraw(CDC* pDC) override {
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
    DemoFrame* pFrame = DYNAMIC_DOWNCAST(DemoFrame, GetParentFrame());
    CKTCommandBars* pBars = pFrame ? pFrame->GetCommandBars() : nullptr;
    if (!pBars) return;
    CFont font;
    // The size is in tenths of a point, so this is 9 point.
    font.CreatePointFont(90, "宋体");
    CFont* pOld = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    // Both columns start at this height, below the bars; the helpers take y by reference and move
    // it down row by row.
    const int nTop = m_nBarsBottom + kMargin;
    int y = nTop;
    DrawHeading(pDC, kMargin, y, "停靠栏");
    for (int i = 0; i < 4; ++i) DrawDockBar(pDC, pFrame, pBars->GetDockBar(i), y);
    y += kLineHeight / 2;
    DrawHeading(pDC, kMargin, y, "选项");
    DrawOptions(pDC, pBars, y);
    // Back to the top for the second column.
    y = nTop;
    DrawHeading(pDC, kSecondColumn, y, "菜单命令的快捷键");
    DrawShortcuts(pDC, pFrame, pBars, y);
    // The font must leave the device context before its destructor deletes it at the end of this
    // function.
    pDC->SelectObject(pOld);
  }

 protected:
  afx_msg void OnDestroy() {
    // Gives up the view's reference to each bar; the pointers are cleared so that nothing here can
    // use a released bar afterwards.
    for (CKTCommandBar** ppBar : {&m_pMenuBar, &m_pToolBar}) {
      if (*ppBar) (*ppBar)->InternalRelease();
      *ppBar = nullptr;
    }
    CView::OnDestroy();
  }
  // The toolbar's commands handled here; Cut is left without a handler.
  afx_msg void OnHandled() {}
  // Sets the check on each update, so the button stays checked whatever the command itself does.
  afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
  DECLARE_MESSAGE_MAP()

 private:
  // A plain command bar of the frame's manager, a child of the view.
  CKTCommandBar* MakeBar(CKTCommandBars* pBars, LPCTSTR lpszTitle) {
    // The returned bar carries the reference from its construction: the view stores it and
    // releases it in OnDestroy. Callers must expect null, because a bar whose window cannot be
    // created is released here.
    CKTCommandBar* pBar = new CKTCommandBar;
    pBar->SetCommandBars(pBars);
    pBar->SetTitle(lpszTitle);
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
    // The window starts with no size; LayOutBars gives it one after its controls are added.
    if (!pBar->CreateEx(0, lpszClass, lpszTitle, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd, nullptr)) {
      pBar->InternalRelease();
      return nullptr;
    }
    return pBar;
  }
  // Each bar as its controls' layout measures it for the view's width.
  void LayOutBars() {
    CRect rcClient;
    GetClientRect(&rcClient);
    // Leaves a margin on both sides but never goes below 100 pixels: a client width of 744 gives
    // 712, a width of 90 gives 100.
    const int nLength = std::max(static_cast<int>(rcClient.Width()) - 2 * kMargin, 100);
    CClientDC dc(this);
    // Stacks the bars downwards. With two bars 26 pixels high, the first stands at 4, the second
    // at 34, and m_nBarsBottom becomes 64, so the text starts at 80. A bar that could not be made
    // takes no room.
    int y = kBarGap;
    for (CKTCommandBar* pBar : {m_pMenuBar, m_pToolBar}) {
      if (!pBar) continue;
      CSize size;
      pBar->GetControls()->CalcDynamicSize(size, &dc, nLength, KT_LAYOUT_HORZDOCK | KT_LAYOUT_COMMIT,
                                           pBar->GetBorders());
      pBar->MoveWindow(kMargin, y, size.cx, size.cy);
      y += size.cy + kBarGap;
    }
    m_nBarsBottom = y;
  }

  // Draws one row and moves y to the next, which keeps the callers free of position arithmetic.
  static void Line(CDC* pDC, int x, int& y, const CString& text) {
    pDC->TextOut(x, y, text);
    y += kLineHeight;
  }
  // Leaves the text colour at the system's window text, and the rows below a heading rely on that
  // because they set no colour themselves.
  static void DrawHeading(CDC* pDC, int x, int& y, LPCSTR lpszText) {
    pDC->SetTextColor(RGB(128, 0, 64));
    Line(pDC, x, y, lpszText);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  }
  static void DrawDockBar(CDC* pDC, CWnd* pFrame, CKTDockBar* pDock, int& y) {
    // An absent dock bar takes no row, so the ones after it move up.
    if (!pDock) return;
    CString strText;
    pDock->GetWindowText(strText);
    CRect rc;
    pDock->GetWindowRect(&rc);
    // The rectangle arrives in screen coordinates; converted to the frame's client area, the
    // printed numbers do not change when the frame is moved.
    pFrame->ScreenToClient(&rc);
    CString line;
    line.Format("%-12s 0x%04X  0x%08lX  (%ld, %ld)-(%ld, %ld)", strText.GetString(), pDock->GetDlgCtrlID(),
                static_cast<unsigned long>(pDock->GetStyle()), static_cast<long>(rc.left), static_cast<long>(rc.top),
                static_cast<long>(rc.right), static_cast<long>(rc.bottom));
    Line(pDC, kMargin, y, line);
  }
  static void DrawOptions(CDC* pDC, CKTCommandBars* pBars, int& y) {
    const CKTCommandBarsOptions* pOptions = pBars->GetCommandBarsOptions();
    // Pairs each option's printed name with its value at this moment, so the list shows the
    // current state at each repaint.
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
    // Asks the manager instead of printing kHiddenCommands, so the row shows what HideCommands
    // achieved. The ids are written out here and must follow any change to that array.
    line.Format("隐藏的命令: 0xE107 %s, 0xE109 %s", pBars->IsCommandHidden(0xE107) ? "是" : "否",
                pBars->IsCommandHidden(0xE109) ? "是" : "否");
    Line(pDC, kMargin, y, line);
  }
  static void DrawShortcuts(CDC* pDC, CFrameWnd* pFrame, CKTCommandBars* pBars, int& y) {
    std::vector<MenuCommand> commands;
    // Reads the menu attached to the frame window at each repaint; without one the list has no
    // rows.
    CollectCommands(::GetMenu(pFrame->m_hWnd), commands);
    CKTShortcutManager* pShortcuts = pBars->GetShortcutManager();
    for (const MenuCommand& c : commands) {
      // Declared inside the loop so that it starts empty for each command and cannot carry over
      // the previous command's text.
      CString strShortcut;
      pShortcuts->FindDefaultAccelerator(c.nID, strShortcut);
      CString line;
      line.Format("0x%04X %-14s \"%s\"", c.nID, c.strCaption.GetString(), strShortcut.GetString());
      Line(pDC, kSecondColumn, y, line);
    }
  }

  CKTCommandBar* m_pMenuBar = nullptr;
  CKTCommandBar* m_pToolBar = nullptr;
  // The first free y below the bars, set by LayOutBars and read by OnDraw.
  int m_nBarsBottom = 0;
};
IMPLEMENT_DYNCREATE(DemoView, CView)
BEGIN_MESSAGE_MAP(DemoView, CView)
  ON_WM_DESTROY()
  ON_COMMAND(0xE101, OnHandled)
  ON_COMMAND(0xE103, OnHandled)
  ON_COMMAND(kCheckedCommand, OnHandled)
  ON_COMMAND(0xE125, OnHandled)
  ON_COMMAND(0xE140, OnHandled)
  ON_UPDATE_COMMAND_UI(kCheckedCommand, OnUpdateChecked)
END_MESSAGE_MAP()

class DemoApp : public DemoDocumentApp {
 public:
  BOOL InitInstance() override {
    // The template ties the three classes together by their runtime class information, which is
    // why each of them needs its DYNCREATE macros. The rectangle is 760 by 480 pixels.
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

int RunCommandBarsDemo(int nTheme) {
  // Stored before the loop starts, because DemoFrame reads it while its window is being created.
  g_nDemoTheme = nTheme;
  // The application object must exist before AfxRunMain, which finds it through the class
  // library's global state, and must outlive that call.
  DemoApp app;
  return AfxRunMain();
}
