// The ribbon demonstration's extras for the frame and the interaction.
//
// "--frame": the ribbon takes the frame's caption through its frame hook
// (title, caption buttons, the context header of 格式 and 排列 over the
// caption) and the quick-access toolbar gets copies of three commands of
// 开始, added through the quick-access collection.
//
// "--show <what>" replaces the demo's screenshot run: the frame's first
// screenshot message is caught here, the scene is set up, and after a short
// wait the screen is written to the screenshot path and the frame closes:
//   collapsed  the popup of the first collapsed group of 开始: the frame is
//              narrowed first, when needed, until a group collapses (at 560
//              pixels the groups only shrink; from 460 down 编辑
//              collapses);
//   minimized  the ribbon minimised with the selected tab's popup open;
//   keytips    Alt pressed and released, the level-1 keyboard tips shown;
//   keytips-home  then H: the level-2 tips of 开始's controls;
//   wheel      the mouse rests on 粘贴 until its tooltip shows (written with
//              "-tip" before the name's extension), then the wheel turns
//              over the ribbon: the next tab is selected and the tooltip
//              has gone before the mouse moves again;
//   styles     the style gallery as it stands (written with "-gallery"
//              before the name's extension), then a click on its popup
//              button: every style dropped over it;
//   fonts      a click on the font name box's button: the faces' list
//              dropped under it, the chosen face (the last) hot;
//   fonts-wheel  then a notch of the wheel away from the user where the
//              mouse rests: the list shows the faces above.
#include "demos/ribbon_demo_frame.h"

#include <cstring>
#include <string>

#include "demos/demo_document_app.h"
#include "demos/ribbon_demo_res.h"
#include "platform/afx/afx_win.h"
#include "platform/kernel/cmdline.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/frame_wnd.h"
#include "toolkit/foundation/hook_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"

namespace {

// The wait before the scene's screenshot, and its timer on the frame.
constexpr UINT_PTR kSceneTimer = 0x7A11;
constexpr UINT kSceneDelay = 400;
// How the collapsed scene narrows the frame, and how far at most.
constexpr int kNarrowingStep = 40;
constexpr int kNarrowestFrame = 300;
// How long the wheel scene's mouse rests before the tooltip's picture.
constexpr UINT kTooltipWait = 1500;
// One notch of the wheel, towards the user: the next tab.
constexpr int kWheelNotch = -120;
// How far inside the style gallery's bottom right corner the styles scene
// clicks: in its popup button.
constexpr int kPopupButtonInset = 6;
// How far inside the font name box's bottom right corner the fonts scene
// clicks: in its drop-down button.
constexpr int kDropButtonInset = 5;
// The commands of 开始 the quick-access toolbar gets copies of.
const UINT kQuickAccessCommands[] = {ID_RIBBONDEMO_CUT, ID_RIBBONDEMO_COPY, ID_RIBBONDEMO_BOLD};

BOOL HasSwitch(const char* pszSwitch) {
  for (int i = 1; i < __argc; ++i)
    if (std::strcmp(__argv[i], pszSwitch) == 0) return TRUE;
  return FALSE;
}

std::string SwitchValue(const char* pszSwitch) {
  for (int i = 1; i + 1 < __argc; ++i)
    if (std::strcmp(__argv[i], pszSwitch) == 0) return __argv[i + 1];
  return std::string();
}

void AddQuickAccessCopies(CKTRibbonBar* pRibbon) {
  CKTRibbonTab* pHome = pRibbon->FindTab(IDS_RIBBONDEMO_HOME);
  if (!pHome) return;
  for (UINT nId : kQuickAccessCommands) {
    CKTRibbonGroups* pGroups = pHome->GetGroups();
    for (int i = 0; i < pGroups->GetCount(); ++i) {
      if (CKTControl* pControl = pGroups->GetAt(i)->FindControl(static_cast<int>(nId))) {
        if (CKTControl* pCopy = pRibbon->GetQuickAccessControls()->AddCopy(pControl)) pCopy->SetStyle(ktButtonIcon);
        break;
      }
    }
  }
}

// Sets up one scene on the frame's first screenshot message, and writes the
// screen when its timer fires.
class SceneListener : public CKTHookManagerHookAble {
 public:
  SceneListener(CFrameWnd* pFrame, std::string scene, UINT nScreenshotMessage)
      : m_pFrame(pFrame), m_scene(std::move(scene)), m_nScreenshotMessage(nScreenshotMessage) {
    m_bDeleteWithWindow = TRUE;
  }

  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT& lResult) override {
    if (hWnd != m_pFrame->GetSafeHwnd()) return 0;
    if (nMessage == m_nScreenshotMessage) {
      SetUpScene();
      ::SetTimer(hWnd, kSceneTimer, m_scene == "wheel" ? kTooltipWait : kSceneDelay, nullptr);
      lResult = 0;
      return 1;
    }
    if (nMessage == WM_TIMER && wParam == kSceneTimer) {
      ::KillTimer(hWnd, kSceneTimer);
      if (m_scene == "wheel" && !m_bWheelTurned) {
        TurnWheelUnderTooltip();
        ::SetTimer(hWnd, kSceneTimer, kSceneDelay, nullptr);
        lResult = 0;
        return 1;
      }
      DemoScreenshot(m_pFrame, DemoScreenshotPath());
      CKTCommandBars::ClosePopups(Ribbon() ? Ribbon()->GetCommandBars() : nullptr);
      m_pFrame->PostMessage(WM_CLOSE);
      lResult = 0;
      return 1;
    }
    return 0;
  }

