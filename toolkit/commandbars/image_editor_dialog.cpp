// The image editor dialog: set-up, loading and saving, tools, commands and
// the toolbars' tooltips.
#include "toolkit/commandbars/image_editor_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/afx/afx_commdlg_classes.h"
#include "platform/afx/afx_msgmap.h"
#include "platform/base/mbcs.h"
#include "platform/comctl/tooltip.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/icon_image.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/resource_manager.h"

using namespace ktimageeditor;

namespace ktimageeditor {
// Each entry holds a colour, a control id, a column and a row. Colours are in COLORREF order,
// blue-green-red, so 0x0000FF is pure red. An entry's index equals row * 8 + column: red is at 1 *
// 8 + 2 = 10. The ids follow no such rule, so a clicked swatch has to be searched for by its id.
const PaletteEntry kPalette[CKTImageEditorDlg::kPaletteCount] = {
    {0x000000, 9900, 0, 0}, {0x808080, 9915, 1, 0}, {0x000080, 9908, 2, 0}, {0x008080, 9910, 3, 0},
    {0x008000, 9911, 4, 0}, {0x808000, 9912, 5, 0}, {0x800000, 9905, 6, 0}, {0x800080, 9922, 7, 0},
    {0xFFFFFF, 9939, 0, 1}, {0xC0C0C0, 9931, 1, 1}, {0x0000FF, 9916, 2, 1}, {0x00FFFF, 9926, 3, 1},
    {0x00FF00, 9927, 4, 1}, {0xFFFF00, 9928, 5, 1}, {0xFF0000, 9913, 6, 1}, {0xFF00FF, 9924, 7, 1},
};
}  // namespace ktimageeditor

namespace {

// The toolbars' window style: a visible child at the top with tooltips,
// of fixed size; and their id.
constexpr DWORD kToolbarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_SIZE_FIXED;
constexpr UINT kToolbarId = 0xE800;
// The mask colour of bitmap 9100.
constexpr COLORREF kToolsMask = RGB(192, 192, 192);

// The order here is the order of the images in the shared strip, as SetButtons numbers images from
// 0. A button added or removed needs the same change in both strips, and it moves the images of
// the move buttons, which start at kToolButtonCount.
const UINT kToolButtons[] = {KT_ID_EDITOR_PENCIL, KT_ID_EDITOR_FILL,      KT_ID_EDITOR_UNDO,    KT_ID_EDITOR_REDO,
                             KT_ID_EDITOR_PICKER, KT_ID_EDITOR_LINE,      KT_ID_EDITOR_COPY,    KT_ID_EDITOR_PASTE,
                             KT_ID_EDITOR_RECTANGLE, KT_ID_EDITOR_ELLIPSE, KT_ID_EDITOR_CLEAR, KT_ID_EDITOR_OPEN};
const UINT kMoveButtons[] = {KT_ID_EDITOR_MOVE_LEFT, KT_ID_EDITOR_MOVE_DOWN, KT_ID_EDITOR_MOVE_UP,
                             KT_ID_EDITOR_MOVE_RIGHT};
constexpr int kToolButtonCount = sizeof(kToolButtons) / sizeof(kToolButtons[0]);
constexpr int kMoveButtonCount = sizeof(kMoveButtons) / sizeof(kMoveButtons[0]);

// The tooltip part of a command's string: after its first newline.
CString ToolTipPart(UINT nID) {
  CString str = GetResourceManager()->LoadString(nID);
  // Command strings hold the status text, a newline and the tip: "Draw a line\nLine" has the
  // newline at 11 and yields "Line". A string without a newline yields an empty tip.
  const int nNewline = str.Find('\n');
  return nNewline >= 0 ? str.Mid(nNewline + 1) : CString();
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTImageEditorDlg::CDlgToolBar, CToolBar)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CKTImageEditorDlg::CDlgToolBar::OnIdleUpdateCmdUI(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // A hidden bar skips the update. The TRUE greys the buttons whose command has no handler in the
  // dialog.
  if (IsWindowVisible())
    if (CWnd* pDlg = GetParent()) OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(pDlg), TRUE);
  return 0;
}

