// The ribbon demo's system button. By default it opens the system popup:
// 新建, 打开, 保存, a 打印 page (打印, 快速打印), 关闭, the list of recent
// documents (a pinable list installed over the demo's profile, seeded with
// four documents, one of them pinned) and the band buttons 选项 and 退出.
// With "--backstage" it opens a backstage view instead: the commands 保存,
// 另存为 and 退出 and the tabs 信息, 最近使用 and 打印, whose pages are
// dialogs of the demo's resource script.
//
// 退出 closes the frame. With "--screenshot <path>" and "--system-popup" the
// open system popup is written to <path>-system.png and with its 打印 page
// to <path>-system-print.png; with "--backstage" the open view to
// <path>-backstage.png and with its 打印 tab to <path>-backstage-print.png;
// both are closed again before the demo's own pictures.
#pragma once

class CFrameWnd;
class CKTRibbonBar;

// Gives the ribbon its system button and what the button opens.
void InstallRibbonDemoSystemMenu(CFrameWnd* pFrame, CKTRibbonBar* pRibbon);
