// The combo box on a toolbar of a frame: a fresh control, the order of its
// notifications, completing typed text from the list, the hint, keys,
// vertical bars, the open list's rows and width, persistence of the
// control and of its list, and the edit window's clipboard commands.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/mbcs.h"
#include "platform/controls/combobox.h"
#include "platform/gdi/color_contrast.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/prop_exchange_archive.h"

namespace cbtest {
namespace {

constexpr UINT kComboCommand = kFirstCommand;

// Notifications are logged as their codes, commands as their negated ids,
// in the order they arrive.
class NotifyFrame : public TestFrame {
 public:
  std::vector<int> log;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    log.push_back(-static_cast<int>(LOWORD(wParam)));
    return TestFrame::OnCommand(wParam, lParam);
  }
  LRESULT OnControlNotify(WPARAM, LPARAM lParam) {
    const NMKTCONTROL* pNotify = reinterpret_cast<NMKTCONTROL*>(lParam);
    if (pNotify->hdr.code != KT_CONTROL_NOTIFY_EXECUTE) log.push_back(static_cast<int>(pNotify->hdr.code));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NotifyFrame, TestFrame)
  ON_MESSAGE(WM_KT_CONTROLNOTIFY, OnControlNotify)
END_MESSAGE_MAP()

class ComboBox : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    frame = MakeFrame<NotifyFrame>();
    ASSERT_NE(frame, nullptr);
    bars = frame->GetCommandBars();
    UseTestTheme(bars);
    bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    toolBar = bars->Add("控件", 0xE860);
    ASSERT_NE(toolBar, nullptr);
  }
  // A combo on the toolbar holding the entries, laid out.
  CKTControlComboBox* AddCombo(BOOL bDropDown, std::vector<const char*> entries) {
    CKTControlComboBox* combo =
        static_cast<CKTControlComboBox*>(toolBar->GetControls()->AddByType(ktControlComboBox, kComboCommand));
    if (!combo) return nullptr;
    combo->SetDropDownListStyle(bDropDown);
    for (const char* e : entries) combo->AddString(e);
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    return combo;
  }
  // Types into the focused edit as a user does, one character at a time:
  // each key first passes the combo's keyboard hook.
  void Type(CKTControlComboBox* combo, const char* text) {
    for (const char* p = text; *p; ++p) {
      combo->OnKeyboardHookKeyDown(static_cast<UINT>(toupper(static_cast<BYTE>(*p)) & 0x7F), 0);
      UINT ch = static_cast<BYTE>(*p);
      if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
        ch = (ch << 8) | static_cast<BYTE>(*++p);
        ::SendMessageA(::GetFocus(), WM_CHAR, ch >> 8, 0);
        ::SendMessageA(::GetFocus(), WM_CHAR, ch & 0xFF, 0);
        continue;
      }
      ::SendMessageA(::GetFocus(), WM_CHAR, ch, 0);
    }
    wmtest::Pump();
  }
  CString FieldText(CKTControlComboBox* combo) {
    CString s;
    combo->GetEditCtrl()->GetWindowText(s);
    return s;
  }

  NotifyFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  CKTToolBar* toolBar = nullptr;
};

TEST_F(ComboBox, AFreshControlIsADropListOfTwelveRows) {
  CKTControlComboBox combo;
  EXPECT_EQ(combo.GetType(), ktControlComboBox);
  EXPECT_FALSE(combo.GetDropDownListStyle());
  EXPECT_FALSE(combo.HasEditCtrl());
  EXPECT_EQ(combo.GetWidth(), 100);
  EXPECT_EQ(combo.GetDropDownItemCount(), 12);
  EXPECT_TRUE(combo.GetEditHint().IsEmpty());
  EXPECT_EQ(combo.GetListIconId(), -1);
  ASSERT_NE(combo.GetList(), nullptr);
  EXPECT_NE(combo.GetList()->GetSafeHwnd(), nullptr);  // the list window exists from the start
  combo.SetDropDownListStyle(TRUE);
  EXPECT_TRUE(combo.HasEditCtrl());
  EXPECT_EQ(combo.GetEditCtrl()->GetSafeHwnd(), nullptr);  // its window comes with a bar
}

TEST_F(ComboBox, ChoosingSendsSelEndOkBeforeTheCommandAndNoCancel) {
  CKTControlComboBox* combo = AddCombo(FALSE, {"婚纱", "写真", "儿童"});
  ASSERT_NE(combo, nullptr);
  frame->log.clear();
  // Opened by the mouse, an entry chosen from the list.
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
  EXPECT_TRUE(combo->GetDroppedState());
  combo->GetList()->SetCurSel(1);
  combo->GetList()->SendMessage(WM_LBUTTONUP, 0, 0);
  wmtest::Pump();
  EXPECT_FALSE(combo->GetDroppedState());
  const std::vector<int> got = frame->log;
  EXPECT_EQ(got.front(), CBN_DROPDOWN);
  // SELENDOK comes before the command, and no SELENDCANCEL follows.
  EXPECT_EQ(std::count(got.begin(), got.end(), CBN_SELENDCANCEL), 0);
  auto ok = std::find(got.begin(), got.end(), CBN_SELENDOK);
  auto cmd = std::find(got.begin(), got.end(), -static_cast<int>(kComboCommand));
  ASSERT_NE(ok, got.end());
  ASSERT_NE(cmd, got.end());
  EXPECT_LT(ok - got.begin(), cmd - got.begin());
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(combo->GetListBoxText(), CString("写真"));
}

