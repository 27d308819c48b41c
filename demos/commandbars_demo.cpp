#include "demos/commandbars_demo.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "demos/commandbars_demo_bars.h"
#include "demos/commandbars_demo_fields.h"
#include "demos/commandbars_demo_gallery.h"
#include "demos/commandbars_demo_look.h"
#include "demos/demo_document_app.h"
#include "demos/demo_looks.h"
#include "demos/sdi_demo_res.h"
#include "platform/afx/afx_win.h"
#include "platform/kernel/cmdline.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "platform/afx/afx_app_mru.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_extended.h"
#include "toolkit/commandbars/control_lists.h"
#include "toolkit/commandbars/control_progress.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/customize_commands_page.h"
#include "toolkit/commandbars/customize_sheet.h"
#include "toolkit/commandbars/image_editor_dialog.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/commandbars/scroll_bar_ctrl.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/commandbars/menu_bar.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/commandbars/shortcut_manager.h"
#include "toolkit/foundation/icon_image.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/control_gallery_items.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr UINT kTakeScreenshot = WM_APP + 3;
// The paint theme the frame selects; negative: the current one.
int g_nDemoTheme = -1;
// The kind of the command bars' tooltips; negative: the default.
int g_nDemoToolTipKind = -1;
// The edit toolbar's first button's tooltip: 撤消 in bold before what it
// does, written for the kind that reads markup or HTML; the other kinds get
// the words alone.
const char* UndoToolTip(int nKind) {
  switch (nKind) {
    case CKTToolTipContext::kindMarkup: return "<TextBlock><Bold>撤消</Bold> 上一步操作</TextBlock>";
    case CKTToolTipContext::kindHtml: return "<b>撤消</b> 上一步操作";
    default: return "撤消 上一步操作";
  }
}
// The bars fade their redrawn parts.
bool g_bDemoAnimate = false;
// The print commands the program hides.
constexpr UINT kHiddenCommands[] = {0xE107, 0xE109};

// The view's text layout.
constexpr int kMargin = 16;
// The toolbar command whose update handler checks its button.
constexpr UINT kCheckedCommand = 0xE122;  // Copy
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

// The second toolbar's bar id and its buttons (0: a separator).
constexpr UINT kEditToolBarId = 0xE802;
constexpr UINT kEditToolBarButtons[] = {0xE12B, 0, 0xE123, 0xE122, 0xE125};
// Where the second toolbar floats, in frame client coordinates: at
// kFloatingY, or lower where the bars docked at the top reach further, so
// that it stands on the view and covers none of them.
constexpr int kFloatingX = 420;
constexpr int kFloatingY = 120;
constexpr int kFloatingBelowView = 24;
// The combo box the edit toolbar hosts.
constexpr UINT kComboId = 0xE8A1;
// The view's scroll bar: its id, height and range.
constexpr UINT kScrollBarId = 0xE8A2;
constexpr int kScrollBarHeight = 17;
constexpr int kScrollBarMax = 99;
constexpr int kScrollBarPage = 10;
// The about command.
constexpr UINT kAboutCommand = 0xE140;
// The profile name the frame saves its command bars under at close, and the
// program's registry key the demo keeps its profile in.
constexpr char kStateProfile[] = "CommandBars";
constexpr char kRegistryKey[] = "TAMS";
// After the menu's screenshot, before the close: the standard toolbar goes
// to the left edge and the edit toolbar floats elsewhere, and the frame is
// shot once more (only when the state was not loaded).
constexpr UINT kMoveBars = WM_APP + 5;
constexpr int kMovedFloatingX = 300;
constexpr int kMovedFloatingY = 220;
// With the keyboard tips on, Alt enters the menu bar; the tips show once
// their timer has run.
constexpr UINT kKeyTipsDelay = 200;

// A switch of the command line.
bool HasSwitch(const char* pszSwitch) {
  for (int i = 1; i < __argc; ++i)
    if (std::strcmp(__argv[i], pszSwitch) == 0) return true;
  return false;
}

// The word after a switch, or empty.
std::string SwitchValue(const char* pszSwitch) {
  for (int i = 1; i + 1 < __argc; ++i)
    if (std::strcmp(__argv[i], pszSwitch) == 0) return __argv[i + 1];
  return std::string();
}

// Customisation: "--customize toolbars|commands" opens the customise sheet
// on that page, "--image-editor" the button-image editor on the New
// button's icon. With "--screenshot" the sheet shows the first standard
// button selected with its context menu open, the editor a few drawn
// pixels; each is shot, closed, and the frame closes.
constexpr UINT kRunCustomize = WM_APP + 9;
constexpr UINT kRunImageEditor = WM_APP + 10;
constexpr UINT_PTR kCustomizeShotTimer = 14;
constexpr UINT_PTR kContextMenuShotTimer = 15;
constexpr UINT_PTR kEditorShotTimer = 16;
// The category names (sdi_demo.rc).
constexpr UINT kNewMenuCategoryName = 0x8140;
constexpr UINT kAllCommandsCategoryName = 0x8141;
// The sheet's pages.
constexpr int kToolbarsPage = 0;
constexpr int kCommandsPage = 1;
// The editor's drawn pixels: a red diagonal and a blue bar.
constexpr int kDrawnPixels = 6;

bool IsCustomizeRun() { return !SwitchValue("--customize").empty(); }
bool IsImageEditorRun() { return HasSwitch("--image-editor"); }

