/*
 * Drives the card store through real files below a temporary data home and reads them back to see
 * what was kept. The fixture points XDG_DATA_HOME at a fresh folder before each test body runs, so
 * a test starts with no store file. Changes go through AddCard, LayOn and TakeOff, and LoadStore
 * then shows what reached the disk, while the text cases call Format and Parse directly. The last
 * test has writers killed in mid-work and looks for the cards they had reported.
 */
#include <unistd.h>

#include <fstream>
#include <set>

#include "platform/kernel/tests/store_testutil.h"
#include "platform/umf/card_store.h"
#include "platform/umf/tests/umf_testutil.h"

using namespace platform::umf;

namespace {

class StoreTest : public umftest::ScratchStore {};

TEST_F(StoreTest, LivesUnderTheDataHomeAndRoundTrips) {
  EXPECT_EQ(StorePath(), root_ + "/tams/umf/cards");
  Store empty;
  ASSERT_TRUE(LoadStore(empty));  // no file yet: an empty store
  EXPECT_TRUE(empty.cards.empty());

  Card card = BlankCard(0x12345678);
  card.blocks[13][2] = '7';
  ASSERT_TRUE(AddCard(card));
  // This serial is above 2147483647, so it comes back intact only if it is written and parsed as
  // an unsigned number.
  ASSERT_TRUE(AddCard(BlankCard(4000000000u)));
  EXPECT_FALSE(AddCard(BlankCard(0x12345678)));  // serial taken
  EXPECT_FALSE(AddCard(BlankCard(0)));
  ASSERT_TRUE(LayOn(4000000000u));
  EXPECT_FALSE(LayOn(99));  // unknown card

  Store s;
  ASSERT_TRUE(LoadStore(s));
  ASSERT_EQ(s.cards.size(), 2u);
  EXPECT_EQ(s.onReader, 4000000000u);
  // Only the successful LayOn counts; the refused one for card 99 leaves both the card on the
  // reader and this count alone.
  EXPECT_EQ(s.presentations, 1u);
  ASSERT_NE(s.Find(0x12345678), nullptr);
  EXPECT_EQ(s.Find(0x12345678)->blocks, card.blocks);

  ASSERT_TRUE(TakeOff());
  ASSERT_TRUE(LoadStore(s));
  EXPECT_EQ(s.onReader, 0u);
  EXPECT_EQ(s.cards.size(), 2u);
}

TEST_F(StoreTest, BlankCardCarriesSerialAndTransportTrailers) {
  Card c = BlankCard(0x04030201);
  EXPECT_EQ(c.blocks[0][0], 0x01);
  EXPECT_EQ(c.blocks[0][3], 0x04);
  // The fifth byte is the XOR of the four serial bytes: 1 ^ 2 = 3, 3 ^ 3 = 0, 0 ^ 4 = 4.
  EXPECT_EQ(c.blocks[0][4], 0x01 ^ 0x02 ^ 0x03 ^ 0x04);
  const Block trailer = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07,
                         0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (int s = 0; s < kSectors; ++s) EXPECT_EQ(c.blocks[s * 4 + 3], trailer) << "sector " << s;
}

TEST_F(StoreTest, MalformedTextIsRefusedAndNotOverwritten) {
  Store good;
  good.cards.push_back(BlankCard(5));
  const std::string valid = Format(good);
  Store s;
  ASSERT_TRUE(Parse(valid, s));
  std::string shortBlock = valid;
  shortBlock.erase(shortBlock.size() - 2, 1);
  std::string duplicate = valid + valid.substr(valid.find("card "));
  const std::string cases[] = {
      "",
      "tams card store 2\nreader 0 0\n",
      "tams card store 1\nreader x 0\n",
      "tams card store 1\nreader 0 0 0\n",
      "tams card store 1\nreader 99999999999 0\n",
      "tams card store 1\nreader 0 0\ncard 0\n",
      valid.substr(0, valid.size() / 2),
      shortBlock,
      duplicate,
  };
  for (const auto& text : cases) {
    EXPECT_FALSE(Parse(text, s)) << text.substr(0, 60);
    // s was filled by the valid parse above, so a refusal must also clear what the store held
    // before.
    EXPECT_TRUE(s.cards.empty());
  }

  // A damaged file is kept for the user to look at: changes are refused.
  std::filesystem::create_directories(root_ + "/tams/umf");
  { std::ofstream(StorePath()) << "tams card store 1\nreader 0 0\ncard 5\nzz\n"; }
  EXPECT_FALSE(LoadStore(s));
  EXPECT_FALSE(AddCard(BlankCard(6)));
  std::ifstream f(StorePath());
  std::string kept((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(kept, "tams card store 1\nreader 0 0\ncard 5\nzz\n");
}

// A writer killed at random moments loses no card it was told was added;
// the store stays readable, and the next change removes what the kills left
// (temporaries of dead writers only).
TEST_F(StoreTest, KilledWriterLosesNoAcknowledgedCard) {
  ASSERT_TRUE(AddCard(BlankCard(1)));
  std::set<DWORD> added = {1};
  storetest::RunKillTrials(
      25, 4, 3000,
      [](storetest::LinePipe& parent) {
        // A card of its own, then that card and the first laid on in turn
        // (each a write of the store too).
        DWORD own = static_cast<DWORD>(getpid()) + 1;
        // A serial is reported only after its write succeeded. A process id is at least 1, so own
        // is at least 2 and clashes neither with the refused serial 0 nor with card 1.
        if (AddCard(BlankCard(own))) parent.Say(std::to_string(own));
        for (DWORD i = 0;; ++i) {
          DWORD serial = i % 2 ? own : 1;
          if (LayOn(serial)) parent.Say(std::to_string(serial));
        }
        return 0;
      },
      [&](const std::vector<std::string>& acked) {
        // The set keeps growing from one check to the next, so cards reported earlier are looked
        // for again.
        for (auto& a : acked) added.insert(static_cast<DWORD>(std::stoul(a)));
        Store s;
        ASSERT_TRUE(LoadStore(s));
        for (DWORD serial : added) ASSERT_NE(s.Find(serial), nullptr) << serial;
      });
  std::string dead = StorePath() + ".tmp." + std::to_string(storetest::DeadPid());
  // The parent of this process is still running, so its id stands for a live writer.
  std::string live = StorePath() + ".tmp." + std::to_string(getppid());
  { std::ofstream(dead) << "a killed writer's"; }
  { std::ofstream(live) << "a live writer's"; }
  ASSERT_TRUE(TakeOff());
  int temporaries = 0;
  for (auto& e : std::filesystem::directory_iterator(root_ + "/tams/umf"))
    temporaries += e.path().filename().string().rfind("cards.tmp", 0) == 0;
  // The store file itself is named "cards" and does not match the prefix; the one match left is
  // the live writer's.
  EXPECT_EQ(temporaries, 1);
  EXPECT_TRUE(std::filesystem::exists(live));
}

}  // namespace
