// The card store file: plain text, so that a user can look into it, replaced
// whole by rename so that a reader never sees half of it.
#include "platform/umf/card_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kernel/store_file.h"
#include "platform/umf/card_access.h"

namespace platform::umf {
namespace {

constexpr const char* kHeader = "tams card store 1";

// At most ten digits cannot overflow strtoull, so the range check catches the rest: 4294967295
// passes, 4294967296 does not. Signs and blanks are refused.
bool ParseSerial(const std::string& s, DWORD& out) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
  if (v > 0xFFFFFFFFull) return false;
  out = static_cast<DWORD>(v);
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Needs exactly 32 hex digits, so even a trailing carriage return fails the line. On failure `out`
// may be partly filled.
bool ParseBlock(const std::string& s, Block& out) {
  if (s.size() != 2 * kBlockSize) return false;
  for (int i = 0; i < kBlockSize; ++i) {
    int hi = HexValue(s[2 * i]), lo = HexValue(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<BYTE>(hi * 16 + lo);
  }
  return true;
}

bool LoadFrom(const std::string& path, Store& store) {
  store = Store{};
  std::error_code ec;
  // A missing file is a valid empty store, but an error while looking for it is a failure, so that
  // UpdateStore does not write over a store it could not see.
  if (!std::filesystem::exists(path, ec)) return !ec;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::string text((std::istreambuf_iterator<char>(f)), {});
  if (f.bad()) return false;
  return Parse(text, store);
}

// Replaced whole (see store_file.h), which also removes what killed writers
// left.
bool SaveTo(const std::string& path, const Store& store) { return ReplaceFileContents(path, Format(store)); }

}  // namespace

// The pointer leads into the vector and is good only until cards are added or removed.
Card* Store::Find(DWORD serial) {
  for (auto& c : cards)
    if (c.serial == serial) return &c;
  return nullptr;
}

const Card* Store::Find(DWORD serial) const {
  for (const auto& c : cards)
    if (c.serial == serial) return &c;
  return nullptr;
}

Card BlankCard(DWORD serial) {
  Card card;
  card.serial = serial;
  Block& b0 = card.blocks[0];
  // Lowest byte first: serial 0x01020304 is stored as 04 03 02 01, with check byte 04.
  for (int i = 0; i < 4; ++i) b0[i] = static_cast<BYTE>(serial >> (8 * i));
  b0[4] = b0[0] ^ b0[1] ^ b0[2] ^ b0[3];  // check byte of the serial
  b0[5] = 0x08;                          // card type: 1K
  b0[6] = 0x04;
  b0[7] = 0x00;
  // Condition 1 in the trailer lets key A rewrite the whole trailer and read key B, so key B
  // grants nothing on a new card.
  const int conditions[4] = {0, 0, 0, 1};  // transport configuration
  for (int s = 0; s < kSectors; ++s) {
    Block& t = card.blocks[s * kBlocksPerSector + 3];
    for (int i = 0; i < 6; ++i) t[i] = kTransportKey[i];
    SetAccessConditions(t, conditions);
    // SetAccessConditions leaves byte 9 alone, so it is set here.
    t[9] = 0x69;
    for (int i = 0; i < 6; ++i) t[10 + i] = kTransportKey[i];
  }
  return card;
}

std::string StorePath() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and HOME is tried next.
  if (xdg && xdg[0] == '/')
    base = xdg;
  else if (home && home[0])
    base = std::string(home) + "/.local/share";
  else
    return {};
  return base + "/tams/umf/cards";
}

std::string Format(const Store& store) {
  std::string out = kHeader;
  out += "\nreader " + std::to_string(store.onReader) + " " + std::to_string(store.presentations) + "\n";
  char hex[2 * kBlockSize + 2];
  for (const auto& card : store.cards) {
    out += "card " + std::to_string(card.serial) + "\n";
    for (const auto& block : card.blocks) {
      // Each call writes two digits and a terminator, which the next call overwrites; the last one
      // ends the string.
      for (int i = 0; i < kBlockSize; ++i) std::snprintf(hex + 2 * i, 3, "%02x", block[i]);
      out += hex;
      out += '\n';
    }
  }
  return out;
}

// Expects what Format writes: the header, the reader line, then for each card its serial line and
// 64 block lines.
bool Parse(const std::string& text, Store& store) {
  store = Store{};
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return false;
  std::string word, a, b;
  if (!std::getline(in, line)) return false;
  {
    std::istringstream l(line);
    std::string rest;
    // The last extraction has to fail: a further word on the line makes it malformed.
    if (!(l >> word >> a >> b) || word != "reader" || (l >> rest)) return false;
    if (!ParseSerial(a, store.onReader) || !ParseSerial(b, store.presentations)) return false;
  }
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream l(line);
    std::string rest;
    Card card;
    if (!(l >> word >> a) || word != "card" || (l >> rest) || !ParseSerial(a, card.serial)) {
      store = Store{};
      return false;
    }
    // Serial 0 stands for an empty reader, so no card may have it. A duplicate is refused because
    // Find would reach just the first of the two.
    if (card.serial == 0 || store.Find(card.serial)) {
      store = Store{};
      return false;
    }
    for (auto& block : card.blocks) {
      // Blank lines are skipped between cards but not here, where one fails as a block.
      if (!std::getline(in, line) || !ParseBlock(line, block)) {
        store = Store{};
        return false;
      }
    }
    store.cards.push_back(card);
  }
  return true;
}

bool LoadStore(Store& store) {
  std::string path = StorePath();
  if (path.empty()) {
    store = Store{};
    return false;
  }
  return LoadFrom(path, store);
}

bool UpdateStore(const std::function<bool(Store&)>& change) {
  std::string path = StorePath();
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (ec) return false;
  // Held until the function returns, so reading, changing and writing form one step for other
  // processes that use UpdateStore.
  StoreLock lock(path);
  if (!lock.Held()) return false;
  Store store;
  // A damaged store is left for the user to look at rather than replaced.
  if (!LoadFrom(path, store)) return false;
  // `change` works on a copy in memory, so declining after altering it leaves the file as it was.
  if (!change(store)) return false;
  return SaveTo(path, store);
}

bool AddCard(const Card& card) {
  if (card.serial == 0) return false;
  return UpdateStore([&](Store& s) {
    if (s.Find(card.serial)) return false;
    s.cards.push_back(card);
    return true;
  });
}

// The count goes up even if this card already lies there: the reader compares it with the count it
// remembers, so an earlier selection or halt no longer applies.
bool LayOn(DWORD serial) {
  return UpdateStore([&](Store& s) {
    if (!s.Find(serial)) return false;
    s.onReader = serial;
    ++s.presentations;
    return true;
  });
}

// The count stays, as nothing was laid on. An empty reader is no error.
bool TakeOff() {
  return UpdateStore([](Store& s) {
    s.onReader = 0;
    return true;
  });
}

}  // namespace platform::umf
