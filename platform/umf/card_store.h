// The simulated reader's cards: every card the user owns and the one lying on
// the reader, kept in a small text file under the user's data folder
// ($XDG_DATA_HOME/tams/umf/cards, else ~/.local/share/...), so that another
// process can lay a card on or take it off while the program polls.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace platform::umf {

constexpr int kSectors = 16;
constexpr int kBlocksPerSector = 4;
constexpr int kBlocks = kSectors * kBlocksPerSector;
constexpr int kBlockSize = 16;

using Block = std::array<BYTE, kBlockSize>;

struct Card {
  DWORD serial = 0;
  std::array<Block, kBlocks> blocks{};
};

struct Store {
  std::vector<Card> cards;
  // The card on the reader (0: none) and how often any card was laid on; a
  // new presentation powers the card up afresh, so it is no longer halted.
  DWORD onReader = 0;
  DWORD presentations = 0;

  Card* Find(DWORD serial);
  const Card* Find(DWORD serial) const;
};

// The factory key and access bits of a new card.
constexpr std::array<BYTE, 6> kTransportKey = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// A new card as it leaves the factory: block 0 carries the serial and its
// check byte, every trailer the transport key for A and B and access bits
// that let key A read and write the data blocks; all else is zero.
Card BlankCard(DWORD serial);

// The store file's Linux path; empty when there is no data folder.
std::string StorePath();

// Reads the store. A missing file is an empty store; false for a file that
// cannot be read or is not a well-formed store (`store` is then empty).
bool LoadStore(Store& store);

// Reads the store, lets `change` alter it and writes it back, all under the
// store's lock so that concurrent changes from other processes are not lost.
// Nothing is written when `change` answers false. False when the store could
// not be read or written, or `change` declined.
bool UpdateStore(const std::function<bool(Store&)>& change);

// The store's text form and back; Parse answers false for malformed text.
std::string Format(const Store& store);
bool Parse(const std::string& text, Store& store);

// Conveniences over UpdateStore for the tool and for tests.
bool AddCard(const Card& card);  // false when the serial is taken
bool LayOn(DWORD serial);        // false for an unknown card
bool TakeOff();

}  // namespace platform::umf
