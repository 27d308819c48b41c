// The image editor's canvas: images, strokes, the undo history, the
// clipboard, opening files and painting.
#include "toolkit/commandbars/image_editor_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/afx_commdlg_classes.h"
#include "platform/com/ocidl_picture.h"
#include "toolkit/commandbars/image_editor_dialog.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/registered_messages.h"
#include "toolkit/foundation/resource_manager.h"

using namespace ktimageeditor;

namespace {

constexpr UINT kButtonFaceColor = COLOR_3DFACE;  // colour-manager index 15
const DWORD kTransparentPixel = PixelFromColor(kKTImageTransparent);

// The pixels of an image, null for none.
struct ImagePixels {
  // A view into the bitmap's memory, not an owner: it is valid while the bitmap lives. It stays
  // null for a bitmap GetDibSection32 does not accept, and Contains is then false for every point.
  LPBYTE pBits = nullptr;
  int nWidth = 0;
  int nHeight = 0;
  BOOL bTopDown = FALSE;

  explicit ImagePixels(CBitmap* pImage) {
    if (!pImage || !pImage->GetSafeHandle() ||
        !GetDibSection32(static_cast<HBITMAP>(pImage->GetSafeHandle()), &nWidth, &nHeight, &bTopDown, &pBits))
      pBits = nullptr;
  }
  BOOL Contains(int x, int y) const { return pBits && x >= 0 && y >= 0 && x < nWidth && y < nHeight; }
  // Does no range check; callers test Contains first or loop within nWidth and nHeight. Row 0 is
  // the top row for both row orders.
  DWORD* At(int x, int y) const {
    return reinterpret_cast<DWORD*>(KTDibRow(pBits, nWidth, nHeight, bTopDown, y)) + x;
  }
};

// Compares what follows the last dot, so pszExt is given in lower case without a dot: "A.PNG"
// matches "png".
BOOL EndsWithNoCase(const CString& str, const char* pszExt) {
  const int nDot = str.ReverseFind('.');
  if (nDot < 0) return FALSE;
  CString strExt = str.Mid(nDot + 1);
  strExt.MakeLower();
  return strExt == pszExt;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTImageEditorPicture, CStatic)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CKTImageEditorPicture::CKTImageEditorPicture() : m_lstUndo(10), m_lstRedo(10) {
  // A cursor that fails to load stays null here and is replaced by the arrow in OnSetCursor.
  CKTResourceManager* pResources = GetResourceManager();
  m_hcurShape = pResources->LoadCursor(KT_IDC_EDITOR_SHAPE);
  m_hcurFill = pResources->LoadCursor(KT_IDC_EDITOR_FILL);
  m_hcurPencil = pResources->LoadCursor(KT_IDC_EDITOR_PENCIL);
  m_hcurPicker = pResources->LoadCursor(KT_IDC_EDITOR_PICKER);
}

// Between changes an image belongs to exactly one place: the current image or one of the two
// lists. During a stroke m_pBefore owns the image from before it.
CKTImageEditorPicture::~CKTImageEditorPicture() {
  delete m_pCurrent;
  delete m_pBefore;
  DeleteList(m_lstUndo);
  DeleteList(m_lstRedo);
}

void CKTImageEditorPicture::DeleteList(CList<CAlphaBitmap*, CAlphaBitmap*>& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

BOOL CKTImageEditorPicture::Attach(UINT nID, CKTImageEditorDlg* pDlg) {
  if (!pDlg || !SubclassDlgItem(nID, pDlg)) return FALSE;
  m_pDlg = pDlg;
  const CSize szImage = pDlg->GetImageSize();
  // At least 1, because both sizes are divisors below.
  m_nImageWidth = std::max<int>(1, szImage.cx);
  m_nImageHeight = std::max<int>(1, szImage.cy);
  CRect rc;
  GetWindowRect(&rc);
  pDlg->ScreenToClient(&rc);
  // An image larger than the control still gets one canvas pixel a cell.
  m_nCellWidth = std::max(1, rc.Width() / m_nImageWidth);
  m_nCellHeight = std::max(1, rc.Height() / m_nImageHeight);
  // The control shrinks to whole cells plus one pixel for the closing edge: a 200 pixel wide
  // control with 16 image pixels gets cells of 12 and a width of 193.
  SetWindowPos(nullptr, 0, 0, m_nImageWidth * m_nCellWidth + 1, m_nImageHeight * m_nCellHeight + 1,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!m_dc.GetSafeHdc()) m_dc.CreateCompatibleDC(nullptr);
  return TRUE;
}

int CKTImageEditorPicture::CurrentTool() const { return m_pDlg ? m_pDlg->GetCurrentTool() : ktToolPencil; }

COLORREF CKTImageEditorPicture::DrawingColor() const { return m_pDlg ? m_pDlg->GetDrawingColor() : 0; }

CPoint CKTImageEditorPicture::PixelFromPoint(CPoint pt) const {
  // Floor division, so that points left of or above the canvas give
  // negative pixels rather than pixel 0.
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // With cells of 12, x 25 gives pixel 2 and x -1 gives -((1 + 11) / 12) = -1, where plain
  // division would give 0.
  return CPoint(floorDiv(pt.x, m_nCellWidth), floorDiv(pt.y, m_nCellHeight));
}

COLORREF CKTImageEditorPicture::GetPixelColor(CPoint ptPixel) const {
  ImagePixels px(m_pCurrent);
  // Covers an empty editor too, so picking or filling there sees the transparent colour.
  if (!px.Contains(ptPixel.x, ptPixel.y)) return kKTImageTransparent;
  return ColorFromPixel(*px.At(ptPixel.x, ptPixel.y));
}

// ---- Images

void CKTImageEditorPicture::CopyImage(CAlphaBitmap*& pDest, CAlphaBitmap* pSource, int nWidth, int nHeight, int x,
                                      int y, COLORREF clrFrom, COLORREF clrTo) {
  // pDest is overwritten without deleting what it pointed to, and the caller owns the new object.
  // If the bitmap cannot be created, the object comes back without a handle, which is why callers
  // test GetSafeHandle.
  pDest = new CAlphaBitmap;
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, nWidth, nHeight, &pBits);
  if (!hBitmap) return;
  pDest->Attach(hBitmap);
  ImagePixels dest(pDest);
  // Starting from transparent gives a blank image when there is no source, and a transparent
  // margin where a small or shifted source does not reach.
  for (int row = 0; row < nHeight; ++row)
    for (int col = 0; col < nWidth; ++col) *dest.At(col, row) = kTransparentPixel;
  if (!pSource || !pSource->GetSafeHandle()) return;
  pDest->m_bAlpha = pSource->m_bAlpha;

  ImagePixels src(pSource);
  if (src.pBits) {
    // A 32-bit source is copied pixel by pixel, opacity included.
    for (int row = 0; row < src.nHeight; ++row)
      for (int col = 0; col < src.nWidth; ++col)
        if (dest.Contains(col + x, row + y)) *dest.At(col + x, row + y) = *src.At(col, row);
  } else {
    // Other bitmap formats have no pixels to read directly, so GDI draws them into the 32-bit
    // destination at the same offset.
    CDC dcDest;
    dcDest.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dcDest.SelectObject(pDest);
    BITMAP bm{};
    pSource->GetBitmap(&bm);
    dcDest.DrawState(CPoint(x, y), CSize(bm.bmWidth, bm.bmHeight), static_cast<HBITMAP>(pSource->GetSafeHandle()),
                     DST_BITMAP);
    dcDest.SelectObject(pOld);
  }
  // An alpha image carries its transparency in the opacity byte, so its colours are left alone.
  // For others the exchange covers the whole destination and ignores the top byte.
  if (clrFrom != clrTo && !pSource->m_bAlpha) {
    const DWORD from = PixelFromColor(clrFrom), to = PixelFromColor(clrTo);
    for (int row = 0; row < nHeight; ++row)
      for (int col = 0; col < nWidth; ++col) {
        DWORD* p = dest.At(col, row);
        if ((*p & 0xFFFFFF) == from) *p = to;
      }
  }
}

// GDI drawing leaves the opacity byte at zero, which would make new strokes invisible in an alpha
// image. Pixels that differ from pOld therefore become opaque: 0x00FF0000 drawn over 0x80FF0000
// ends as 0xFFFF0000. Pixels set to the transparent colour are skipped, so erasing keeps working.
void CKTImageEditorPicture::MergeAlpha(CAlphaBitmap* pNew, CAlphaBitmap* pOld) {
  ImagePixels now(pNew), before(pOld);
  if (!now.pBits) return;
  for (int row = 0; row < now.nHeight; ++row)
    for (int col = 0; col < now.nWidth; ++col) {
      DWORD* p = now.At(col, row);
      const DWORD old = before.Contains(col, row) ? *before.At(col, row) : kTransparentPixel;
      if (*p != old && (*p & 0xFFFFFF) != kTransparentPixel) *p |= 0xFF000000;
    }
}

// Takes ownership of pImage and records no undo step; null empties the editor.
void CKTImageEditorPicture::SetCurrentImage(CAlphaBitmap* pImage) {
  delete m_pCurrent;
  m_pCurrent = pImage;
  RedrawAll();
}

// Frees the previous intermediate image of a stroke, but not the before image, which Commit still
// has to put into the history.
void CKTImageEditorPicture::ReplaceCurrent(CAlphaBitmap* pImage) {
  if (m_pCurrent != m_pBefore) delete m_pCurrent;
  m_pCurrent = pImage;
}

void CKTImageEditorPicture::RedrawAll() {
  if (m_hWnd) Invalidate(FALSE);
  if (m_pDlg) m_pDlg->RedrawPreview();
}

void CKTImageEditorPicture::BeginChange() {
  // A change still pending (a stroke whose capture end never came) is
  // committed first, so that no before image is lost.
  if (m_bPending) Commit();
  // Both pointers now name the same image. The caller must give m_pCurrent a new image, or null,
  // and then Commit; drawing into the shared one would spoil the undo step.
  m_pBefore = m_pCurrent;
  m_bPending = TRUE;
}

// For changes that draw on the existing image. An empty editor gets a blank transparent image to
// draw on, while m_pBefore stays null.
void CKTImageEditorPicture::StartChange() {
  BeginChange();
  CAlphaBitmap* pCopy = nullptr;
  CopyImage(pCopy, m_pBefore, m_nImageWidth, m_nImageHeight);
  m_pCurrent = pCopy;
}

void CKTImageEditorPicture::Commit() {
  // The redo images follow from a state that the new change has left, so they are dropped.
  DeleteList(m_lstRedo);
  while (m_lstUndo.GetCount() > kMaxUndo - 1) delete m_lstUndo.RemoveHead();
  // The oldest steps were removed from the head to make room, so the list holds at most kMaxUndo.
  // A null entry is valid and means the editor was empty.
  m_lstUndo.AddTail(m_pBefore);
  m_pBefore = nullptr;
  m_bPending = FALSE;
  RedrawAll();
}

void CKTImageEditorPicture::Undo() {
  if (m_lstUndo.IsEmpty()) return;
  CAlphaBitmap* pImage = m_lstUndo.RemoveTail();
  // Images move between the lists and the current slot without being copied, so ownership moves
  // along with the pointer.
  m_lstRedo.AddTail(m_pCurrent);
  m_pCurrent = pImage;
  RedrawAll();
}

void CKTImageEditorPicture::Redo() {
  if (m_lstRedo.IsEmpty()) return;
  CAlphaBitmap* pImage = m_lstRedo.RemoveTail();
  // Needs no limit of its own: undo and redo only exchange steps, and Commit empties the redo
  // list, so both lists together never exceed kMaxUndo.
  m_lstUndo.AddTail(m_pCurrent);
  m_pCurrent = pImage;
  RedrawAll();
}

void CKTImageEditorPicture::Clear() {
  BeginChange();
  // Null is the empty editor; the old image is kept for undo through m_pBefore.
  m_pCurrent = nullptr;
  Commit();
}

void CKTImageEditorPicture::Shift(int dx, int dy) {
  BeginChange();
  CAlphaBitmap* pShifted = nullptr;
  // Pixels pushed over an edge are lost from the new image and the vacated ones become
  // transparent: with dx 1, column 0 empties and the last column drops out. Undo brings them back,
  // whereas shifting the other way does not.
  if (m_pBefore) CopyImage(pShifted, m_pBefore, m_nImageWidth, m_nImageHeight, dx, dy);
  m_pCurrent = pShifted;
  Commit();
}

// ---- Tools

void CKTImageEditorPicture::Fill(CPoint ptPixel) {
  // A click outside the image returns before StartChange and so adds no undo step.
  if (ptPixel.x < 0 || ptPixel.y < 0 || ptPixel.x >= m_nImageWidth || ptPixel.y >= m_nImageHeight) return;
  const COLORREF clrSurface = GetPixelColor(ptPixel);
  StartChange();
  if (m_pCurrent && m_pCurrent->GetSafeHandle()) {
    CBitmap* pOld = m_dc.SelectObject(m_pCurrent);
    CBrush brush(DrawingColor());
    CBrush* pOldBrush = m_dc.SelectObject(&brush);
    // Replaces the connected area that has the clicked pixel's colour. In an empty editor that is
    // the whole blank image, as its pixels and clrSurface are both transparent.
    m_dc.ExtFloodFill(ptPixel.x, ptPixel.y, clrSurface, FLOODFILLSURFACE);
    m_dc.SelectObject(pOldBrush);
    m_dc.SelectObject(pOld);
  }
  if (m_pBefore && m_pBefore->m_bAlpha) MergeAlpha(m_pCurrent, m_pBefore);
  Commit();
}

void CKTImageEditorPicture::DrawShape(CAlphaBitmap* pImage, int nTool, CPoint ptFrom, CPoint ptTo) const {
  if (!pImage || !pImage->GetSafeHandle()) return;
  CDC& dc = m_dc;
  CBitmap* pOld = dc.SelectObject(pImage);
  const COLORREF clr = DrawingColor();
  // Puts the corners in order, so that dragging up or left gives the same box as dragging down or
  // right. GDI leaves out the right and bottom edges: from pixel 2 to 5 the rectangle covers 2 to
  // 4.
  CRect rcBox(std::min(ptFrom.x, ptTo.x), std::min(ptFrom.y, ptTo.y), std::max(ptFrom.x, ptTo.x),
              std::max(ptFrom.y, ptTo.y));
  switch (nTool) {
    case ktToolRectangle:
      dc.Draw3dRect(&rcBox, clr, clr);
      break;
    case ktToolEllipse: {
      CPen pen(PS_SOLID, 1, clr);
      // The inside is painted in the transparent colour, so an ellipse clears what it encloses,
      // while a rectangle keeps it.
      CBrush brush(kKTImageTransparent);
      CPen* pOldPen = dc.SelectObject(&pen);
      CBrush* pOldBrush = dc.SelectObject(&brush);
      dc.Ellipse(&rcBox);
      // The old objects go back first because the pen and brush are destroyed at the end of this
      // block.
      dc.SelectObject(pOldBrush);
      dc.SelectObject(pOldPen);
      break;
    }
    case ktToolLine: {
      CPen pen(PS_SOLID, 1, clr);
      CPen* pOldPen = dc.SelectObject(&pen);
      dc.MoveTo(ptFrom);
      dc.LineTo(ptTo);
      dc.SelectObject(pOldPen);
      break;
    }
    default:
      break;
  }
  dc.SelectObject(pOld);
}

void CKTImageEditorPicture::StrokeTo(CPoint ptCanvas) {
  const CPoint q = PixelFromPoint(ptCanvas);
  const int nTool = CurrentTool();
  CAlphaBitmap* pNew = nullptr;
  if (nTool == ktToolPencil) {
    // The pencil builds on the current image, so the pixels of earlier mouse moves remain.
    CopyImage(pNew, m_pCurrent, m_nImageWidth, m_nImageHeight);
    ImagePixels px(pNew);
    // Pixels under a stroke that left the canvas are outside the image.
    if (px.Contains(q.x, q.y)) *px.At(q.x, q.y) = PixelFromColor(m_clrStroke);
    if (m_pCurrent && m_pCurrent->m_bAlpha) MergeAlpha(pNew, m_pCurrent);
  } else {
    // Shapes start again from the image before the stroke, so the outline follows the mouse
    // without leaving its earlier positions behind.
    CopyImage(pNew, m_pBefore, m_nImageWidth, m_nImageHeight);
    DrawShape(pNew, nTool, PixelFromPoint(m_ptStart), q);
    // Compared with m_pBefore, since that is what pNew was copied from. The flag can be read from
    // m_pCurrent because CopyImage carries it over.
    if (m_pCurrent && m_pCurrent->m_bAlpha) MergeAlpha(pNew, m_pBefore);
  }
  ReplaceCurrent(pNew);
  RedrawAll();
}

void CKTImageEditorPicture::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  const CPoint q = PixelFromPoint(point);
  switch (CurrentTool()) {
    case ktToolFill:
      // Fill and picker finish on the press: they take no capture and leave no change pending.
      Fill(q);
      return;
    case ktToolPicker:
      if (m_pDlg) m_pDlg->OnColorPicked(GetPixelColor(q));
      return;
    default:
      break;
  }
  StartChange();
  const COLORREF clrDraw = DrawingColor();
  // Pressing on a pixel that already has the drawing colour turns the pencil into an eraser. This
  // is decided once per stroke: with black selected, a drag that begins on a black pixel erases
  // all along its way.
  m_clrStroke = GetPixelColor(q) == clrDraw ? kKTImageTransparent : clrDraw;
  m_bTracking = TRUE;
  m_ptStart = point;
  SetCapture();
  // Draws at once, so a click without movement already sets a pixel with the pencil.
  StrokeTo(point);
}

