#include "platform/kernel/modules.h"
#include "platform/umf/card_access.h"
#include "platform/umf/tests/umf_testutil.h"
#include "platform/umf/umf.h"

using namespace platform::umf;

namespace {

constexpr DWORD kSerial = 0x01020304;
const unsigned char kFactory[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const unsigned char kOther[6] = {'a', 'b', 'c', 'd', 'e', 'f'};

class ReaderTest : public umftest::ScratchStore {
 protected:
  void SetUp() override {
    ScratchStore::SetUp();
    handle_ = fw_init(100, 9600);
    ASSERT_GT(handle_, 0);
  }
  void TearDown() override {
    fw_exit(handle_);
    ScratchStore::TearDown();
  }
  // A blank card on the reader, selected.
  void Present(const Card& card) {
    ASSERT_TRUE(AddCard(card));
    ASSERT_TRUE(LayOn(card.serial));
    DWORD snr = 0;
    ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
    ASSERT_EQ(snr, card.serial);
  }
  int Auth(int sector, const unsigned char* key, unsigned char mode = 0) {
    EXPECT_EQ(fw_load_key(handle_, mode, sector, key), 0);
    return fw_authentication(handle_, mode, sector);
  }
  int handle_ = 0;
};

TEST_F(ReaderTest, SelectsOnlyTheCardOnTheReader) {
  DWORD snr = 7;
  EXPECT_EQ(fw_card(handle_, 1, &snr), UMF_ERR_NO_CARD);
  ASSERT_TRUE(AddCard(BlankCard(kSerial)));
  EXPECT_EQ(fw_card(handle_, 1, &snr), UMF_ERR_NO_CARD);  // in the store, not on the reader
  ASSERT_TRUE(LayOn(kSerial));
  ASSERT_EQ(fw_card(handle_, 0, &snr), 0);
  EXPECT_EQ(snr, kSerial);
  ASSERT_TRUE(TakeOff());
  EXPECT_EQ(fw_card(handle_, 1, &snr), UMF_ERR_NO_CARD);
  EXPECT_EQ(fw_card(handle_, 2, &snr), UMF_ERR_ARGUMENT);
  EXPECT_EQ(fw_card(handle_, 1, nullptr), UMF_ERR_ARGUMENT);
}

TEST_F(ReaderTest, KeysAndAuthenticationGuardEverySector) {
  Card card = BlankCard(kSerial);
  card.blocks[12][1] = 'T';
  card.blocks[20][0] = 0x55;
  Present(card);
  unsigned char buf[16] = {};

  // Nothing is readable before an authentication.
  EXPECT_EQ(fw_read(handle_, 12, buf), UMF_ERR_AUTH);

  // A wrong key fails and drops the card, which must be selected again.
  DWORD snr = 0;
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
  EXPECT_EQ(Auth(3, kOther), UMF_ERR_AUTH);
  EXPECT_EQ(fw_read(handle_, 12, buf), UMF_ERR_NO_CARD);
  EXPECT_EQ(fw_authentication(handle_, 0, 3), UMF_ERR_NO_CARD);

  // The right key opens its sector and no other.
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
  ASSERT_EQ(Auth(3, kFactory), 0);
  ASSERT_EQ(fw_read(handle_, 12, buf), 0);
  EXPECT_EQ(buf[1], 'T');
  EXPECT_EQ(fw_read(handle_, 20, buf), UMF_ERR_AUTH);

  // Authenticating another sector replaces the first.
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
  ASSERT_EQ(Auth(3, kFactory), 0);
  ASSERT_EQ(Auth(5, kFactory), 0);
  ASSERT_EQ(fw_read(handle_, 20, buf), 0);
  EXPECT_EQ(buf[0], 0x55);
  EXPECT_EQ(fw_read(handle_, 12, buf), UMF_ERR_AUTH);

  // A key loaded for one sector does not open another; key B is readable on
  // a blank card, so it opens nothing; unknown modes and sectors are refused.
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
  ASSERT_EQ(fw_load_key(handle_, 0, 4, kFactory), 0);
  EXPECT_EQ(fw_authentication(handle_, 0, 6), UMF_ERR_AUTH);
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
  EXPECT_EQ(Auth(3, kFactory, 4), UMF_ERR_AUTH);
  EXPECT_EQ(fw_load_key(handle_, 3, 0, kFactory), UMF_ERR_ARGUMENT);
  EXPECT_EQ(fw_load_key(handle_, 0, 16, kFactory), UMF_ERR_ARGUMENT);
  EXPECT_EQ(fw_read(handle_, 64, buf), UMF_ERR_ARGUMENT);
}

TEST_F(ReaderTest, WritesPersistAndHonourTheAccessBits) {
  Card card = BlankCard(kSerial);
  // Block 13 read-only for both keys, block 14 writable.
  Block& t = card.blocks[15];
  const int conditions[4] = {0, 2, 0, 1};
  SetAccessConditions(t, conditions);
  Present(card);
  ASSERT_EQ(Auth(3, kFactory), 0);
  unsigned char data[16] = {1, 2, 3};
  EXPECT_EQ(fw_write(handle_, 14, data), 0);
  EXPECT_EQ(fw_write(handle_, 13, data), UMF_ERR_ACCESS);
  DWORD snr = 0;
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
  ASSERT_EQ(Auth(0, kFactory), 0);
  EXPECT_EQ(fw_write(handle_, 0, data), UMF_ERR_ACCESS);  // the factory's block

  Store s;
  ASSERT_TRUE(LoadStore(s));
  EXPECT_EQ(s.Find(kSerial)->blocks[14][2], 3);
  EXPECT_EQ(s.Find(kSerial)->blocks[13][0], 0);
  EXPECT_EQ(s.Find(kSerial)->blocks[0], card.blocks[0]);

  // A new key A written into the trailer takes effect: the old one fails.
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
  ASSERT_EQ(Auth(3, kFactory), 0);
  unsigned char trailer[16];
  for (int i = 0; i < 6; ++i) trailer[i] = kOther[i];
  for (int i = 6; i < 16; ++i) trailer[i] = s.Find(kSerial)->blocks[15][i];
  ASSERT_EQ(fw_write(handle_, 15, trailer), 0);
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
  EXPECT_EQ(Auth(3, kFactory), UMF_ERR_AUTH);
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);
  EXPECT_EQ(Auth(3, kOther), 0);
}

TEST_F(ReaderTest, HaltAndRemovalEndTheSession) {
  Present(BlankCard(kSerial));
  ASSERT_EQ(Auth(3, kFactory), 0);
  ASSERT_EQ(fw_halt(handle_), 0);
  unsigned char buf[16];
  EXPECT_EQ(fw_read(handle_, 12, buf), UMF_ERR_NO_CARD);
  DWORD snr = 0;
  EXPECT_EQ(fw_card(handle_, 0, &snr), UMF_ERR_NO_CARD);  // a halted card keeps quiet
  ASSERT_EQ(fw_card(handle_, 1, &snr), 0);                // unless woken
  ASSERT_EQ(fw_halt(handle_), 0);
  ASSERT_TRUE(LayOn(kSerial));  // laid on anew: powered up afresh
  EXPECT_EQ(fw_card(handle_, 0, &snr), 0);

  // Taken off after authentication, even when laid on again at once.
  ASSERT_EQ(Auth(3, kFactory), 0);
  ASSERT_TRUE(TakeOff());
  ASSERT_TRUE(LayOn(kSerial));
  EXPECT_EQ(fw_read(handle_, 12, buf), UMF_ERR_NO_CARD);
  unsigned char data[16] = {};
  EXPECT_EQ(fw_write(handle_, 12, data), UMF_ERR_NO_CARD);
}

TEST_F(ReaderTest, HandlesAndExports) {
  int second = fw_init(100, 9600);
  ASSERT_GT(second, 0);
  EXPECT_NE(second, handle_);
  unsigned before = BeepCount();
  EXPECT_EQ(fw_beep(second, 10), 0);
  EXPECT_EQ(BeepCount(), before + 1);
  EXPECT_EQ(fw_exit(second), 0);
  EXPECT_EQ(fw_exit(second), UMF_ERR_HANDLE);
  EXPECT_EQ(fw_beep(second, 10), UMF_ERR_HANDLE);
  DWORD snr;
  EXPECT_EQ(fw_card(0, 1, &snr), UMF_ERR_HANDLE);
  EXPECT_LT(fw_init(-1, 9600), 0);

  HMODULE umf = LoadLibraryA("umf.dll");
  ASSERT_NE(umf, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(umf, "fw_authentication")),
            reinterpret_cast<void*>(&fw_authentication));
  EXPECT_EQ(GetProcAddress(umf, "fw_nothing"), nullptr);
  FreeLibrary(umf);
}

TEST_F(ReaderTest, AnUnpluggedReaderCannotBeOpened) {
  SetReaderPlugged(false);
  EXPECT_EQ(fw_init(100, 9600), UMF_ERR_NO_READER);
  // The reader opened before stays usable.
  EXPECT_EQ(fw_beep(handle_, 10), 0);
  SetReaderPlugged(true);
  int again = fw_init(100, 9600);
  EXPECT_GT(again, 0);
  EXPECT_EQ(fw_exit(again), 0);
}

}  // namespace