// The range entries depend on the order of the command ids: a tool's number is its id's distance
// from KT_ID_EDITOR_PENCIL, and the four move ids must lie between MOVE_LEFT and MOVE_RIGHT to
// reach OnMove.
BEGIN_MESSAGE_MAP(CKTImageEditorDlg, CDialog)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
  ON_COMMAND_RANGE(KT_ID_EDITOR_PENCIL, KT_ID_EDITOR_ELLIPSE, OnTool)
  ON_UPDATE_COMMAND_UI_RANGE(KT_ID_EDITOR_PENCIL, KT_ID_EDITOR_ELLIPSE, OnUpdateTool)
  ON_COMMAND(KT_ID_EDITOR_UNDO, OnUndo)
  ON_COMMAND(KT_ID_EDITOR_REDO, OnRedo)
  ON_UPDATE_COMMAND_UI(KT_ID_EDITOR_UNDO, OnUpdateUndo)
  ON_UPDATE_COMMAND_UI(KT_ID_EDITOR_REDO, OnUpdateRedo)
  ON_COMMAND(KT_ID_EDITOR_COPY, OnCopy)
  ON_COMMAND(KT_ID_EDITOR_PASTE, OnPaste)
  ON_COMMAND(KT_ID_EDITOR_CLEAR, OnClear)
  ON_COMMAND(KT_ID_EDITOR_OPEN, OnOpen)
  ON_COMMAND_RANGE(KT_ID_EDITOR_MOVE_LEFT, KT_ID_EDITOR_MOVE_RIGHT, OnMove)
END_MESSAGE_MAP()

CKTImageEditorDlg::CKTImageEditorDlg(CWnd* pParent, BOOL bTrusted)
    : CDialog(KT_IDD_IMAGE_EDITOR, pParent), m_bTrusted(bTrusted) {}

// m_pLoaded is still set only when a loaded image was never passed to the picture window;
// OnInitDialog clears it at the handover.
CKTImageEditorDlg::~CKTImageEditorDlg() { delete m_pLoaded; }

INT_PTR CKTImageEditorDlg::DoModal() {
  LPCVOID pTemplate = GetResourceManager()->LoadDialogTemplate(KT_IDD_IMAGE_EDITOR);
  // The value is the one CDialog::DoModal gives for a dialog that could not be created, so callers
  // need no separate case.
  if (!pTemplate) return -1;
  InitModalIndirect(static_cast<LPCDLGTEMPLATE>(pTemplate), m_pParentWnd);
  return CDialog::DoModal();
}

void CKTImageEditorDlg::SetImageSize(int nWidth, int nHeight) {
  // Sizes below 1 are raised to 1, because SaveTo builds an image list of this size and one
  // without width or height cannot be created.
  m_nImageWidth = std::max(1, nWidth);
  m_nImageHeight = std::max(1, nHeight);
}

// ---- Loading and saving

void CKTImageEditorDlg::UnpremultiplyBits(LPBYTE pBits, UINT nCount) {
  DWORD* pPixels = reinterpret_cast<DWORD*>(pBits);
  // nCount is in pixels, not bytes. The work is done in place, so the caller must pass bits it
  // owns.
  for (UINT i = 0; i < nCount; ++i) {
    // A pixel that is zero in all four bytes becomes the editor's transparent key colour, so it
    // shows as transparent and not as black.
    if (pPixels[i] == 0) {
      pPixels[i] = PixelFromColor(kKTImageTransparent);
      continue;
    }
    LPBYTE p = reinterpret_cast<LPBYTE>(&pPixels[i]);
    const UINT a = p[3];
    // Zero opacity with some colour left is kept as it is; this also keeps the division below from
    // dividing by zero. With opacity 128 a stored 64 becomes 64 * 255 / 128 = 127; with opacity
    // 100 a stored 200 would give 510 and is held at 255.
    if (a == 0) continue;
    // A stored channel above its opacity would go past 255.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(std::min<UINT>(255, p[c] * 255u / a));
  }
}

