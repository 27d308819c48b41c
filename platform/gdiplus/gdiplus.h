// The 2-D drawing library: images, brushes, pens, fonts, paths, regions and
// text drawn with smoothing and alpha, over a DC or an image. Callers
// include this header.
#pragma once

#include "platform/gdiplus/gdiplus_brush.h"
#include "platform/gdiplus/gdiplus_font.h"
#include "platform/gdiplus/gdiplus_graphics.h"
#include "platform/gdiplus/gdiplus_image.h"
#include "platform/gdiplus/gdiplus_path.h"
#include "platform/gdiplus/gdiplus_region.h"
#include "platform/gdiplus/gdiplus_startup.h"
#include "platform/gdiplus/gdiplus_types.h"
