/*
 * Drives a card reader object against a simulated card store: cards are built in memory, saved and
 * laid on, then read or written through the reader, and the outcome is checked both in the
 * returned values and in the stored blocks. The reader remembers the serial it last selected, so a
 * second read of the same card reports nothing until that memory is set back to 1. A write relies
 * on the session that a read with halt off leaves open. The last test runs a command-line tool as
 * a separate process on the same cards.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/text_scrambler.h"
#include "cards/card_layout.h"
#include "cards/card_reader.h"
#include "cards/tests/membership_cards.h"
#include "platform/umf/card_access.h"
#include "platform/umf/tests/umf_testutil.h"
#include "platform/umf/umf.h"

using namespace platform::umf;

namespace {

using cardtest::MembershipCard;
using cardtest::WithBlock13;

// WriteCardNumber hands back its message scrambled, so it has to be unscrambled before it can be
// compared with readable text.
std::string Plain(const CString& scrambled) {
  char out[500];
  UnscrambleHex(scrambled.GetString(), out, sizeof(out));
  return out;
}

// Loads the store afresh and bypasses the reader, so it shows what a write really left behind. A
// serial that is not in the store gives a zeroed block.
Block StoredBlock(DWORD serial, int block) {
  Store s;
  EXPECT_TRUE(LoadStore(s));
  const Card* c = s.Find(serial);
  return c ? c->blocks[block] : Block{};
}

class CardReaderTest : public umftest::ScratchStore {
 public:
  // With `on` false the card is only stored, ready for a later LayOn. Each serial is added once
  // per test.
  void Put(const Card& card, bool on = true) {
    ASSERT_TRUE(AddCard(card));
    if (on) {
      ASSERT_TRUE(LayOn(card.serial));
    }
  }
  // True when the reader still holds an authenticated session on the card.
  bool SessionOpen() {
    unsigned char buf[16];
    return fw_read(reader_.m_hDevice, kCardFormatBlock, buf) == 0;
  }
  // True when the card on the reader was halted: it no longer answers a
  // selection of cards that are awake.
  bool Halted() {
    DWORD serial = 0;
    return fw_card(reader_.m_hDevice, 0, &serial) != 0;
  }
  bool Read(bool halt = true) {
    // Cleared before each read, so a value checked afterwards cannot be left over from the card
    // before.
    writable_ = referrer_ = false;
    number_.Empty();
    return reader_.ReadCard(&writable_, &referrer_, &number_, halt);
  }

  CIcCardReader reader_;
  bool writable_ = false;
  bool referrer_ = false;
  CString number_;
};

TEST_F(CardReaderTest, OpensBeepingAndClosesForGood) {
  EXPECT_GT(g_CardReader.m_hDevice, 0);  // opened at load
  EXPECT_EQ(g_CardReader.m_nLastSerial, 1u);
  ASSERT_GT(reader_.m_hDevice, 0);
  // The reader is already open here, so the count is taken as a baseline: opening again adds
  // exactly one beep, and neither Beep nor a second Close on the closed reader adds another.
  unsigned beeps = BeepCount();
  ASSERT_TRUE(reader_.Open());
  EXPECT_EQ(BeepCount(), beeps + 1);
  reader_.Close();
  EXPECT_EQ(reader_.m_hDevice, -1);
  reader_.Beep();
  reader_.Close();
  EXPECT_EQ(BeepCount(), beeps + 1);
  Put(MembershipCard(1000));
  EXPECT_FALSE(Read());
  // A read on a closed reader fails before it notes the serial, although a card is lying there.
  EXPECT_EQ(reader_.m_nLastSerial, 1u);
}

TEST_F(CardReaderTest, ReadsEachPresentationOnce) {
  EXPECT_FALSE(Read());  // no card
  Put(WithBlock13(MembershipCard(1000), 0, 0, "000012345"));
  Put(WithBlock13(MembershipCard(2000), 0, 0, "000000002"), false);

  ASSERT_TRUE(Read());
  EXPECT_TRUE(writable_);
  EXPECT_FALSE(referrer_);
  EXPECT_STREQ(number_.GetString(), "000012345");
  EXPECT_EQ(reader_.m_nLastSerial, 1000u);
  EXPECT_FALSE(SessionOpen());  // halted as asked

  // Left lying there: selected again, recognised, halted, not reported.
  EXPECT_FALSE(Read(false));
  EXPECT_TRUE(Halted());
  // Taken off and laid on again: still the last card.
  ASSERT_TRUE(TakeOff());
  // Reading an empty reader does not forget serial 1000, which is why the same card laid on again
  // is still not new.
  EXPECT_FALSE(Read());
  ASSERT_TRUE(LayOn(1000));
  EXPECT_FALSE(Read());
  // Another card in between, or a dialog taking the reader over, makes it new.
  ASSERT_TRUE(LayOn(2000));
  ASSERT_TRUE(Read());
  EXPECT_STREQ(number_.GetString(), "000000002");
  ASSERT_TRUE(LayOn(1000));
  ASSERT_TRUE(Read());
  reader_.m_nLastSerial = 1;
  ASSERT_TRUE(Read(false));
  EXPECT_TRUE(SessionOpen());  // kept open for a write
}

TEST_F(CardReaderTest, AForeignCardIsNotReportedAndIsHalted) {
  // Each position of the marker in turn, then a card with other keys.
  for (int i = 0; i < kCardMarkerLength; ++i) {
    char marker[8];
    std::memcpy(marker, kCardFormatMarker, sizeof(marker));
    marker[i] ^= 0x20;
    // Each card needs its own serial: a repeated one would be refused as the last card seen,
    // whatever its marker holds.
    DWORD serial = 3000 + i;
    Put(MembershipCard(serial, marker));
    EXPECT_FALSE(Read(false)) << "position " << i;
    // The serial is noted even though the card is refused.
    EXPECT_EQ(reader_.m_nLastSerial, serial);
    EXPECT_FALSE(SessionOpen()) << "position " << i;
  }
  Put(BlankCard(4000));
  EXPECT_FALSE(Read(false));
  EXPECT_FALSE(SessionOpen());
}

TEST_F(CardReaderTest, KindBytesMarkReferrerCards) {
  struct Case {
    BYTE b0, b1;
    bool referrer;
  } cases[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {1, 1, true}, {0, 0x80, true}};
  DWORD serial = 5000;
  for (const auto& c : cases) {
    // Serials run from 5001, so each card counts as new. Either byte being nonzero makes a
    // referrer card, and 0x80 shows that the value need not be 1.
    Put(WithBlock13(MembershipCard(++serial), c.b0, c.b1, "7"));
    ASSERT_TRUE(Read());
    EXPECT_EQ(referrer_, c.referrer) << int(c.b0) << " " << int(c.b1);
    EXPECT_STREQ(number_.GetString(), "7");
  }
}

TEST_F(CardReaderTest, WritesANumberOfUpToFourteenCharacters) {
  Put(MembershipCard(6000));
  ASSERT_TRUE(Read(false));
  // Starts non-empty, so the check below proves that a successful write clears it.
  CString result = "x";
  reader_.WriteCardNumber(&result, writable_, true, "12345678901234");
  EXPECT_TRUE(result.IsEmpty());
  EXPECT_FALSE(SessionOpen());  // halted after the write
  Block b = StoredBlock(6000, kCardNumberBlock);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 1);
  // Two kind bytes and 14 characters fill the 16-byte block exactly, leaving no room for a
  // terminator. A reader of this block must stop at its end.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 2), 14), "12345678901234");
  // The block beside it stays as it was.
  EXPECT_EQ(StoredBlock(6000, 14), Block{});

  reader_.m_nLastSerial = 1;
  ASSERT_TRUE(Read());
  EXPECT_TRUE(referrer_);
  EXPECT_STREQ(number_.GetString(), "12345678901234");

  // A member card written over a referrer card leaves no old bytes behind.
  reader_.m_nLastSerial = 1;
  ASSERT_TRUE(Read(false));
  // Were only the first two digits replaced, the card would read back as 42345678901234.
  reader_.WriteCardNumber(&result, writable_, false, "42");
  EXPECT_TRUE(result.IsEmpty());
  reader_.m_nLastSerial = 1;
  ASSERT_TRUE(Read());
  EXPECT_FALSE(referrer_);
  EXPECT_STREQ(number_.GetString(), "42");
}

TEST_F(CardReaderTest, WriteFailuresLeaveTheCardUnchanged) {
  // In the order of the error numbers: error n has its text at index n - 1.
  const char* texts[] = {"读卡器未准备就绪!", "此卡不允许写入卡号!", "卡号超过14位，无法写入!",
                         "读取卡片格式块失败，请重新放卡!", "写入卡号失败，请重新放卡!"};
  struct Case {
    int error;
    Card card;
    const char* number;
    // Runs after the successful read and before the write, to break the conditions the write
    // depends on.
    void (*between)(CardReaderTest*);
  };
  Card readOnlyBlock = WithBlock13(MembershipCard(7005), 0, 0, "old");
  // One entry for each block of the sector, 12 to 15, so index 1 is block 13. The conditions are
  // kept in block 15, the sector's trailer.
  const int conditions[4] = {0, 2, 0, 1};  // block 13 read-only
  SetAccessConditions(readOnlyBlock.blocks[15], conditions);
  const Case cases[] = {
      {1, WithBlock13(MembershipCard(7001), 0, 0, "old"), "1",
       [](CardReaderTest* t) { t->reader_.Close(); }},
      {2, WithBlock13(MembershipCard(7002, kCardFormatMarker, false), 0, 0, "old"), "1", nullptr},
      {3, WithBlock13(MembershipCard(7003), 0, 0, "old"), "123456789012345", nullptr},
      {4, WithBlock13(MembershipCard(7004), 0, 0, "old"), "1", [](CardReaderTest*) { TakeOff(); }},
      {5, readOnlyBlock, "1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The first case closes the reader, so it is opened again on each pass.
    ASSERT_TRUE(reader_.Open());
    Put(c.card);
    ASSERT_TRUE(Read(false));
    // The card with read-only access bits still reads as writable: the flag comes from the card's
    // format, and the refusal shows only when the write is tried.
    EXPECT_EQ(writable_, c.error != 2);
    if (c.between) c.between(this);
    CString result;
    reader_.WriteCardNumber(&result, writable_, false, c.number);
    EXPECT_EQ(Plain(result), texts[c.error - 1]);
    EXPECT_EQ(StoredBlock(c.card.serial, kCardNumberBlock), c.card.blocks[kCardNumberBlock]);
    if (c.error == 3) {
      EXPECT_FALSE(SessionOpen());
    }
  }
}

TEST_F(CardReaderTest, SectorKeyIsFixedForIssuedCards) {
  // Cards in circulation open only with this key: it must never change.
  BYTE key[6];
  CIcCardReader::MakeSectorKey(305419896u, key);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 6), "82e898");
  BYTE other[6];
  CIcCardReader::MakeSectorKey(305419897u, other);
  EXPECT_NE(std::memcmp(key, other, 6), 0);
  // The largest serial a DWORD holds. The key bytes are themselves lowercase hex characters, not
  // raw values.
  CIcCardReader::MakeSectorKey(4294967295u, other);
  for (BYTE b : other) EXPECT_TRUE((b >= '0' && b <= '9') || (b >= 'a' && b <= 'f'));
}

// The tool formats cards the way the reader reads them, from another process.
TEST_F(CardReaderTest, ToolFormatsAndPresentsCards) {
  // Gives the exit code and the output, with the error stream merged in. The code is -1 if the
  // tool could not be started or did not exit normally.
  auto run = [](const std::string& args) {
    std::string out;
    FILE* p = popen((std::string(TAMS_CARD_TOOL) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return std::make_pair(-1, out);
    char buf[256];
    while (std::fgets(buf, sizeof(buf), p)) out += buf;
    int rc = pclose(p);
    return std::make_pair(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out);
  };
  EXPECT_EQ(run("format 123456").first, 0);
  EXPECT_EQ(run("format 0x1E241 --read-only").first, 0);  // 123457
  EXPECT_EQ(run("new 123458").first, 0);
  EXPECT_NE(run("new 123458").first, 0);  // taken
  EXPECT_EQ(run("format 123459 --referrer").first, 0);
  EXPECT_NE(run("on 1").first, 0);
  EXPECT_NE(run("on 99").first, 0);  // no such card
  EXPECT_NE(run("frobnicate").first, 0);

  EXPECT_EQ(run("on 123456").first, 0);
  ASSERT_TRUE(Read(false));
  EXPECT_TRUE(writable_);
  // A freshly formatted card is reported as a valid card with an empty number.
  EXPECT_STREQ(number_.GetString(), "");
  CString result;
  reader_.WriteCardNumber(&result, writable_, false, "000000777");
  EXPECT_TRUE(result.IsEmpty());

  EXPECT_EQ(run("on 123457").first, 0);
  ASSERT_TRUE(Read());
  EXPECT_FALSE(writable_);
  EXPECT_EQ(run("on 123458").first, 0);
  EXPECT_FALSE(Read());  // a blank card
  EXPECT_EQ(run("on 123459").first, 0);
  ASSERT_TRUE(Read());
  EXPECT_TRUE(writable_);
  EXPECT_TRUE(referrer_);
  // The tool sets both kind bytes, as WriteCardNumber does for a referrer, though one would be
  // enough for the reader.
  EXPECT_EQ(StoredBlock(123459, kCardNumberBlock)[0], 0x01);
  EXPECT_EQ(StoredBlock(123459, kCardNumberBlock)[1], 0x01);
  EXPECT_EQ(run("off").first, 0);
  // Without this reset the read could fail merely because 123459 was the last card seen, not
  // because the reader is empty.
  reader_.m_nLastSerial = 1;
  EXPECT_FALSE(Read());

  auto list = run("list");
  EXPECT_EQ(list.first, 0);
  // The number was written by this process through the reader, so finding it here shows that the
  // tool sees the reader's writes too.
  EXPECT_NE(list.second.find("123456           membership card, number 000000777"), std::string::npos)
      << list.second;
  EXPECT_NE(list.second.find("123457           membership card, no number, read-only"), std::string::npos);
  EXPECT_NE(list.second.find("123458           blank card"), std::string::npos);
  EXPECT_NE(list.second.find("123459           referrer card, no number"), std::string::npos);
}

}  // namespace
