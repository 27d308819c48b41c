/*
 * Builds a toolbar whose galleries show shared collections of items, and turns gallery
 * notifications and choices into lines of text. A collection belongs to a command id on the
 * command bars and is filled before the controls are added; galleries made with the same id show
 * the same items, which is how the toolbar and the split button's popup share the packages. Item
 * icons are drawn pixel by pixel and stored in the collection's image manager under the number the
 * item carries. The describing functions read the selection from the gallery controls.
 */
#include "demos/commandbars_demo_gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/image_manager.h"

namespace {

// The packages: 24-pixel items with 16-pixel icons, six to a row. The
// toolbar's gallery shows the first group whole: its label row (the
// gallery lays labels 20 pixels apart) and its two rows of items.
constexpr int kItemSize = 24;
constexpr int kIconSize = 16;
constexpr int kColumns = 6;
constexpr int kLabelRow = 20;
// 20 + 2 * 24 = 68 pixels: the first group's eight items need two rows at six to a row.
constexpr int kInlineHeight = kLabelRow + 2 * kItemSize;
constexpr int kPopupRows = 5;
constexpr int kComboWidth = 120;
constexpr int kStyleRowHeight = 20;
constexpr int kStyleDropHeight = 100;

struct Group {
  const char* label;
  // A shorter list ends at its null entry, while a full list of eight has none, so a loop over the
  // items must also stop at eight.
  const char* items[8];
  COLORREF color;
};
const Group kGroups[] = {
    {"婚纱套系", {"经典", "浪漫", "典雅", "唯美", "复古", "时尚", "海景", "森系"}, RGB(200, 60, 90)},
    {"写真", {"个人", "闺蜜", "情侣", "古风", "街拍", nullptr}, RGB(60, 120, 200)},
    {"儿童", {"百天", "周岁", "亲子", "成长", nullptr}, RGB(60, 160, 80)},
};
const char* const kStyles[] = {"韩式", "欧式", "中式", "日系", "简约", "油画"};

// The pictures an item's icon shows, one per item of a group in turn: a
// package told apart at a glance.
enum class Motif { kHeart, kRing, kStar, kFlower, kSun, kLeaf, kWave, kDiamond };
// Must equal the number of enumerators in Motif, since an item's index modulo this value is cast
// to one.
constexpr int kMotifs = 8;

// Whether pixel (x, y) of a 16-pixel cell (centre 7.5, 7.5) is inked.
bool MotifPixel(Motif motif, int x, int y) {
  // The centre lies between pixels, so dx runs from -7.5 to 7.5 and is never zero for a whole x.
  // The value d is a squared distance, and the limits it is compared with are squared radii. dy
  // grows downwards.
  const double dx = x - 7.5, dy = y - 7.5, d = dx * dx + dy * dy;
  switch (motif) {
    case Motif::kHeart: {  // two lobes over a point
      const double lx = dx + 3, rx = dx - 3, ly = dy + 2;
      // The lobes sit 3 pixels to each side and 2 above the centre. Below them the half-width
      // shrinks by 1.1 a row: at dy 4.5 it is 1.55, which inks four pixels, and at dy 5.5 it is
      // 0.45, which inks none, so the point ends there.
      return lx * lx + ly * ly <= 13 || rx * rx + ly * ly <= 13 || (dy >= -2 && std::abs(dx) <= 6.5 - dy * 1.1);
    }
    // The band between radius 4 and radius 7.
    case Motif::kRing: return d <= 49 && d >= 16;
    // A diamond cut down to a cross of arms four pixels wide, with a small disc filling the
    // corners between them.
    case Motif::kStar: return std::abs(dx) + std::abs(dy) <= 7 && (std::abs(dx) <= 1.5 || std::abs(dy) <= 1.5 || d <= 12);
    case Motif::kFlower: {  // four petals round a heart
      const bool petal = ((std::abs(dx) - 4) * (std::abs(dx) - 4) + dy * dy <= 9) ||
                         (dx * dx + (std::abs(dy) - 4) * (std::abs(dy) - 4) <= 9);
      return petal || d <= 4;
    }
    // A disc of radius 4, with rays on the diagonals where x + y or x - y is a multiple of four,
    // cut off at squared distance 56. Adding 16 keeps the second dividend positive inside the
    // cell.
    case Motif::kSun: return d <= 16 || ((x + y) % 4 == 0 && d <= 56) || ((x - y + 16) % 4 == 0 && d <= 56);
    // An ellipse along the falling diagonal, twice as long as it is wide, and a stem on that
    // diagonal running to the lower right corner.
    case Motif::kLeaf: return (dx - dy) * (dx - dy) / 2 + (dx + dy) * (dx + dy) / 8 <= 12 || (x == y && x > 8);
    // Two bands along the same sine curve, the second five rows higher and thinner.
    case Motif::kWave: return std::abs(dy - 3 * std::sin(dx / 2)) <= 2.2 || std::abs(dy + 5 - 3 * std::sin(dx / 2)) <= 1.2;
    case Motif::kDiamond: return std::abs(dx) + std::abs(dy) <= 7;
  }
  return false;
}

// A 16-pixel icon: the item's motif in the group's colour, darker at its
// edge, on a light face with a frame of the same colour.
void AddIcon(CKTImageManager* pImages, UINT nId, COLORREF clr, int nItem) {
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, kIconSize, kIconSize, &pBits);
  if (!hBitmap) return;
  const Motif motif = static_cast<Motif>(nItem % kMotifs);
  auto shade = [clr](int nPercent) {
    return RGB(GetRValue(clr) * nPercent / 100, GetGValue(clr) * nPercent / 100, GetBValue(clr) * nPercent / 100);
  };
  // The edge colour is the ink at 60 percent per channel: RGB(200, 60, 90) gives RGB(120, 36, 54).
  const COLORREF clrFace = RGB(0xFC, 0xFA, 0xF6), clrInk = clr, clrEdge = shade(60);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const bool bFrame = x == 0 || y == 0 || x == kIconSize - 1 || y == kIconSize - 1;
      const bool bInk = !bFrame && MotifPixel(motif, x, y);
      // An inked pixel is an edge when one of its four neighbours is outside the motif. Frame
      // pixels are ruled out first, so the neighbours asked for stay within 0 to 15.
      const bool bInkEdge = bInk && (!MotifPixel(motif, x - 1, y) || !MotifPixel(motif, x + 1, y) ||
                                     !MotifPixel(motif, x, y - 1) || !MotifPixel(motif, x, y + 1));
      const COLORREF c = bFrame ? clrEdge : bInkEdge ? clrEdge : bInk ? clrInk : clrFace;
      // The bitmap's rows run bottom-up.
      LPBYTE p = pBits + ((kIconSize - 1 - y) * kIconSize + x) * 4;
      // The bytes of a 32-bit pixel go blue, green, red, alpha, the reverse of a COLORREF's order.
      // With alpha at 0xFF the colours need no premultiplying.
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
      p[3] = 0xFF;
    }
  }
  CKTImageManagerIconImage image;
  image.SetAlphaBitmap(hBitmap);
  pImages->SetIcon(image, nId, CSize(kIconSize, kIconSize));
}