// Works before the dialog is open as well as while it is: the image goes to the picture window if
// there is one, else it waits in m_pLoaded for OnInitDialog.
void CKTImageEditorDlg::LoadFrom(CKTImageManagerIconImage* pSource) {
  if (!pSource || pSource->IsEmpty()) return;
  // A standalone copy: the manager may keep the image in a shared strip.
  CKTImageManagerIconImage image;
  image.CopyFrom(*pSource);
  CKTImageManagerIconImage* pImage = &image;
  if (pImage->IsEmpty()) return;
  const CSize szImage = pImage->GetExtent();
  if (szImage.cx <= 0 || szImage.cy <= 0) return;
  // The size must be set before the icon branch below, which makes its bitmap from it.
  SetImageSize(szImage.cx, szImage.cy);
  auto* pLoaded = new CKTImageEditorPicture::CAlphaBitmap;
  if (pImage->IsAlpha()) {
    LPBYTE pBits = nullptr;
    // The bits are rewritten below, so the work is done on a bitmap of the editor's own.
    HBITMAP hCopy = CopyAlphaBitmap(pImage->GetBitmap(), &pBits);
    if (hCopy) {
      pLoaded->Attach(hCopy);
      pLoaded->m_bAlpha = TRUE;
      int cx = 0, cy = 0;
      BOOL bTopDown = FALSE;
      if (GetDibSection32(hCopy, &cx, &cy, &bTopDown, &pBits)) UnpremultiplyBits(pBits, (UINT)(cx * cy));
    }
  } else if (pImage->GetIcon()) {
    // An icon is not a bitmap that can be edited, so it is drawn onto a new blank one of the
    // image's size, which takes the place of the empty object made above.
    CKTImageEditorPicture::CAlphaBitmap* pBlank = nullptr;
    CKTImageEditorPicture::CopyImage(pBlank, nullptr, m_nImageWidth, m_nImageHeight);
    delete pLoaded;
    pLoaded = pBlank;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dc.SelectObject(pLoaded);
    dc.DrawState(CPoint(0, 0), szImage, pImage->GetIcon(), DST_ICON);
    // The bitmap has to leave this device context before it is handed on: it can be selected into
    // only one at a time.
    dc.SelectObject(pOld);
  }
  // Reached without a bitmap when the copy failed or the source had neither alpha nor an icon; the
  // picture shown or waiting so far is then kept.
  if (!pLoaded->GetSafeHandle()) {
    delete pLoaded;
    return;
  }
  if (m_wndPicture.m_hWnd) {
    m_wndPicture.SetCurrentImage(pLoaded);
  } else {
    // A second load before the dialog opens replaces the first, which nobody else owns yet.
    delete m_pLoaded;
    m_pLoaded = pLoaded;
  }
}

void CKTImageEditorDlg::SaveTo(CKTImageManagerIconImage* pImage) {
  CKTImageEditorPicture::CAlphaBitmap* pCurrent = m_wndPicture.GetCurrentImage();
  // Without a picture in the window, as when the dialog was never shown, the image still waiting
  // from LoadFrom is saved.
  if (!pCurrent) pCurrent = m_pLoaded;
  if (!pImage || !pCurrent || !pCurrent->GetSafeHandle()) return;
  if (pCurrent->m_bAlpha) {
    // The target gets a copy, so the editor's bitmap stays with the editor.
    if (HBITMAP hCopy = CopyAlphaBitmap(static_cast<HBITMAP>(pCurrent->GetSafeHandle())))
      pImage->SetAlphaBitmap(hCopy);
    return;
  }
  CImageList images;
  if (!images.Create(m_nImageWidth, m_nImageHeight, ILC_COLOR24 | ILC_MASK, 0, 1)) return;
  // Pixels of the key colour become the mask, which gives the icon its transparent parts.
  images.Add(pCurrent, kKTImageTransparent);
  // Add works out the number of images from the bitmap's width: one 32 wide in a list of width 16
  // counts as two. Unless exactly one came out, the target is left unchanged.
  if (images.GetImageCount() == 1)
    if (HICON hIcon = images.ExtractIcon(0)) pImage->SetIcon(hIcon);
}

// ---- Initialisation

