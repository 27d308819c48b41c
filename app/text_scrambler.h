// The program's hex scrambling of short fixed texts: each plain byte is
// XOR-ed with a key byte and written with that key byte as four hex digits,
// in groups of five positions; the first key byte is the text's length.
// Texts that should not stand in the binary in clear are kept scrambled.
#pragma once

#include "platform/base/wintypes.h"

// Scrambles `text` (at most 255 bytes) into `out` with a fresh random key.
// Returns the scrambled length; the needed size (length + 1) when `outSize`
// is too small, writing only an empty string; 0 for bad arguments, an empty
// text, or a text longer than 255 bytes.
WORD ScrambleHex(const char* text, char* out, WORD outSize);

// The plain text of a scrambled text and its length in bytes. 0 with `out`
// empty for anything that is not a well-formed scrambled text; the plain
// length without writing it when `out` is too small.
WORD UnscrambleHex(const char* text, char* out, WORD outSize);
