// Images stored as custom resources (type "PNG" and the like) turned into
// drawing-library bitmaps.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdiplus/gdiplus.h"

// Loads resource `nID` (low 16 bits) of type `lpszType` from the class
// library's current resource module and decodes it into a new bitmap stored
// in `pBitmap`, which the caller deletes. FALSE, with `pBitmap` untouched,
// when there is no such resource or it cannot be loaded. Data that does not
// decode still gives a bitmap (one that draws nothing; its GetLastStatus
// tells), as an image file that cannot be read does.
BOOL LoadBitmapFromResource(UINT nID, LPCSTR lpszType, Gdiplus::Bitmap*& pBitmap);
