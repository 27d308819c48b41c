// What the document demos (--sdi-demo, --commandbars-demo) share: an
// application object that opens one document in a placed frame, and the
// scripted screenshot of "--screenshot <path>", taken after the first idle
// pass, after which the frame closes.
#pragma once

#include <string>

#include "demos/demo_screen.h"
#include "platform/afx/afx_win.h"

// Repaints the frame, writes the screen to the screenshot path and closes
// the frame.
void DemoScreenshotAndClose(CWnd* pFrame);
// The screenshot path with "-menu" before its extension.
std::string DemoMenuScreenshotPath();
// Redraws the frame and writes the screen to the path once every window
// has painted (WriteDemoScreen).
void DemoScreenshot(CWnd* pFrame, const std::string& path);

class DemoDocumentApp : public CWinApp {
 public:
  DemoDocumentApp() : CWinApp("影楼客户管理") {}
  // Deletes the document templates.
  ~DemoDocumentApp() override;

 protected:
  // Adds the template and opens a new document; its frame is placed at the
  // rectangle. With a screenshot asked for, the first idle pass runs (layout,
  // command-UI updates, "就绪") and nScreenshotMessage is posted to the
  // frame. FALSE when no frame was made.
  BOOL OpenDemoDocument(CDocTemplate* pTemplate, const CRect& rcWindow, UINT nScreenshotMessage);
};
