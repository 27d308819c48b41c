// The command-bars demo's status bar, message bar, rebar and dialog bar
// (commandbars_demo_bars.h).
#include "demos/commandbars_demo_bars.h"

#include <algorithm>

#include "demos/sdi_demo_res.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/image_manager.h"

namespace {

constexpr UINT kAboutCommand = 0xE140;
// The switches show the demo toolbar's images of New, Open and Save.
constexpr UINT kSwitchImages[] = {0xE100, 0xE101, 0xE103};
// The three switch arrays run in parallel: one index picks the image, command id and text of a
// switch, and the loop takes its bound from this array. A new switch needs an entry at the same
// place in all three.
constexpr UINT kSwitchIds[] = {kDemoFirstSwitch, kDemoFirstSwitch + 1, kDemoLastSwitch};
const char* const kSwitchTexts[] = {"新建视图", "打开视图", "保存视图"};
const char* const kListEntries[] = {"张伟  婚纱照", "王芳  写真", "李娜  儿童照", "刘洋  全家福", "陈静  婚纱照"};
constexpr int kSliderWidth = 110;
constexpr int kSliderMax = 100;
constexpr int kSliderPage = 10;
constexpr int kProgressStart = 35;
const CSize kDialogBarClient(180, 220);

}  // namespace

// Builds the status bar first, then the message bar and the dialog bar, storing in bars the
// pointers other code uses later. A FALSE return undoes nothing: if the message bar fails, the
// status bar already exists and pDialogBar is still unset.
BOOL CreateDemoBars(CFrameWnd* pFrame, CKTCommandBars* pBars, DemoBars& bars) {
  // The status bar.
  CKTStatusBar& status = bars.statusBar;
  if (!status.Create(pFrame)) return FALSE;
  status.SetCommandBars(pBars);
  status.EnableCustomization(TRUE);
  if (CKTStatusBarPane* pMessage = status.AddIndicator(0)) {
    pMessage->SetText("就绪");
    pMessage->SetCaption("消息");
  }
  // The cast relies on AddIndicator handing back the pane it was given; a null result skips the
  // setup of this pane only.
  if (auto* pSwitches = static_cast<CKTStatusBarSwitchPane*>(
          status.AddIndicator(new CKTStatusBarSwitchPane, kDemoSwitchPaneId))) {
    CKTImageManager* pImages = pBars->GetImageManager();
    for (size_t i = 0; i < sizeof(kSwitchIds) / sizeof(kSwitchIds[0]); ++i) {
      // Registers the 16-pixel image a second time under the switch's own command id. If the
      // source image is not found, only the copy is skipped and the switch is still added with its
      // text.
      if (CKTImageManagerIcon* pIcon = pImages->GetImage(kSwitchImages[i], 16))
        pImages->SetIcon(pIcon->GetNormalImage(), kSwitchIds[i], CSize(16, 16));
      pSwitches->AddSwitch(kSwitchIds[i], kSwitchTexts[i]);
    }
    pSwitches->SetChecked(kSwitchIds[0]);
    pSwitches->SetCaption("视图");
  }
  if (auto* pProgress = static_cast<CKTStatusBarProgressPane*>(
          status.AddIndicator(new CKTStatusBarProgressPane, kDemoProgressPaneId))) {
    pProgress->SetPos(kProgressStart);
    pProgress->SetCaption("进度");
    bars.pProgress = pProgress;
  }
  if (auto* pSlider = static_cast<CKTStatusBarSliderPane*>(
          status.AddIndicator(new CKTStatusBarSliderPane, kDemoSliderPaneId))) {
    pSlider->SetWidth(kSliderWidth);
    pSlider->SetRange(0, kSliderMax);
    pSlider->SetPage(kSliderPage);
    // Starts in the middle, at 50 of 0 to 100.
    pSlider->SetPos(kSliderMax / 2);
    pSlider->SetCaption("缩放");
    pSlider->SetTooltipPart(ktScrollPartThumb, "缩放");
    bars.pSlider = pSlider;
  }
  if (CKTStatusBarPane* pCaps = status.AddIndicator(kDemoCapsPaneId)) {
    pCaps->SetText("大写");
    pCaps->SetCaption("大写锁定");
    pCaps->SetTextAlignment(ktPaneAlignCenter);
    pCaps->SetTooltip("大写锁定");
  }
  // First in the frame's layout: the bar spans the whole bottom edge.
  status.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  status.RecalcLayout();

  // The message bar under the command bars.
  CKTMessageBar& message = bars.messageBar;
  if (!message.Create(pBars, WS_CHILD | WS_VISIBLE | CBRS_TOP, kDemoMessageBarId)) return FALSE;
  message.SetMessage("客户资料已有一个月没有备份。");
  message.AddButton(kDemoMessageShowCommand, "立即备份", "备份客户资料");
  message.AddButton(kAboutCommand, "关于", "关于演示");
  message.AddButton(SC_CLOSE, "", "关闭");

  // The dialog bar, docked left, with a list of customers.
  auto* pDialogBar = static_cast<CKTDialogBar*>(pBars->AddToolBarOfClass("客户", 0x3F, RUNTIME_CLASS(CKTDialogBar)));
  if (!pDialogBar) return FALSE;
  pDialogBar->SetBarID(kDemoDialogBarId);
  pDialogBar->SetSize(kDialogBarClient);
  if (!pDialogBar->SetPosition(ktBarLeft)) return FALSE;
  // The list becomes a child window of the dialog bar, so it is created only after the bar has
  // been positioned. LBS_NOINTEGRALHEIGHT keeps the height it is given instead of trimming it to
  // whole rows.
  bars.list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 10, 10),
                   pDialogBar, 1);
  // A stock font belongs to the system, so nobody has to delete it.
  bars.list.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
  for (const char* pEntry : kListEntries) bars.list.AddString(pEntry);
  pDialogBar->SetChild(&bars.list);
  bars.pDialogBar = pDialogBar;
  return TRUE;
}