TEST_F(ComboBox, ClosingAnUnfocusedDropListRestoresTheSelectionAndCancels) {
  CKTControlComboBox* combo = AddCombo(FALSE, {"婚纱", "写真", "儿童"});
  ASSERT_NE(combo, nullptr);
  combo->SetCurSel(0);
  frame->log.clear();
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
  combo->GetList()->SetCurSel(2);  // hovered, never chosen
  toolBar->SetPopupControl(-1, FALSE);  // a click elsewhere
  wmtest::Pump();
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(std::count(frame->log.begin(), frame->log.end(), CBN_SELENDCANCEL), 1);
  EXPECT_EQ(std::count(frame->log.begin(), frame->log.end(), CBN_SELENDOK), 0);
}

TEST_F(ComboBox, EscapeRestoresTheTextAndSelectionHeldAtFocus) {
  CKTControlComboBox* combo = AddCombo(TRUE, {"婚纱", "写真"});
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(combo->GetEditCtrl()->GetSafeHwnd(), nullptr);
  combo->SetEditText("写真");
  combo->SetCurSel(1);
  combo->GetEditCtrl()->SetFocus();
  wmtest::Pump();
  EXPECT_TRUE(combo->IsFocused());
  combo->SetEditText("别的");
  combo->GetList()->SetCurSel(0);
  frame->log.clear();
  combo->OnKeyboardHookKeyDown(VK_ESCAPE, 0);
  EXPECT_FALSE(combo->IsFocused());
  EXPECT_EQ(FieldText(combo), CString("写真"));
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(std::count(frame->log.begin(), frame->log.end(), CBN_KILLFOCUS), 1);
}

TEST_F(ComboBox, TypingCompletesFromTheListInItsCaseAndBackspaceDoesNot) {
  CKTControlComboBox* combo = AddCombo(TRUE, {"Beijing", "婚纱摄影", "Shanghai"});
  ASSERT_NE(combo, nullptr);
  combo->EnableAutoComplete(TRUE);
  combo->GetEditCtrl()->SetFocus();
  wmtest::Pump();
  struct Case {
    const char* typed;
    const char* field;  // the field after typing
    int selStart;       // the selected tail
    int selEnd;
  } cases[] = {
      {"be", "Beijing", 2, 7},       // the list's case, the tail selected
      {"婚纱", "婚纱摄影", 4, 8},     // whole GBK characters
      {"x", "x", 1, 1},               // nothing begins so: no completion
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    combo->GetEditCtrl()->SetWindowText("");
    Type(combo, c.typed);
    EXPECT_EQ(FieldText(combo), CString(c.field));
    int nStart = 0, nEnd = 0;
    combo->GetEditCtrl()->GetSel(nStart, nEnd);
    EXPECT_EQ(std::min(nStart, nEnd), c.selStart);
    EXPECT_EQ(std::max(nStart, nEnd), c.selEnd);
  }
  // Backspace removes the completed tail and does not complete again.
  combo->GetEditCtrl()->SetWindowText("");
  Type(combo, "sh");
  EXPECT_EQ(FieldText(combo), CString("Shanghai"));
  // The hook hands Backspace to the edit itself.
  EXPECT_EQ(combo->OnKeyboardHookKeyDown(VK_BACK, 0), CKTControlComboBox::keyHandled);
  wmtest::Pump();
  EXPECT_EQ(FieldText(combo), CString("Sh"));
}

TEST_F(ComboBox, APrefixWithoutExactMatchScrollsAndSelectsNothing) {
  std::vector<const char*> entries;
  std::vector<CString> texts;
  for (int i = 0; i < 20; ++i) texts.push_back([i] { CString s; s.Format("客户%02d", i); return s; }());
  for (const CString& t : texts) entries.push_back(t);
  CKTControlComboBox* combo = AddCombo(TRUE, entries);
  ASSERT_NE(combo, nullptr);
  combo->SetEditText("客户1");
  combo->UpdateListSelection();
  EXPECT_EQ(combo->GetCurSel(), -1);
  EXPECT_EQ(combo->GetList()->SendMessage(LB_GETTOPINDEX), 10);
  combo->SetEditText("客户15");
  combo->UpdateListSelection();
  EXPECT_EQ(combo->GetCurSel(), 15);
}

