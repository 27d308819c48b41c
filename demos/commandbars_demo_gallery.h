// The command-bars demo's toolbar "图库": an inline gallery of photo
// packages in three rows with labels and a scroll bar; a split button whose
// popup holds the same items in a gallery the user may resize by the popup's
// gripper; and a combo box whose drop-down is a gallery of photo styles.
// The frame tells the view the last preview notification of a gallery
// ("预览: ..."); choosing an item runs the gallery's command, which the view
// handles by showing the chosen item.
#pragma once

#include "platform/afx/afx_win.h"

class CKTCommandBars;
struct NMKTCONTROL;

constexpr UINT kDemoGalleryToolBarId = 0xE804;
// The packages (inline and in the popup), the split button, the styles.
constexpr UINT kDemoGalleryCommand = 0x8110;
constexpr UINT kDemoGallerySplitCommand = 0x8111;
constexpr UINT kDemoGalleryComboCommand = 0x8112;
constexpr UINT kDemoGalleryStyleCommand = 0x8113;

// Adds the toolbar and its three galleries.
void AddDemoGalleryToolBar(CKTCommandBars* pBars);
// A line for a gallery's notification ("预览: 开始 ...", the hot item's
// caption); empty for other notifications.
CString DescribeDemoGalleryNotification(const NMKTCONTROL* pNotify);
// A line for the chosen item of the gallery command's control ("选择: ...").
CString DescribeDemoGalleryChoice(CKTCommandBars* pBars, UINT nCommand);
