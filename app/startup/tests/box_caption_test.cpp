// The caption of the program's message boxes: a box raised without a
// caption of its own shows the program's name, the class library's box as
// much as a window's (the points rate's refusal).
#include <gtest/gtest.h>

#include <string>

#include "app/res/cards_ids.h"
#include "app/startup/tams_app.h"
#include "cards/points_rate.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"

namespace {

// Runs inside the points rate dialog's modal loop: a rate of 0 is refused
// in a box of the dialog, then the dialog is cancelled.
void CALLBACK RefuseZeroRate(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = ::FindWindowA(nullptr, "设置积分与金额兑换比率");
  if (!dialog) return;  // not up yet: the timer comes again
  ::KillTimer(nullptr, id);
  ::SetDlgItemTextA(dialog, IDC_SETDUIHUAN_RATE, "0");
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST(ProgramBoxes, ABoxWithoutACaptionOfItsOwnShowsTheProgramsName) {
  InitCommonControls();
  platform::MessageBoxRecorder boxes;
  AfxMessageBox("一个消息");
  ::SetTimer(nullptr, 0, 10, &RefuseZeroRate);
  dlg_setduihuan rate;
  rate.DoModal();
  ASSERT_EQ(boxes.Calls().size(), 2u);
  EXPECT_EQ(boxes.Calls()[1].text, "必须大于0");
  for (const auto& call : boxes.Calls()) EXPECT_EQ(call.caption, kProductTitle) << call.text;
}

}  // namespace