void CKTImageEditorPicture::OnMouseMove(UINT /*nFlags*/, CPoint point) {
  if (m_bTracking) StrokeTo(point);
}

void CKTImageEditorPicture::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
  if (!m_bTracking) return;
  m_bTracking = FALSE;
  // Does not commit here: releasing the capture sends WM_CAPTURECHANGED, and OnCaptureChanged
  // commits the stroke. A capture taken away by another window ends the stroke on the same path,
  // so it gives one undo step either way.
  ReleaseCapture();
}

void CKTImageEditorPicture::OnCaptureChanged(CWnd* /*pWnd*/) {
  m_bTracking = FALSE;
  // Only a stroke leaves a change pending; a capture lost without one adds
  // no step.
  if (m_bPending) Commit();
}

BOOL CKTImageEditorPicture::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
  // The default serves the line, rectangle and ellipse tools.
  HCURSOR hCursor = m_hcurShape;
  switch (CurrentTool()) {
    case ktToolFill:
      hCursor = m_hcurFill;
      break;
    case ktToolPencil:
      hCursor = m_hcurPencil;
      break;
    case ktToolPicker:
      hCursor = m_hcurPicker;
      break;
    default:
      break;
  }
  if (!hCursor) hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  ::SetCursor(hCursor);
  // Stops the default handling, which would set another cursor.
  return TRUE;
}

