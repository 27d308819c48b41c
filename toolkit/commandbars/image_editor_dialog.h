// The button-image editor: a modal dialog on the toolkit's template 9115
// with the canvas (item 100), a preview (101), a palette of 16 colour
// swatches placed from the anchor (102), a transparent swatch (105), a
// custom-colour swatch (106) and two small toolbars placed at the
// placeholders 103 (tools and commands) and 104 (the four move buttons).
//
// LoadFrom takes an icon image of the image manager (an alpha bitmap is
// unpremultiplied for editing); SaveTo gives the edited image back. The
// swatches, the preview and the toolbars: image_editor_dialog_parts.cpp.
#pragma once

#include "platform/afx/afx_bars_std.h"
#include "platform/afx/afx_dialog.h"
#include "platform/afx/afx_imagelist.h"
#include "toolkit/commandbars/image_editor_picture.h"

class CKTImageManagerIconImage;

// The toolkit's template, bitmaps and control ids of the editor.
#define KT_IDD_IMAGE_EDITOR 9115
#define KT_IDB_EDITOR_TOOLS 9100        // 16 by 16 images, 0xC0C0C0 transparent
#define KT_IDB_EDITOR_TOOLS_ALPHA 9101  // the same with alpha
#define KT_IDC_EDITOR_CANVAS 100
#define KT_IDC_EDITOR_PREVIEW 101
#define KT_IDC_EDITOR_PALETTE 102
#define KT_IDC_EDITOR_TOOLS_PLACE 103
#define KT_IDC_EDITOR_MOVE_PLACE 104
#define KT_IDC_EDITOR_TRANSPARENT 105
#define KT_IDC_EDITOR_CUSTOM 106
// Commands.
#define KT_ID_EDITOR_PENCIL 9135
#define KT_ID_EDITOR_FILL 9136
#define KT_ID_EDITOR_PICKER 9137
#define KT_ID_EDITOR_LINE 9138
#define KT_ID_EDITOR_RECTANGLE 9139
#define KT_ID_EDITOR_ELLIPSE 9140
#define KT_ID_EDITOR_COPY 9141
#define KT_ID_EDITOR_PASTE 9142
#define KT_ID_EDITOR_CLEAR 9143
#define KT_ID_EDITOR_UNDO 9144
#define KT_ID_EDITOR_REDO 9145
#define KT_ID_EDITOR_OPEN 9146
#define KT_ID_EDITOR_MOVE_LEFT 107
#define KT_ID_EDITOR_MOVE_DOWN 108
#define KT_ID_EDITOR_MOVE_UP 109
#define KT_ID_EDITOR_MOVE_RIGHT 110

// A colour swatch: a press tells the parent (NM_CLICK).
class CKTImageEditorPicker : public CStatic {
 public:
  COLORREF GetColor() const { return m_clr; }
  void SetColor(COLORREF clr);
  BOOL IsSelected() const { return m_bSelected; }
  void SetSelected(BOOL bSelected);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  COLORREF m_clr = 0;
  BOOL m_bSelected = FALSE;
};

// The image at its real size on the button face.
class CKTImageEditorPreview : public CStatic {
 public:
  BOOL Attach(UINT nID, CKTImageEditorDlg* pDlg);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CKTImageEditorDlg* m_pDlg = nullptr;
  int m_nImageWidth = 16;
  int m_nImageHeight = 16;
};

class CKTImageEditorDlg : public CDialog {
 public:
  // A toolbar of 16 by 16 images on 23 by 23 buttons whose buttons the
  // dialog's update handlers check and enable.
  class CDlgToolBar : public CToolBar {
   protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
  };

  // With bTrusted the dialog is a trusted window of the thread's mouse
  // manager while it exists, so open command-bar popups stay open.
  explicit CKTImageEditorDlg(CWnd* pParent = nullptr, BOOL bTrusted = FALSE);
  ~CKTImageEditorDlg() override;

  // Loads template 9115 through the resource manager; -1 without it.
  INT_PTR DoModal() override;

  void SetImageSize(int nWidth, int nHeight);
  CSize GetImageSize() const { return CSize(m_nImageWidth, m_nImageHeight); }
  // The icon image to edit; an empty one leaves the editor empty.
  void LoadFrom(CKTImageManagerIconImage* pImage);
  // The edited image into an icon image; nothing without an image.
  void SaveTo(CKTImageManagerIconImage* pImage);
  // Straight colour from premultiplied: a zero pixel becomes the
  // transparent colour, every channel c of a pixel of opacity a becomes
  // c * 255 / a, at most 255.
  static void UnpremultiplyBits(LPBYTE pBits, UINT nCount);

