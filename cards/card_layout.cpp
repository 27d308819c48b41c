// The sector key rule. Cards already issued open only with this key text, so
// it must never change; it stays scrambled so that it does not stand in the
// program in clear.
#include "cards/card_layout.h"

#include <cstdio>

#include "app/md5.h"
#include "app/text_scrambler.h"

namespace {
constexpr const char kScrambledKeyText[] = "08595c3144731365785b08445c2e447613b2782e";
}  // namespace

void MakeCardSectorKey(DWORD serial, BYTE key[kCardKeyLength]) {
  char plain[64];
  UnscrambleHex(kScrambledKeyText, plain, sizeof(plain));
  char text[16 + sizeof(plain)];
  std::snprintf(text, sizeof(text), "%u%s", static_cast<unsigned>(serial), plain);
  char digest[33];
  Md5Hex(text, digest);
  for (int i = 0; i < kCardKeyLength; ++i) key[i] = static_cast<BYTE>(digest[i]);
}
