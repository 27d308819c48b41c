// tams_card: the simulated reader's counterpart of a hand and a card
// supplier. It keeps the cards in the reader's store, lays one on the reader
// or takes it off, and formats cards in the membership layout with the
// system's sector key, as the supplier does before cards reach the studio.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "cards/card_layout.h"
#include "platform/umf/card_store.h"

using namespace platform::umf;

namespace {

const char kUsage[] =
    "usage: tams_card list                       the cards in the store, and which lies on the reader\n"
    "       tams_card new [SERIAL]               add a blank card as it leaves the factory\n"
    "       tams_card format [SERIAL] [--read-only] [--referrer]\n"
    "                                            format a card as a membership card (adding it when\n"
    "                                            missing); --read-only: the card may not take a number;\n"
    "                                            --referrer: a referrer card\n"
    "       tams_card on SERIAL                  lay the card on the reader (another one comes off)\n"
    "       tams_card off                        take the card off the reader\n"
    "SERIAL is decimal or 0x-hexadecimal, 2 to 4294967295. The store lies in\n"
    "$XDG_DATA_HOME/tams/umf/cards (default ~/.local/share/tams/umf/cards).\n";

// Returns the exit code 1, so that callers can report and leave in one return statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "tams_card: %s\n", message.c_str());
  return 1;
}

// Serial 1 is the program's "no card read yet", and 0 no card at all.
bool ParseSerial(const char* s, DWORD& out) {
  // strtoull takes a sign and turns "-1" into its largest value, so signs are refused beforehand.
  if (!s || !*s || *s == '-' || *s == '+') return false;
  char* end = nullptr;
  // strtoull sets errno only on an error; an old value left in it would refuse a good serial.
  errno = 0;
  // Only the 0x prefix changes the base. A leading zero does not mean octal: "010" is ten.
  bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  unsigned long long v = std::strtoull(hex ? s + 2 : s, &end, hex ? 16 : 10);
  if (hex && (!s[2] || s[2] == '-' || s[2] == '+')) return false;
  // errno catches numbers too long for the type and *end catches trailing characters, as in "12a".
  // 4294967296 parses well but is one above the top of a 32-bit serial, so it is refused too.
  if (errno || *end || v < 2 || v > 0xFFFFFFFFull) return false;
  out = static_cast<DWORD>(v);
  return true;
}

// Draws until the serial is above 1 and not in the store. It needs the store that the card will be
// added to, or the serial could already be taken there.
DWORD FreshSerial(const Store& store) {
  std::random_device rd;
  for (;;) {
    DWORD s = static_cast<DWORD>(rd());
    if (s > 1 && !store.Find(s)) return s;
  }
}

// Compares only the first six bytes, where the key lies; the rest of the trailer may differ.
bool IsTransportKey(const Block& trailer) {
  for (int i = 0; i < 6; ++i)
    if (trailer[i] != kTransportKey[i]) return false;
  return true;
}

// What the card is, read straight from its blocks as the supplier sees them.
std::string Describe(const Card& card) {
  const Block& trailer = card.blocks[kCardDataSector * kBlocksPerSector + 3];
  BYTE key[kCardKeyLength];
  // The key is computed from the serial, so each card has its own and it need not be kept
  // anywhere.
  MakeCardSectorKey(card.serial, key);
  if (std::memcmp(trailer.data(), key, kCardKeyLength) != 0)
    return IsTransportKey(trailer) ? "blank card" : "foreign card";
  // Byte 0 tells whether the card may take a number and the marker starts at byte 1, so a
  // read-only card still shows the marker.
  const Block& format = card.blocks[kCardFormatBlock];
  if (std::memcmp(format.data() + 1, kCardFormatMarker, kCardMarkerLength) != 0)
    return "card with the system's key but no format marker";
  const Block& data = card.blocks[kCardNumberBlock];
  std::string number;
  // Bytes 0 and 1 hold the kind; the number follows and ends at a zero byte or at the block's end.
  for (int i = 2; i < kBlockSize && data[i]; ++i) number += static_cast<char>(data[i]);
  std::string out = data[0] || data[1] ? "referrer card" : "membership card";
  out += number.empty() ? ", no number" : ", number " + number;
  if (format[0] != static_cast<BYTE>(kCardFormatMarker[0])) out += ", read-only";
  return out;
}

// The kind bytes of a referrer card's card block.
constexpr BYTE kReferrerKind = 0x01;