 private:
  CKTRibbonBar* Ribbon() const {
    CKTFrameWnd* pFrame = DYNAMIC_DOWNCAST(CKTFrameWnd, m_pFrame);
    CKTCommandBars* pCommandBars = pFrame ? pFrame->GetCommandBars() : nullptr;
    return KTGetRibbonBar(pCommandBars ? pCommandBars->GetMenuBar() : nullptr);
  }

  void SetUpScene() {
    CKTRibbonBar* pRibbon = Ribbon();
    if (!pRibbon) return;
    if (m_scene == "collapsed") {
      CKTRibbonGroup* pReduced = FirstReducedGroup(pRibbon);
      CRect rc;
      m_pFrame->GetWindowRect(&rc);
      while (!pReduced && rc.Width() > kNarrowestFrame) {
        rc.right -= kNarrowingStep;
        m_pFrame->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFrame->RecalcLayout();
        pRibbon->RecalcLayoutNow();
        pReduced = FirstReducedGroup(pRibbon);
      }
      if (pReduced) {
        m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        pRibbon->SetPopupControl(pReduced->GetControlGroupPopup()->GetIndex(), FALSE);
      }
    } else if (m_scene == "minimized") {
      pRibbon->SetMinimized(TRUE);
      pRibbon->GetControlTab()->ShowSelectedTabPopup(FALSE);
    } else if (m_scene == "wheel") {
      // The mouse onto 粘贴, where it rests.
      CKTRibbonTab* pTab = pRibbon->GetSelectedTab();
      CKTRibbonGroups* pGroups = pTab ? pTab->GetGroups() : nullptr;
      for (int i = 0; pGroups && i < pGroups->GetCount(); ++i) {
        if (CKTControl* pPaste = pGroups->GetAt(i)->FindControl(ID_RIBBONDEMO_PASTE)) {
          CPoint pt = pPaste->GetRect().CenterPoint();
          pRibbon->ClientToScreen(&pt);
          m_ptMouse = pt;
          platform::display::InjectMouseMove(pt.x, pt.y);
          break;
        }
      }
    } else if (m_scene == "styles") {
      DemoScreenshot(m_pFrame, SuffixedPath("-gallery"));
      ClickControl(pRibbon, ID_RIBBONDEMO_STYLE_GALLERY, kPopupButtonInset);
    } else if (m_scene == "fonts" || m_scene == "fonts-wheel") {
      const CPoint pt = ClickControl(pRibbon, ID_RIBBONDEMO_FONT_NAME, kDropButtonInset);
      if (m_scene == "fonts-wheel") platform::display::InjectMouseWheel(-kWheelNotch, pt.x, pt.y);
    } else if (m_scene == "keytips" || m_scene == "keytips-home") {
      // Alt as the keyboard gives it: down, then up; then H for 开始.
      platform::display::InjectKey(VK_MENU, 0x38, true);
      platform::display::InjectKey(VK_MENU, 0x38, false);
      if (m_scene == "keytips-home") {
        platform::display::InjectKey('H', 0x23, true);
        platform::display::InjectKey('H', 0x23, false);
      }
    }
  }

