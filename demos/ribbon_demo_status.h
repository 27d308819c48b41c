// The ribbon demo's status bar: a message pane, page and word-count panes,
// a pane of three view switches and a language pane, drawn by the command
// bars' paint manager. With the ribbon theme (6) the first two panes form
// the bar's light part and the rest its dark part.
#pragma once

class CFrameWnd;
class CKTCommandBars;

// Makes the status bar (owned by the frame's window:
// it is deleted with it); FALSE when the bar cannot be made.
bool AddRibbonDemoStatusBar(CFrameWnd* pFrame, CKTCommandBars* pBars);
