// The ribbon demonstration's frame and interaction extras (see
// ribbon_demo_frame.cpp): "--frame" lets the ribbon paint the window's
// caption, with quick-access copies of 剪切, 复制 and 加粗 in it; keyboard
// tips are on; "--show <collapsed|minimized|keytips|wheel|styles>" takes its own
// screenshot with a collapsed group's popup open, with the minimised
// ribbon's tab popup open, after Alt with the keyboard tips shown, or after
// the wheel switched tabs under a control's tooltip, or with the style
// gallery's popup dropped.
#pragma once

class CFrameWnd;
class CKTRibbonBar;

// Called once the frame has made its ribbon; nScreenshotMessage is the
// message the demo's first idle pass posts to the frame when a screenshot
// is asked for.
void SetUpRibbonDemoInteraction(CFrameWnd* pFrame, CKTRibbonBar* pRibbon, unsigned int nScreenshotMessage);
