// The sprite tables of the docking panes' drop-target stickers: per entry
// the offset of a sprite in the sticker and its rectangle in the sticker
// bitmap. The painting picks entries by direction, highlight and style.
#pragma once

#include "platform/base/wintypes.h"

struct KTDockingStickerSprite {
  POINT ptOffset;
  RECT rcSource;
};

#define KT_STICKER_SPRITES_COUNT 11
#define KT_STICKER_SPRITES2_COUNT 18

// The first sticker style, and the second.
extern const KTDockingStickerSprite g_ktStickerSprites[KT_STICKER_SPRITES_COUNT];
extern const KTDockingStickerSprite g_ktStickerSprites2[KT_STICKER_SPRITES2_COUNT];