TEST_F(ComboBox, TheHintIsGreyNeverReportedAndGoesOnFocus) {
  CKTControlComboBox* combo = AddCombo(TRUE, {"婚纱"});
  ASSERT_NE(combo, nullptr);
  combo->SetEditHint("搜索");
  EXPECT_EQ(FieldText(combo), CString("搜索"));
  EXPECT_TRUE(combo->GetEditText().IsEmpty());  // never the control's text
  CHARFORMAT2 cf;
  combo->GetEditCharFormat(cf);
  EXPECT_EQ(cf.crTextColor, ::GetSysColor(COLOR_GRAYTEXT));
  combo->GetEditCtrl()->SetFocus();
  wmtest::Pump();
  EXPECT_TRUE(FieldText(combo).IsEmpty());
  combo->GetEditCharFormat(cf);
  EXPECT_EQ(cf.crTextColor, ::GetSysColor(COLOR_WINDOWTEXT));
  frame->SetFocus();
  wmtest::Pump();
  EXPECT_EQ(FieldText(combo), CString("搜索"));
}

TEST_F(ComboBox, F4AndAltDownToggleTheListAndVerticalBarsHideIt) {
  CKTControlComboBox* combo = AddCombo(FALSE, {"婚纱", "写真"});
  ASSERT_NE(combo, nullptr);
  combo->SetFocused(TRUE);
  EXPECT_EQ(combo->OnKeyboardHookKeyDown(VK_F4, 0), CKTControlComboBox::keyHandled);
  EXPECT_TRUE(combo->GetDroppedState());
  EXPECT_EQ(combo->OnKeyboardHookKeyDown(VK_F4, 0), CKTControlComboBox::keyHandled);
  EXPECT_FALSE(combo->GetDroppedState());
  combo->SetFocused(FALSE);

  combo->OnCalcDynamicSize(LM_VERTDOCK);
  EXPECT_FALSE(combo->IsVisible());
  combo->OnCalcDynamicSize(LM_HORZDOCK);
  EXPECT_TRUE(combo->IsVisible());
  // The customise minimum: label, button and 5.
  EXPECT_EQ(combo->GetCustomizeMinWidth(), combo->GetLabelWidth() + combo->GetThumbWidth() + 5);
  EXPECT_GT(combo->GetThumbWidth(), 0);
}

TEST_F(ComboBox, TheOpenListTakesUpToTheDropDownCountOfRowsAndTheControlsWidth) {
  struct Case {
    int entries;
    int rows;
    int fixedWidth;
  } cases[] = {{0, 1, 0}, {3, 3, 0}, {13, 12, 0}, {3, 3, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    std::vector<CString> texts;
    for (int i = 0; i < c.entries; ++i) texts.push_back([i] { CString s; s.Format("项目%d", i); return s; }());
    std::vector<const char*> entries;
    for (const CString& t : texts) entries.push_back(t);
    CKTControlComboBox* combo = AddCombo(FALSE, entries);
    ASSERT_NE(combo, nullptr);
    combo->SetDropDownWidth(c.fixedWidth);
    ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
    CKTControlComboBoxList* list = combo->GetList();
    EXPECT_EQ(list->GetVisibleRows(), c.rows);
    CRect rc;
    list->GetWindowRect(&rc);
    const int itemHeight = static_cast<int>(list->SendMessage(LB_GETITEMHEIGHT));
    EXPECT_EQ(rc.Height(), itemHeight * c.rows + 4);
    EXPECT_EQ(rc.Width(), c.fixedWidth ? c.fixedWidth : combo->GetRect().Width());
    EXPECT_EQ((list->GetStyle() & WS_VSCROLL) != 0 && c.entries > 12, c.entries > 12);
    toolBar->SetPopupControl(-1, FALSE);
    toolBar->GetControls()->Remove(combo);
  }
}

// The combo's keys across the schema gates: a key written only above a
// schema reads back only there.
TEST_F(ComboBox, ExchangeRoundTripsAtTheSchemaGates) {
  struct Case {
    UINT schema;
    bool hint;      // above 8
    bool style;     // above 16
    bool limit;     // above 34
  } cases[] = {{8, false, false, false}, {9, true, false, false}, {16, true, false, false},
               {17, true, true, false},  {34, true, true, false},  {35, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schema);
    CKTControlComboBox source;
    source.SetDropDownListStyle(TRUE);
    source.SetEditHint("搜索");
    source.SetEditStyle(ES_UPPERCASE);
    source.SetTextLimit(20);
    source.SetDropDownItemCount(5);
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      CKTPropExchangeArchive px(ar);
      px.m_nSchema = c.schema;
      source.DoPropExchange(&px);
    }
    file.SeekToBegin();
    CKTControlComboBox loaded;
    {
      CArchive ar(&file, CArchive::load);
      CKTPropExchangeArchive px(ar);
      px.m_nSchema = c.schema;
      loaded.DoPropExchange(&px);
    }
    EXPECT_TRUE(loaded.HasEditCtrl());  // drop-down style applied on load
    EXPECT_EQ(loaded.GetEditHint(), CString(c.hint ? "搜索" : ""));
    EXPECT_EQ(loaded.GetDropDownItemCount(), c.hint ? 5 : 12);
    EXPECT_EQ(loaded.GetEditStyle(), static_cast<DWORD>(c.style ? ES_UPPERCASE : 0));
    EXPECT_EQ(loaded.GetTextLimit(), c.limit ? 20 : 0);
  }
}

