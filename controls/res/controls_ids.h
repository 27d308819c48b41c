// Resource ids of the controls area (controls.rc).
#pragma once

// The edit box's right-button menu (MyEdit): its first pop-up holds copy,
// cut and paste.
#define IDR_EDIT_POPUP 245
#define ID_EDITPOPUP_COPY 32838
#define ID_EDITPOPUP_CUT 32839
#define ID_EDITPOPUP_PASTE 32840
