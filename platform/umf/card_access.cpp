// Access conditions of a sector, after the card's documented table: C1 C2 C3
// per block, block 3 being the trailer.
#include "platform/umf/card_access.h"

namespace platform::umf {
namespace {

int Bit(BYTE b, int n) { return (b >> n) & 1; }

// Key B that can be read is plain data: whatever names key B grants nothing.
int WithUsableB(int keys, const Block& trailer) {
  return KeyBReadable(trailer) ? (keys & kKeyA) : keys;
}

}  // namespace

// Byte 7 holds C1 in its high half, byte 8 holds C2 low and C3 high; the inverted copies are C1
// and C2 in byte 6 and C3 in the low half of byte 7. For the bytes FF 07 80 and block 3 this gives
// 0, 0, 1, so the result is 1.
int AccessCondition(const Block& trailer, int b) {
  int c1 = Bit(trailer[7], 4 + b), c2 = Bit(trailer[8], b), c3 = Bit(trailer[8], 4 + b);
  int n1 = Bit(trailer[6], b), n2 = Bit(trailer[6], 4 + b), n3 = Bit(trailer[7], b);
  // A bit equal to its inverted copy means that the two disagree.
  if (c1 == n1 || c2 == n2 || c3 == n3) return -1;
  return c1 * 4 + c2 * 2 + c3;
}

// Conditions {0, 0, 0, 1} give the bytes FF 07 80. Byte 9 and both keys stay as they were.
void SetAccessConditions(Block& trailer, const int conditions[4]) {
  BYTE b6 = 0, b7 = 0, b8 = 0;
  for (int b = 0; b < 4; ++b) {
    int c1 = (conditions[b] >> 2) & 1, c2 = (conditions[b] >> 1) & 1, c3 = conditions[b] & 1;
    b7 |= c1 << (4 + b);
    b8 |= c2 << b;
    b8 |= c3 << (4 + b);
    b6 |= (!c1) << b;
    b6 |= (!c2) << (4 + b);
    b7 |= (!c3) << b;
  }
  trailer[6] = b6;
  trailer[7] = b7;
  trailer[8] = b8;
}

// These are the conditions for which TrailerRightsFor lets key A read key B, so the two must
// change together. Broken bits (-1) count as not readable.
bool KeyBReadable(const Block& trailer) {
  int c = AccessCondition(trailer, 3);
  return c == 0 || c == 2 || c == 1;
}

int DataReadKeys(int c) {
  switch (c) {
    case 0: case 1: case 2: case 4: case 6: return kKeyAorB;
    case 3: case 5: return kKeyB;
    default: return kNoKey;
  }
}

int DataWriteKeys(int c) {
  switch (c) {
    case 0: return kKeyAorB;
    case 3: case 4: case 6: return kKeyB;
    default: return kNoKey;
  }
}

// The values follow the field order of TrailerRights: write key A, read access bits, write access
// bits, read key B, write key B.
TrailerRights TrailerRightsFor(int c) {
  TrailerRights r;
  switch (c) {
    case 0: r = {kKeyA, kKeyA, kNoKey, kKeyA, kKeyA}; break;
    case 2: r = {kNoKey, kKeyA, kNoKey, kKeyA, kNoKey}; break;
    case 4: r = {kKeyB, kKeyAorB, kNoKey, kNoKey, kKeyB}; break;
    case 6: r = {kNoKey, kKeyAorB, kNoKey, kNoKey, kNoKey}; break;
    case 1: r = {kKeyA, kKeyA, kKeyA, kKeyA, kKeyA}; break;
    case 3: r = {kKeyB, kKeyAorB, kKeyB, kNoKey, kKeyB}; break;
    case 5: r = {kNoKey, kKeyAorB, kKeyB, kNoKey, kNoKey}; break;
    case 7: r = {kNoKey, kKeyAorB, kNoKey, kNoKey, kNoKey}; break;
    default: break;  // broken access bits: nothing
  }
  return r;
}

bool ReadBlock(const Block& trailer, int b, const Block& stored, int key, Block& out) {
  int c = AccessCondition(trailer, b);
  if (c < 0) return false;
  if (b < 3) {
    // Condition 0 names both keys, but if the trailer shows key B, just key A is left and a read
    // with key B fails.
    if (!(WithUsableB(DataReadKeys(c), trailer) & key)) return false;
    out = stored;
    return true;
  }
  TrailerRights r = TrailerRightsFor(c);
  out.fill(0);  // key A never shows
  bool any = false;
  if (WithUsableB(r.accessRead, trailer) & key) {
    for (int i = 6; i < 10; ++i) out[i] = stored[i];
    any = true;
  }
  if (WithUsableB(r.keyBRead, trailer) & key) {
    for (int i = 10; i < 16; ++i) out[i] = stored[i];
    any = true;
  }
  // False when the key sees neither part, as for key B under trailer condition 1.
  return any;
}

bool WriteBlock(const Block& trailerIn, int b, Block& stored, int key, const Block& data) {
  const Block trailer = trailerIn;  // `stored` may be the trailer itself
  int c = AccessCondition(trailer, b);
  if (c < 0) return false;
  if (b < 3) {
    if (!(WithUsableB(DataWriteKeys(c), trailer) & key)) return false;
    stored = data;
    return true;
  }
  TrailerRights r = TrailerRightsFor(c);
  // The three rights are settled before a byte changes, so new access bits take effect from the
  // next access on.
  bool keyA = WithUsableB(r.keyAWrite, trailer) & key;
  bool access = WithUsableB(r.accessWrite, trailer) & key;
  bool keyB = WithUsableB(r.keyBWrite, trailer) & key;
  if (!keyA && !access && !keyB) return false;
  if (keyA)
    for (int i = 0; i < 6; ++i) stored[i] = data[i];
  if (access)
    for (int i = 6; i < 10; ++i) stored[i] = data[i];
  if (keyB)
    for (int i = 10; i < 16; ++i) stored[i] = data[i];
  // A write allowed in part also succeeds; the refused parts silently keep their old bytes.
  return true;
}

}  // namespace platform::umf