TEST_F(ComboBox, TheListIsSavedAndAppendedAndADamagedCountReadsNothing) {
  struct Case {
    UINT schema;
    bool data;  // item data above 36
  } cases[] = {{36, false}, {37, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schema);
    CKTControlComboBoxList source;
    source.CreateListBox();
    source.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("婚纱"));
    source.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("写真"));
    source.SendMessage(LB_SETITEMDATA, 1, 77);
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      CKTPropExchangeArchive px(ar);
      px.m_nSchema = c.schema;
      source.DoPropExchange(&px);
    }
    file.SeekToBegin();
    CKTControlComboBoxList loaded;
    loaded.CreateListBox();
    loaded.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("已有"));
    {
      CArchive ar(&file, CArchive::load);
      CKTPropExchangeArchive px(ar);
      px.m_nSchema = c.schema;
      loaded.DoPropExchange(&px);
    }
    ASSERT_EQ(loaded.GetCount(), 3);  // appended to what it held
    CString text;
    loaded.GetText(2, text);
    EXPECT_EQ(text, CString("写真"));
    EXPECT_EQ(loaded.SendMessage(LB_GETITEMDATA, 2), c.data ? 77 : 0);
  }
  // A list without a window saves no entries.
  CKTControlComboBoxList empty;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CKTPropExchangeArchive px(ar);
    empty.DoPropExchange(&px);
  }
  EXPECT_GT(file.GetLength(), 0u);
}

TEST_F(ComboBox, TheEditsClipboardCommandsFollowSelectionStyleAndClipboard) {
  CKTControlComboBox* combo = AddCombo(TRUE, {});
  ASSERT_NE(combo, nullptr);
  CKTControlComboBoxEditCtrl* edit = combo->GetEditCtrl();
  ASSERT_NE(edit->GetSafeHwnd(), nullptr);
  EXPECT_EQ(edit->SendMessage(WM_KT_ISCOMMANDBAREDIT), 1);
  edit->SetWindowText("客户资料");
  struct Case {
    const char* name;
    bool selection;
    bool readOnly;
    bool disabled;
    bool clipboardText;
    bool copy, cut, paste;
  } cases[] = {
      {"nothing selected", false, false, false, false, false, false, false},
      {"a selection", true, false, false, false, true, true, false},
      {"text to paste", false, false, false, true, false, false, true},
      {"read-only", true, true, false, true, true, false, false},
      {"disabled", true, false, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->SetSel(0, c.selection ? 2 : 0);
    edit->SendMessage(EM_SETREADONLY, c.readOnly);
    edit->EnableWindow(!c.disabled);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    if (c.clipboardText) {
      HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, 3);
      memcpy(::GlobalLock(h), "ab", 3);
      ::GlobalUnlock(h);
      ::SetClipboardData(CF_TEXT, h);
    }
    ::CloseClipboard();
    EXPECT_EQ(edit->IsCommandEnabled(KT_ID_EDIT_COPY), c.copy);
    EXPECT_EQ(edit->IsCommandEnabled(KT_ID_EDIT_CUT), c.cut);
    EXPECT_EQ(edit->IsCommandEnabled(KT_ID_EDIT_PASTE), c.paste);
    EXPECT_TRUE(edit->IsCommandEnabled(0xE100));
  }
  edit->SendMessage(EM_SETREADONLY, FALSE);
  edit->EnableWindow(TRUE);
  // Without the Cut command's string no menu shows.
  EXPECT_FALSE(edit->ShowContextMenu(combo, CPoint(2, 2)));
}

}  // namespace
}  // namespace cbtest

#include "toolkit/commandbars/tests/memory_dc.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

// The field of a drop-list combo drawn in the default, office and office
// 2003 themes: its text, the focused fill, the hint and the icon's room.
TEST_F(ComboBox, TheFieldIsDrawnInEveryThemeWithTextFillHintAndIcon) {
  constexpr UINT kIconId = 41900;
  for (int theme : {ktThemeDefault, ktThemeOffice, ktThemeOffice2003}) {
    SCOPED_TRACE(theme);
    CKTPaintManager* pTheme = CKTPaintManager::CreateTheme(theme);
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = ANSI_CHARSET;
    strcpy(lf.lfFaceName, "TamsTest");
    pTheme->SetCommandBarsFont(&lf, FALSE);
    bars->SetPaintManager(pTheme);
    CKTControlComboBox* combo = AddCombo(FALSE, {"WWWW"});
    ASSERT_NE(combo, nullptr);
    AddTestIcon(toolBar->GetImageManager(), kIconId);
    CRect rc = combo->GetRect();
    ASSERT_GT(rc.Width(), 0);
    const CRect text(rc.left + combo->GetLabelWidth() + 3, rc.top + 1, rc.right - combo->GetThumbWidth(),
                     rc.bottom - 1);
    auto draw = [&](painttest::MemoryDC& m) {
      m.dc()->FillSolidRect(0, 0, rc.right + 2, rc.bottom + 2, painttest::kSentinel);
      combo->Draw(m.dc());
    };
    const COLORREF windowText = ToolkitColor(COLOR_WINDOWTEXT);
    const COLORREF grayText = ToolkitColor(COLOR_GRAYTEXT);
    const COLORREF highlight = ToolkitColor(COLOR_HIGHLIGHT);
    painttest::MemoryDC m(rc.right + 2, rc.bottom + 2);

    // The selected entry in window text.
    combo->SetCurSel(0);
    draw(m);
    EXPECT_GT(m.CountOf(windowText, text), 0);
    // Focused: the field filled in the highlight colour.
    combo->SetFocused(TRUE);
    draw(m);
    EXPECT_GT(m.CountOf(highlight, text), text.Width() * text.Height() / 2);
    combo->SetFocused(FALSE);
    // No entry selected: the hint in grey.
    combo->SetCurSel(-1);
    combo->SetEditHint("WW");
    draw(m);
    EXPECT_GT(m.CountOf(grayText, text), 0);
    EXPECT_EQ(m.CountOf(windowText, text), 0);
    // An edit icon takes its width and two pixels before the text.
    combo->SetEditHint("");
    combo->SetCurSel(0);
    combo->SetEditIconId(kIconId);
    draw(m);
    const COLORREF iconColor = RGB(0x20, 0x40, 0x60);
    EXPECT_GT(m.CountOf(iconColor, CRect(text.left, text.top, text.left + 16, text.bottom)), 0);
    int firstText = -1;
    for (int x = text.left; x < text.right && firstText < 0; ++x)
      for (int y = text.top; y < text.bottom; ++y)
        if (m.At(x, y) == windowText) {
          firstText = x;
          break;
        }
    EXPECT_GE(firstText, text.left + 16 + 2);
    toolBar->GetControls()->Remove(combo);
  }
}

