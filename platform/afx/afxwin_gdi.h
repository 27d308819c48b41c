// The class library's drawing side in one include: geometry values, drawing
// objects, device contexts and image lists. Kept apart from afx.h because
// these classes rest on the window manager.
#pragma once

#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_gdi.h"
#include "platform/afx/afx_imagelist.h"
#include "platform/afx/afx_types.h"
