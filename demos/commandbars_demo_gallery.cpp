#include "demos/commandbars_demo_gallery.h"

#include <algorithm>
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

// The packages: 24-pixel items with 16-pixel icons, six to a row.
constexpr int kItemSize = 24;
constexpr int kIconSize = 16;
constexpr int kColumns = 6;
constexpr int kInlineRows = 3;
constexpr int kPopupRows = 5;
constexpr int kComboWidth = 120;
constexpr int kStyleRowHeight = 20;
constexpr int kStyleDropHeight = 100;

struct Group {
  const char* label;
  const char* items[8];
  COLORREF color;
};
const Group kGroups[] = {
    {"婚纱套系", {"经典", "浪漫", "典雅", "唯美", "复古", "时尚", "海景", "森系"}, RGB(200, 60, 90)},
    {"写真", {"个人", "闺蜜", "情侣", "古风", "街拍", nullptr}, RGB(60, 120, 200)},
    {"儿童", {"百天", "周岁", "亲子", "成长", nullptr}, RGB(60, 160, 80)},
};
const char* const kStyles[] = {"韩式", "欧式", "中式", "日系", "简约", "油画"};

// A 16-pixel icon: a square of the group's colour, lighter towards the
// corner the item's number picks, with a dark frame.
void AddIcon(CKTImageManager* pImages, UINT nId, COLORREF clr, int nShade) {
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, kIconSize, kIconSize, &pBits);
  if (!hBitmap) return;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const BOOL bFrame = x == 0 || y == 0 || x == kIconSize - 1 || y == kIconSize - 1;
      const int nLight = bFrame ? 0 : (x + y) * nShade;
      const BYTE r = static_cast<BYTE>(bFrame ? 40 : std::min(255, GetRValue(clr) + nLight));
      const BYTE g = static_cast<BYTE>(bFrame ? 40 : std::min(255, GetGValue(clr) + nLight));
      const BYTE b = static_cast<BYTE>(bFrame ? 40 : std::min(255, GetBValue(clr) + nLight));
      LPBYTE p = pBits + (y * kIconSize + x) * 4;
      p[0] = b;
      p[1] = g;
      p[2] = r;
      p[3] = 0xFF;
    }
  }
  CKTImageManagerIconImage image;
  image.SetAlphaBitmap(hBitmap);
  pImages->SetIcon(image, nId, CSize(kIconSize, kIconSize));
}

void FillPackages(CKTCommandBars* pBars) {
  CKTControlGalleryItems* pItems = CKTControlGalleryItems::CreateItems(pBars, kDemoGalleryCommand);
  if (!pItems || pItems->GetItemCount() > 0) return;
  pItems->SetItemSize(CSize(kItemSize, kItemSize));
  int nIcon = 1;
  for (const Group& group : kGroups) {
    pItems->AddLabel(group.label);
    for (int i = 0; i < 8 && group.items[i]; ++i, ++nIcon) {
      AddIcon(pItems->GetImageManager(), static_cast<UINT>(nIcon), group.color, 2 + i % 4);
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
  AddGallery(pControls, kDemoGalleryCommand, kColumns * kItemSize + cxScrollBar, kInlineRows * kItemSize);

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
  pDropDown->InternalRelease();
}

CString DescribeDemoGalleryNotification(const NMKTCONTROL* pNotify) {
  if (!pNotify) return CString();
  const char* pName = NotificationName(pNotify->hdr.code);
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