// The screenshot path with a suffix before its extension.
std::string SuffixedScreenshotPath(const char* pszSuffix) {
  std::string path = DemoScreenshotPath();
  const size_t nDot = path.rfind('.');
  const size_t nSlash = path.find_last_of("/\\");
  if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash)) return path + pszSuffix;
  return path.substr(0, nDot) + pszSuffix + path.substr(nDot);
}
// After the 撤消 tooltip's shots (kRestOnUndo): the File menu is opened by
// keys, then shot.
constexpr UINT kOpenFileMenu = WM_APP + 4;
constexpr UINT_PTR kMenuShotTimer = 1;
constexpr UINT kMenuShotDelay = 100;
// Then the search combo's list is opened by keys and shot, then the
// toolbars context menu.
constexpr UINT kOpenComboList = WM_APP + 7;
constexpr UINT kOpenToolbarsMenu = WM_APP + 8;
constexpr UINT_PTR kComboShotTimer = 12;
constexpr UINT_PTR kToolbarsShotTimer = 13;
// With the frame hook, before the close: the caption buttons are tried with
// the mouse as a user would (hover, maximize, restore), the frame is
// widened by its right border and closed by its close button, a step per
// tick, each shot.
constexpr UINT_PTR kFrameScriptTimer = 17;
constexpr UINT kFrameScriptDelay = 150;
constexpr int kFrameWidening = 80;
// The window made active for the picture of the inactive frame, below it.
constexpr int kOtherWindowGap = 20;
constexpr SIZE kOtherWindowSize = {240, 120};
// Then the gallery toolbar's split popup is opened and shot.
constexpr UINT kOpenGalleryPopup = WM_APP + 11;
constexpr UINT_PTR kGalleryShotTimer = 18;
// First the mouse rests on the edit toolbar's 撤消 button: shot at once
// ("-tip-before") and once its tooltip shows ("-tip").
constexpr UINT kRestOnUndo = WM_APP + 12;
constexpr UINT_PTR kTipShotTimer = 19;
constexpr UINT kTipWait = 1500;

