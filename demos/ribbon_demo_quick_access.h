// The ribbon demonstration's quick-access toolbar and its saved state.
//
// The toolbar shows 新建, 打开, 保存 and 撤销; 打印 and 重做 are default
// commands not shown, offered in the customise menu's list. Closing the
// frame writes the command bars' state (an XML file in the user's
// application-data folder, "TAMS\ribbon_demo_state.xml"); "--load-state"
// reads it back once the ribbon is built, which restores the toolbar's
// place, the minimised state and the copies the user added.
//
// With "--screenshot <path>", before the frame closes: the customise menu
// is opened and the screen written ("-quickaccess"); without --load-state
// the script then adds 加粗 to the toolbar, puts the toolbar below the
// ribbon and minimises the ribbon through the menus' items, and writes the
// screen again ("-changed") before the state is saved.
#pragma once

class CKTFrameWnd;
class CKTRibbonBar;

// Fills the toolbar, loads the state when asked and watches the frame for
// its close. Call once the ribbon's tabs and groups are built.
void SetUpRibbonDemoQuickAccess(CKTFrameWnd* pFrame, CKTRibbonBar* pRibbon);
