// Dialogs, standard controls and message boxes.
#pragma once

#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/static.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/controls/mdi.h"
#include "platform/controls/scrollbar.h"
#include "platform/controls/edit.h"
#include "platform/controls/richedit.h"
#include "platform/controls/textservices.h"
