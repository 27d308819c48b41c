// Keyboard tips: their labels, their windows' size, place and translucency,
// the tips a menu bar entered by keyboard shows, and typing that narrows
// them until one acts.
#include "toolkit/commandbars/keyboard_tip.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

using KeyboardTips = CommandBarsFixture;

// Labels tips that have no window and returns the resulting texts. texts pairs with captions by
// index and may be shorter; an empty entry counts as no text.
std::vector<std::string> Labels(std::vector<const char*> captions, std::vector<const char*> texts = {}) {
  CTypedPtrArray<CPtrArray, CKTCommandBarKeyboardTip*> tips;
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* tip = new CKTCommandBarKeyboardTip(nullptr, nullptr, captions[i], CPoint(0, 0), 0, TRUE);
    if (i < texts.size()) tip->m_strTip = texts[i];
    tips.Add(tip);
  }
  KTLabelKeyboardTips(tips);
  std::vector<std::string> labels;
  // The size is read again after labelling because tips without a text or caption are taken out of
  // the array.
  for (INT_PTR i = 0; i < tips.GetSize(); ++i) {
    labels.push_back(tips[i]->m_strTip.GetString());
    delete tips[i];
  }
  return labels;
}

TEST_F(KeyboardTips, Labels) {
  using V = std::vector<std::string>;
  // The letter after & is preferred to the first one, so "F&ormat" gives O and does not clash with
  // F.
  EXPECT_EQ(Labels({"&File", "F&ormat"}), (V{"F", "O"}));
  // Captions sharing a first letter get a second one. "Save As" would also give SA, which is
  // taken, so it moves on to V.
  EXPECT_EQ(Labels({"Save", "Save As"}), (V{"SA", "SV"}));
  // With no further letters to tell them apart, equal captions are numbered from 1.
  EXPECT_EQ(Labels({"X", "X", "X"}), (V{"X1", "X2", "X3"}));
  EXPECT_EQ(Labels({"Sort", "Send", "&Khaki"}), (V{"SO", "SE", "K"}));
  // A double-byte caption gives its whole first character.
  EXPECT_EQ(Labels({"文件", "编辑(&E)"}), (V{"文", "E"}));
  // An explicit text stays; a tip with neither text nor caption goes.
  EXPECT_EQ(Labels({"Open", "", "Other"}, {"Q", "", ""}), (V{"Q", "O"}));
}

TEST_F(KeyboardTips, SizeAndAnchor) {
  // Both results fit the text size plus 6 by 2 with a minimum of 16 x 15: 4 + 6 = 10 is raised to
  // 16, while 20 + 6 = 26 stands.
  EXPECT_EQ(KTKeyboardTipSize(CSize(4, 8)), CSize(16, 15));
  EXPECT_EQ(KTKeyboardTipSize(CSize(20, 16)), CSize(26, 18));
  const CSize size(20, 10);
  // With a 20 x 10 tip at (100, 50), centring takes off half the size (10 or 5) and edge alignment
  // all of it (20 or 10). Right-to-left without flags puts the right edge at the point.
  struct Row {
    DWORD align;
    BOOL rtl;
    CPoint origin;
  } rows[] = {
      {0, FALSE, CPoint(100, 50)},
      {KT_TIP_CENTRED_HORIZONTALLY, FALSE, CPoint(90, 50)},
      {KT_TIP_RIGHT_EDGE_AT_POINT, FALSE, CPoint(80, 50)},
      {KT_TIP_CENTRED_VERTICALLY, FALSE, CPoint(100, 45)},
      {KT_TIP_BOTTOM_EDGE_AT_POINT, FALSE, CPoint(100, 40)},
      {KT_TIP_CENTRED_HORIZONTALLY | KT_TIP_BOTTOM_EDGE_AT_POINT, FALSE, CPoint(90, 40)},
      {0, TRUE, CPoint(80, 50)},
  };
  for (const Row& r : rows) EXPECT_EQ(KTKeyboardTipOrigin(CPoint(100, 50), size, r.align, r.rtl), r.origin) << r.align;
}

