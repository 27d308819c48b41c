// A frame whose command bars make a ribbon their menu bar: the tabs 开始,
// 插入, 视图 and 审阅 from the demo's strings, then 格式 and 排列 in the
// green context "图片工具". The view lists the tabs, the selected tab, the
// notifications the frame heard and the accessibility names of the strip's
// children. The frame refuses to leave for 审阅 (it answers the changing
// notification with 1).
//
// 开始 has five groups, filled from the demo's toolbar resources with 16-
// and 32-pixel images: 剪贴板 (a large 粘贴 and three more), 字体 (font and
// size combos over a row of 加粗/倾斜/下划线, with an option button), 段落
// (grouped rows), 样式 (a gallery) and 编辑 (three buttons). The view lists
// each group's rectangle, whether it is collapsed and its controls' styles.
// "--width N" makes the frame N pixels wide, so that the groups reduce.
//
// With "--screenshot <path>" the screen is written once the frame has
// painted, again after a click on 插入 ("-insert") and after a click on 审阅
// ("-review"); then the demo ends.
#pragma once

// 0 when the window ran (or the pictures were written); 1 otherwise.
int RunRibbonDemo(int nWidth = 0);
