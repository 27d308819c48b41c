// The ribbon demo's status bar (ribbon_demo_status.h).
#include "demos/ribbon_demo_status.h"

#include "demos/ribbon_demo_res.h"
#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/commandbars/status_bar_panes.h"
#include "toolkit/foundation/hook_manager.h"

namespace {

constexpr UINT kPagePaneId = 7680;
constexpr UINT kWordsPaneId = 7681;
constexpr UINT kSwitchPaneId = 7682;
constexpr UINT kLanguagePaneId = 7683;
// The view switches, with the paragraph group's alignment images.
const UINT kSwitchIds[] = {ID_RIBBONDEMO_ALIGN_LEFT, ID_RIBBONDEMO_ALIGN_CENTER, ID_RIBBONDEMO_ALIGN_RIGHT};
const char* const kSwitchTexts[] = {"页面视图", "阅读视图", "大纲视图"};
// The message pane and the page pane are the light part.
constexpr int kLastLightPane = 1;

// A click on a view switch checks it: the frame hears the switch's command.
class SwitchWatcher : public CKTHookManagerHookAble {
 public:
  explicit SwitchWatcher(CKTStatusBar* pStatus) : m_pStatus(pStatus) { m_bDeleteWithWindow = TRUE; }

  int OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override {
    if (nMessage != WM_COMMAND || lParam != 0) return 0;
    const UINT nID = LOWORD(wParam);
    auto* pSwitches = static_cast<CKTStatusBarSwitchPane*>(m_pStatus->FindPane(kSwitchPaneId));
    if (!pSwitches || !pSwitches->FindSwitch(nID)) return 0;
    pSwitches->SetChecked(nID);
    lResult = 0;
    return 1;
  }

 private:
  CKTStatusBar* m_pStatus;  // the frame's child: it lives as long as the frame
};

}  // namespace

bool AddRibbonDemoStatusBar(CFrameWnd* pFrame, CKTCommandBars* pBars) {
  if (!pFrame || !pBars) return false;
  CKTStatusBar* pStatus = new CKTStatusBar;
  if (!pStatus->Create(pFrame)) {
    delete pStatus;
    return false;
  }
  pStatus->m_bAutoDelete = TRUE;
  pStatus->SetCommandBars(pBars);
  if (CKTStatusBarPane* pMessage = pStatus->AddIndicator(0)) pMessage->SetText("就绪");
  if (CKTStatusBarPane* pPage = pStatus->AddIndicator(kPagePaneId)) pPage->SetText("第 1 页，共 1 页");
  if (CKTStatusBarPane* pWords = pStatus->AddIndicator(kWordsPaneId)) pWords->SetText("字数: 128");
  if (auto* pSwitches = static_cast<CKTStatusBarSwitchPane*>(
          pStatus->AddIndicator(new CKTStatusBarSwitchPane, kSwitchPaneId))) {
    for (size_t i = 0; i < sizeof(kSwitchIds) / sizeof(kSwitchIds[0]); ++i)
      pSwitches->AddSwitch(kSwitchIds[i], kSwitchTexts[i]);
    pSwitches->SetChecked(kSwitchIds[0]);
  }
  if (CKTStatusBarPane* pLanguage = pStatus->AddIndicator(kLanguagePaneId)) pLanguage->SetText("中文(中国)");
  pStatus->SetLastLightPane(kLastLightPane);
  GetHookManager()->SetHook(pFrame->GetSafeHwnd(), new SwitchWatcher(pStatus));
  // First in the frame's layout: the bar spans the whole bottom edge.
  pStatus->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pStatus->RecalcLayout();
  pFrame->RecalcLayout();
  return true;
}