// Brings a card to the state Describe reads back, so the two must agree on every byte position.
// Blocks other than the trailers, the format block and the number block keep their content.
void FormatCard(Card& card, bool writable, bool referrer) {
  BYTE key[kCardKeyLength];
  MakeCardSectorKey(card.serial, key);
  const Card blank = BlankCard(card.serial);
  for (int s = 0; s < kSectors; ++s) {
    Block& trailer = card.blocks[s * kBlocksPerSector + 3];
    // Starts from the factory trailer and then replaces only the key, so whatever an earlier use
    // left in the trailer's other bytes is gone.
    trailer = blank.blocks[s * kBlocksPerSector + 3];
    for (int i = 0; i < kCardKeyLength; ++i) trailer[i] = key[i];
  }
  Block& format = card.blocks[kCardFormatBlock];
  format.fill(0);
  format[0] = writable ? static_cast<BYTE>(kCardFormatMarker[0]) : 0;
  std::memcpy(format.data() + 1, kCardFormatMarker, kCardMarkerLength);
  // Formatting a card again erases its number and its kind; it becomes a membership card unless a
  // referrer card is asked for.
  card.blocks[kCardNumberBlock].fill(0);
  // Both kind bytes are set, though Describe takes either one as the sign of a referrer card.
  if (referrer) card.blocks[kCardNumberBlock][0] = card.blocks[kCardNumberBlock][1] = kReferrerKind;
}

int List() {
  Store store;
  if (!LoadStore(store)) return Fail("cannot read the card store " + StorePath());
  if (store.cards.empty()) std::printf("no cards\n");
  for (const auto& card : store.cards)
    std::printf("%10u %s %s\n", static_cast<unsigned>(card.serial),
                card.serial == store.onReader ? "on reader" : "         ", Describe(card).c_str());
  return 0;
}

// Adds a card (blank, or formatted) under the given or a fresh serial.
int AddOrFormat(const char* serialArg, bool format, bool writable, bool referrer = false) {
  // 0 stands for "no serial given"; ParseSerial refuses it, so it cannot collide with a serial
  // typed by the user.
  DWORD serial = 0;
  if (serialArg && !ParseSerial(serialArg, serial)) return Fail(std::string("bad serial: ") + serialArg);
  std::string error;
  // Looking up the card, drawing a serial and adding the card all happen in one update, on the
  // same store. Returning false gives the update up.
  bool ok = UpdateStore([&](Store& store) {
    if (!serial) serial = FreshSerial(store);
    Card* card = store.Find(serial);
    if (card && !format) {
      error = "card " + std::to_string(serial) + " exists already";
      return false;
    }
    if (!card) {
      store.cards.push_back(BlankCard(serial));
      // Taken after push_back, as Find returned null for the missing card.
      card = &store.cards.back();
    }
    if (format) FormatCard(*card, writable, referrer);
    return true;
  });
  // An empty error means that the callback did not object, so the store itself could not be
  // updated.
  if (!ok) return Fail(error.empty() ? "cannot write the card store " + StorePath() : error);
  // Prints the serial alone, which tells the user a drawn one and can be passed on to the "on"
  // command.
  std::printf("%u\n", static_cast<unsigned>(serial));
  return 0;
}

int On(const char* serialArg) {
  DWORD serial = 0;
  if (!ParseSerial(serialArg, serial)) return Fail(std::string("bad serial: ") + (serialArg ? serialArg : ""));
  Store store;
  if (!LoadStore(store)) return Fail("cannot read the card store " + StorePath());
  // Checked here so that a missing card gets its own message instead of the one for a failed
  // write.
  if (!store.Find(serial)) return Fail("no card " + std::to_string(serial) + " in the store");
  if (!LayOn(serial)) return Fail("cannot write the card store " + StorePath());
  return 0;
}

}  // namespace

// Exit codes: 0 for success, 1 for a command that failed, 2 for a command line that fits no
// command. A wrong count of arguments falls through to the usage text at the end.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string cmd = argv[1];
  if (cmd == "-h" || cmd == "--help" || cmd == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (cmd == "list" && argc == 2) return List();
  if (cmd == "new" && argc <= 3) return AddOrFormat(argc == 3 ? argv[2] : nullptr, false, true);
  // Five is the most that fits: program, command, serial and the two options, which may come in
  // any order.
  if (cmd == "format" && argc <= 5) {
    const char* serial = nullptr;
    bool writable = true;
    bool referrer = false;
    for (int i = 2; i < argc; ++i) {
      // Each option counts only while not yet given. A second --read-only matches no branch, since
      // it starts with a dash and is no serial, and ends in the error, as a second serial does.
      if (std::strcmp(argv[i], "--read-only") == 0 && writable)
        writable = false;
      else if (std::strcmp(argv[i], "--referrer") == 0 && !referrer)
        referrer = true;
      else if (!serial && argv[i][0] != '-')
        serial = argv[i];
      else
        return Fail(std::string("unexpected argument: ") + argv[i]);
    }
    return AddOrFormat(serial, true, writable, referrer);
  }
  if (cmd == "on" && argc == 3) return On(argv[2]);
  if (cmd == "off" && argc == 2) return TakeOff() ? 0 : Fail("cannot write the card store " + StorePath());
  std::fputs(kUsage, stderr);
  return 2;
}
