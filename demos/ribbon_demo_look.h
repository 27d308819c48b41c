// The ribbon demo's look: "--theme <id>" selects a paint theme for its
// frame; with 5 (Office 2007) and 6 (the ribbon theme) the Office 2007
// resource-image package the program carries beside itself
// (office2007.twstyles) is loaded into the process-wide resource images,
// so that the ribbon draws its pictures. Other themes leave the images as
// they are, and the ribbon draws without pictures.
#pragma once

class CKTCommandBars;
class CKTRibbonBar;

// Kept until the frame's command bars exist; negative: the current theme.
void SetRibbonDemoTheme(int nTheme);
int GetRibbonDemoTheme();
// Selects the theme and loads the package for 5 and 6; FALSE when the
// package was wanted and cannot be loaded.
bool ApplyRibbonDemoTheme(CKTCommandBars* pBars);
// The system button at the left of the tab row: round while the ribbon
// shows its caption, with the frame's icon.
void AddRibbonDemoSystemButton(CKTRibbonBar* pRibbon);