BOOL CKTImageEditorDlg::CreateToolBar(CDlgToolBar& bar, UINT nPlaceholder, const UINT* pButtons, int nCount,
                                      CImageList& images) {
  if (!bar.CreateEx(this, TBSTYLE_FLAT, kToolbarStyle, CRect(0, 0, 0, 0), kToolbarId)) return FALSE;
  bar.SetButtons(pButtons, nCount);
  bar.SetSizes(CSize(kToolButton, kToolButton), CSize(kToolImage, kToolImage));
  // The toolbar only borrows the image list. The lists are members of the dialog, so they are
  // still there while the bar draws.
  bar.GetToolBarCtrl().SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
  // Marks the last button of each row, leaving out the very last one so that no empty row follows.
  // With four to a row and 12 buttons, 3 and 7 wrap and 11 does not.
  for (int i = kToolsPerRow - 1; i < nCount - 1; i += kToolsPerRow)
    bar.SetButtonStyle(i, bar.GetButtonStyle(i) | TBBS_WRAPPED);
  // The wrapped rows' extent: the last button's bottom right corner.
  CSize szBar = bar.CalcDynamicLayout(0, LM_HORZ);
  for (int i = 0; i < nCount; ++i) {
    CRect rcItem;
    bar.GetItemRect(i, &rcItem);
    szBar.cx = std::max<int>(szBar.cx, rcItem.right);
    szBar.cy = std::max<int>(szBar.cy, rcItem.bottom);
  }
  CRect rcPlace;
  if (CWnd* pPlace = GetDlgItem(nPlaceholder)) {
    pPlace->GetWindowRect(&rcPlace);
    // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&rcPlace);
  }
  bar.SetWindowPos(nullptr, rcPlace.left + kToolbarShiftX, rcPlace.top + kToolbarShiftY, szBar.cx, szBar.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CKTImageEditorDlg::CreatePalette() {
  CRect rcAnchor;
  if (CWnd* pAnchor = GetDlgItem(KT_IDC_EDITOR_PALETTE)) {
    pAnchor->GetWindowRect(&rcAnchor);
    ScreenToClient(&rcAnchor);
  }
  for (int i = 0; i < kPaletteCount; ++i) {
    const PaletteEntry& entry = kPalette[i];
    const int x = rcAnchor.left + kSwatchPitch * entry.nColumn;
    const int y = rcAnchor.top + kSwatchRowOffset + kSwatchPitch * entry.nRow;
    // SS_NOTIFY is what lets a static control take the mouse; without it, clicks pass through to
    // the dialog beneath.
    m_wndPalette[i].Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(x, y, x + kSwatchSize, y + kSwatchSize), this,
                           entry.nID);
    m_wndPalette[i].SetColor(entry.clr);
  }
  // The first entry, black, is selected from the start, so drawing has a colour before the user
  // picks one.
  SelectPicker(&m_wndPalette[0]);
}

BOOL CKTImageEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Image lists: alpha images with version 6 of the common controls, else
  // the masked bitmap. Both toolbars share the strip: the tools first, then
  // the move buttons.
  CImageList* lists[] = {&m_ilTools, &m_ilMove};
  for (CImageList* pList : lists) {
    CBitmap bitmap;
    if (IsComCtl6()) {
      pList->Create(kToolImage, kToolImage, ILC_COLOR32 | ILC_MASK, 0, 1);
      if (HBITMAP hAlpha = LoadAlphaBitmapResource(KT_IDB_EDITOR_TOOLS_ALPHA)) {
        bitmap.Attach(hAlpha);
        // The cast chooses the overload with a mask bitmap over the one with a mask colour. No
        // mask is given, as the alpha channel carries the transparency. The list copies the
        // pixels, so the bitmap may go at the end of each pass.
        pList->Add(&bitmap, static_cast<CBitmap*>(nullptr));
      }
    } else {
      pList->Create(kToolImage, kToolImage, ILC_COLOR24 | ILC_MASK, 0, 1);
      if (GetResourceManager()->LoadBitmap(&bitmap, KT_IDB_EDITOR_TOOLS)) pList->Add(&bitmap, kToolsMask);
    }
  }
  CreateToolBar(m_wndTools, KT_IDC_EDITOR_TOOLS_PLACE, kToolButtons, kToolButtonCount, m_ilTools);
  CreateToolBar(m_wndMove, KT_IDC_EDITOR_MOVE_PLACE, kMoveButtons, kMoveButtonCount, m_ilMove);
  // SetButtons numbered these images from 0, which are the tools' images. With 12 tools the four
  // move buttons are set to 12 to 15.
  for (int i = 0; i < kMoveButtonCount; ++i)
    m_wndMove.SetButtonInfo(i, kMoveButtons[i], m_wndMove.GetButtonStyle(i), kToolButtonCount + i);

  CreatePalette();
  m_wndTransparent.SubclassDlgItem(KT_IDC_EDITOR_TRANSPARENT, this);
  m_wndTransparent.SetColor(kKTImageTransparent);
  m_wndCustom.SubclassDlgItem(KT_IDC_EDITOR_CUSTOM, this);
  m_wndCustom.SetColor(RGB(255, 255, 255));
  m_wndPicture.Attach(KT_IDC_EDITOR_CANVAS, this);
  if (m_pLoaded) {
    m_wndPicture.SetCurrentImage(m_pLoaded);
    // The picture window holds the image from here on; clearing the pointer keeps the destructor
    // from deleting it as well.
    m_pLoaded = nullptr;
  }
  m_wndPreview.Attach(KT_IDC_EDITOR_PREVIEW, this);
  // OnDestroy takes the window off again under the same condition, so the two must change
  // together.
  if (m_bTrusted) GetThreadMouseManager()->AddTrustedWindow(m_hWnd);
  return TRUE;
}