void FillPackages(CKTCommandBars* pBars) {
  CKTControlGalleryItems* pItems = CKTControlGalleryItems::CreateItems(pBars, kDemoGalleryCommand);
  // A collection that already holds items is left alone, so a second call does not double the
  // list.
  if (!pItems || pItems->GetItemCount() > 0) return;
  pItems->SetItemSize(CSize(kItemSize, kItemSize));
  // Icon numbers run on across the groups, 1 to 8, 9 to 13 and 14 to 17, so no two items share a
  // picture. The motif restarts with each group, because it follows i.
  int nIcon = 1;
  for (const Group& group : kGroups) {
    pItems->AddLabel(group.label);
    for (int i = 0; i < 8 && group.items[i]; ++i, ++nIcon) {
      AddIcon(pItems->GetImageManager(), static_cast<UINT>(nIcon), group.color, i);
      CKTControlGalleryItem* pItem = pItems->AddItem(group.items[i], nIcon);
      pItem->SetToolTip(group.items[i]);
      pItem->SetDescription(group.label);
    }
  }
}

void FillStyles(CKTCommandBars* pBars) {
  CKTControlGalleryItems* pItems = CKTControlGalleryItems::CreateItems(pBars, kDemoGalleryStyleCommand);
  if (!pItems || pItems->GetItemCount() > 0) return;
  pItems->SetItemSize(CSize(0, kStyleRowHeight));  // a full row each: a list
  for (const char* pStyle : kStyles) pItems->AddItem(pStyle);
}

CKTControlGallery* AddGallery(CKTControls* pControls, UINT nCommand, int cx, int cy) {
  auto* pGallery = static_cast<CKTControlGallery*>(pControls->AddByType(ktControlGallery, static_cast<int>(nCommand)));
  if (!pGallery) return nullptr;
  pGallery->SetWidth(cx);
  pGallery->SetHeight(cy);
  return pGallery;
}