TEST_F(KeyboardTips, AMenuBarEnteredByKeyboardShowsItsTipsAndTypingActs) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTMenuBar* menuBar = bars->GetMenuBar();
  ASSERT_NE(menuBar, nullptr);
  // A disabled title still gets a tip; the loop below checks that it is drawn differently.
  menuBar->GetControl(1)->SetEnabled(FALSE);

  // Off by default: no tips.
  bars->SetToolBarFocus(menuBar);
  wmtest::Pump();
  EXPECT_EQ(bars->GetKeyboardTipCount(), 0);
  // Leaves keyboard mode so that the next SetToolBarFocus enters it anew, this time with the
  // option on.
  menuBar->SetTrackingMode(0);
  wmtest::Pump();

  bars->GetCommandBarsOptions()->bShowKeyboardTips = TRUE;
  bars->SetToolBarFocus(menuBar);
  wmtest::Pump();
  ASSERT_EQ(bars->GetKeyboardTipCount(), 4);
  EXPECT_EQ(bars->GetKeyboardTipsBar(), menuBar);
  const char* expected[] = {"K", "L", "SO", "SE"};
  CClientDC dc(menuBar);
  // The expected size comes from measuring the label, so the DC needs the font the tips are
  // measured with. The old font is put back before the DC goes.
  CFont* pOld = dc.SelectObject(bars->GetPaintManager()->GetStatusFont());
  for (int i = 0; i < 4; ++i) {
    CKTCommandBarKeyboardTip* tip = bars->GetKeyboardTip(i);
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(tip->m_strTip, CString(expected[i]));
    ASSERT_TRUE(::IsWindow(tip->m_hWnd));
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(tip->GetStyle() & WS_POPUP, static_cast<DWORD>(WS_POPUP));
    EXPECT_TRUE(tip->GetExStyle() & WS_EX_TOOLWINDOW);
    CRect rc;
    tip->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), KTKeyboardTipSize(dc.GetTextExtent(tip->m_strTip)));
    CRect rcControl = menuBar->GetControl(i)->GetRect();
    menuBar->ClientToScreen(&rcControl);
    // The tip hangs over the title's lower edge: 12 pixels in from the left, its top 11 above the
    // bottom.
    EXPECT_EQ(rc.TopLeft(), CPoint(rcControl.left + 12, rcControl.bottom - 11));
    // HTTRANSPARENT passes mouse hits through to the window beneath, so a tip does not block its
    // title.
    EXPECT_EQ(::SendMessageA(tip->m_hWnd, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    // The disabled title's tip is translucent.
    const BOOL bDisabled = i == 1;
    EXPECT_EQ((tip->GetExStyle() & WS_EX_LAYERED) != 0, bDisabled && bars->GetPaintManager()->HasLayeredWindows());
    if (bDisabled && bars->GetPaintManager()->HasLayeredWindows()) {
      BYTE alpha = 0;
      DWORD flags = 0;
      ASSERT_TRUE(::GetLayeredWindowAttributes(tip->m_hWnd, nullptr, &alpha, &flags));
      EXPECT_EQ(alpha, 150);
      EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    }
  }
  dc.SelectObject(pOld);

  // "S" keeps the two tips that start with it; a key no tip has beeps and
  // keeps them; "E" opens the Send menu.
  menuBar->ProcessKeyboardTipsKey('S');
  EXPECT_EQ(bars->GetKeyboardTipCount(), 2);
  menuBar->ProcessKeyboardTipsKey('Q');
  EXPECT_EQ(bars->GetKeyboardTipCount(), 2);
  // Typed keys add up: after the S kept from before, E completes "SE", the tip of control 3.
  menuBar->ProcessKeyboardTipsKey('E');
  wmtest::Pump();
  EXPECT_EQ(menuBar->GetPopupedIndex(), 3);
  // Once the popup is open, the menu bar no longer owns the tips.
  EXPECT_EQ(bars->GetKeyboardTipsBar() == menuBar, FALSE);
  CKTCommandBars::ClosePopups(bars);
  wmtest::Pump();
  EXPECT_EQ(bars->GetKeyboardTipCount(), 0);
}

}  // namespace
}  // namespace cbtest
