// The shared small input dialogs that pages open for a text, a date, a
// birthday or a pick from a list.
#pragma once

#include "controls/dlg_dateinput.h"
#include "controls/dlg_input.h"
#include "controls/dlg_input_combobox.h"
#include "controls/dlg_input_shengri.h"