  // The wheel scene's turn: the tooltip's picture, then one notch of the
  // wheel where the mouse rests.
  void TurnWheelUnderTooltip() {
    m_bWheelTurned = TRUE;
    DemoScreenshot(m_pFrame, SuffixedPath("-tip"));
    platform::display::InjectMouseWheel(kWheelNotch, m_ptMouse.x, m_ptMouse.y);
  }

  // A click inside a control of the selected tab, nInset pixels in from its
  // bottom right corner: in the style gallery's popup button (the lowest of
  // its three buttons), in a combo box's drop-down button. Where it
  // clicked, on the screen.
  static CPoint ClickControl(CKTRibbonBar* pRibbon, int nId, int nInset) {
    CKTRibbonTab* pTab = pRibbon->GetSelectedTab();
    CKTRibbonGroups* pGroups = pTab ? pTab->GetGroups() : nullptr;
    for (int i = 0; pGroups && i < pGroups->GetCount(); ++i) {
      if (CKTControl* pControl = pGroups->GetAt(i)->FindControl(nId)) {
        const CRect rc = pControl->GetRect();
        CPoint pt(rc.right - nInset, rc.bottom - nInset);
        pRibbon->ClientToScreen(&pt);
        platform::display::InjectMouseMove(pt.x, pt.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
        return pt;
      }
    }
    return CPoint();
  }

  // The screenshot path with a suffix before its extension.
  static std::string SuffixedPath(const char* pszSuffix) {
    std::string path = DemoScreenshotPath();
    const size_t nDot = path.rfind(".png");
    path.insert(nDot == std::string::npos ? path.size() : nDot, pszSuffix);
    return path;
  }

  // The selected tab's first collapsed group, or none.
  static CKTRibbonGroup* FirstReducedGroup(CKTRibbonBar* pRibbon) {
    CKTRibbonTab* pTab = pRibbon->GetSelectedTab();
    CKTRibbonGroups* pGroups = pTab ? pTab->GetGroups() : nullptr;
    for (int i = 0; pGroups && i < pGroups->GetCount(); ++i)
      if (pGroups->GetAt(i)->IsReduced()) return pGroups->GetAt(i);
    return nullptr;
  }

  CFrameWnd* m_pFrame;
  std::string m_scene;
  UINT m_nScreenshotMessage;
  CPoint m_ptMouse;                // where the wheel scene's mouse rests
  BOOL m_bWheelTurned = FALSE;
};

}  // namespace

void SetUpRibbonDemoInteraction(CFrameWnd* pFrame, CKTRibbonBar* pRibbon, unsigned int nScreenshotMessage) {
  if (!pFrame || !pRibbon) return;
  if (CKTCommandBars* pCommandBars = pRibbon->GetCommandBars())
    pCommandBars->GetCommandBarsOptions()->bShowKeyboardTips = TRUE;
  const std::string scene = SwitchValue("--show");
  if (HasSwitch("--frame")) {
    pRibbon->EnableFrameTheme(TRUE);
    AddQuickAccessCopies(pRibbon);
  } else if (scene == "keytips" || scene == "keytips-home") {
    AddQuickAccessCopies(pRibbon);
  }
  if (!scene.empty() && !DemoScreenshotPath().empty())
    GetHookManager()->SetHook(pFrame->GetSafeHwnd(), new SceneListener(pFrame, scene, nScreenshotMessage));
}
