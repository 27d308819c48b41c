// The ribbon demonstration's system button and quick-access commands.
#pragma once

class CKTRibbonBar;

// Adds the system button (its orb shows the frame's large icon) and copies
// of 剪切, 复制 and 粘贴 in the quick-access toolbar above the tabs.
void AddRibbonDemoQuickAccess(CKTRibbonBar* pRibbon);