// Null marks a code that is not a preview notification; the caller tests for it.
const char* NotificationName(UINT nCode) {
  switch (nCode) {
    case KT_GALLERY_PREVIEW_START: return "开始";
    case KT_GALLERY_PREVIEW_CANCEL: return "取消";
    case KT_GALLERY_PREVIEW_APPLY: return "应用";
    case KT_GALLERY_PREVIEW_CHANGE: return "变化";
    default: return nullptr;
  }
}

}  // namespace

void AddDemoGalleryToolBar(CKTCommandBars* pBars) {
  FillPackages(pBars);
  FillStyles(pBars);
  CKTToolBar* pBar = pBars->Add("图库", kDemoGalleryToolBarId);
  if (!pBar) return;
  CKTControls* pControls = pBar->GetControls();
  const int cxScrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
  // Six columns take 6 * 24 = 144 pixels. The scroll bar's width is added so that it does not push
  // the sixth column into the next row.
  AddGallery(pControls, kDemoGalleryCommand, kColumns * kItemSize + cxScrollBar, kInlineHeight);

  // The split button's popup: the same packages, resizable, and a button.
  if (CKTControl* pSplit = pControls->AddByType(ktControlSplitButtonPopup, kDemoGallerySplitCommand)) {
    pSplit->SetCaption("套系");
    pSplit->SetBeginGroup(TRUE);
    if (CKTCommandBar* pPopup = pSplit->GetCommandBar()) {
      if (CKTControlGallery* pGallery = AddGallery(pPopup->GetControls(), kDemoGalleryCommand,
                                                   kColumns * kItemSize + cxScrollBar, kPopupRows * kItemSize))
        pGallery->SetResizable(TRUE, TRUE);
      if (CKTControl* pMore = pPopup->GetControls()->AddByType(ktControlButton, kDemoGallerySplitCommand))
        pMore->SetCaption("全部套系...");
    }
  }

  // The combo box with a gallery for its list.
  auto* pCombo = static_cast<CKTControlComboBox*>(pControls->AddByType(ktControlComboBox, kDemoGalleryComboCommand));
  if (!pCombo) return;
  pCombo->SetDropDownListStyle(TRUE);
  pCombo->SetCaption("风格");
  pCombo->SetWidth(kComboWidth);
  pCombo->SetBeginGroup(TRUE);
  CKTControlComboBoxGalleryPopupBar* pDropDown = CKTControlComboBoxGalleryPopupBar::CreateComboBoxGalleryPopupBar(pBars);
  if (CKTControlGallery* pGallery = AddGallery(pDropDown->GetControls(), kDemoGalleryStyleCommand, kComboWidth,
                                               kStyleDropHeight))
    pGallery->SetShowBorders(FALSE);
  pCombo->SetCommandBar(pDropDown);
  // Gives up this function's own reference, and only after the combo box has been handed the bar:
  // released earlier, the bar could be gone before it is attached.
  pDropDown->InternalRelease();
}

CString DescribeDemoGalleryNotification(const NMKTCONTROL* pNotify) {
  if (!pNotify) return CString();
  const char* pName = NotificationName(pNotify->hdr.code);
  // The control is looked at only when the code has a name, so an unknown code and a sender that
  // is not a gallery both end in the empty line below.
  auto* pGallery = pName ? DYNAMIC_DOWNCAST(CKTControlGallery, pNotify->pControl) : nullptr;
  if (!pGallery) return CString();
  CString strLine;
  strLine.Format("预览: %s %s", pName, pGallery->GetItemCaption(pGallery->GetSelectedItem()).GetString());
  return strLine;
}

CString DescribeDemoGalleryChoice(CKTCommandBars* pBars, UINT nCommand) {
  CKTControlGalleryItems* pItems = pBars ? CKTControlGalleryItems::CreateItems(pBars, static_cast<int>(nCommand)) : nullptr;
  CKTControlAction* pAction = pItems ? pItems->GetAction() : nullptr;
  if (!pAction) return CString();
  // Several controls can carry the command. The first gallery in the action's order whose selected
  // index yields an item supplies the caption, and galleries without a selection are passed over.
  for (int i = 0; i < pAction->GetControlCount(); ++i) {
    auto* pGallery = DYNAMIC_DOWNCAST(CKTControlGallery, pAction->GetControl(i));
    if (pGallery && pGallery->GetItem(pGallery->GetSelectedItem())) {
      CString strLine;
      strLine.Format("选择: %s", pGallery->GetItemCaption(pGallery->GetSelectedItem()).GetString());
      return strLine;
    }
  }
  return CString();
}
