// The private window messages with fixed numbers that the toolkit's windows
// send one another. The messages registered by name are in
// registered_messages.h.
#pragma once

// Asked of a child window (a bar's edit field, say); an answer of 1 makes
// tooltips treat the window as part of its parent. wParam and lParam are 0.
#define WM_KT_TOOLTIPPARENT 0x2A48

// Gives an owner-drawn tooltip window the image of the tool it registers
// next: lParam is the CKTImageManagerIcon* (not handed over), or 0 for
// none; wParam is 0.
#define WM_KT_SETTOOLTIPIMAGE 0x2A49