// ---- Clipboard and files

void CKTImageEditorPicture::Copy() {
  // Fails while another window has the clipboard open; nothing is copied then.
  if (!::OpenClipboard(m_hWnd)) return;
  if (!::EmptyClipboard()) {
    ::CloseClipboard();
    return;
  }
  // The clipboard takes ownership of the bitmap it is given, so it gets a copy and never the
  // editor's own image.
  CAlphaBitmap* pFlat = nullptr;
  const COLORREF clrFace = ToolkitColor(kButtonFaceColor);
  if (m_pCurrent && !m_pCurrent->m_bAlpha) {
    // Other programs do not know the transparent colour, so it goes out as the button face, and
    // Paste turns the button face back into transparent. Pixels really drawn in that colour thus
    // also return as transparent.
    CopyImage(pFlat, m_pCurrent, m_nImageWidth, m_nImageHeight, 0, 0, kKTImageTransparent, clrFace);
  } else if (m_pCurrent) {
    CopyImage(pFlat, m_pCurrent, m_nImageWidth, m_nImageHeight);
  } else {
    CopyImage(pFlat, nullptr, m_nImageWidth, m_nImageHeight);
    ImagePixels px(pFlat);
    for (int row = 0; row < px.nHeight; ++row)
      for (int col = 0; col < px.nWidth; ++col) *px.At(col, row) = PixelFromColor(clrFace);
  }
  ::SetClipboardData(CF_BITMAP, pFlat->Detach());
  // Deletes just the wrapper; after Detach the bitmap belongs to the clipboard.
  delete pFlat;
  if (m_pCurrent && m_pCurrent->m_bAlpha) {
    // The presence of this format is the message: it tells Paste that the bitmap's opacity bytes
    // count. The one byte of content is not set.
    if (HGLOBAL hMarker = ::GlobalAlloc(GMEM_MOVEABLE, 1)) ::SetClipboardData(KTGetAlphaBitmapFormat(), hMarker);
  }
  ::CloseClipboard();
}