  // ---- What the canvas asks
  int GetCurrentTool() const { return m_nCurrentTool; }
  int GetPreviousTool() const { return m_nPreviousTool; }
  void SelectTool(int nTool);
  COLORREF GetDrawingColor() const;
  // The colour picker's pick: the custom swatch takes it and is selected,
  // the tool goes back to the one used before the picker.
  void OnColorPicked(COLORREF clr);
  void RedrawPreview();
  CKTImageEditorPicture& GetPicture() { return m_wndPicture; }
  CKTImageEditorPicker* GetSelectedPicker() const { return m_pSelected; }
  CKTImageEditorPicker* GetPalettePicker(int nIndex) { return &m_wndPalette[nIndex]; }
  CKTImageEditorPicker& GetTransparentPicker() { return m_wndTransparent; }
  CKTImageEditorPicker& GetCustomPicker() { return m_wndCustom; }
  CDlgToolBar& GetToolsBar() { return m_wndTools; }
  CDlgToolBar& GetMoveBar() { return m_wndMove; }
  void SelectPicker(CKTImageEditorPicker* pPicker);

  // The tooltip text of a command: the part of its string after the first
  // newline, cut to fit a buffer of nChars (terminator included) on a
  // character boundary.
  static void GetToolTipText(UINT nID, LPSTR pszText, int nChars);
  static void GetToolTipText(UINT nID, LPWSTR pszText, int nChars);
  static void CopyToolTipText(LPCSTR pszTip, LPSTR pszText, int nChars);
  static void CopyToolTipText(LPCSTR pszTip, LPWSTR pszText, int nChars);

  static constexpr int kPaletteCount = 16;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg void OnDestroy();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTool(UINT nID);
  afx_msg void OnUpdateTool(CCmdUI* pCmdUI);
  afx_msg void OnUndo();
  afx_msg void OnRedo();
  afx_msg void OnUpdateUndo(CCmdUI* pCmdUI);
  afx_msg void OnUpdateRedo(CCmdUI* pCmdUI);
  afx_msg void OnCopy();
  afx_msg void OnPaste();
  afx_msg void OnClear();
  afx_msg void OnOpen();
  afx_msg void OnMove(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateToolBar(CDlgToolBar& bar, UINT nPlaceholder, const UINT* pButtons, int nCount, CImageList& images);
  void CreatePalette();
  void OnPickerClick(UINT nID);

  CWnd m_wndToolsPlace;
  CWnd m_wndMovePlace;
  CDlgToolBar m_wndTools;
  CImageList m_ilTools;
  CDlgToolBar m_wndMove;
  CImageList m_ilMove;
  CKTImageEditorPicker m_wndPalette[kPaletteCount];
  CKTImageEditorPicker m_wndCustom;
  CKTImageEditorPicker m_wndTransparent;
  CKTImageEditorPicture m_wndPicture;
  CKTImageEditorPreview m_wndPreview;
  CKTImageEditorPicker* m_pSelected = nullptr;
  int m_nCurrentTool = ktToolPencil;
  int m_nPreviousTool = -1;
  int m_nImageWidth = 16;
  int m_nImageHeight = 16;
  BOOL m_bTrusted;
  // The image LoadFrom gave, until the canvas exists.
  CKTImageEditorPicture::CAlphaBitmap* m_pLoaded = nullptr;
};

namespace ktimageeditor {
// The palette: colour, control id, column and row.
struct PaletteEntry {
  COLORREF clr;
  UINT nID;
  int nColumn;
  int nRow;
};
extern const PaletteEntry kPalette[CKTImageEditorDlg::kPaletteCount];
// Swatches: 11 by 11, 13 apart, the rows 4 above the anchor.
constexpr int kSwatchSize = 11;
constexpr int kSwatchPitch = 13;
constexpr int kSwatchRowOffset = -4;
constexpr UINT kFirstSwatchId = 9900;
constexpr UINT kLastSwatchId = 9946;
// The toolbars: 16 by 16 images on 23 by 23 buttons, placed 7 left and 4
// up of their placeholders; the tools wrap after every fourth button.
constexpr int kToolImage = 16;
constexpr int kToolButton = 23;
constexpr int kToolbarShiftX = -7;
constexpr int kToolbarShiftY = -4;
constexpr int kToolsPerRow = 4;
// The tooltip buffer of a toolbar notification.
constexpr int kToolTipChars = 80;
}  // namespace ktimageeditor