// The open list is framed in palette colour 43 with a window-coloured ring
// inside, and shows its selected row highlighted.
TEST_F(ComboBox, TheOpenListsFrameAndSelectedRowByPixels) {
  CKTControlComboBox* combo = AddCombo(FALSE, {"婚纱", "写真", "儿童"});
  ASSERT_NE(combo, nullptr);
  combo->SetCurSel(1);
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
  CKTControlComboBoxList* list = combo->GetList();
  list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ERASE);
  wmtest::Pump();
  CRect rcWindow;
  list->GetWindowRect(&rcWindow);
  CWindowDC dc(list);
  const COLORREF frame = toolBar->GetPaintManager()->GetPaletteColor(43);
  EXPECT_EQ(dc.GetPixel(0, 0), frame);
  EXPECT_EQ(dc.GetPixel(rcWindow.Width() - 1, rcWindow.Height() / 2), frame);
  EXPECT_EQ(dc.GetPixel(1, rcWindow.Height() / 2), ::GetSysColor(COLOR_WINDOW));
  CRect rcItem;
  list->SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem));
  CClientDC client(list);
  int highlighted = 0;
  for (int x = rcItem.left; x < rcItem.right; ++x) highlighted += client.GetPixel(x, rcItem.top) == ::GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_GT(highlighted, rcItem.Width() / 2);
  toolBar->SetPopupControl(-1, FALSE);
}

// Under a theme of its own look the open list's selected row is drawn as
// that theme draws a selected popup row (the paint manager's state
// rectangle), not in the list box's own highlight; the other rows stay on
// the window colour.
TEST_F(ComboBox, TheOpenListsSelectedRowTakesTheThemesSelection) {
  bars->SetPaintManager(CKTPaintManager::CreateTheme(ktThemeOffice2003));
  CKTControlComboBox* combo = AddCombo(FALSE, {"婚纱", "写真", "儿童"});
  ASSERT_NE(combo, nullptr);
  combo->SetCurSel(1);
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
  CKTControlComboBoxList* list = combo->GetList();
  list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ERASE);
  wmtest::Pump();
  CRect rcItem, rcOther;
  list->SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem));
  list->SendMessage(LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rcOther));
  ASSERT_GT(rcItem.Height(), 4);

  // The theme's selected popup row, drawn alone for comparison.
  painttest::MemoryDC theme(rcItem.Width(), rcItem.Height());
  toolBar->GetPaintManager()->DrawRectangle(theme.dc(), CRect(0, 0, rcItem.Width(), rcItem.Height()), TRUE,
                                            FALSE, TRUE, FALSE, FALSE, ktBarTypePopup, ktBarPopup);
  const COLORREF themed = theme.At(rcItem.Width() / 2, rcItem.Height() / 2);
  ASSERT_NE(themed, ::GetSysColor(COLOR_HIGHLIGHT));

  // The row's right half, past its text, pixel for pixel as the theme
  // draws it.
  CClientDC client(list);
  EXPECT_EQ(client.GetPixel(rcItem.left + rcItem.Width() / 2, rcItem.top + rcItem.Height() / 2), themed);
  int differing = 0;
  for (int y = 0; y < rcItem.Height(); ++y)
    for (int x = rcItem.Width() / 2; x < rcItem.Width(); ++x)
      differing += client.GetPixel(rcItem.left + x, rcItem.top + y) != theme.At(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(client.GetPixel(rcOther.right - 2, rcOther.top + 1), ::GetSysColor(COLOR_WINDOW));
  toolBar->SetPopupControl(-1, FALSE);
}

