#include "demos/ribbon_demo_styles.h"

#include <algorithm>

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/control_gallery_items.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// How a style's text looks.
struct StyleLook {
  const char* name;
  int nPixels;  // the text's height
  int nWeight;
  bool bItalic;
  bool bUnderline;
  COLORREF clrText;
};
constexpr COLORREF kInk = RGB(0x20, 0x20, 0x20);
constexpr COLORREF kHeadingInk = RGB(0x1F, 0x3A, 0x6E);
constexpr COLORREF kAccentInk = RGB(0x36, 0x5F, 0x91);
constexpr COLORREF kQuietInk = RGB(0x55, 0x55, 0x55);
const StyleLook kStyleLooks[] = {
    {"正文", 12, FW_NORMAL, false, false, kInk},          {"标题 1", 16, FW_BOLD, false, false, kHeadingInk},
    {"标题 2", 14, FW_BOLD, false, false, kAccentInk},    {"标题", 16, FW_NORMAL, false, false, kHeadingInk},
    {"副标题", 12, FW_NORMAL, true, false, kAccentInk},   {"强调", 12, FW_NORMAL, true, false, kQuietInk},
    {"引用", 12, FW_NORMAL, true, false, kInk},           {"要点", 12, FW_BOLD, false, false, kInk},
    {"书名", 12, FW_BOLD, true, false, kInk},             {"列表段落", 12, FW_NORMAL, false, false, kInk},
    {"明显强调", 12, FW_BOLD, true, false, kAccentInk},   {"无间隔", 12, FW_NORMAL, false, true, kInk},
};

// The item's state frame and the sample page inside it; the text keeps a
// margin from the page's edges, in a smaller size where the style's own
// would reach them.
constexpr int kPageInset = 3;
constexpr int kTextMargin = 3;
constexpr int kSmallestPixels = 9;
constexpr COLORREF kPageFace = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kPageEdge = RGB(0xC6, 0xCE, 0xDA);
// The paint manager's bar type and position of a gallery item's state.
constexpr int kItemBarType = 2;
constexpr int kItemBarPosition = 5;

class StyleItem : public CKTControlGalleryItem {
 public:
  explicit StyleItem(const StyleLook& look) : m_look(look) {}

  void Draw(CDC* pDC, CKTControlGallery* pGallery, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
            BOOL bChecked) override {
    CKTPaintManager* pPaintManager = pGallery ? pGallery->GetPaintManager() : nullptr;
    if (!pPaintManager) return;
    pPaintManager->DrawRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, FALSE, kItemBarType,
                                 kItemBarPosition);
    CRect rcPage = rc;
    rcPage.DeflateRect(kPageInset, kPageInset);
    pDC->FillSolidRect(rcPage, kPageFace);
    pDC->Draw3dRect(rcPage, kPageEdge, kPageEdge);
    CRect rcText = rcPage;
    rcText.DeflateRect(kTextMargin, 1);
    // Bold and slanted, a name drawn smaller than its style's size runs
    // together into a blot (the small bold Han characters are struck twice
    // a pixel apart, and the slant closes the gap): it stands upright,
    // keeping its weight and colour.
    BOOL bItalic = m_look.bItalic;
    int nPixels = FittingPixels(pDC, rcText.Width(), bItalic);
    if (bItalic && m_look.nWeight >= FW_BOLD && nPixels < m_look.nPixels) {
      bItalic = FALSE;
      nPixels = FittingPixels(pDC, rcText.Width(), bItalic);
    }
    CFont font;
    CreateLookFont(&font, nPixels, bItalic);
    CFont* pOldFont = pDC->SelectObject(&font);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(bEnabled ? m_look.clrText : ::GetSysColor(COLOR_GRAYTEXT));
    pDC->DrawText(GetCaption(), rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
  }

 private:
  void CreateLookFont(CFont* pFont, int nPixels, BOOL bItalic) const {
    pFont->CreateFont(-nPixels, 0, 0, 0, m_look.nWeight, bItalic, m_look.bUnderline, 0, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  }
  // The style's text height, or a pixel less at a time while the name is
  // wider than nWidth in it (slanted letters lean out past the measured
  // width by about a third of their height).
  int FittingPixels(CDC* pDC, int nWidth, BOOL bItalic) const {
    for (int nPixels = m_look.nPixels; nPixels > kSmallestPixels; --nPixels) {
      CFont font;
      CreateLookFont(&font, nPixels, bItalic);
      CFont* pOldFont = pDC->SelectObject(&font);
      const int cx = pDC->GetTextExtent(GetCaption()).cx + (bItalic ? nPixels / 3 : 0);
      pDC->SelectObject(pOldFont);
      if (cx <= nWidth) return nPixels;
    }
    return kSmallestPixels;
  }

  const StyleLook& m_look;
};

}  // namespace

void AddRibbonDemoStyleItems(CKTControlGalleryItems* pItems) {
  if (!pItems) return;
  for (const StyleLook& look : kStyleLooks) {
    CKTControlGalleryItem* pItem = pItems->AddItem(new StyleItem(look));
    if (pItem) pItem->SetCaption(look.name);
  }
}

void FitRibbonDemoStylePopup(CKTPopupBar* pPopup, int nMinColumns) {
  CKTControlPopup* pOwner = pPopup ? pPopup->GetControlPopup() : nullptr;
  auto* pAll = pPopup ? DYNAMIC_DOWNCAST(CKTControlGallery, pPopup->GetControl(0)) : nullptr;
  CKTControlGalleryItems* pItems = pAll ? pAll->GetItems() : nullptr;
  if (!pOwner || !pItems || nMinColumns < 1) return;
  const CSize szItem = pItems->GetItemSize();
  if (szItem.cx <= 0 || szItem.cy <= 0) return;
  // The popup's gallery keeps a scroll bar's width at its right.
  const int cxScrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
  const int nWidth = std::max(nMinColumns * static_cast<int>(szItem.cx) + cxScrollBar, pOwner->GetRect().Width());
  const int nColumns = (nWidth - cxScrollBar) / szItem.cx;
  const int nRows = (pItems->GetItemCount() + nColumns - 1) / nColumns;
  pAll->SetWidth(nWidth);
  pAll->SetHeight(nRows * szItem.cy);
}