void CKTImageEditorPicture::Paste() {
  if (!::IsClipboardFormatAvailable(CF_BITMAP) || !::OpenClipboard(m_hWnd)) return;
  HBITMAP hBitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  if (!hBitmap) {
    ::CloseClipboard();
    return;
  }
  BOOL bAlpha = FALSE;
  // Looks for a registered format with "DIB32" in its name after the first character. Predefined
  // formats have no registered name and return 0, so they are passed over.
  for (UINT nFormat = ::EnumClipboardFormats(0); nFormat != 0 && !bAlpha; nFormat = ::EnumClipboardFormats(nFormat)) {
    char szName[256] = {};
    if (::GetClipboardFormatNameA(nFormat, szName, sizeof(szName)) > 1 && std::strstr(szName + 1, "DIB32")) bAlpha = TRUE;
  }
  if (!bAlpha) bAlpha = ::IsClipboardFormatAvailable(KTGetAlphaBitmapFormat());

  CAlphaBitmap pasted;
  // The wrapper borrows the clipboard's handle, so CopyImage has to run before the clipboard is
  // closed. The bitmap is not scaled: a larger one is cropped at the right and bottom, a smaller
  // one leaves a transparent margin.
  pasted.Attach(hBitmap);
  pasted.m_bAlpha = bAlpha;
  BeginChange();
  CAlphaBitmap* pNew = nullptr;
  CopyImage(pNew, &pasted, m_nImageWidth, m_nImageHeight, 0, 0, ToolkitColor(kButtonFaceColor), kKTImageTransparent);
  pasted.Detach();  // the clipboard keeps its bitmap
  ::CloseClipboard();
  m_pCurrent = pNew;
  Commit();
}

