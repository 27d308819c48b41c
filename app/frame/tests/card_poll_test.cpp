// The main panel's card poll with the simulated reader: a member card
// brings up its customer records, or its card row while the card page is
// shown; a referrer card its own card row; each presentation once; nothing
// while a dialog owns the reader or while a tick is still under way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/tests/main_panel_fixture.h"
#include "platform/umf/umf.h"

namespace {

using paneltest::MainPanelTest;
using paneltest::MemberCard;
using paneltest::Pump;
using paneltest::RunClock;

class CardPollTest : public MainPanelTest {
 protected:
  void SetUp() override {
    MainPanelTest::SetUp();
    // Two records of card 000000007, the newer with ID 2, and one of another.
    Sql("insert into list (客户编号,先生姓名,卡号) values ('001','老记录','000000007')");
    Sql("insert into list (客户编号,先生姓名,卡号) values ('002','新记录','000000007')");
    Sql("insert into list (客户编号,先生姓名,卡号) values ('003','别人','000000008')");
    Sql("insert into 会员卡 (卡号,卡名,先生姓名) values ('000000007','金卡','持卡人')");
    Sql("insert into 会员卡 (卡号,卡名,先生姓名) values ('100000001','推荐人','推荐人甲')");
    OpenFrame();
    Pump();
    // Without the right to edit customer data no edit dialog opens on the
    // newest record, and the poll must go on.
    g_dwRights = 0;
  }
  // The shown text of the customer list's column of a field, row `row`.
  static std::string CustomerCell(int row, const char* field) {
    int column = 0;
    for (int i = 0; i < kColCustomerCount; ++i) {
      if (!g_ColCustomer[i].bShown) continue;
      if (std::strcmp(g_ColCustomer[i].szField, field) == 0)
        return g_pCustomerList->GetItemText(row, column).GetString();
      ++column;
    }
    return "<no column>";
  }
  // A new presentation of a card with this number.
  void Lay(const char* number, bool referrer = false) {
    Present(MemberCard(++serial_, number, referrer));
  }
  DWORD serial_ = 5000;
};

TEST_F(CardPollTest, AMemberCardBringsUpItsRecordsNewestFirstFromAnyTabButTheCards) {
  for (int tab : {0, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(tab);
    panel_->SelectTab(tab);
    g_pCustomerList->DeleteAllItems();
    const unsigned beeps = platform::umf::BeepCount();
    Lay("000000007");
    RunClock(60);
    EXPECT_EQ(platform::umf::BeepCount(), beeps + 1);
    EXPECT_EQ(panel_->m_tabs.GetCurSel(), 0);
    EXPECT_TRUE(panel_->PageOfTab(0)->IsWindowVisible());
    ASSERT_EQ(g_pCustomerList->GetItemCount(), 2);
    EXPECT_EQ(CustomerCell(0, "先生姓名"), "新记录");
    EXPECT_EQ(CustomerCell(1, "先生姓名"), "老记录");
    EXPECT_EQ(g_pCustomerList->GetSelectionMark(), 0);
    EXPECT_EQ(g_pCustomerList->GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED),
              static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_TRUE(boxes_->Calls().empty());
    // No dialog could open: the poll is not left paused.
    EXPECT_EQ(g_bCardIssuing, 0);
  }
  // The older record chosen, the card laid again: the newest alone is
  // chosen, for the record dialog that opens on one.
  g_pCustomerList->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  g_pCustomerList->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  Lay("000000007");
  RunClock(60);
  EXPECT_EQ(g_pCustomerList->GetSelectedCount(), 1u);
  EXPECT_EQ(g_pCustomerList->GetNextItem(-1, LVNI_SELECTED), 0);
  // A card without records says so.
  Lay("000000099");
  RunClock(60);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有找到该会员的消费记录!"});
  EXPECT_EQ(boxes_->Calls()[0].owner, panel_->m_hWnd);
}

TEST_F(CardPollTest, OnTheCardTabAMemberCardShowsItsCardAndAReferrerCardAlways) {
  struct Case {
    int tab;
    const char* number;
    bool referrer;
    int rows;              // card rows shown
    const char* message;   // null: none
  } cases[] = {
      {1, "000000007", false, 1, nullptr},
      {1, "000000055", false, 0, "没有找到该会员卡信息!"},
      {0, "100000001", true, 1, nullptr},
      {3, "100000001", true, 1, nullptr},
      {1, "100000077", true, 0, "没有找到该推荐卡所属的会员卡信息!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " on tab " + std::to_string(c.tab));
    panel_->SelectTab(c.tab);
    boxes_->Clear();
    Lay(c.number, c.referrer);
    RunClock(60);
    EXPECT_EQ(panel_->m_tabs.GetCurSel(), 1);
    EXPECT_TRUE(panel_->PageOfTab(1)->IsWindowVisible());
    ASSERT_EQ(g_pCardList->GetItemCount(), c.rows);
    if (c.message)
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
    else
      EXPECT_TRUE(boxes_->Calls().empty());
  }
}

TEST_F(CardPollTest, ACardHeldOnTheReaderReactsOnceAndTheIssuingFlagPausesThePoll) {
  Lay("000000099");
  RunClock(500);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有找到该会员的消费记录!"});

  // While a dialog owns the reader the poll leaves the card alone...
  g_bCardIssuing = 1;
  const unsigned beeps = platform::umf::BeepCount();
  Lay("000000099");
  RunClock(500);
  EXPECT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(platform::umf::BeepCount(), beeps);
  // ...and reads it once the flag is clear.
  g_bCardIssuing = 0;
  RunClock(60);
  EXPECT_EQ(boxes_->Calls().size(), 2u);
}

// A tick that reads no card changed nothing, and the program leaves its
// idle work out after it; a tick that reads a card is not quiet, nor is a
// tick of another timer or window.
TEST_F(CardPollTest, OnlyATickThatReadsNoCardIsQuiet) {
  const HWND panel = panel_->GetSafeHwnd();
  const MSG tick{panel, WM_TIMER, 1, 0, 0, {}};
  ::SendMessageA(panel, WM_TIMER, 1, 0);
  EXPECT_TRUE(dlg_main::IsQuietCardPoll(tick));
  EXPECT_FALSE(dlg_main::IsQuietCardPoll(MSG{panel, WM_TIMER, 2, 0, 0, {}}));
  EXPECT_FALSE(dlg_main::IsQuietCardPoll(MSG{panel, WM_PAINT, 1, 0, 0, {}}));
  EXPECT_FALSE(dlg_main::IsQuietCardPoll(MSG{::GetDesktopWindow(), WM_TIMER, 1, 0, 0, {}}));

  Lay("000000007");
  ::SendMessageA(panel, WM_TIMER, 1, 0);
  EXPECT_EQ(CustomerCell(0, "先生姓名"), "新记录");
  EXPECT_FALSE(dlg_main::IsQuietCardPoll(tick)) << "a tick that showed a card";
  // The card stays on the reader: it is read once, the next tick is quiet.
  ::SendMessageA(panel, WM_TIMER, 1, 0);
  EXPECT_TRUE(dlg_main::IsQuietCardPoll(tick));
}

// From inside the card load's message pump: lays a second card on the reader
// and delivers a tick, then notes which card the reader reported last. Armed,
// it posts its message as the panel's next tick is taken from the queue, so
// that the load under that tick dispatches it.
class NestedTick {
 public:
  NestedTick(HWND panel, DWORD secondSerial) : panel_(panel), second_(secondSerial) {
    Self() = this;
    hwnd_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
    hook_ = ::SetWindowsHookExA(WH_GETMESSAGE, &OnGetMessage, nullptr, ::GetCurrentThreadId());
  }
  ~NestedTick() {
    ::UnhookWindowsHookEx(hook_);
    ::DestroyWindow(hwnd_);
    Self() = nullptr;
  }
  void Arm() { armed_ = true; }
  int ticks = 0;
  DWORD lastSerialAfterTick = 0;
  BYTE busyDuringTick = 0;

 private:
  static NestedTick*& Self() {
    static NestedTick* self = nullptr;
    return self;
  }
  static LRESULT CALLBACK OnGetMessage(int code, WPARAM w, LPARAM l) {
    NestedTick* self = Self();
    const MSG* msg = reinterpret_cast<const MSG*>(l);
    if (code == HC_ACTION && self && self->armed_ && msg->message == WM_TIMER && msg->hwnd == self->panel_) {
      self->armed_ = false;
      ::PostMessageA(self->hwnd_, WM_APP, 0, 0);
    }
    return ::CallNextHookEx(nullptr, code, w, l);
  }
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    NestedTick* self = Self();
    if (m == WM_APP && self) {
      ++self->ticks;
      self->busyDuringTick = g_bTimerBusy;
      platform::umf::LayOn(self->second_);
      ::SendMessageA(self->panel_, WM_TIMER, 1, 0);
      self->lastSerialAfterTick = g_CardReader.m_nLastSerial;
      return 0;
    }
    return ::DefWindowProcA(h, m, w, l);
  }
  HWND panel_;
  DWORD second_;
  HWND hwnd_;
  HHOOK hook_ = nullptr;
  bool armed_ = false;
};

TEST_F(CardPollTest, ATickDuringALoadInsideThePollReturnsAtOnce) {
  // The referrer card's load pumps a message per row.
  platform::umf::AddCard(MemberCard(9001, "000000007"));
  NestedTick nested(panel_->m_hWnd, 9001);
  Lay("100000001", true);
  const DWORD first = serial_;
  nested.Arm();
  RunClock(60);
  ASSERT_EQ(nested.ticks, 1);
  EXPECT_EQ(nested.busyDuringTick, 1);
  EXPECT_EQ(nested.lastSerialAfterTick, first);  // the nested tick read nothing
  EXPECT_EQ(panel_->m_tabs.GetCurSel(), 1);
  EXPECT_EQ(g_bTimerBusy, 0);
  // The next tick takes the second card up: a member card on the card tab.
  RunClock(60);
  EXPECT_EQ(g_CardReader.m_nLastSerial, 9001u);
  EXPECT_EQ(panel_->m_tabs.GetCurSel(), 1);
  ASSERT_EQ(g_pCardList->GetItemCount(), 1);
  EXPECT_TRUE(boxes_->Calls().empty());
}

}  // namespace
