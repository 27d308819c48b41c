// A dialog from the program's own resource script, with the standard
// controls and Chinese captions. Runs modally until it is closed; with
// "--screenshot <path>" it writes the screen once it shows and closes.
#pragma once

int RunDialogDemo();