void CKTImageEditorPicture::Open() {
  CString strFilter = GetResourceManager()->LoadString(KT_IDS_EDITOR_FILE_FILTER);
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, strFilter, m_pDlg);
  if (dlg.DoModal() != IDOK) return;
  OpenFile(dlg.GetPathName());
}

BOOL CKTImageEditorPicture::OpenFile(LPCTSTR lpszPath) {
  const CString strPath(lpszPath);
  // Stays null until one of the loaders succeeds. BeginChange comes after the check at the end, so
  // a file that cannot be read leaves both image and history untouched.
  CAlphaBitmap* pNew = nullptr;
  if (EndsWithNoCase(strPath, "ico")) {
    // An icon with alpha is tried first; otherwise the icon is loaded the classic way and drawn.
    if (HBITMAP hAlpha = LoadAlphaIconFile(lpszPath, m_nImageWidth)) {
      CAlphaBitmap loaded;
      loaded.Attach(hAlpha);
      loaded.m_bAlpha = TRUE;
      CopyImage(pNew, &loaded, m_nImageWidth, m_nImageHeight);
    } else if (HICON hIcon = static_cast<HICON>(::LoadImageA(nullptr, lpszPath, IMAGE_ICON, m_nImageWidth,
                                                              m_nImageHeight, LR_LOADFROMFILE | LR_CREATEDIBSECTION))) {
      // Icon parts that are masked out are not drawn, so they keep the transparent colour of this
      // blank image.
      CopyImage(pNew, nullptr, m_nImageWidth, m_nImageHeight);
      CBitmap* pOld = m_dc.SelectObject(pNew);
      m_dc.DrawState(CPoint(0, 0), CSize(m_nImageWidth, m_nImageHeight), hIcon, DST_ICON);
      m_dc.SelectObject(pOld);
      ::DestroyIcon(hIcon);
    }
  } else if (EndsWithNoCase(strPath, "bmp") || EndsWithNoCase(strPath, "png")) {
    BOOL bAlpha = FALSE;
    if (HBITMAP hBitmap = LoadBitmapFromFile(lpszPath, &bAlpha)) {
      CAlphaBitmap loaded;
      loaded.Attach(hBitmap);
      loaded.m_bAlpha = bAlpha;
      // Keeps the file's pixels at their size, cropped or padded like a pasted bitmap.
      CopyImage(pNew, &loaded, m_nImageWidth, m_nImageHeight);
    }
  } else {
    // Remaining types go through the OLE picture loader, which takes a wide-character path.
    IPicture* pPicture = nullptr;
    CKTAnsiToWide wide(lpszPath);
    if (SUCCEEDED(::OleLoadPicturePath(const_cast<LPOLESTR>(static_cast<LPCWSTR>(wide)), nullptr, 0, 0,
                                       IID_IPicture, reinterpret_cast<void**>(&pPicture))) &&
        pPicture) {
      CopyImage(pNew, nullptr, m_nImageWidth, m_nImageHeight);
      OLE_XSIZE_HIMETRIC cx = 0;
      OLE_YSIZE_HIMETRIC cy = 0;
      pPicture->get_Width(&cx);
      pPicture->get_Height(&cy);
      CBitmap* pOld = m_dc.SelectObject(pNew);
      // Scales the whole picture to the image size, unlike the bitmap path. Picture coordinates
      // run upwards in himetric units, so the source starts at cy with a height of -cy to come out
      // upright.
      pPicture->Render(m_dc.GetSafeHdc(), 0, 0, m_nImageWidth, m_nImageHeight, 0, cy, cx, -cy, nullptr);
      m_dc.SelectObject(pOld);
      pPicture->Release();
    }
  }
  if (!pNew || !pNew->GetSafeHandle()) {
    delete pNew;
    return FALSE;
  }
  BeginChange();
  m_pCurrent = pNew;
  Commit();
  return TRUE;
}

