// A picture control that shows an off-screen canvas on which its owner
// draws (the charts of the statistics pages). The owner makes the canvas
// with CreateCanvas, draws on m_pCanvasDC and invalidates the control.
#pragma once

#include "platform/afx/afx_win.h"

class MyPic : public CStatic {
 public:
  MyPic() = default;
  ~MyPic() override;

  // Replaces the canvas by one of cx by cy pixels compatible with the
  // control's device context; its content is undefined until drawn.
  void CreateCanvas(int cx, int cy);
  void ReleaseCanvas();

  CDC* m_pCanvasDC = nullptr;
  int m_nCanvasWidth = 0;
  int m_nCanvasHeight = 0;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CBitmap* m_pCanvasBitmap = nullptr;
  // Kept as a handle: the wrapper the class library hands out for it is a
  // temporary object that idle-time clean-up deletes.
  HGDIOBJ m_hOldBitmap = nullptr;
};
