// The gallery tests' frame and fixture (gallery_fixture.h).
#include "toolkit/commandbars/tests/gallery_fixture.h"

#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/foundation/image_manager.h"

namespace cbtest {

// Builds what the gallery tests share: a logging frame, a themed toolbar on it and, on request, a
// gallery command's items and a gallery to show them. SetUp has to run first, because MakeItems
// and AddGallery use the bars and toolBar it fills.
BEGIN_MESSAGE_MAP(GalleryFrame, TestFrame)
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnControlNotify)
END_MESSAGE_MAP()

void GalleryFixture::SetUp() {
  CommandBarsFixture::SetUp();
  frame = MakeFrame<GalleryFrame>();
  ASSERT_NE(frame, nullptr);
  bars = frame->GetCommandBars();
  UseTestTheme(bars);
  bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  toolBar = bars->Add("图库", 0xE861);
  ASSERT_NE(toolBar, nullptr);
}

CKTControlGalleryItems* GalleryFixture::MakeItems(int nItems) {
  items = CKTControlGalleryItems::CreateItems(bars, kGalleryCommand);
  if (!items) return nullptr;
  for (int i = 0; i < nItems; ++i) {
    // The image goes in under the same id that the item names as its icon: i = 2 pairs image 702
    // with item id 3.
    AddTestIcon(items->GetImageManager(), static_cast<UINT>(kFirstGalleryIcon + i));
    items->AddItem(i + 1, kFirstGalleryIcon + i);
  }
  return items;
}

CKTControlGallery* GalleryFixture::AddGallery(int cx, int cy, CKTToolBar* pBar) {
  if (!pBar) pBar = toolBar;
  auto* pGallery =
      static_cast<CKTControlGallery*>(pBar->GetControls()->AddByType(ktControlGallery, kGalleryCommand));
  if (!pGallery) return nullptr;
  pGallery->SetWidth(cx);
  pGallery->SetHeight(cy);
  Relayout();
  return pGallery;
}

void GalleryFixture::Relayout() {
  bars->RecalcFrameLayout(FALSE);
  wmtest::Pump();
}

}  // namespace cbtest
