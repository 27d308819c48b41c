// The canvas of the button-image editor: a small image (16 by 16 unless the
// dialog says otherwise) magnified into a static control, drawn on with six
// tools (pencil, fill, colour picker, line, rectangle, ellipse), with an
// undo and a redo history of whole images (16 steps at most).
//
// An image is a 32-bit DIB section. Without the alpha flag the colour
// 0xFFFEFF means transparent; with it the fourth byte of each pixel is its
// opacity. A null image is the empty, fully transparent one.
//
// One stroke (button press to capture loss) is one undo step: the image
// from before the stroke is kept, the line, rectangle and ellipse are drawn
// again from it at every move (a rubber band). Every pixel written or read
// is clipped to the image, also while a stroke holding the capture leaves
// the canvas.
//
// Painting, editing and the clipboard: image_editor_picture.cpp.
#pragma once

#include "platform/afx/afx_ctrl_std.h"
#include "platform/afx/afx_templ.h"
#include "platform/afx/afx_win.h"

class CKTImageEditorDlg;

// The transparent colour of an image without the alpha flag.
constexpr COLORREF kKTImageTransparent = 0xFFFEFF;
// The editor's tools, in the order of their commands.
enum KTImageEditorTool {
  ktToolPencil = 0,
  ktToolFill = 1,
  ktToolPicker = 2,
  ktToolLine = 3,
  ktToolRectangle = 4,
  ktToolEllipse = 5,
};
// The toolkit's cursors of the canvas.
#define KT_IDC_EDITOR_SHAPE 9110
#define KT_IDC_EDITOR_PICKER 9111
#define KT_IDC_EDITOR_FILL 9112
#define KT_IDC_EDITOR_PENCIL 9113
// The file filter of Open.
#define KT_IDS_EDITOR_FILE_FILTER 9178

class CKTImageEditorPicture : public CStatic {
 public:
  // An image of the editor: a 32-bit DIB section and whether its fourth
  // byte is opacity.
  class CAlphaBitmap : public CBitmap {
   public:
    BOOL m_bAlpha = FALSE;
  };

  CKTImageEditorPicture();
  ~CKTImageEditorPicture() override;

  // Subclasses the dialog's item, takes the image size from the dialog and
  // sizes the cells (at least one canvas pixel each) and the control
  // (image size x cell size + 1 both ways, position kept).
  BOOL Attach(UINT nID, CKTImageEditorDlg* pDlg);

  // ---- Editing (each change is one undo step)
  void Undo();
  void Redo();
  void Clear();
  // The image moved by (dx, dy); what leaves it is lost.
  void Shift(int dx, int dy);
  // The image on the clipboard, transparent as the button face.
  void Copy();
  // A bitmap from the clipboard, the button face turned transparent.
  void Paste();
  // The file dialog, then OpenFile.
  void Open();
  // An .ico, .bmp or .png file, or any picture the system reads; FALSE,
  // and nothing changed, when it cannot be read.
  BOOL OpenFile(LPCTSTR lpszPath);

  // ---- State
  CAlphaBitmap* GetCurrentImage() const { return m_pCurrent; }
  // Gives the canvas a new current image (owned from now on), no undo step.
  void SetCurrentImage(CAlphaBitmap* pImage);
  BOOL CanUndo() const { return !m_lstUndo.IsEmpty(); }
  BOOL CanRedo() const { return !m_lstRedo.IsEmpty(); }
  int GetUndoCount() const { return static_cast<int>(m_lstUndo.GetCount()); }
  int GetRedoCount() const { return static_cast<int>(m_lstRedo.GetCount()); }
  CSize GetCellSize() const { return CSize(m_nCellWidth, m_nCellHeight); }
  BOOL IsTracking() const { return m_bTracking; }
  // The image pixel under a canvas point (may lie outside the image).
  CPoint PixelFromPoint(CPoint pt) const;
  // The colour of an image pixel over the transparent background; the
  // transparent colour outside the image.
  COLORREF GetPixelColor(CPoint ptPixel) const;

  // ---- Internal steps
  // A new image of the size, transparent, with the source (when given)
  // drawn at (x, y); pixels of colour `from` become `to` for a source
  // without the alpha flag. The destination takes the source's flag.
  static void CopyImage(CAlphaBitmap*& pDest, CAlphaBitmap* pSource, int nWidth, int nHeight, int x = 0, int y = 0,
                        COLORREF clrFrom = 0, COLORREF clrTo = 0);
  // For alpha images: every pixel of the new image that differs from the
  // old one and is not transparent becomes opaque.
  static void MergeAlpha(CAlphaBitmap* pNew, CAlphaBitmap* pOld);
  // Ends a change: the redo list emptied, the before image appended to the
  // undo list (at most 16 kept), repainted.
  void Commit();

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  int CurrentTool() const;
  COLORREF DrawingColor() const;
  // The before image is the current one; a pending change is committed
  // first.
  void BeginChange();
  // BeginChange, and the current image becomes a copy to draw on.
  void StartChange();
  void Fill(CPoint ptPixel);
  // One point of a stroke: the pencil sets a pixel, the shapes are drawn
  // again from the before image.
  void StrokeTo(CPoint ptCanvas);
  void DrawShape(CAlphaBitmap* pImage, int nTool, CPoint ptFrom, CPoint ptTo) const;
  void ReplaceCurrent(CAlphaBitmap* pImage);
  void RedrawAll();
  static void DeleteList(CList<CAlphaBitmap*, CAlphaBitmap*>& list);

  int m_nImageWidth = 16;
  int m_nImageHeight = 16;
  int m_nCellWidth = 1;
  int m_nCellHeight = 1;
  CKTImageEditorDlg* m_pDlg = nullptr;
  mutable CDC m_dc;                          // compatible with the screen, for drawing into images
  CAlphaBitmap* m_pBefore = nullptr;  // the image when the pending change began
  CAlphaBitmap* m_pCurrent = nullptr;
  CList<CAlphaBitmap*, CAlphaBitmap*> m_lstUndo;
  CList<CAlphaBitmap*, CAlphaBitmap*> m_lstRedo;
  CPoint m_ptStart;
  BOOL m_bTracking = FALSE;
  BOOL m_bPending = FALSE;            // a change began and is not committed
  COLORREF m_clrStroke = kKTImageTransparent;
  HCURSOR m_hcurShape = nullptr;
  HCURSOR m_hcurFill = nullptr;
  HCURSOR m_hcurPencil = nullptr;
  HCURSOR m_hcurPicker = nullptr;
};

namespace ktimageeditor {
// The most undo steps kept.
constexpr int kMaxUndo = 16;
// The canvas checkerboard: cells of 4 canvas pixels, grey 235 and white.
constexpr int kCheckerCell = 4;
constexpr BYTE kCheckerGrey = 235;
// A 32-bit DIB pixel (blue, green, red, alpha in memory) from a colour.
inline DWORD PixelFromColor(COLORREF clr, BYTE alpha = 0) {
  return (DWORD)GetBValue(clr) | ((DWORD)GetGValue(clr) << 8) | ((DWORD)GetRValue(clr) << 16) | ((DWORD)alpha << 24);
}
inline COLORREF ColorFromPixel(DWORD px) { return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF); }
inline BYTE AlphaOfPixel(DWORD px) { return (BYTE)(px >> 24); }
}  // namespace ktimageeditor