// The colour most pixels of a row of the open list show (its fill), and
// the contrast of the pixel that stands out from it most (its text's).
struct RowLook {
  COLORREF fill = CLR_INVALID;
  double textContrast = 1;
};
RowLook LookOfRow(CWnd* list, const CRect& rcRow) {
  CClientDC client(list);
  std::map<COLORREF, int> counts;
  for (int y = rcRow.top; y < rcRow.bottom; ++y)
    for (int x = rcRow.left; x < rcRow.right; ++x) ++counts[client.GetPixel(x, y)];
  RowLook look;
  int most = 0;
  for (const auto& [colour, n] : counts)
    if (n > most) {
      most = n;
      look.fill = colour;
    }
  for (const auto& entry : counts)
    look.textContrast = std::max(look.textContrast, platform::ContrastRatio(entry.first, look.fill));
  return look;
}

// In every theme the open list's rows read: the selected (hot) row's text
// on its fill, and another row's on the window colour, 4.5:1 or more.
TEST_F(ComboBox, TheOpenListsRowsReadOnTheirFillsInEveryTheme) {
  const KTPaintTheme themes[] = {ktThemeDefault, ktThemeOffice,          ktThemeOffice2003,    ktThemeNativeXP,
                                 ktThemeWhidbey, ktThemeVisualStudio2008, ktThemeVisualStudio6, ktThemeVisualStudio2010};
  CKTControlComboBox* combo = AddCombo(FALSE, {"宋体", "黑体", "楷体"});
  ASSERT_NE(combo, nullptr);
  for (KTPaintTheme theme : themes) {
    SCOPED_TRACE(theme);
    bars->SetPaintManager(CKTPaintManager::CreateTheme(theme));
    combo->SetCurSel(1);
    ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
    CKTControlComboBoxList* list = combo->GetList();
    list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ERASE);
    wmtest::Pump();
    CRect rcHot, rcOther;
    list->SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcHot));
    list->SendMessage(LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rcOther));
    const RowLook hot = LookOfRow(list, rcHot), other = LookOfRow(list, rcOther);
    EXPECT_GE(hot.textContrast, platform::kReadableContrast) << std::hex << hot.fill;
    EXPECT_EQ(other.fill, ::GetSysColor(COLOR_WINDOW));
    EXPECT_GE(other.textContrast, platform::kReadableContrast);
    toolBar->SetPopupControl(-1, FALSE);
  }
}

// The wheel scrolls the open list by the system's lines a notch, wherever
// the pointer is (the list does not take the focus): the frame's message
// goes to the list's hook and no further.
TEST_F(ComboBox, TheWheelScrollsTheOpenList) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("字体" + std::to_string(i));
  std::vector<const char*> entries;
  for (const std::string& name : names) entries.push_back(name.c_str());
  CKTControlComboBox* combo = AddCombo(TRUE, entries);
  ASSERT_NE(combo, nullptr);
  combo->SetCurSel(0);
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
  CKTControlComboBoxList* list = combo->GetList();
  ASSERT_TRUE(list->IsWindowVisible());
  UINT lines = 3;
  ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  auto wheel = [&](short delta) {
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    MSG msg{};
    msg.hwnd = ::GetFocus() ? ::GetFocus() : frame->m_hWnd;
    msg.message = WM_MOUSEWHEEL;
    msg.wParam = MAKEWPARAM(0, static_cast<WORD>(delta));
    msg.lParam = MAKELPARAM(rcFrame.left + 5, rcFrame.bottom - 5);
    return bars->PreTranslateFrameMessage(&msg);
  };
  auto top = [&] { return static_cast<int>(list->SendMessage(LB_GETTOPINDEX)); };
  ASSERT_EQ(top(), 0);
  EXPECT_TRUE(wheel(-WHEEL_DELTA));
  EXPECT_EQ(top(), static_cast<int>(lines));
  EXPECT_TRUE(wheel(-2 * WHEEL_DELTA));
  EXPECT_EQ(top(), static_cast<int>(3 * lines));
  EXPECT_TRUE(wheel(WHEEL_DELTA));
  EXPECT_EQ(top(), static_cast<int>(2 * lines));
  EXPECT_TRUE(list->IsWindowVisible());
  toolBar->SetPopupControl(-1, FALSE);
}

}  // namespace
}  // namespace cbtest

#include "platform/kernel/modules.h"

