// The issuing wizard over the simulated reader: what it writes onto the
// cards laid on it, what it refuses and how, and that the reader goes back
// to the main panel's poll however the wizard ends.
#include "cards/card_issuing_wizard.h"

#include <gtest/gtest.h>

#include <string>

#include "app/text_scrambler.h"
#include "cards/tests/cards_fixture.h"

namespace cardtest {
namespace {

// Differs from the numbers that the tests put on cards beforehand (000000999, 000000555), so
// finding it on a card proves that the wizard wrote it.
constexpr const char* kNumber = "000000123";

// The number starts at byte 2 of the block and takes up to 14 bytes. strnlen stops at a zero byte
// or at the end of that field, so a number that fills it needs no terminator; for kNumber it
// yields nine characters.
std::string NumberOn(DWORD serial) {
  const Block b = StoredBlockOf(serial, kCardNumberBlock);
  return std::string(reinterpret_cast<const char*>(b.data() + 2), strnlen(reinterpret_cast<const char*>(b.data() + 2), 14));
}

class WizardTest : public CardsTest {
 protected:
  // Runs the wizard for kNumber; `script` acts while it is open and ends it.
  void RunWizard(const std::function<void(dlg_CreateICCard*)>& script) {
    // The fields are filled before DoModal because the script already finds them in the controls
    // when it starts. DoModal returns only once the script has ended the dialog, so every script
    // must close it.
    dlg_CreateICCard wizard;
    wizard.m_strCardNumber = kNumber;
    wizard.m_strHusband = "张三";
    wizard.m_strWife = "李四";
    DialogScripts scripts;
    scripts.Then([&](CWnd*) { script(&wizard); });
    wizard.DoModal();
    // Without this check a script that never ran would take its expectations with it and the test
    // would pass.
    EXPECT_EQ(scripts.Ran(), 1);
  }
  static std::string Counts(CWnd* w) { return TextOf(w, IDC_ICCARD_MEMBER_COUNT) + "/" + TextOf(w, IDC_ICCARD_REFERRER_COUNT); }
};

TEST_F(WizardTest, AReferrerAndAMemberCardTakeTheNumberAndAreCounted) {
  // The beeps are compared as a difference, so those of earlier activity do not matter.
  const unsigned beeps = platform::umf::BeepCount();
  RunWizard([&](dlg_CreateICCard* w) {
    EXPECT_EQ(Counts(w), "已生成会员卡 0 张/已生成推荐卡 0 张");
    EXPECT_EQ(TextOf(w, IDC_ICCARD_NUMBER) + TextOf(w, IDC_ICCARD_HUSBAND) + TextOf(w, IDC_ICCARD_WIFE),
              "000000123张三李四");
    EXPECT_EQ(g_bCardIssuing, 1);
    LayOn(ReferrerCard(5001));
    RunClock(100);
    EXPECT_EQ(Counts(w), "已生成会员卡 0 张/已生成推荐卡 1 张");
    LayOn(MembershipCard(5002));
    RunClock(100);
    EXPECT_EQ(Counts(w), "已生成会员卡 1 张/已生成推荐卡 1 张");
    pagetest::SaveScreen("card_issuing_wizard.png");
    Press(w, IDCANCEL);
  });
  EXPECT_EQ(NumberOn(5001), kNumber);
  EXPECT_EQ(NumberOn(5002), kNumber);
  const Block referrer = StoredBlockOf(5001, kCardNumberBlock);
  // The bytes ahead of the number tell the two kinds apart: 01 01 on the referrer card, a leading
  // 00 on the membership card.
  EXPECT_EQ(referrer[0], 0x01);
  EXPECT_EQ(referrer[1], 0x01);
  EXPECT_EQ(StoredBlockOf(5002, kCardNumberBlock)[0], 0x00);
  // One beep for each card written, although each card lies there for about two polls.
  EXPECT_EQ(platform::umf::BeepCount() - beeps, 2u);
  EXPECT_EQ(Boxes(), "");
}

// A card lying on the reader when the wizard opens counts as new.
TEST_F(WizardTest, ACardAlreadyOnTheReaderAndACardIssuedBeforeAreWritten) {
  LayOn(WithBlock13(MembershipCard(5003), 0, 0, "000000999"));
  // The serial remembered by the reader already equals this card's, so the write shows that the
  // wizard does not skip a card on that account.
  g_CardReader.m_nLastSerial = 5003;  // the main panel had reported it
  RunWizard([&](dlg_CreateICCard* w) {
    RunClock(100);
    EXPECT_EQ(Counts(w), "已生成会员卡 1 张/已生成推荐卡 0 张");
    Press(w, IDOK);
  });
  EXPECT_EQ(NumberOn(5003), kNumber);
}

TEST_F(WizardTest, CardsThatCannotBeReadAreSkippedSilently) {
  const Card blank = platform::umf::BlankCard(6001);
  Card foreignCard = MembershipCard(6002);
  BYTE other[kCardKeyLength];
  MakeCardSectorKey(7777, other);  // the system's rule, another card's key
  // Block s * 4 + 3 is the last of sector s and begins with its key: sector 3 has it in block 15.
  // The key is replaced in every sector, so none opens with the key made from serial 6002.
  for (int s = 0; s < platform::umf::kSectors; ++s)
    for (int i = 0; i < kCardKeyLength; ++i) foreignCard.blocks[s * 4 + 3][i] = other[i];
  const Card foreign = foreignCard;
  const Card unmarked = MembershipCard(6003, "Other_1");
  const unsigned beeps = platform::umf::BeepCount();
  RunWizard([&](dlg_CreateICCard* w) {
    RunClock(100);  // no card at all
    for (const Card* card : {&blank, &foreign, &unmarked}) {
      LayOn(*card);
      RunClock(100);
    }
    EXPECT_EQ(Counts(w), "已生成会员卡 0 张/已生成推荐卡 0 张");
    Press(w, IDCANCEL);
  });
  EXPECT_EQ(Boxes(), "");
  EXPECT_EQ(platform::umf::BeepCount(), beeps);
  // The whole block is compared, so a changed byte outside the number would show as well.
  for (const Card* card : {&blank, &foreign, &unmarked})
    EXPECT_EQ(StoredBlockOf(card->serial, kCardNumberBlock), card->blocks[kCardNumberBlock]);
}

TEST_F(WizardTest, AReadOnlyCardIsRefusedOnceAndStaysAsItWas) {
  const Card readOnly = WithBlock13(MembershipCard(6101, kCardFormatMarker, false), 0, 0, "000000555");
  char expected[500] = {};
  {
    // What the reader answers a write onto a card that may not take one.
    CString error;
    // The expected text comes from the reader itself and is unscrambled, so the test does not
    // repeat the wording. The check below that it is not empty keeps two empty texts from passing
    // as a match.
    g_CardReader.WriteCardNumber(&error, false, false, kNumber);
    UnscrambleHex(error.GetString(), expected, sizeof expected);
  }
  RunWizard([&](dlg_CreateICCard* w) {
    LayOn(readOnly);
    RunClock(500);  // ten polls while it lies there
    EXPECT_EQ(Counts(w), "已生成会员卡 0 张/已生成推荐卡 0 张");
    Press(w, IDCANCEL);
  });
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, expected);
  EXPECT_NE(std::string(expected), "");
  EXPECT_EQ(boxes_->Calls()[0].type & 0xF, static_cast<UINT>(MB_OK));
  EXPECT_EQ(StoredBlockOf(6101, kCardNumberBlock), readOnly.blocks[kCardNumberBlock]);
}

TEST_F(WizardTest, TheSameCardLaidOnTwiceIsWrittenOnce) {
  const unsigned beeps = platform::umf::BeepCount();
  RunWizard([&](dlg_CreateICCard* w) {
    LayOn(MembershipCard(6201));
    RunClock(100);
    // Polls run on the empty reader before the card returns, so it arrives afresh and must still
    // not be written or counted again.
    ASSERT_TRUE(platform::umf::TakeOff());
    RunClock(100);
    ASSERT_TRUE(platform::umf::LayOn(6201));
    RunClock(100);
    EXPECT_EQ(Counts(w), "已生成会员卡 1 张/已生成推荐卡 0 张");
    Press(w, IDCANCEL);
  });
  EXPECT_EQ(platform::umf::BeepCount() - beeps, 1u);
}

// While the refusal's message box is open a tick arrives and a writable
// card lies on the reader: that tick reads nothing; the next one writes.
dlg_CreateICCard* g_wizardUnderTest = nullptr;
int g_boxes = 0;
// A plain function, since the hook takes a function pointer and cannot capture; the wizard and the
// count therefore pass through globals. SendMessage delivers the tick at once, nested inside the
// refusal of card 6301. Byte 2 of the block is the number's first character, so 0 there means that
// nothing was written.
int TickWhileBoxIsOpen(HWND, const char*, const char*, UINT) {
  ++g_boxes;
  platform::umf::AddCard(MembershipCard(6302));
  platform::umf::LayOn(6302);
  g_wizardUnderTest->SendMessage(WM_TIMER, dlg_CreateICCard::kPollTimerId, 0);
  EXPECT_EQ(g_wizardUnderTest->m_nMemberCards, 0);
  EXPECT_EQ(StoredBlockOf(6302, kCardNumberBlock)[2], 0);
  return IDOK;
}

TEST_F(WizardTest, ATickWhileTheMessageBoxIsOpenStartsNoSecondRead) {
  RunWizard([&](dlg_CreateICCard* w) {
    g_wizardUnderTest = w;
    g_boxes = 0;
    const platform::MessageBoxHook previous = platform::SetMessageBoxHook(&TickWhileBoxIsOpen);
    LayOn(MembershipCard(6301, kCardFormatMarker, false));
    // Polls come every 50, so 60 covers just the one that refuses card 6301. The hook is put back
    // before the clock runs on and the next poll writes card 6302.
    RunClock(60);
    platform::SetMessageBoxHook(previous);
    EXPECT_EQ(g_boxes, 1);
    EXPECT_EQ(w->m_nMemberCards, 0);
    RunClock(100);
    EXPECT_EQ(w->m_nMemberCards, 1);
    Press(w, IDCANCEL);
  });
  EXPECT_EQ(NumberOn(6302), kNumber);
}

TEST_F(WizardTest, TheReaderComesBackHoweverTheWizardEnds) {
  struct Case {
    const char* how;
    std::function<void(CWnd*)> end;
  } const cases[] = {
      {"button", [](CWnd* w) { Press(w, IDCANCEL); }},
      {"Enter", [](CWnd* w) { w->SendMessage(WM_COMMAND, IDOK, 0); }},
      {"Esc", [](CWnd* w) { w->SendMessage(WM_COMMAND, IDCANCEL, 0); }},
      {"close box", [](CWnd* w) { w->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    RunWizard([&](dlg_CreateICCard* w) {
      // The serial follows the case's index, 6400 for the button up to 6403 for the close box, so
      // each round lays on a different card.
      LayOn(MembershipCard(6400 + static_cast<DWORD>(&c - cases)));
      RunClock(100);
      EXPECT_EQ(g_bCardIssuing, 1);
      // The value expected after closing must not be there already, or the check after the wizard
      // ends would prove nothing.
      EXPECT_NE(g_CardReader.m_nLastSerial, 1u);
      c.end(w);
    });
    EXPECT_EQ(g_bCardIssuing, 0);
    EXPECT_EQ(g_CardReader.m_nLastSerial, 1u);
  }
}

TEST_F(WizardTest, AWizardDestroyedWithItsOwnerGivesTheReaderBack) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, 0));
  auto* wizard = new dlg_CreateICCard;
  ASSERT_TRUE(wizard->Create(dlg_CreateICCard::IDD, &owner));
  LayOn(MembershipCard(6501));
  RunClock(100);
  EXPECT_EQ(wizard->m_nMemberCards, 1);
  EXPECT_EQ(g_bCardIssuing, 1);
  // The wizard gets no command of its own here; its window goes with the owner's. The C++ object
  // outlives the window, which is why the test deletes it afterwards.
  owner.DestroyWindow();
  EXPECT_EQ(g_bCardIssuing, 0);
  EXPECT_EQ(g_CardReader.m_nLastSerial, 1u);
  delete wizard;
}

}  // namespace
}  // namespace cardtest