void CKTImageEditorDlg::OnDestroy() {
  // Done before the base handler, while m_hWnd is still this dialog's window.
  if (m_bTrusted) GetThreadMouseManager()->RemoveTrustedWindow(m_hWnd);
  CDialog::OnDestroy();
}

LRESULT CKTImageEditorDlg::OnKickIdle(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // A modal dialog has no frame to refresh its toolbars, so the idle message of the modal loop is
  // passed on to them here. The answer 0 tells the loop that no further idle work is wanted.
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  return 0;
}

// ---- Swatches and tools

COLORREF CKTImageEditorDlg::GetDrawingColor() const { return m_pSelected ? m_pSelected->GetColor() : 0; }

void CKTImageEditorDlg::SelectPicker(CKTImageEditorPicker* pPicker) {
  // At most one swatch is marked at a time. Choosing the marked one again changes nothing.
  if (m_pSelected == pPicker) return;
  if (m_pSelected) m_pSelected->SetSelected(FALSE);
  m_pSelected = pPicker;
  if (m_pSelected) m_pSelected->SetSelected(TRUE);
}

void CKTImageEditorDlg::SelectTool(int nTool) {
  // The picker is never remembered as the previous tool, so choosing it twice still leads back to
  // the drawing tool. Line, picker, picker leaves "line" here, and OnColorPicked returns to it.
  if (m_nCurrentTool != ktToolPicker) m_nPreviousTool = m_nCurrentTool;
  m_nCurrentTool = nTool;
}

void CKTImageEditorDlg::OnColorPicked(COLORREF clr) {
  m_wndCustom.SetColor(clr);
  SelectPicker(&m_wndCustom);
  // A negative number means there is no earlier tool to go back to; the current one then stays.
  if (m_nPreviousTool >= 0) m_nCurrentTool = m_nPreviousTool;
}

void CKTImageEditorDlg::RedrawPreview() {
  // The preview is attached after the picture in OnInitDialog, so a call can come before it has a
  // window.
  if (m_wndPreview.m_hWnd) m_wndPreview.Invalidate(FALSE);
}

void CKTImageEditorDlg::OnPickerClick(UINT nID) {
  if (nID == KT_IDC_EDITOR_CUSTOM) {
    CColorDialog dlg(m_wndCustom.GetColor(), 0, this);
    // A cancelled colour dialog leaves both the custom colour and the selected swatch as they
    // were.
    if (dlg.DoModal() != IDOK) return;
    m_wndCustom.SetColor(dlg.GetColor());
    SelectPicker(&m_wndCustom);
    return;
  }
  if (nID == KT_IDC_EDITOR_TRANSPARENT) {
    SelectPicker(&m_wndTransparent);
    return;
  }
  for (CKTImageEditorPicker& picker : m_wndPalette)
    if (picker.GetDlgCtrlID() == static_cast<int>(nID)) SelectPicker(&picker);
}

