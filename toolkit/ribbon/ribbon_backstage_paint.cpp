// The backstage view's drawing: a white face, the top border, the left
// column and its rows, from the pictures of the resource images.
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/ribbon/ribbon_backstage.h"

namespace {

// The pictures, their frame counts, and the margins they keep unscaled.
constexpr char kTopBorderImage[] = "BackstageTopBorder";
constexpr char kMenuBackgroundImage[] = "BackstageMenuBackground";
constexpr char kCommandImage[] = "BackstageMenuCommand";
constexpr char kPageImage[] = "BackstageMenuPage";
constexpr char kPageGlyphImage[] = "BackstageMenuPageGlyph";
constexpr int kCommandFrames = 3;
constexpr int kPageFrames = 4;
constexpr int kPageHotFrame = 0;
constexpr int kPageActiveFrame = 1;
const CRect kRowMargins(2, 2, 2, 2);
constexpr int kTopBorder = 2;
// The text areas: tabs 21 in, commands 15, both 2 from the other edges;
// an icon leaves 7 before the text.
constexpr int kTabTextIndent = 21;
constexpr int kCommandTextIndent = 15;
constexpr int kTextInset = 2;
constexpr int kIconSize = 16;
constexpr int kIconGap = 7;

// Null when there are no valid resource images. Callers treat that as nothing to draw, so the view
// still works with plain text on white.
CKTResourceImage* Picture(const char* lpszName) {
  CKTResourceImages* pImages = GetResourceImages();
  return pImages && pImages->IsValid() ? pImages->LoadImage(lpszName) : nullptr;
}

// Draws one frame of a picture that holds nFrames of them, stretched to the target except for the
// margins; does nothing when the picture is missing.
void DrawFrame(CDC* pDC, const char* lpszName, const CRect& rcDest, int nFrame, int nFrames, const CRect& rcMargins) {
  if (CKTResourceImage* pImage = Picture(lpszName))
    pImage->DrawImage(pDC, rcDest, pImage->GetSource(nFrame, nFrames), rcMargins);
}

}  // namespace

void CKTRibbonBackstageView::OnPaint() {
  CPaintDC dcPaint(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  CKTBufferDC dc(dcPaint.GetSafeHdc(), rcClient);
  // The whole client area is filled first because the pictures drawn over it may be missing.
  dc.FillSolidRect(rcClient, RGB(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  CKTResourceImages* pImages = GetResourceImages();
  // This colour is the starting point for every row; DrawItem may change it but puts it back.
  dc.SetTextColor(pImages ? pImages->GetImageColor("Ribbon", "BackstageMenuTextColor", RGB(0, 0, 0)) : RGB(0, 0, 0));
  DrawFrame(&dc, kTopBorderImage, CRect(0, 0, rcClient.Width(), kTopBorder), 0, 1, CRect(0, 0, 0, 0));
  DrawFrame(&dc, kMenuBackgroundImage, CRect(0, kTopBorder, m_nMenuWidth, rcClient.bottom), 0, 1, CRect(0, 0, 0, 0));
  for (int i = 0; i < GetControlCount(); ++i) DrawItem(&dc, GetControl(i));
}

// Paints one row from back to front: picture, glyph, icon, caption. A command shows its picture
// when hot or focused, a tab when active or hot.
void CKTRibbonBackstageView::DrawItem(CDC* pDC, CKTControl* pItem) {
  const BOOL bCommand = IsCommandItem(pItem);
  const CRect rcItem = pItem->GetRect();
  CKTFontDC font(pDC, bCommand ? &m_fontCommand : &m_fontTab);
  const COLORREF clrOld = pDC->GetTextColor();
  // The active tab's text is white over its picture; without the picture
  // (no package) it keeps the column's colour, so that it stays readable.
  if (pItem == m_pActiveTab && Picture(kPageImage)) pDC->SetTextColor(RGB(255, 255, 255));
  CRect rcText;
  if (!bCommand) {
    // Active wins over hot: the active tab keeps its own frame while the pointer is on it.
    const BOOL bActive = pItem == m_pActiveTab;
    if (bActive || pItem == m_pHotItem)
      DrawFrame(pDC, kPageImage, rcItem, bActive ? kPageActiveFrame : kPageHotFrame, kPageFrames, kRowMargins);
    if (CKTResourceImage* pGlyph = bActive ? Picture(kPageGlyphImage) : nullptr) {
      const CRect rcSource = pGlyph->GetSource(0, 1);
      // Centres the glyph at its own height against the row's right edge. In a row from 100 to
      // 137, a glyph 11 high starts at (237 - 11) / 2 = 113.
      const int y = (rcItem.top + rcItem.bottom - rcSource.Height()) / 2;
      pGlyph->DrawImage(pDC, CRect(rcItem.right - rcSource.Width(), y, rcItem.right, y + rcSource.Height()), rcSource,
                        CRect(0, 0, 0, 0));
    }
    rcText.SetRect(rcItem.left + kTabTextIndent, rcItem.top + kTextInset, rcItem.right - kTextInset,
                   rcItem.bottom - kTextInset);
  } else {
    if (pItem == m_pHotItem || pItem == m_pFocusedItem)
      DrawFrame(pDC, kCommandImage, rcItem, 0, kCommandFrames, kRowMargins);
    rcText.SetRect(rcItem.left + kCommandTextIndent, rcItem.top + kTextInset, rcItem.right - kTextInset,
                   rcItem.bottom - kTextInset);
  }
  // With an icon the caption moves right by 16 + 7: in a tab row starting at 0 the icon is at 21
  // and the text begins at 44. Without one the text takes the icon's place.
  if (CKTImageManagerIcon* pIcon = pItem->GetImage(kIconSize)) {
    pIcon->DrawAtSize(pDC, CPoint(rcText.left, (rcText.top + rcText.bottom - kIconSize) / 2),
                      CSize(kIconSize, kIconSize));
    rcText.left += kIconSize + kIconGap;
  }
  // DT_VCENTER works only together with DT_SINGLELINE. DT_HIDEPREFIX drops the mnemonic's
  // ampersand without drawing an underline.
  pDC->DrawText(pItem->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_HIDEPREFIX);
  // The device context is shared by all rows, so the active tab's white must not reach the next
  // one.
  pDC->SetTextColor(clrOld);
}
