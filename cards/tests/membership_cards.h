// Cards as the supplier delivers them to the studio, for the tests that lay
// cards on the simulated reader, and what the store holds of a card.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "cards/card_layout.h"
#include "platform/umf/card_store.h"

namespace cardtest {

using platform::umf::Block;
using platform::umf::Card;

// A formatted card: the system's key on every sector, the format block
// with the marker, an empty card block.
inline Card MembershipCard(DWORD serial, const char* marker = kCardFormatMarker, bool writable = true) {
  Card card = platform::umf::BlankCard(serial);
  BYTE key[kCardKeyLength];
  MakeCardSectorKey(serial, key);
  for (int s = 0; s < platform::umf::kSectors; ++s)
    for (int i = 0; i < kCardKeyLength; ++i) card.blocks[s * 4 + 3][i] = key[i];
  card.blocks[kCardFormatBlock][0] = writable ? 'T' : 'X';
  std::memcpy(card.blocks[kCardFormatBlock].data() + 1, marker, kCardMarkerLength);
  return card;
}

inline Card WithBlock13(Card card, BYTE kind0, BYTE kind1, const char* number) {
  Block& b = card.blocks[kCardNumberBlock];
  b.fill(0);
  b[0] = kind0;
  b[1] = kind1;
  std::memcpy(b.data() + 2, number, std::strlen(number));
  return card;
}

// A referrer card as formatted: kind bytes 0x01 0x01, no number.
inline Card ReferrerCard(DWORD serial) { return WithBlock13(MembershipCard(serial), 0x01, 0x01, ""); }

// The block as the store holds it now (zeros for an unknown card).
inline Block StoredBlockOf(DWORD serial, int block) {
  platform::umf::Store s;
  EXPECT_TRUE(platform::umf::LoadStore(s));
  const Card* c = s.Find(serial);
  return c ? c->blocks[block] : Block{};
}

}  // namespace cardtest
