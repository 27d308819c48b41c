/*
 * Keeps a bitmap selected into a memory DC as the canvas and copies it to the window on WM_PAINT;
 * without a canvas, painting draws nothing.
 */
#include "controls/my_pic.h"

BEGIN_MESSAGE_MAP(MyPic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

MyPic::~MyPic() { ReleaseCanvas(); }

void MyPic::CreateCanvas(int cx, int cy) {
  // A pointer the owner kept to the former m_pCanvasDC is dangling after this.
  ReleaseCanvas();
  CDC* dc = GetDC();
  m_pCanvasBitmap = new CBitmap;
  m_pCanvasBitmap->CreateCompatibleBitmap(dc, cx, cy);
  m_pCanvasDC = new CDC;
  m_pCanvasDC->CreateCompatibleDC(dc);
  m_hOldBitmap = m_pCanvasDC->SelectObject(m_pCanvasBitmap->GetSafeHandle());
  ReleaseDC(dc);
  m_nCanvasWidth = cx;
  m_nCanvasHeight = cy;
}

void MyPic::ReleaseCanvas() {
  if (!m_pCanvasDC) return;
  // The bitmap has to leave the DC before it can be deleted.
  if (m_hOldBitmap) m_pCanvasDC->SelectObject(m_hOldBitmap);
  m_pCanvasDC->DeleteDC();
  delete m_pCanvasDC;
  m_pCanvasBitmap->DeleteObject();
  delete m_pCanvasBitmap;
  m_pCanvasDC = nullptr;
  m_pCanvasBitmap = nullptr;
  m_hOldBitmap = nullptr;
  m_nCanvasWidth = 0;
  m_nCanvasHeight = 0;
}

void MyPic::OnPaint() {
  CPaintDC dc(this);
  if (m_pCanvasDC) dc.BitBlt(0, 0, m_nCanvasWidth, m_nCanvasHeight, m_pCanvasDC, 0, 0, SRCCOPY);
}