// ---- Painting

void CKTImageEditorPicture::OnPaint() {
  CPaintDC dcPaint(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  CKTBufferDC dc(dcPaint.GetSafeHdc(), rcClient);
  dc.FillSolidRect(&rcClient, RGB(255, 255, 255));
  ImagePixels image(m_pCurrent);
  const int cx = rcClient.Width(), cy = rcClient.Height();
  // Without readable pixels the canvas stays plain white, without a frame.
  if (image.pBits && cx > 0 && cy > 0) {
    LPBYTE pCanvasBits = nullptr;
    HBITMAP hCanvas = CreateBitmap32(nullptr, cx, cy, &pCanvasBits);
    if (hCanvas) {
      CAlphaBitmap canvas;
      canvas.Attach(hCanvas);
      ImagePixels out(&canvas);
      const BOOL bAlpha = m_pCurrent->m_bAlpha;
      for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
          // Maps a canvas pixel back to its image pixel: at width 193 with 16 image pixels, x 12
          // gives 192 / 193 = 0 and x 13 gives 208 / 193 = 1. The minimum guards against an image
          // smaller than the size set in Attach.
          const int ix = std::min(image.nWidth - 1, x * m_nImageWidth / cx);
          const int iy = std::min(image.nHeight - 1, y * m_nImageHeight / cy);
          const DWORD px = *image.At(ix, iy);
          // Neighbouring checker squares alternate between white and grey, shown wherever the
          // image is transparent.
          const BYTE back = ((x / kCheckerCell + y / kCheckerCell) & 1) ? 255 : kCheckerGrey;
          DWORD result;
          if (bAlpha) {
            const int a = AlphaOfPixel(px);
            // Blends straight colour over the checker: a 0 gives back, a 255 gives c, and a 128
            // with back 255 and c 0 gives 255 - 128 = 127.
            auto channel = [&](int c) { return static_cast<DWORD>(back - a * (back - c) / 255); };
            result = channel(px & 0xFF) | (channel((px >> 8) & 0xFF) << 8) | (channel((px >> 16) & 0xFF) << 16);
          } else if ((px & 0xFFFFFF) == kTransparentPixel) {
            result = PixelFromColor(RGB(back, back, back));
          } else {
            result = px & 0xFFFFFF;
          }
          *out.At(x, y) = result;
        }
      CDC dcCanvas;
      dcCanvas.CreateCompatibleDC(&dc);
      CBitmap* pOld = dcCanvas.SelectObject(&canvas);
      dc.BitBlt(0, 0, cx, cy, &dcCanvas, 0, 0, SRCCOPY);
      dcCanvas.SelectObject(pOld);
    }
    // Drawn last, because the image copy covers the whole client area.
    dc.Draw3dRect(&rcClient, RGB(0, 0, 0), RGB(0, 0, 0));
  }
}
