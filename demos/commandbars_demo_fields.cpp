/*
 * Puts three field controls on a toolbar that the caller supplies, and later moves one of them
 * forward on request. The controls go in as edit, progress bar, hosted combo box, and the progress
 * control is handed back so that the caller can pass it to the stepping function. No state is kept
 * between the two calls, so the caller must hold that pointer and stop stepping once the toolbar's
 * controls are gone.
 */
#include "demos/commandbars_demo_fields.h"

#include "toolkit/commandbars/control_custom.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/commandbars/control_progress.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tool_bar.h"

namespace {

// The buddy button's icon: the toolbar's Open.
constexpr int kBuddyIcon = 0xE101;
constexpr int kProgressStart = 30;
constexpr int kEditWidth = 150;
constexpr int kProgressWidth = 90;
constexpr int kProgressStep = 5;
constexpr int kComboWidth = 110;
constexpr int kComboHeight = 20;
constexpr int kComboDropHeight = 120;
const char* const kComboItems[] = {"婚纱照", "艺术照", "儿童照", "全家福"};

}  // namespace

CKTControlProgress* AddDemoFieldControls(CKTToolBar* pBar, CWnd* pFrame, CComboBox* pCombo, UINT nComboId) {
  CKTControls* pControls = pBar->GetControls();
  if (auto* pEdit = dynamic_cast<CKTControlEdit*>(pControls->AddByType(ktControlEdit, kDemoQuantityCommand))) {
    pEdit->SetCaption("数量");
    pEdit->ShowLabel(TRUE);
    pEdit->SetWidth(kEditWidth);
    pEdit->ShowSpinButtons(TRUE);
    pEdit->SetBuddyButtonId(kBuddyIcon);
    pEdit->SetEditHint("输入数量");
    pEdit->SetBeginGroup(TRUE);
  }
  CKTControlProgress* pProgress = new CKTControlProgress;
  pProgress->SetWidth(kProgressWidth);
  pProgress->SetPos(kProgressStart);
  pControls->AddControl(pProgress, 0);
  pProgress->SetBeginGroup(TRUE);

  // A drop-down combo box takes its window height as the closed field plus the dropped list, hence
  // 20 + 120 = 140.
  const CRect rc(0, 0, kComboWidth, kComboHeight + kComboDropHeight);
  if (pCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rc, pFrame, nComboId)) {
    for (const char* lpszItem : kComboItems) pCombo->AddString(lpszItem);
    pCombo->SetCurSel(0);
    pCombo->SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    CKTControlCustom* pCustom = CKTControlCustom::CreateControlCustom(pCombo);
    // The toolbar gets the closed height of 20, so it makes no room for the list.
    pCustom->SetSize(kComboWidth, kComboHeight);
    pCustom->SetBorders(2, 1, 2, 1);
    pCustom->SetCaption("类型");
    pControls->AddControl(pCustom, 0);
  }
  return pProgress;
}

void StepDemoProgress(CKTControlProgress* pProgress) {
  if (!pProgress) return;
  int nLower = 0, nUpper = 0;
  pProgress->GetRange(&nLower, &nUpper);
  const int nPos = pProgress->GetPos();
  // The end is tested before the step is added, so the full bar is shown for one step: in a range
  // of 0 to 100, 95 goes to 100 and the next call gives 0.
  pProgress->SetPos(nPos >= nUpper ? nLower : nPos + kProgressStep);
}