// The controls toolbar and its commands.
constexpr UINT kControlsToolBarId = 0xE803;
constexpr UINT kSearchCommand = 0x8101;
constexpr UINT kStyleCommand = 0x8102;
constexpr UINT kLabelCommand = 0x8103;
constexpr UINT kPhotoCheckCommand = 0x8104;
constexpr UINT kAlbumRadioCommand = 0x8105;
constexpr UINT kLinkCommand = 0x8106;
constexpr UINT kSelectorPopupCommand = 0x8107;
constexpr UINT kSelectorCommand = 0x8108;
constexpr UINT kGalleryCommand = 0x8109;
// The controls toolbar's gallery: one row of its items at a time.
constexpr int kInlineGalleryRow = 20;
constexpr int kInlineGalleryWidth = 110;
const char* const kInlineGalleryItems[] = {"婚纱套系", "写真套系", "儿童套系", "全家福"};
constexpr int kSearchWidth = 140;
const char* const kSearchEntries[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨帆"};
const char* const kStyleEntries[] = {"婚纱照", "写真", "儿童照", "全家福"};
// The demo's own recent files, shown in the File menu.
const char* const kRecentFiles[] = {"C:\\影楼\\二〇二四年客户.tams", "C:\\影楼\\样片&套系.tams"};

// The frame makes its command bars as the program's frame does: the menu
// bar from the demo menu, a toolbar from the demo's toolbar resource docked
// at the top, and a second toolbar floating.
class DemoFrame : public CKTFrameWnd {
  DECLARE_DYNCREATE(DemoFrame)

 public:
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CKTFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!InitCommandBars(RUNTIME_CLASS(CKTCommandBars))) return -1;
    CKTCommandBars* pBars = GetCommandBars();
    UseDemoColourScheme(g_nDemoTheme);
    if (g_nDemoTheme >= 0) CKTPaintManager::SetTheme(g_nDemoTheme);
    if (g_nDemoTheme == ktThemeOffice2007 || g_nDemoTheme == ktThemeRibbon) LoadDemoOffice2007Package(pBars);
    if (g_bDemoAnimate) pBars->GetPaintManager()->m_bAnimatedRedraw = TRUE;
    if (!pBars->SetMenu("Menu Bar", IDR_SDIDEMO)) return -1;
    if (CKTToolBar* pStandard = pBars->Add("标准", IDR_SDIDEMO)) pStandard->LoadToolBar(IDR_SDIDEMO);
    if (CKTToolBar* pEdit = pBars->Add("编辑", kEditToolBarId)) {
      pEdit->SetButtons(kEditToolBarButtons, static_cast<int>(sizeof(kEditToolBarButtons) / sizeof(UINT)));
      pEdit->SetPosition(ktBarFloating);
      if (CKTControl* pFirst = pEdit->GetControl(0)) pFirst->SetTooltip(UndoToolTip(g_nDemoToolTipKind));
      m_pProgress = AddDemoFieldControls(pEdit, this, &m_combo, kComboId);
      SetTimer(kDemoProgressTimer, kDemoProgressPeriod, nullptr);
      m_pFloating = pEdit;
    }
    AddControlsToolBar(pBars);
    AddDemoGalleryToolBar(pBars);
    AddRecentFiles(pBars);
    if (g_nDemoToolTipKind >= 0) pBars->GetToolTipContext()->SetStyle(g_nDemoToolTipKind);
    pBars->GetCommandBarsOptions()->ToolBarAccelTips = TRUE;
    pBars->GetCommandBarsOptions()->bShowKeyboardTips = HasSwitch("--keytips");
    pBars->HideCommands(kHiddenCommands, 2);
    if (HasSwitch("--bars")) {
      m_pDemoBars = std::make_unique<DemoBars>();
      if (!CreateDemoBars(this, pBars, *m_pDemoBars)) return -1;
    }
    if (HasSwitch("--load-state")) {
      LoadCommandBars(kStateProfile, TRUE);
      m_bStateLoaded = true;
      FindKeptControls();
    }
    if (m_pDemoBars) {
      EmbedDemoToolBar(this, pBars, *m_pDemoBars, IDR_SDIDEMO);
      if (m_bStateLoaded) m_pDemoBars->rebar.LoadState(kStateProfile);
    }
    if (HasSwitch("--frame-hook")) m_pFrameHook = AttachDemoFrameHook(pBars);
    // Without a screenshot the sheet or the editor opens at once; with one,
    // once the frame is drawn.
    if (DemoScreenshotPath().empty()) {
      if (IsCustomizeRun()) PostMessage(kRunCustomize);
      if (IsImageEditorRun()) PostMessage(kRunImageEditor);
    }
    return 0;
  }
  // The status bar's slider takes the position it is scrolled to.
  afx_msg void OnSliderScroll(NMHDR* pNMHDR, LRESULT* pResult) {
    if (m_pDemoBars) OnDemoSliderScroll(*m_pDemoBars, reinterpret_cast<NMKTSCROLL*>(pNMHDR));
    *pResult = 0;
  }
  // A switch of the status bar is checked when clicked.
  afx_msg void OnSwitch(UINT nID) {
    if (!m_pDemoBars) return;
    CKTStatusBar& status = m_pDemoBars->statusBar;
    if (auto* pSwitches = DYNAMIC_DOWNCAST(CKTStatusBarSwitchPane, status.FindPane(kDemoSwitchPaneId)))
      pSwitches->SetChecked(nID);
    CString strText;
    strText.Format("视图 %u", nID - kDemoFirstSwitch + 1);
    status.SetPaneText(0, strText);
  }
  afx_msg void OnMessageBackup() {
    if (m_pDemoBars) m_pDemoBars->statusBar.SetPaneText(0, "备份完成");
  }
  // Loading the bars' state replaces their controls: the ones the frame
  // keeps are found again.
  void FindKeptControls() {
    CKTCommandBars* pBars = GetCommandBars();
    m_pProgress = nullptr;
    if (CKTToolBar* pEdit = pBars->GetToolBar(kEditToolBarId)) {
      for (int i = 0; i < pEdit->GetControlCount() && !m_pProgress; ++i)
        m_pProgress = DYNAMIC_DOWNCAST(CKTControlProgress, pEdit->GetControl(i));
    }
    CKTToolBar* pControlsBar = pBars->GetToolBar(kControlsToolBarId);
    m_pSearch = pControlsBar
                    ? DYNAMIC_DOWNCAST(CKTControlComboBox, pControlsBar->GetControls()->FindControl(kSearchCommand))
                    : nullptr;
  }
  // A toolbar of the other controls: a search combo that completes typed
  // names, a style list, a label, a check box, a radio button, a link and
  // a grid selector in a popup.
  void AddControlsToolBar(CKTCommandBars* pBars) {
    CKTToolBar* pBar = pBars->Add("控件", kControlsToolBarId);
    if (!pBar) return;
    CKTControls* pControls = pBar->GetControls();
    if (auto* pSearch = static_cast<CKTControlComboBox*>(pControls->AddByType(ktControlComboBox, kSearchCommand))) {
      pSearch->SetDropDownListStyle(TRUE);
      pSearch->EnableAutoComplete(TRUE);
      pSearch->SetEditHint("搜索");
      pSearch->SetWidth(kSearchWidth);
      for (const char* pEntry : kSearchEntries) pSearch->AddString(pEntry);
      m_pSearch = pSearch;
    }
    if (auto* pStyle = static_cast<CKTControlComboBox*>(pControls->AddByType(ktControlComboBox, kStyleCommand))) {
      for (const char* pEntry : kStyleEntries) pStyle->AddString(pEntry);
      pStyle->SetCurSel(0);
    }
    if (CKTControl* pLabel = pControls->AddByType(ktControlLabel, kLabelCommand)) {
      pLabel->SetCaption("选项:");
      pLabel->SetBeginGroup(TRUE);
    }
    if (CKTControl* pCheck = pControls->AddByType(ktControlCheckBox, kPhotoCheckCommand)) pCheck->SetCaption("精修");
    if (CKTControl* pRadio = pControls->AddByType(ktControlRadioButton, kAlbumRadioCommand)) pRadio->SetCaption("相册");
    if (CKTControl* pLink = pControls->AddControl(new CKTControlHyperlink, kLinkCommand)) {
      pLink->SetCaption("帮助");
      pLink->SetTooltip("http://localhost/");
      pLink->SetBeginGroup(TRUE);
    }
    // The Office 2007 look shows a gallery (its background and scroll
    // bar): a list of the studio's packages one row high, no taller than
    // the toolbar's buttons.
    if (g_nDemoTheme == ktThemeOffice2007) {
      if (CKTControlGalleryItems* pItems = CKTControlGalleryItems::CreateItems(pBars, kGalleryCommand)) {
        if (pItems->GetItemCount() == 0) {
          pItems->SetItemSize(CSize(0, kInlineGalleryRow));
          for (const char* pszItem : kInlineGalleryItems) pItems->AddItem(pszItem);
        }
      }
      if (auto* pGallery = static_cast<CKTControlGallery*>(pControls->AddControl(new CKTControlGallery, kGalleryCommand))) {
        pGallery->SetBeginGroup(TRUE);
        pGallery->SetWidth(kInlineGalleryWidth);
        pGallery->SetHeight(kInlineGalleryRow);
      }
    }
    if (CKTControl* pPopup = pControls->AddByType(ktControlPopup, kSelectorPopupCommand)) {
      pPopup->SetCaption("表格");
      if (CKTCommandBar* pGrid = pPopup->GetCommandBar())
        pGrid->GetControls()->AddControl(new CKTControlSelector, kSelectorCommand);
    }
  }
  // The File menu lists the demo's recent files before Exit.
  void AddRecentFiles(CKTCommandBars* pBars) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return;
    if (!pApp->m_pRecentFileList) {
      pApp->m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 4);
      for (const char* pFile : kRecentFiles) pApp->m_pRecentFileList->Add(pFile);
    }
    CKTMenuBar* pMenuBar = pBars->GetMenuBar();
    CKTControl* pFile = pMenuBar ? pMenuBar->GetControl(0) : nullptr;
    CKTCommandBar* pFileMenu = pFile ? pFile->GetCommandBar() : nullptr;
    if (!pFileMenu) return;
    const int nExit = pFileMenu->GetControls()->IndexOf(ID_APP_EXIT);
    CKTControl* pRecent =
        pFileMenu->GetControls()->AddByType(ktControlButton, KT_ID_RECENTFILELIST, nullptr, nExit, FALSE);
    if (pRecent) {
      pRecent->SetCaption("最近的文件");
      pRecent->SetBeginGroup(TRUE);
    }
  }
  // The bars' state is saved at every close; the frame gives its
  // non-client area back first.
  afx_msg void OnClose() {
    SaveCommandBars(kStateProfile);
    if (m_pDemoBars) m_pDemoBars->rebar.SaveState(kStateProfile);
    delete m_pFrameHook;
    m_pFrameHook = nullptr;
    CKTFrameWnd::OnClose();
  }
  // The floating toolbar stands at a fixed place of the frame.
  void PlaceFloatingToolBar() {
    if (m_bStateLoaded || !m_pFloating || !m_pFloating->GetSafeHwnd()) return;
    CPoint pt(kFloatingX, kFloatingY);
    if (CWnd* pView = GetDlgItem(AFX_IDW_PANE_FIRST)) {
      CRect rcView;
      pView->GetWindowRect(&rcView);
      ScreenToClient(&rcView);
      pt.y = std::max<int>(pt.y, rcView.top + kFloatingBelowView);
    }
    ClientToScreen(&pt);
    CSize size = m_pFloating->CalcDynamicLayout(-1, 0x46);
    m_pFloating->SetWindowPos(nullptr, pt.x, pt.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  LRESULT OnTakeScreenshot(WPARAM, LPARAM) {
    // Bars redraw by invalidating: their paints come after posted
    // messages, so they are done here before the picture is taken.
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (m_pFloating && m_pFloating->GetSafeHwnd()) m_pFloating->UpdateWindow();
    if (IsCustomizeRun() || IsImageEditorRun()) {
      PostMessage(IsCustomizeRun() ? kRunCustomize : kRunImageEditor);
      return 0;
    }
    DemoScreenshot(this, DemoScreenshotPath());
    PostMessage(kRestOnUndo);
    return 0;
  }
  LRESULT OnOpenFileMenu(WPARAM, LPARAM) {
    platform::display::InjectKey(VK_MENU, 0x38, true);
    if (!HasSwitch("--keytips")) {
      platform::display::InjectKey('F', 0x21, true);
      platform::display::InjectKey('F', 0x21, false);
    }
    platform::display::InjectKey(VK_MENU, 0x38, false);
    // A timer comes after the input the keys made, so the menu is open (or,
    // with the keyboard tips, the menu bar shows its tips).
    SetTimer(kMenuShotTimer, HasSwitch("--keytips") ? kKeyTipsDelay : kMenuShotDelay, nullptr);
    return 0;
  }
  LRESULT OnMoveBars(WPARAM, LPARAM) {
    CKTCommandBars* pBars = GetCommandBars();
    if (CKTToolBar* pStandard = pBars->GetToolBar(IDR_SDIDEMO)) pBars->DockCommandBar(pStandard, ktBarLeft);
    if (m_pFloating && m_pFloating->GetSafeHwnd()) {
      CPoint pt(kMovedFloatingX, kMovedFloatingY);
      ClientToScreen(&pt);
      m_pFloating->SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    pBars->RecalcFrameLayout(FALSE);
    DemoScreenshot(this, SuffixedScreenshotPath("-closing"));
    if (m_pFrameHook)
      SetTimer(kFrameScriptTimer, kFrameScriptDelay, nullptr);
    else
      PostMessage(WM_CLOSE);
    return 0;
  }
  // The screen point at the middle of a caption button.
  CPoint CaptionButtonPoint(UINT nId) {
    CKTControls* pButtons = m_pFrameHook->GetCaptionButtons();
    const int nIndex = pButtons->IndexOf(static_cast<int>(nId));
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (nIndex < 0) return rcWindow.TopLeft();
    return pButtons->GetAt(nIndex)->GetRect().CenterPoint() + rcWindow.TopLeft();
  }
  static void Click(CPoint pt) {
    platform::display::InjectMouseMove(pt.x, pt.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
  }
  // The frame while another program's window is the active one, away from
  // the frame's caption; the frame is active again afterwards.
  void ShootInactiveFrame() {
    CRect rc;
    GetWindowRect(&rc);
    CWnd other;
    const CRect rcOther(rc.left, rc.bottom + kOtherWindowGap, rc.left + kOtherWindowSize.cx,
                        rc.bottom + kOtherWindowGap + kOtherWindowSize.cy);
    if (!other.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "其他窗口",
                        WS_POPUP | WS_CAPTION | WS_VISIBLE, rcOther, nullptr, 0))
      return;
    other.SetActiveWindow();
    other.UpdateWindow();
    DemoScreenshot(this, SuffixedScreenshotPath("-frame-inactive"));
    other.DestroyWindow();
    SetActiveWindow();
  }
  // One step of the frame's script; each shows the result of the one before.
  void StepFrameScript() {
    CRect rc;
    GetWindowRect(&rc);
    std::printf("tams: frame step %d: %d x %d%s%s\n", m_nFrameStep, rc.Width(), rc.Height(),
                IsZoomed() ? ", maximized" : "", m_pFrameHook->GetHotButton() ? ", a caption button hot" : "");
    std::fflush(stdout);
    switch (m_nFrameStep++) {
      case 0: {
        const CPoint pt = CaptionButtonPoint(SC_MAXIMIZE);
        platform::display::InjectMouseMove(pt.x, pt.y);
        break;
      }
      case 1: {
        // Close pressed: the button tracks the mouse until it is let go.
        DemoScreenshot(this, SuffixedScreenshotPath("-frame-hot"));
        const CPoint pt = CaptionButtonPoint(SC_CLOSE);
        platform::display::InjectMouseMove(pt.x, pt.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
        break;
      }
      case 2: {
        // ... and let go away from it: no click.
        DemoScreenshot(this, SuffixedScreenshotPath("-frame-pressed"));
        const CPoint pt = rc.CenterPoint();
        platform::display::InjectMouseMove(pt.x, pt.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
        break;
      }
      case 3:
        ShootInactiveFrame();
        Click(CaptionButtonPoint(SC_MAXIMIZE));
        break;
      case 4:
        DemoScreenshot(this, SuffixedScreenshotPath("-frame-maximized"));
        Click(CaptionButtonPoint(SC_RESTORE));
        break;
      case 5: {
        // The right border is grabbed, dragged and let go, a tick apart.
        DemoScreenshot(this, SuffixedScreenshotPath("-frame-restored"));
        m_ptBorder = CPoint(rc.right - 2, rc.CenterPoint().y);
        platform::display::InjectMouseMove(m_ptBorder.x, m_ptBorder.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, m_ptBorder.x, m_ptBorder.y);
        break;
      }
      case 6:
        platform::display::InjectMouseMove(m_ptBorder.x + kFrameWidening, m_ptBorder.y);
        break;
      case 7:
        platform::display::InjectMouseButton(platform::display::MouseButton::Left, false,
                                             m_ptBorder.x + kFrameWidening, m_ptBorder.y);
        break;
      case 8:
        DemoScreenshot(this, SuffixedScreenshotPath("-frame-resized"));
        KillTimer(kFrameScriptTimer);
        Click(CaptionButtonPoint(SC_CLOSE));
        break;
      default:
        KillTimer(kFrameScriptTimer);
        PostMessage(WM_CLOSE);
        break;
    }
  }
  afx_msg void OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kDemoProgressTimer) {
      StepDemoProgress(m_pProgress);
      if (m_pDemoBars && m_pDemoBars->pProgress) m_pDemoBars->pProgress->SetPos((m_pDemoBars->pProgress->GetPos() + 5) % 101);
      return;
    }
    if (nIDEvent == kFrameScriptTimer && m_pFrameHook) {
      StepFrameScript();
      return;
    }
    if (nIDEvent == kCustomizeShotTimer || nIDEvent == kContextMenuShotTimer || nIDEvent == kEditorShotTimer) {
      KillTimer(nIDEvent);
      OnCustomizeShotTimer(nIDEvent);
      return;
    }
    if (nIDEvent != kMenuShotTimer && nIDEvent != kComboShotTimer && nIDEvent != kToolbarsShotTimer &&
        nIDEvent != kGalleryShotTimer && nIDEvent != kTipShotTimer) {
      CKTFrameWnd::OnTimer(nIDEvent);
      return;
    }
    KillTimer(nIDEvent);
    if (nIDEvent == kMenuShotTimer) {
      DemoScreenshot(this, HasSwitch("--keytips") ? SuffixedScreenshotPath("-keytips") : DemoMenuScreenshotPath());
      CKTCommandBars::ClosePopups(GetCommandBars());
      if (CKTMenuBar* pMenuBar = GetCommandBars()->GetMenuBar()) pMenuBar->SetTrackingMode(0);
      PostMessage(kOpenComboList);
    } else if (nIDEvent == kComboShotTimer) {
      DemoScreenshot(this, SuffixedScreenshotPath("-combo"));
      if (m_pSearch) m_pSearch->OnKeyboardHookKeyDown(VK_ESCAPE, 0);
      CKTCommandBars::ClosePopups(GetCommandBars());
      PostMessage(kOpenToolbarsMenu);
    } else if (nIDEvent == kToolbarsShotTimer) {
      DemoScreenshot(this, SuffixedScreenshotPath("-toolbars"));
      CKTCommandBars::ClosePopups(GetCommandBars());
      PostMessage(kOpenGalleryPopup);
    } else if (nIDEvent == kGalleryShotTimer) {
      DemoScreenshot(this, SuffixedScreenshotPath("-gallery"));
      CKTCommandBars::ClosePopups(GetCommandBars());
      PostMessage(m_bStateLoaded ? WM_CLOSE : kMoveBars);
    } else if (nIDEvent == kTipShotTimer) {
      DemoScreenshot(this, SuffixedScreenshotPath("-tip"));
      CRect rc;
      GetWindowRect(&rc);
      platform::display::InjectMouseMove(rc.left + rc.Width() / 2, rc.bottom - 1);
      PostMessage(kOpenFileMenu);
    }
  }
  // The toolbars context menu: the Customize entry gets its caption here.
  LRESULT OnToolbarsContextMenu(WPARAM, LPARAM lParam) {
    CKTCommandBar* pPopup = reinterpret_cast<CKTCommandBar*>(lParam);
    if (CKTControl* pCustomize = pPopup ? pPopup->GetControls()->FindControlEx(0, KT_ID_CUSTOMIZE, FALSE, FALSE) : nullptr)
      pCustomize->SetCaption("自定义(&C)...");
    return 0;
  }
  // The search combo takes the focus and F4 opens its list.
  LRESULT OnOpenComboList(WPARAM, LPARAM) {
    if (m_pSearch && m_pSearch->GetEditCtrl() && m_pSearch->GetEditCtrl()->GetSafeHwnd()) {
      m_pSearch->GetEditCtrl()->SetFocus();
      platform::display::InjectKey(VK_F4, 0x3E, true);
      platform::display::InjectKey(VK_F4, 0x3E, false);
    }
    SetTimer(kComboShotTimer, kMenuShotDelay, nullptr);
    return 0;
  }
  // A right click on the controls toolbar shows the toolbars menu.
  LRESULT OnOpenToolbarsMenu(WPARAM, LPARAM) {
    SetTimer(kToolbarsShotTimer, kMenuShotDelay, nullptr);
    if (CKTToolBar* pBar = GetCommandBars()->GetToolBar(kControlsToolBarId)) {
      CRect rc;
      pBar->GetWindowRect(&rc);
      const int x = rc.right - 4;
      const int y = rc.CenterPoint().y;
      platform::display::InjectMouseMove(x, y);
      platform::display::InjectMouseButton(platform::display::MouseButton::Right, true, x, y);
      platform::display::InjectMouseButton(platform::display::MouseButton::Right, false, x, y);
    }
    return 0;
  }
  // The gallery toolbar's split button opens its popup gallery.
  LRESULT OnOpenGalleryPopup(WPARAM, LPARAM) {
    if (CKTToolBar* pBar = GetCommandBars()->GetToolBar(kDemoGalleryToolBarId)) {
      const int nSplit = pBar->GetControls()->IndexOf(kDemoGallerySplitCommand);
      if (nSplit >= 0) pBar->SetPopupControl(nSplit, FALSE);
    }
    SetTimer(kGalleryShotTimer, kMenuShotDelay, nullptr);
    return 0;
  }
  // The mouse onto the edit toolbar's first button, where it rests.
  LRESULT OnRestOnUndo(WPARAM, LPARAM) {
    if (CKTControl* pUndo = m_pFloating && m_pFloating->GetSafeHwnd() ? m_pFloating->GetControl(0) : nullptr) {
      CPoint pt = pUndo->GetRect().CenterPoint();
      m_pFloating->ClientToScreen(&pt);
      platform::display::InjectMouseMove(pt.x, pt.y);
      platform::display::InjectMouseMove(pt.x + 1, pt.y);
    }
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (m_pFloating && m_pFloating->GetSafeHwnd()) m_pFloating->UpdateWindow();
    DemoScreenshot(this, SuffixedScreenshotPath("-tip-before"));
    SetTimer(kTipShotTimer, kTipWait, nullptr);
    return 0;
  }
  // A gallery's preview notification goes to the view's line.
  LRESULT OnControlNotify(WPARAM, LPARAM lParam) {
    const CString strLine = DescribeDemoGalleryNotification(reinterpret_cast<NMKTCONTROL*>(lParam));
    if (!strLine.IsEmpty()) {
      m_strGalleryPreview = strLine;
      if (CView* pView = GetActiveView()) pView->Invalidate();
    }
    return 0;
  }
  // The frame takes the Customize command: its bars are customisable
  // (Alt+drag moves a button to another toolbar, Ctrl+Alt copies it) and
  // the command opens the customise sheet, whose commands page lists the
  // demo menu's categories, the standard toolbar, a new menu and all
  // commands.
  afx_msg void OnCustomize() { RunCustomizeSheet(kToolbarsPage); }
  void RunCustomizeSheet(int nPage) {
    CKTCustomizeSheet sheet(GetCommandBars(), static_cast<UINT>(nPage));
    CKTCustomizeCommandsPage* pCommands = sheet.GetCommandsPage();
    pCommands->AddCategories(IDR_SDIDEMO);
    pCommands->AddToolbarCategory("标准", IDR_SDIDEMO);
    pCommands->InsertNewMenuCategory(kNewMenuCategoryName);
    pCommands->InsertAllCommandsCategory(kAllCommandsCategoryName, -1, TRUE);
    m_pSheet = &sheet;
    sheet.DoModal();
    m_pSheet = nullptr;
  }
  LRESULT OnRunCustomize(WPARAM, LPARAM) {
    const bool bShot = !DemoScreenshotPath().empty();
    if (bShot) SetTimer(kCustomizeShotTimer, kMenuShotDelay, nullptr);
    RunCustomizeSheet(SwitchValue("--customize") == "commands" ? kCommandsPage : kToolbarsPage);
    if (bShot) PostMessage(WM_CLOSE);
    return 0;
  }
  LRESULT OnRunImageEditor(WPARAM, LPARAM) {
    const bool bShot = !DemoScreenshotPath().empty();
    CKTImageEditorDlg dlg(this, TRUE);
    CKTImageManagerIcon* pIcon = GetCommandBars()->GetImageManager()->GetImage(ID_FILE_NEW, 16);
    if (pIcon) dlg.LoadFrom(&pIcon->GetNormalImage());
    m_pEditor = &dlg;
    if (bShot) SetTimer(kEditorShotTimer, kMenuShotDelay, nullptr);
    if (dlg.DoModal() == IDOK) {
      CKTImageManagerIconImage image;
      dlg.SaveTo(&image);
      if (!image.IsEmpty() && pIcon) pIcon->SetNormalIcon(image);
      GetCommandBars()->RedrawCommandBars();
    }
    m_pEditor = nullptr;
    if (bShot) PostMessage(WM_CLOSE);
    return 0;
  }
  // The scripted steps of the screenshot runs, inside the sheet's, the
  // menu's and the editor's loops.
  void OnCustomizeShotTimer(UINT_PTR nIDEvent) {
    CKTCommandBars* pBars = GetCommandBars();
    if (nIDEvent == kCustomizeShotTimer && m_pSheet) {
      CKTToolBar* pStandard = pBars->GetToolBar(IDR_SDIDEMO);
      CKTControl* pControl = pStandard ? pStandard->GetControl(0) : nullptr;
      if (pControl) {
        pBars->SetDragControl(pControl);
        CRect rc = pControl->GetRect();
        pStandard->ClientToScreen(&rc);
        SetTimer(kContextMenuShotTimer, kMenuShotDelay, nullptr);
        m_pSheet->TrackContextMenu(rc.left + rc.Width() / 2, rc.bottom);
      }
      if (m_pSheet && m_pSheet->GetDlgItem(IDCANCEL)) m_pSheet->GetDlgItem(IDCANCEL)->SendMessage(BM_CLICK);
    } else if (nIDEvent == kContextMenuShotTimer) {
      DemoScreenshot(this, DemoScreenshotPath());
      GetThreadMouseManager()->SendTrackLost();
    } else if (nIDEvent == kEditorShotTimer && m_pEditor) {
      CKTImageEditorPicture& canvas = m_pEditor->GetPicture();
      const CSize cell = canvas.GetCellSize();
      auto press = [&](int x, int y) {
        const LPARAM lParam = MAKELPARAM(x * cell.cx + cell.cx / 2, y * cell.cy + cell.cy / 2);
        canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        canvas.SendMessage(WM_LBUTTONUP, 0, lParam);
      };
      m_pEditor->GetCustomPicker().SetColor(RGB(220, 30, 30));
      m_pEditor->SelectPicker(&m_pEditor->GetCustomPicker());
      for (int i = 0; i < kDrawnPixels; ++i) press(9 + i % 3, 9 + i);
      m_pEditor->SelectPicker(m_pEditor->GetPalettePicker(14));  // blue
      for (int i = 0; i < kDrawnPixels; ++i) press(2 + i, 14);
      m_pEditor->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
      DemoScreenshot(m_pEditor, DemoScreenshotPath());
      m_pEditor->EndDialog(IDCANCEL);
    }
  }
  afx_msg void OnAbout() { MessageBox("婚纱影楼客户管理的命令栏演示。", "关于演示", MB_OK | MB_ICONINFORMATION); }
  DECLARE_MESSAGE_MAP()

 public:
  CString m_strGalleryPreview;  // the last preview notification of a gallery
  CString m_strGalleryChoice;   // the last item chosen

 private:
  CKTToolBar* m_pFloating = nullptr;  // the manager's
  bool m_bStateLoaded = false;        // started with --load-state
  CKTControlProgress* m_pProgress = nullptr;  // the toolbar's
  CComboBox m_combo;                          // hosted on the toolbar
  CKTControlComboBox* m_pSearch = nullptr;    // the controls toolbar's
  CKTOffice2007FrameHook* m_pFrameHook = nullptr;  // with --frame-hook; owned
  int m_nFrameStep = 0;                            // the frame script's next step
  CPoint m_ptBorder;                               // where the script grabs the border
  std::unique_ptr<DemoBars> m_pDemoBars;      // with "--bars"
  CKTCustomizeSheet* m_pSheet = nullptr;      // while the customise sheet runs
  CKTImageEditorDlg* m_pEditor = nullptr;     // while the image editor runs
};
IMPLEMENT_DYNCREATE(DemoFrame, CKTFrameWnd)
BEGIN_MESSAGE_MAP(DemoFrame, CKTFrameWnd)
  ON_WM_CREATE()
  ON_MESSAGE(kTakeScreenshot, OnTakeScreenshot)
  ON_MESSAGE(kOpenFileMenu, OnOpenFileMenu)
  ON_MESSAGE(kOpenComboList, OnOpenComboList)
  ON_MESSAGE(WM_KT_TOOLBARSCONTEXTMENU, OnToolbarsContextMenu)
  ON_MESSAGE(kOpenToolbarsMenu, OnOpenToolbarsMenu)
  ON_MESSAGE(kOpenGalleryPopup, OnOpenGalleryPopup)
  ON_MESSAGE(kRestOnUndo, OnRestOnUndo)
  ON_MESSAGE(kMoveBars, OnMoveBars)
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnControlNotify)
  ON_MESSAGE(kRunCustomize, OnRunCustomize)
  ON_MESSAGE(kRunImageEditor, OnRunImageEditor)
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_COMMAND(kAboutCommand, OnAbout)
  ON_COMMAND(KT_ID_CUSTOMIZE, OnCustomize)
  ON_NOTIFY(KT_SBN_SCROLL, kDemoSliderPaneId, OnSliderScroll)
  ON_COMMAND_RANGE(kDemoFirstSwitch, kDemoLastSwitch, OnSwitch)
  ON_COMMAND(kDemoMessageShowCommand, OnMessageBackup)
END_MESSAGE_MAP()

// Below the bars the view lists the command bars' state: the bars, the
// dock bars, the options and the menu commands' shortcuts.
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
    DrawHeading(pDC, kMargin, y, "命令栏");
    for (int i = 0; i < pBars->GetCount(); ++i) DrawBar(pDC, pBars->GetAt(i), y);
    y += kLineHeight / 2;
    DrawHeading(pDC, kMargin, y, "停靠栏");
    for (int i = 0; i < 4; ++i) DrawDockBar(pDC, pFrame, pBars->GetDockBar(i), y);
    y += kLineHeight / 2;
    DrawHeading(pDC, kMargin, y, "选项");
    DrawOptions(pDC, pBars, y);
    // The scroll bar goes below the first column's last row.
    if (y != m_nTextBottom) {
      m_nTextBottom = y;
      PlaceScrollBar();
    }
    y = kMargin;
    DrawHeading(pDC, kSecondColumn, y, "菜单命令的快捷键");
    DrawShortcuts(pDC, pBars, y);
    y += kLineHeight / 2;
    DrawHeading(pDC, kSecondColumn, y, "图库");
    Line(pDC, kSecondColumn, y, pFrame->m_strGalleryPreview.IsEmpty() ? CString("预览: -") : pFrame->m_strGalleryPreview);
    Line(pDC, kSecondColumn, y, pFrame->m_strGalleryChoice.IsEmpty() ? CString("选择: -") : pFrame->m_strGalleryChoice);
    pDC->SelectObject(pOld);
  }
  void OnInitialUpdate() override {
    CView::OnInitialUpdate();
    if (DemoFrame* pFrame = DYNAMIC_DOWNCAST(DemoFrame, GetParentFrame())) pFrame->PlaceFloatingToolBar();
    CreateScrollBar();
  }

 protected:
  // The toolbar's commands handled here; Cut is left without a handler.
  afx_msg void OnHandled() {}
  afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
  // The controls toolbar's commands and the recent files do nothing here.
  afx_msg void OnControlCommand(UINT) {}
  // A gallery's item chosen (the combo box chooses from its gallery).
  afx_msg void OnGalleryCommand(UINT nId) {
    DemoFrame* pFrame = DYNAMIC_DOWNCAST(DemoFrame, GetParentFrame());
    if (!pFrame) return;
    const UINT nItems = nId == kDemoGalleryComboCommand ? kDemoGalleryStyleCommand : kDemoGalleryCommand;
    pFrame->m_strGalleryChoice = DescribeDemoGalleryChoice(pFrame->GetCommandBars(), nItems);
    Invalidate();
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    PlaceScrollBar();
  }
  // The toolkit scroll bar moves as an application's would.
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    int n = m_scrollBar.GetScrollPos();
    switch (nSBCode) {
      case SB_LINELEFT: n -= 1; break;
      case SB_LINERIGHT: n += 1; break;
      case SB_PAGELEFT: n -= kScrollBarPage; break;
      case SB_PAGERIGHT: n += kScrollBarPage; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: n = static_cast<short>(nPos); break;
      default: return;
    }
    m_scrollBar.SetScrollPos(n, TRUE);
  }
  DECLARE_MESSAGE_MAP()

  void CreateScrollBar() {
    if (m_scrollBar.GetSafeHwnd()) return;
    if (!m_scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, kScrollBarId)) return;
    if (DemoFrame* pFrame = DYNAMIC_DOWNCAST(DemoFrame, GetParentFrame()))
      m_scrollBar.SetCommandBars(pFrame->GetCommandBars());
    SCROLLINFO si = {sizeof(si), SIF_ALL, 0, kScrollBarMax, kScrollBarPage, 0, 0};
    m_scrollBar.SetScrollInfo(&si, TRUE);
    PlaceScrollBar();
  }
  void PlaceScrollBar() {
    if (!m_scrollBar.GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    // At the bottom of the view, but never over the text of the first
    // column.
    const int nTop = std::max<int>(rc.bottom - kMargin - kScrollBarHeight, m_nTextBottom + kMargin / 2);
    m_scrollBar.MoveWindow(kMargin, nTop, kSecondColumn - 2 * kMargin, kScrollBarHeight);
  }

  CKTCommandBarScrollBarCtrl m_scrollBar;
  int m_nTextBottom = 0;  // below the first column's text, as last drawn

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
  static void DrawBar(CDC* pDC, CKTToolBar* pBar, int& y) {
    static const LPCSTR kPositions[] = {"上", "下", "左", "右", "浮动", "弹出", "列表", "无"};
    const int nPosition = pBar->GetPosition();
    CString line;
    line.Format("%-10s %-6u %-4s %d 个控件", pBar->GetTitle().GetString(), pBar->GetBarID(),
                nPosition >= 0 && nPosition < 8 ? kPositions[nPosition] : "?", pBar->GetControlCount());
    Line(pDC, kMargin, y, line);
  }
  static void DrawDockBar(CDC* pDC, CWnd* pFrame, CKTDockBar* pDock, int& y) {
    if (!pDock) return;
    CString strText;
    pDock->GetWindowText(strText);
    CRect rc;
    pDock->GetWindowRect(&rc);
    pFrame->ScreenToClient(&rc);
    CString line;
    line.Format("%-12s 0x%04X  %d 条  (%ld, %ld)-(%ld, %ld)", strText.GetString(), pDock->GetDlgCtrlID(),
                pDock->GetDockedCount(), static_cast<long>(rc.left), static_cast<long>(rc.top),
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
        {"ToolBarScreenTips", pOptions->ToolBarScreenTips},
        {"ToolBarAccelTips", pOptions->ToolBarAccelTips},
        {"Animation", pOptions->Animation},
        {"KeyboardCuesUse", pOptions->KeyboardCuesUse},
    };
    CString line;
    for (const Row& r : rows) {
      line.Format("%-22s %d", r.name, r.value);
      Line(pDC, kMargin, y, line);
    }
    line.Format("下划线提示: %s, %s", pBars->IsKeyboardCuesAuto() ? "自动 (按 Alt 显示)" : "固定",
                pBars->IsKeyboardCuesVisible() ? "显示" : "隐藏");
    Line(pDC, kMargin, y, line);
  }
  static void DrawShortcuts(CDC* pDC, CKTCommandBars* pBars, int& y) {
    std::vector<MenuCommand> commands;
    CMenu menu;
    if (menu.LoadMenu(IDR_SDIDEMO)) CollectCommands(menu.GetSafeHmenu(), commands);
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
BEGIN_MESSAGE_MAP(DemoView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_COMMAND(0xE101, OnHandled)
  ON_COMMAND(kDemoQuantityCommand, OnHandled)
  ON_COMMAND(0xE103, OnHandled)
  ON_COMMAND(kCheckedCommand, OnHandled)
  ON_COMMAND(0xE125, OnHandled)
  ON_COMMAND(0xE12B, OnHandled)
  ON_UPDATE_COMMAND_UI(kCheckedCommand, OnUpdateChecked)
  ON_COMMAND_RANGE(kSearchCommand, kSelectorCommand, OnControlCommand)
  ON_COMMAND_RANGE(kDemoGalleryCommand, kDemoGalleryStyleCommand, OnGalleryCommand)
  ON_COMMAND_RANGE(0xE110, 0xE11F, OnControlCommand)
END_MESSAGE_MAP()

class DemoApp : public DemoDocumentApp {
 public:
  BOOL InitInstance() override {
    SetRegistryKey(kRegistryKey);
    return OpenDemoDocument(new CSingleDocTemplate(IDR_SDIDEMO, RUNTIME_CLASS(DemoDoc), RUNTIME_CLASS(DemoFrame),
                                                   RUNTIME_CLASS(DemoView)),
                            CRect(40, 30, 800, 510), kTakeScreenshot);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DemoApp, DemoDocumentApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

}  // namespace

int RunCommandBarsDemo(int nTheme, int nToolTipKind, bool bAnimate) {
  g_nDemoTheme = nTheme;
  g_nDemoToolTipKind = nToolTipKind;
  g_bDemoAnimate = bAnimate;
  DemoApp app;
  return AfxRunMain();
}
