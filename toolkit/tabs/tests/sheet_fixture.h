// Shared parts of the resize, page, navigator and sheet tests: the tab
// fixture's parent and fake clock with a profile in a temporary folder,
// dialog templates sized in exact pixels of the system font, pages that
// write down what the sheet tells them, and screen pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afx_dialog_template.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/property_sheet.h"
#include "toolkit/tabs/tests/tabs_fixture.h"

namespace sheettest {

// Dialog units of the system font for a size in pixels (the nearest the
// dialog manager's rounding turns into exactly that size).
short DluX(int px);
short DluY(int px);

// A page template: child style, the system font, w x h pixels, the caption
// and the items given (pixel rectangles turned into dialog units).
struct Item {
  DWORD style;
  CRect rc;  // pixels
  WORD id;
  WORD classOrdinal;
  const char* text;
};
std::unique_ptr<platform::AfxDlgTemplateBuilder> PageTemplate(int w, int h, const char* caption,
                                                              std::initializer_list<Item> items = {});

// A page on an in-memory template that records the notifications it gets
// and answers them as the test says.
class TestPage : public CKTPropertyPage {
 public:
  TestPage(int w, int h, const char* caption, std::initializer_list<Item> items = {});
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnReset() override;
  BOOL OnQueryCancel() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::unique_ptr<platform::AfxDlgTemplateBuilder> tmpl;
  std::vector<std::string>* log = nullptr;
  std::string name;
  BOOL refuseKill = FALSE;
  LRESULT applyAnswer = 0;   // 0 accept, 1 invalid (show me), 2 invalid (stay)
  LRESULT siblingAnswer = 0;
  LPARAM lastResetParam = -1;
  LPARAM lastApplyParam = -1;
  int kickIdles = 0;
};

// A sheet that can also be made with its buttons without a modal loop
// (as a modal run makes it), and can press a button once it is up.
class TestSheet : public CKTPropertySheet {
 public:
  using CKTPropertySheet::CKTPropertySheet;
  BOOL CreateWithButtons(CWnd* pParent) {
    return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_pTemplate), pParent);
  }
  BOOL PreTranslate(MSG* pMsg) { return PreTranslateMessage(pMsg); }
  CButton* Button(int i) const { return i < m_arrButtons.GetSize() ? m_arrButtons[i] : nullptr; }
  int ButtonCount() const { return (int)m_arrButtons.GetSize(); }
  int ModalResult() const { return m_nModalResult; }
  BOOL OnInitDialog() override {
    const BOOL b = CKTPropertySheet::OnInitDialog();
    if (onInit) onInit();
    return b;
  }
  std::function<void()> onInit;
};

class SheetFixture : public tabtest::TabFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  COLORREF ScreenPixel(HWND hWnd, CPoint pt);
  // Sets a window's client size, keeping its position.
  static void SetClientSize(HWND hWnd, int cx, int cy);
  static CRect ChildRect(HWND hChild);
  // Holds the keys down (VK_ codes) for GetKeyState, or releases them all.
  static void HoldKeys(std::initializer_list<int> keys);
  static MSG KeyMessage(HWND hWnd, UINT message, WPARAM vk);
  std::string dir;
  std::string oldConfig;
  bool hadConfig = false;
  std::vector<std::string> log;
};

}  // namespace sheettest