BOOL CKTImageEditorDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pHeader = reinterpret_cast<NMHDR*>(lParam);
  if (!pHeader) return CDialog::OnNotify(wParam, lParam, pResult);
  // NM_CLICK is a negative number while the header's code is unsigned, hence the cast.
  if (pHeader->code == static_cast<UINT>(NM_CLICK)) {
    const UINT nID = static_cast<UINT>(pHeader->idFrom);
    if ((nID >= kFirstSwatchId && nID <= kLastSwatchId) || nID == KT_IDC_EDITOR_TRANSPARENT ||
        nID == KT_IDC_EDITOR_CUSTOM) {
      OnPickerClick(nID);
      if (pResult) *pResult = 0;
      return TRUE;
    }
  }
  // A tooltip asks in ANSI or in Unicode, and the two structures differ in the character type of
  // szText; the overloads of GetToolTipText follow that type. Frame windows answer this request
  // themselves, a plain dialog does not.
  if (pHeader->code == TTN_NEEDTEXTA || pHeader->code == TTN_NEEDTEXTW) {
    const UINT nID = static_cast<UINT>(pHeader->idFrom);
    if (pHeader->code == TTN_NEEDTEXTA)
      GetToolTipText(nID, reinterpret_cast<NMTTDISPINFOA*>(pHeader)->szText, kToolTipChars);
    else
      GetToolTipText(nID, reinterpret_cast<NMTTDISPINFOW*>(pHeader)->szText, kToolTipChars);
    ::SetWindowPos(pHeader->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CKTImageEditorDlg::GetToolTipText(UINT nID, LPSTR pszText, int nChars) {
  CopyToolTipText(ToolTipPart(nID), pszText, nChars);
}

void CKTImageEditorDlg::GetToolTipText(UINT nID, LPWSTR pszText, int nChars) {
  CopyToolTipText(ToolTipPart(nID), pszText, nChars);
}

void CKTImageEditorDlg::CopyToolTipText(LPCSTR pszTip, LPSTR pszText, int nChars) {
  if (!pszText || nChars <= 0) return;
  const CString str(pszTip);
  // Cut at the last whole character that leaves room for the terminator.
  int nLength = 0;
  const char* p = str;
  while (p[nLength]) {
    // A lead byte and its trail byte count as one step; a lead byte at the very end of the string
    // counts alone, so the terminator is not skipped.
    const int nStep = (::IsDBCSLeadByte(static_cast<BYTE>(p[nLength])) && p[nLength + 1]) ? 2 : 1;
    // With a buffer of 80, 79 bytes are usable: after 78 a two-byte character would need 80, so
    // the text ends at 78.
    if (nLength + nStep > nChars - 1) break;
    nLength += nStep;
  }
  std::memcpy(pszText, p, static_cast<size_t>(nLength));
  pszText[nLength] = '\0';
}

void CKTImageEditorDlg::CopyToolTipText(LPCSTR pszTip, LPWSTR pszText, int nChars) {
  if (!pszText || nChars <= 0) return;
  const CString str(pszTip);
  CKTAnsiToWide wide(str);
  const WCHAR* p = wide;
  int nLength = 0;
  while (p[nLength]) {
    // A surrogate pair stays whole.
    const int nStep = (p[nLength] >= 0xD800 && p[nLength] <= 0xDBFF && p[nLength + 1]) ? 2 : 1;
    // The limit counts WCHAR units, not bytes, so a pair that would need the terminator's place is
    // left out whole.
    if (nLength + nStep > nChars - 1) break;
    nLength += nStep;
  }
  // memcpy counts bytes, so the length is scaled by the size of a WCHAR.
  std::memcpy(pszText, p, static_cast<size_t>(nLength) * sizeof(WCHAR));
  pszText[nLength] = 0;
}

// ---- Commands

void CKTImageEditorDlg::OnTool(UINT nID) { SelectTool(static_cast<int>(nID - KT_ID_EDITOR_PENCIL)); }

void CKTImageEditorDlg::OnUpdateTool(CCmdUI* pCmdUI) {
  // Runs for each tool button at idle time. Only one number can match, so the buttons behave like
  // a radio group.
  pCmdUI->SetCheck(static_cast<int>(pCmdUI->m_nID - KT_ID_EDITOR_PENCIL) == m_nCurrentTool);
}

void CKTImageEditorDlg::OnUndo() { m_wndPicture.Undo(); }
void CKTImageEditorDlg::OnRedo() { m_wndPicture.Redo(); }
// Undo and Redo are asked for their state at idle time, so the commands that change the picture
// need not refresh the buttons.
void CKTImageEditorDlg::OnUpdateUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_wndPicture.CanUndo()); }
void CKTImageEditorDlg::OnUpdateRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_wndPicture.CanRedo()); }
void CKTImageEditorDlg::OnCopy() { m_wndPicture.Copy(); }
void CKTImageEditorDlg::OnPaste() { m_wndPicture.Paste(); }
void CKTImageEditorDlg::OnClear() { m_wndPicture.Clear(); }
void CKTImageEditorDlg::OnOpen() { m_wndPicture.Open(); }

// Each click shifts the picture by one pixel; y grows downwards, so down is +1 and up is -1.
void CKTImageEditorDlg::OnMove(UINT nID) {
  switch (nID) {
    case KT_ID_EDITOR_MOVE_LEFT:
      m_wndPicture.Shift(-1, 0);
      break;
    case KT_ID_EDITOR_MOVE_DOWN:
      m_wndPicture.Shift(0, 1);
      break;
    case KT_ID_EDITOR_MOVE_UP:
      m_wndPicture.Shift(0, -1);
      break;
    case KT_ID_EDITOR_MOVE_RIGHT:
      m_wndPicture.Shift(1, 0);
      break;
    default:
      break;
  }
}
