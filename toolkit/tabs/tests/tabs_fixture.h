// Shared parts of the tab tests: a strip that lays itself out on a memory
// DC when asked to reposition and writes down what its slots hear, a host
// window that paints a strip and forwards mouse and keys to it, and a
// fixture on the fake clock with a paint manager in the fixed-metric test
// face "TamsTest" (12 pixels high, 6 per character).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/comctl/tests/toolbar_fixture.h"
#include "toolkit/tabs/tab_appearance_set.h"
#include "toolkit/tabs/tab_color_set.h"
#include "toolkit/tabs/tab_manager.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace tabtest {

constexpr int kFontHeight = 12;
constexpr int kCharWidth = 6;

LOGFONT TestFont(int nHeight = -kFontHeight);
// Puts the paint manager's fonts into the test face and refreshes it.
void UseTestFont(CKTTabPaintManager* pPaintManager, int nHeight = -kFontHeight);

// A DC that writes down the texts drawn through it, with their rectangles
// and formats, before drawing them into its bitmap.
class RecordingDC : public CDC {
 public:
  struct Text {
    std::string text;
    CRect rc;
    UINT format;
  };
  std::vector<Text> texts;
  int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) override;
  // The drawn texts (not the measured ones), in order.
  std::vector<std::string> Drawn() const;
};

class TestStrip : public CKTTabManager {
 public:
  explicit TestStrip(CKTTabPaintManager* pPaintManager, CRect rcControl = CRect(0, 0, 300, 100));
  ~TestStrip() override;

  void Reposition() override;
  CKTTabPaintManager* GetPaintManager() const override { return paintManager; }
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  BOOL DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
  void OnItemsSwapped(CKTTabManagerItem* pItem, CKTTabManagerItem* pOther) override;
  void OnItemMoved(CKTTabManagerItem* pItem, int nOldIndex, int nNewIndex) override;
  void OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton) override;
  void OnScroll(BOOL bTowardEnd) override;
  BOOL HasFocus() const override { return focus; }
  void SetSelectedItem(CKTTabManagerItem* pItem) override;

  // Adds tabs with these captions.
  void Add(std::initializer_list<const char*> captions);
  // The tabs' captions in list order.
  std::vector<std::string> Captions() const;
  // Draws the strip into a DC.
  void Draw(CDC* pDC) { paintManager->DrawTabControl(this, pDC, rcControl); }

  CKTTabPaintManager* paintManager;
  CRect rcControl;
  HWND hwnd = nullptr;
  bool showIcons = false;  // icons for tabs with an image index >= 0
  bool focus = false;
  int repositions = 0;
  int redraws = 0;
  int selections = 0;  // SetSelectedItem calls
  std::vector<std::string> swaps;  // "dragged<->other" after each swap
  std::vector<std::string> moves;  // "caption:old->new"
  std::vector<int> navigateClicks;
  int scrolls = 0;
  // Run inside the slots, so a test can act from within a press loop.
  std::function<void()> onScroll;
  std::function<void(BOOL bAnimate)> onRedraw;

 private:
  CDC m_dcLayout;
  HBITMAP m_hLayoutBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
};

// Tabs as long as their captions say ("40" is 40 pixels), so that layout
// cases read as numbers.
class NumberedTabs : public CKTTabPaintManager::CAppearanceSetPropertyPage {
 public:
  int GetButtonLength(CDC*, CKTTabManagerItem* pItem) override;
};

class TabFixture : public bartest::BarFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A paint manager in the test face; the fixture deletes it.
  CKTTabPaintManager* MakePaintManager();
  // A strip on a paint manager (the fixture's first one when none given).
  TestStrip* MakeStrip(CKTTabPaintManager* pPaintManager = nullptr, CRect rc = CRect(0, 0, 300, 100));
  // A child window of the parent at a rectangle that paints the strip and
  // forwards mouse and keys to it; the strip's control rectangle becomes the
  // window's client area.
  HWND Host(TestStrip* pStrip, CRect rcWindow);

  // The memory DC, white after SetUp and after Clear.
  void Clear(COLORREF clr = RGB(255, 255, 255));
  COLORREF At(int x, int y) { return ::GetPixel(dc.m_hDC, x, y); }

  // The Office 2007 picture package the executable carries, in the
  // toolkit's resource images (as the program's demonstrations load it
  // from the file beside them), and out again.
  void LoadPicturePackage();
  static void UnloadPicturePackage();

  std::unique_ptr<CWinApp> app;
  CKTTabPaintManager* pm = nullptr;  // the first paint manager
  RecordingDC dc;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  std::vector<CKTTabPaintManager*> paintManagers;
  std::vector<TestStrip*> strips;
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;
};

}  // namespace tabtest
