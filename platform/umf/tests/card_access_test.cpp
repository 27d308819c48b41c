#include <gtest/gtest.h>

#include "platform/umf/card_access.h"

using namespace platform::umf;

namespace {

Block TrailerWith(int c0, int c1, int c2, int c3) {
  Block t{};
  for (int i = 0; i < 6; ++i) t[i] = 0xA0 + i;
  for (int i = 10; i < 16; ++i) t[i] = 0xB0 + i;
  const int conditions[4] = {c0, c1, c2, c3};
  SetAccessConditions(t, conditions);
  t[9] = 0x69;
  return t;
}

TEST(CardAccess, DecodesTheTransportBytesAndEveryConditionRoundTrips) {
  Block transport{};
  transport[6] = 0xFF;
  transport[7] = 0x07;
  transport[8] = 0x80;
  EXPECT_EQ(AccessCondition(transport, 0), 0);
  EXPECT_EQ(AccessCondition(transport, 2), 0);
  EXPECT_EQ(AccessCondition(transport, 3), 1);
  for (int c = 0; c < 8; ++c) {
    Block t = TrailerWith(c, 7 - c, c, c);
    EXPECT_EQ(AccessCondition(t, 0), c);
    EXPECT_EQ(AccessCondition(t, 1), 7 - c);
    EXPECT_EQ(AccessCondition(t, 3), c);
  }
  // One inverted copy out of step: the sector grants nothing at all.
  Block broken = TrailerWith(0, 0, 0, 1);
  broken[6] ^= 0x01;
  EXPECT_EQ(AccessCondition(broken, 0), -1);
  Block out;
  EXPECT_FALSE(ReadBlock(broken, 0, Block{}, kKeyA, out));
  Block stored{};
  EXPECT_FALSE(WriteBlock(broken, 0, stored, kKeyA, Block{}));
}

TEST(CardAccess, DataBlockRightsFollowTheConditionTable) {
  struct Case {
    int condition;
    int read;
    int write;
  } cases[] = {
      {0, kKeyAorB, kKeyAorB}, {2, kKeyAorB, kNoKey}, {4, kKeyAorB, kKeyB}, {6, kKeyAorB, kKeyB},
      {1, kKeyAorB, kNoKey},   {3, kKeyB, kKeyB},     {5, kKeyB, kNoKey},   {7, kNoKey, kNoKey},
  };
  Block data{};
  data[0] = 0x42;
  for (const auto& c : cases) {
    // Trailer condition 3 keeps key B secret, so it counts as a key.
    Block t = TrailerWith(c.condition, 0, 0, 3);
    for (int key : {kKeyA, kKeyB}) {
      Block out{};
      EXPECT_EQ(ReadBlock(t, 0, data, key, out), (c.read & key) != 0) << c.condition << " key " << key;
      Block stored{};
      Block in{};
      in[5] = 7;
      bool wrote = WriteBlock(t, 0, stored, key, in);
      EXPECT_EQ(wrote, (c.write & key) != 0) << c.condition << " key " << key;
      EXPECT_EQ(stored[5], wrote ? 7 : 0);
    }
  }
}

TEST(CardAccess, TrailerHidesKeyAAndKeyBReadableGrantsNothing) {
  Block t = TrailerWith(0, 0, 0, 1);  // transport: key B readable
  EXPECT_TRUE(KeyBReadable(t));
  Block out;
  ASSERT_TRUE(ReadBlock(t, 3, t, kKeyA, out));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], 0) << i;
  for (int i = 6; i < 16; ++i) EXPECT_EQ(out[i], t[i]) << i;
  EXPECT_FALSE(ReadBlock(t, 0, Block{}, kKeyB, out));

  // Condition 3: key B secret; key A reads the access bits only, key B
  // writes the keys and the bits, key A writes nothing.
  Block secret = TrailerWith(0, 0, 0, 3);
  EXPECT_FALSE(KeyBReadable(secret));
  ASSERT_TRUE(ReadBlock(secret, 3, secret, kKeyA, out));
  for (int i = 10; i < 16; ++i) EXPECT_EQ(out[i], 0) << i;
  Block stored = secret;
  Block in{};
  EXPECT_FALSE(WriteBlock(secret, 3, stored, kKeyA, in));
  EXPECT_EQ(stored, secret);
  ASSERT_TRUE(WriteBlock(secret, 3, stored, kKeyB, in));
  EXPECT_EQ(stored, in);

  // Condition 2 of the trailer: nothing may be written, neither may key B.
  Block frozen = TrailerWith(0, 0, 0, 2);
  stored = frozen;
  EXPECT_FALSE(WriteBlock(frozen, 3, stored, kKeyA, in));
  EXPECT_EQ(stored, frozen);
}

}  // namespace
