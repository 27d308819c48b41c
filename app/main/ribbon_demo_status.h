// The ribbon demo's status bar: a message pane, page and word-count panes,
// a pane of three view switches and a language pane, drawn by the command
// bars' paint manager. With the ribbon theme (6) the first two panes form
// the bar's light part and the rest its dark part.
//
// "--theme <id>" on the command line gives the demo's command bars that
// paint theme first (the Office 2007 and ribbon themes with the package
// beside the program), so that the bars, the status bar and the frame are
// seen in it.
#pragma once

class CFrameWnd;
class CKTCommandBars;

// Applies "--theme" and makes the status bar (owned by the frame's window:
// it is deleted with it); FALSE when the bar cannot be made.
bool AddRibbonDemoStatusBar(CFrameWnd* pFrame, CKTCommandBars* pBars);