namespace cbtest {
namespace {

// The shell's auto-complete as the tests provide it, answering as told.
HRESULT& g_autoCompleteAnswer = AutoCompleteStandIn::Answer();
std::vector<std::pair<HWND, DWORD>>& g_autoCompleteCalls = AutoCompleteStandIn::Calls();

TEST_F(ComboBox, ShellAutoCompleteIsAskedOfTheShellAndItsFailureIsAnswered) {
  CKTControlComboBox* combo = AddCombo(TRUE, {});
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(combo->GetEditCtrl()->GetSafeHwnd(), nullptr);
  g_autoCompleteAnswer = E_FAIL;
  // The shell library has no such export, or a failing one: E_FAIL.
  EXPECT_EQ(combo->EnableShellAutoComplete(0x1), E_FAIL);
  EXPECT_EQ(combo->GetShellAutoCompleteFlags(), 0x1u);
  AutoCompleteStandIn::Install();
  g_autoCompleteCalls.clear();
  g_autoCompleteAnswer = S_OK;
  EXPECT_EQ(combo->EnableShellAutoComplete(0x9), S_OK);
  ASSERT_EQ(g_autoCompleteCalls.size(), 1u);
  EXPECT_EQ(g_autoCompleteCalls[0].first, combo->GetEditCtrl()->m_hWnd);
  EXPECT_EQ(g_autoCompleteCalls[0].second, 0x9u);
  // Off: the shell is not asked.
  EXPECT_EQ(combo->EnableShellAutoComplete(0), S_OK);
  EXPECT_EQ(g_autoCompleteCalls.size(), 1u);
  g_autoCompleteAnswer = S_OK;
}

// A stored entry count far beyond what a list holds is damaged state: the
// list reads no entries instead of running through a million.
TEST_F(ComboBox, ADamagedListCountReadsNoEntries) {
  CKTControlComboBoxList source;
  source.CreateListBox();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CKTPropExchangeArchive px(ar);
    source.DoPropExchange(&px);  // ends with the entry count, 0
  }
  // The count becomes a million: the escape word and the long count.
  const ULONGLONG length = file.GetLength();
  ASSERT_GE(length, 2u);
  file.SetLength(length - 2);
  file.SeekToEnd();
  const WORD escape = 0xFFFF;
  const DWORD huge = 1000000;
  file.Write(&escape, sizeof(escape));
  file.Write(&huge, sizeof(huge));
  file.SeekToBegin();
  CKTControlComboBoxList loaded;
  {
    CArchive ar(&file, CArchive::load);
    CKTPropExchangeArchive px(ar);
    loaded.DoPropExchange(&px);
  }
  EXPECT_EQ(loaded.GetCount(), 0);
}

}  // namespace
}  // namespace cbtest

#include "toolkit/commandbars/combo_auto_complete.h"
#include "toolkit/foundation/mouse_manager.h"

namespace cbtest {
namespace {

// The suggestion-list watcher on its own: a window of the shell's class
// appears and goes; keys reach the list inside it.
TEST_F(ComboBox, TheWatcherTrustsTheShownSuggestionListAndRoutesArrowKeys) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.lpszClassName = KT_AUTOSUGGEST_CLASS;
  ::RegisterClassA(&wc);
  int shownNotes = 0;
  std::vector<UINT> keys;
  HWND edit = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10, nullptr,
                   [&shownNotes](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
                     if (m == WM_KT_AUTOSUGGESTSHOWN) ++shownNotes;
                     return false;
                   });
  HWND suggest = ::CreateWindowExA(0, KT_AUTOSUGGEST_CLASS, "", WS_POPUP, 300, 300, 120, 80, nullptr, nullptr,
                                   nullptr, nullptr);
  ASSERT_NE(suggest, nullptr);
  HWND inner = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 120, 80, suggest,
                    [&keys](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
                      if (m == WM_GETDLGCODE) {
                        *r = DLGC_WANTALLKEYS;
                        return true;
                      }
                      if (m == WM_KEYDOWN) keys.push_back(static_cast<UINT>(w));
                      return false;
                    });
  {
    CKTControlComboBoxAutoCompleteWnd watcher;
    g_autoCompleteAnswer = E_FAIL;
    EXPECT_EQ(watcher.EnableShellAutoComplete(edit, 0x1), E_FAIL);  // the shell's failure is answered
    g_autoCompleteAnswer = S_OK;
    EXPECT_EQ(watcher.GetEditWnd(), edit);
    watcher.SetupMessageHook(TRUE);
    EXPECT_EQ(CKTControlComboBoxAutoCompleteWnd::GetHookOwner(), &watcher);
    CKTControlComboBoxAutoCompleteWnd second;
    second.SetupMessageHook(TRUE);  // one watcher at a time
    EXPECT_EQ(CKTControlComboBoxAutoCompleteWnd::GetHookOwner(), &watcher);

    ::ShowWindow(suggest, SW_SHOWNA);
    wmtest::Pump();
    EXPECT_EQ(watcher.GetAutoSuggestWnd(), suggest);
    EXPECT_EQ(shownNotes, 1);
    // A click into it does not count as outside the tracked bars.
    TrackedPopup popup;
    popup.Track();
    platform::display::InjectMouseMove(310, 310);
    wmtest::Pump();
    EXPECT_FALSE(GetThreadMouseManager()->IsClickOutsideTrackedBars(nullptr, WM_LBUTTONDOWN));
    EXPECT_TRUE(watcher.PreTranslateKey(VK_DOWN, 0));
    EXPECT_FALSE(watcher.PreTranslateKey('A', 0));
    EXPECT_EQ(keys, std::vector<UINT>{VK_DOWN});
    LRESULT result = 0;
    WPARAM w = 0;
    LPARAM l = 0;
    EXPECT_EQ(watcher.OnHookMessage(inner, WM_MOUSEWHEEL, w, l, result), 2);

    ::ShowWindow(suggest, SW_HIDE);
    wmtest::Pump();
    EXPECT_EQ(watcher.GetAutoSuggestWnd(), nullptr);
    EXPECT_TRUE(GetThreadMouseManager()->IsClickOutsideTrackedBars(nullptr, WM_LBUTTONDOWN));
    EXPECT_FALSE(watcher.PreTranslateKey(VK_DOWN, 0));
  }
  EXPECT_EQ(CKTControlComboBoxAutoCompleteWnd::GetHookOwner(), nullptr);
  ::DestroyWindow(suggest);
}

