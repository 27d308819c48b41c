// The membership card as every part of the program reads and writes it:
// sector 3 carries the format block the supplier writes and the card block
// with the kind and the card number; all sectors open with one key derived
// from the card's serial.
#pragma once

#include "platform/base/wintypes.h"

constexpr int kCardDataSector = 3;
// Byte 0: write permission (equal to the marker's first character); bytes
// 1-7: the marker.
constexpr int kCardFormatBlock = 12;
// Bytes 0-1: kind (non-zero: referrer card); bytes 2-15: the card number in
// ASCII, padded with 0x00.
constexpr int kCardNumberBlock = 13;
constexpr char kCardFormatMarker[] = "Tov51_6";
constexpr int kCardMarkerLength = 7;
constexpr int kCardNumberMax = 14;
constexpr int kCardKeyLength = 6;

// The key of every sector of the card with this serial: the first six hex
// digits of the MD5 of the serial in decimal followed by the system's key
// text, as ASCII bytes.
void MakeCardSectorKey(DWORD serial, BYTE key[kCardKeyLength]);