// An unknown toolbar id returns before the rebar is created, and a rebar that cannot be created
// leaves the toolbar where it was.
void EmbedDemoToolBar(CFrameWnd* pFrame, CKTCommandBars* pBars, DemoBars& bars, UINT nToolBarId) {
  CKTToolBar* pToolBar = pBars->GetToolBar(nToolBarId);
  if (!pToolBar || !bars.rebar.Create(pFrame)) return;
  // RBBS_BREAK starts the band on a new row; RBBS_GRIPPERALWAYS shows the gripper even when it is
  // the only band.
  bars.rebar.AddToolBar(pToolBar, RBBS_BREAK | RBBS_GRIPPERALWAYS);
  pFrame->RecalcLayout();
}

// Turns a scroll notification into a new position: line and page codes step from the current one,
// thumb codes replace it.
void OnDemoSliderScroll(DemoBars& bars, const NMKTSCROLL* pScroll) {
  CKTStatusBarSliderPane* pSlider = bars.pSlider;
  if (!pSlider || !pScroll) return;
  int nPos = pSlider->GetPos();
  switch (pScroll->nCommand) {
    case SB_LINEUP: nPos -= 1; break;
    case SB_LINEDOWN: nPos += 1; break;
    case SB_PAGEUP: nPos -= kSliderPage; break;
    case SB_PAGEDOWN: nPos += kSliderPage; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nPos = pScroll->nPos; break;
    // Other codes, such as SB_ENDSCROLL, carry no move and leave the slider alone.
    default: return;
  }
  // Steps may overshoot the range: a page down from 95 gives 105 and is held at 100, a line up
  // from 0 gives -1 and stays at 0.
  pSlider->SetPos(std::clamp(nPos, 0, kSliderMax));
}