// Without the shell's auto-complete no watcher stays; with the stand-in
// one it watches while the edit has the focus.
TEST_F(ComboBox, AWatcherStaysOnlyWhenTheShellTakesTheEdit) {
  CKTControlComboBox* combo = AddCombo(TRUE, {});
  ASSERT_NE(combo, nullptr);
  g_autoCompleteAnswer = E_FAIL;
  combo->EnableShellAutoComplete(0x1);
  EXPECT_EQ(combo->GetAutoCompleteWnd(), nullptr);
  AutoCompleteStandIn::Install();
  g_autoCompleteAnswer = S_OK;
  combo->EnableShellAutoComplete(0x1);
  ASSERT_NE(combo->GetAutoCompleteWnd(), nullptr);
  combo->GetEditCtrl()->SetFocus();
  wmtest::Pump();
  EXPECT_EQ(CKTControlComboBoxAutoCompleteWnd::GetHookOwner(), combo->GetAutoCompleteWnd());
  frame->SetFocus();
  wmtest::Pump();
  EXPECT_EQ(CKTControlComboBoxAutoCompleteWnd::GetHookOwner(), nullptr);
  g_autoCompleteAnswer = S_OK;
}

}  // namespace
}  // namespace cbtest

namespace cbtest {
namespace {

TEST_F(ComboBox, TypeAheadInAFocusedDropListReportsOnlyAMovedSelection) {
  CKTControlComboBox* combo = AddCombo(FALSE, {"apple", "banana", "cherry"});
  ASSERT_NE(combo, nullptr);
  combo->SetCurSel(0);
  combo->SetFocused(TRUE);
  struct Case {
    UINT key;
    int selection;
    int selChanges;  // CBN_SELCHANGE sent
  } cases[] = {{'C', 2, 1}, {'C', 2, 0}, {'B', 1, 1}, {VK_UP, 0, 1}, {VK_UP, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Wait(2000);  // the list's type-ahead starts afresh
    frame->log.clear();
    EXPECT_EQ(combo->OnKeyboardHookKeyDown(c.key, 0), CKTControlComboBox::keyHandled);
    EXPECT_EQ(combo->GetCurSel(), c.selection);
    EXPECT_EQ(std::count(frame->log.begin(), frame->log.end(), CBN_SELCHANGE), c.selChanges);
  }
  // The wheel moves the selection of a closed list.
  frame->log.clear();
  EXPECT_TRUE(combo->OnHookMouseWheel(0, -120, CPoint(0, 0)));
  EXPECT_EQ(combo->GetCurSel(), 1);
  combo->SetFocused(FALSE);
}

TEST_F(ComboBox, HoveringTheListSelectsAndAClickChooses) {
  CKTControlComboBox* combo = AddCombo(FALSE, {"婚纱", "写真", "儿童"});
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(toolBar->SetPopupControl(combo->GetIndex(), FALSE));
  CKTControlComboBoxList* list = combo->GetList();
  CRect item;
  list->SendMessage(LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  frame->log.clear();
  list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 2, item.top + 2));
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_TRUE(frame->log.empty());  // hovering chooses nothing
  list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.left + 2, item.top + 2));
  wmtest::Pump();
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_NE(std::find(frame->log.begin(), frame->log.end(), -static_cast<int>(kComboCommand)), frame->log.end());
}

TEST_F(ComboBox, ListIconRowsAreTheIconHeightAndFourAndTheEditSitsInTheField) {
  constexpr int kFirstIcon = 41950;
  CKTControlComboBox* combo = AddCombo(TRUE, {"婚纱", "写真"});
  ASSERT_NE(combo, nullptr);
  AddTestIcon(toolBar->GetImageManager(), kFirstIcon);
  combo->SetListIconId(kFirstIcon);
  EXPECT_EQ(combo->GetListIconId(), kFirstIcon);
  CKTControlComboBoxList* list = combo->GetList();
  EXPECT_TRUE(list->GetStyle() & LBS_OWNERDRAWFIXED);
  EXPECT_EQ(list->SendMessage(LB_GETITEMHEIGHT), 16 + 4);
  EXPECT_EQ(combo->GetCount(), 0);  // a new list window: entries go with the old one

  // The edit window: the field less 3 above and below, after the label and
  // 4, before the button and 3.
  CRect rc = combo->GetRect();
  CRect edit;
  combo->GetEditCtrl()->GetWindowRect(&edit);
  toolBar->ScreenToClient(&edit);
  EXPECT_EQ(edit, CRect(rc.left + combo->GetLabelWidth() + 4, rc.top + 3, rc.right - combo->GetThumbWidth() - 3,
                        rc.bottom - 3));
}

}  // namespace
}  // namespace cbtest
