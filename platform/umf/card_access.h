// The access conditions of a sector as its trailer's access bits grant them:
// which key may read or write which block. Three bits per block, stored with
// their inverted copies; a sector whose copies disagree grants nothing.
#pragma once

#include "platform/umf/card_store.h"

namespace platform::umf {

// Keys as bit masks, so a condition can grant either or both.
enum KeyMask : int { kNoKey = 0, kKeyA = 1, kKeyB = 2, kKeyAorB = 3 };

// The condition bits C1 C2 C3 of block `blockInSector` (0-3) as one number
// C1*4 + C2*2 + C3; -1 when the inverted copies disagree.
int AccessCondition(const Block& trailer, int blockInSector);

// Writes the bits of `conditions` (one per block, as AccessCondition gives
// them) into bytes 6-8 of `trailer`, with their inverted copies.
void SetAccessConditions(Block& trailer, const int conditions[4]);

// Whether key B of this trailer can be read; such a key B serves as data and
// grants no access.
bool KeyBReadable(const Block& trailer);

// What a data block (0-2 of its sector) grants.
int DataReadKeys(int condition);
int DataWriteKeys(int condition);

// What the trailer grants, part by part.
struct TrailerRights {
  int keyAWrite = kNoKey;
  int accessRead = kNoKey;
  int accessWrite = kNoKey;
  int keyBRead = kNoKey;
  int keyBWrite = kNoKey;
};
TrailerRights TrailerRightsFor(int condition);

// The block as the key `key` (kKeyA or kKeyB) reads it: a trailer shows key A
// as zeros and the access bits and key B only where the conditions allow.
// False when the key may read nothing of the block.
bool ReadBlock(const Block& trailer, int blockInSector, const Block& stored, int key, Block& out);

// Applies a write of `data` by key `key`: a data block is replaced whole, a
// trailer part by part where allowed. False when nothing may be written.
bool WriteBlock(const Block& trailer, int blockInSector, Block& stored, int key, const Block& data);

}  // namespace platform::umf
