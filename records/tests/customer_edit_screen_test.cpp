// Screenshots of the customer-record dialog, a new record and a loaded one
// with its product grid and costumes, and pixels of what they show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "app/app_api.h"
#include "app/package_store.h"
#include "app/startup_data.h"
#include "app/tests/held_database.h"
#include "platform/base/codepage.h"
#include "controls/fit_to_text.h"
#include "records/customer_edit_dlg.h"
#include "records/tests/customer_page_fixture.h"

namespace {

using recordtest::ModalScript;

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
// The grid's even rows.
constexpr COLORREF kBandColor = RGB(0xF0, 0xF0, 0xFA);

class CustomerEditScreenTest : public recordtest::PageTest {
 protected:
  // Whether text is drawn in a rectangle of a control's client area.
  static bool HasDarkPixel(CWnd* control, const CRect& rect) {
    pagetest::ScreenPixel(0, 0);  // composes the screen once
    auto screen = platform::ScreenSurface();
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) {
        CPoint p(x, y);
        control->ClientToScreen(&p);
        const COLORREF c = screen->ToColor(screen->Get(p.x, p.y));
        if (GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80) return true;
      }
    }
    return false;
  }
  // The screen pixel at a point of a control's client area.
  static COLORREF PixelIn(CWnd* control, int x, int y) {
    CPoint p(x, y);
    control->ClientToScreen(&p);
    return pagetest::ScreenPixel(p.x, p.y);
  }
};

TEST_F(CustomerEditScreenTest, NewRecord) {
  Open();
  g_ColCustomer[0].strValue.Empty();
  ModalScript script;
  script.Queue([](CWnd* d) {
    d->ShowWindow(SW_SHOW);
    d->UpdateWindow();
    pagetest::SaveScreen("customer_edit_new.png");
    // An empty grid: white, no text in its first row.
    auto* grid = static_cast<ControlListView*>(d->GetDlgItem(IDC_EDITLIST_GRID));
    const CRect cell = grid->GetCellRect(0, 1);
    EXPECT_EQ(PixelIn(grid, cell.right - 3, cell.top + 3), kWhite);
    EXPECT_FALSE(HasDarkPixel(grid, cell));
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_editlist dialog;
  dialog.DoModal();
}

// In the program's font every text of the birthday row, of the costume
// flag's label and of the sources list shows whole: the dates (the widest
// digits) and calendar kinds inside their controls clear of the borders,
// each label before the next control, the row still left of the
// appointments group, and the sources' names without a horizontal scroll
// bar over the last row.
TEST_F(CustomerEditScreenTest, TheBirthdayRowTheFlagAndTheSourcesFitTheirTexts) {
  Open();
  g_ColCustomer[0].strValue.Empty();
  ModalScript script;
  script.Queue([](CWnd* d) {
    auto placed = [&](HWND w) {
      CRect r;
      ::GetWindowRect(w, &r);
      d->ScreenToClient(&r);
      return r;
    };
    auto borders = [](HWND w) {
      CRect window, client;
      ::GetWindowRect(w, &window);
      ::GetClientRect(w, &client);
      return window.Width() - client.Width();
    };
    const int edge = ::GetSystemMetrics(SM_CXEDGE);
    std::vector<CRect> row;
    const struct {
      const char* label;
      int button, kind;
    } birthdays[] = {
        {"先生生日", IDC_EDITLIST_HUSBAND_BIRTHDAY, IDC_EDITLIST_HUSBAND_BIRTHDAY_KIND},
        {"小姐生日", IDC_EDITLIST_WIFE_BIRTHDAY, IDC_EDITLIST_WIFE_BIRTHDAY_KIND},
        {"宝宝生日", IDC_EDITLIST_BABY_BIRTHDAY, IDC_EDITLIST_BABY_BIRTHDAY_KIND},
    };
    for (const auto& b : birthdays) {
      HWND label = ChildWithText(d->m_hWnd, b.label);
      HWND button = ::GetDlgItem(d->m_hWnd, b.button), kind = ::GetDlgItem(d->m_hWnd, b.kind);
      ASSERT_TRUE(label && button && kind) << b.label;
      EXPECT_GE(placed(label).Width(), TextExtentIn(label, b.label).cx) << b.label;
      EXPECT_GE(placed(button).Width(),
                TextExtentIn(button, WidestDigits(button, "2000-12-31")).cx + 2 * (edge + 2))
          << b.label;
      EXPECT_GE(placed(kind).Width(), borders(kind) + TextExtentIn(kind, "公历").cx + 2 * 2) << b.label;
      for (HWND w : {label, button, kind}) row.push_back(placed(w));
    }
    for (size_t i = 1; i < row.size(); ++i) EXPECT_GE(row[i].left, row[i - 1].right) << i;
    for (const CRect& r : row)
      EXPECT_LE(std::abs(r.CenterPoint().y - row[1].CenterPoint().y), 4) << "one row";
    HWND appointments = ChildWithText(d->m_hWnd, "预约");
    ASSERT_NE(appointments, nullptr);
    EXPECT_LT(row.back().right, placed(appointments).left);

    HWND flagLabel = ChildWithText(d->m_hWnd, "送婚期服装否");
    HWND flag = ::GetDlgItem(d->m_hWnd, IDC_EDITLIST_WEDDING_COSTUME_FLAG);
    ASSERT_TRUE(flagLabel && flag);
    // Its text fills the label: the box keeps a gap from it as the other
    // fields keep from theirs, its right edge in the column's.
    EXPECT_GE(placed(flag).left - (placed(flagLabel).left + TextExtentIn(flagLabel, "送婚期服装否").cx), 6);
    EXPECT_GE(placed(flag).left, placed(flagLabel).right);
    EXPECT_EQ(placed(flag).right, placed(::GetDlgItem(d->m_hWnd, IDC_EDITLIST_SMS)).right);

    auto* sources = static_cast<CListCtrl*>(d->GetDlgItem(IDC_EDITLIST_SOURCES));
    ASSERT_GT(sources->GetItemCount(), 0);
    CRect client;
    sources->GetClientRect(&client);
    EXPECT_LE(sources->GetColumnWidth(0) + sources->GetColumnWidth(1), client.Width());
    EXPECT_EQ(sources->GetStyle() & WS_HSCROLL, 0u);
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_editlist dialog;
  dialog.DoModal();
}

// The scenic spot's box shows its longest spot whole beside the button,
// taking the room from its short label, its right edge in the column's; a
// spot too long for that room shows whole in the dropped list.
TEST_F(CustomerEditScreenTest, TheScenicSpotBoxAndItsListShowTheLongestSpotWhole) {
  const struct {
    std::list<CString> spots;
    const char* longest;
    bool fitsTheBox;
  } cases[] = {
      {{"古镇", "*海滨公园"}, "*海滨公园", true},
      {{"古镇", "*海滨公园北门停车场东侧大草坪"}, "*海滨公园北门停车场东侧大草坪", false},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.longest);
    g_ScenicSpots = c.spots;
    g_ColCustomer[0].strValue.Empty();
    ModalScript script;
    script.Queue([&c](CWnd* d) {
      auto placed = [&](HWND w) {
        CRect r;
        ::GetWindowRect(w, &r);
        d->ScreenToClient(&r);
        return r;
      };
      HWND box = ::GetDlgItem(d->m_hWnd, IDC_EDITLIST_SCENIC_SPOT);
      HWND label = ChildWithText(d->m_hWnd, "外景地");
      ASSERT_TRUE(box && label);
      CRect window, client;
      ::GetWindowRect(box, &window);
      ::GetClientRect(box, &client);
      const int text = TextExtentIn(box, c.longest).cx;
      const int beside = client.Width() - ::GetSystemMetrics(SM_CXVSCROLL);
      EXPECT_EQ(beside >= text + 2, c.fitsTheBox) << beside << " for " << text;
      EXPECT_GE(placed(box).left, placed(label).left + TextExtentIn(label, "外景地").cx);
      EXPECT_GE(placed(box).left, placed(label).right);
      EXPECT_EQ(placed(box).right, placed(::GetDlgItem(d->m_hWnd, IDC_EDITLIST_SMS)).right);
      const int dropped = static_cast<int>(::SendMessage(box, CB_GETDROPPEDWIDTH, 0, 0));
      EXPECT_GE(dropped, text + ::GetSystemMetrics(SM_CXVSCROLL) + 2);
      ModalScript::Press(d, IDCANCEL);
    });
    dlg_editlist dialog;
    dialog.DoModal();
  }
  g_ScenicSpots.clear();
}

// The columns of a rectangle of the screen that hold a dark pixel: the
// first and one past the last, {0, 0} when none does.
std::pair<int, int> DarkColumns(const CRect& screenRect) {
  pagetest::ScreenPixel(0, 0);  // composes the screen once
  auto screen = platform::ScreenSurface();
  std::pair<int, int> ink(0, 0);
  for (int x = screenRect.left; x < screenRect.right; ++x)
    for (int y = screenRect.top; y < screenRect.bottom; ++y) {
      const COLORREF c = screen->ToColor(screen->Get(x, y));
      if (GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80) {
        if (ink.second == 0) ink.first = x;
        ink.second = x + 1;
        break;
      }
    }
  return ink;
}

// How wide the ink of a text is, drawn whole in a window's font.
int InkWidthOfText(HWND window, const char* text) {
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  constexpr int kWidth = 400, kHeight = 40;
  bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  HGDIOBJ oldFont =
      ::SelectObject(mem.GetSafeHdc(), reinterpret_cast<HGDIOBJ>(::SendMessage(window, WM_GETFONT, 0, 0)));
  mem.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
  mem.SetTextColor(RGB(0, 0, 0));
  mem.SetBkMode(TRANSPARENT);
  mem.TextOut(2, 2, text);
  int first = -1, last = -1;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
      if (GetRValue(mem.GetPixel(x, y)) < 0x80) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  ::SelectObject(mem.GetSafeHdc(), oldFont);
  mem.SelectObject(oldBitmap);
  return first < 0 ? 0 : last - first + 1;
}

// A record's own scenic spot shows starred in the box; the box fits it
// whole, whether the spots' list is empty or holds the same spot unstarred:
// its field's ink is as wide as the starred name's drawn alone.
TEST_F(CustomerEditScreenTest, TheScenicSpotBoxShowsTheRecordsOwnSpotWhole) {
  const std::list<CString> lists[] = {{}, {"古镇", "海滨公园"}};
  const int id = recordtest::AddCustomer({{"客户编号", "000000007"},
                                          {"先生姓名", "赵刚"},
                                          {"小姐姓名", "孙丽"},
                                          {"外景地", "海滨公园"},
                                          {"套系内容", ""}});
  Open();
  for (const auto& spots : lists) {
    SCOPED_TRACE(spots.size());
    g_ScenicSpots = spots;
    g_ColCustomer[0].strValue.Format("%d", id);
    ModalScript script;
    script.Queue([](CWnd* d) {
      d->ShowWindow(SW_SHOW);
      d->UpdateWindow();
      HWND box = ::GetDlgItem(d->m_hWnd, IDC_EDITLIST_SCENIC_SPOT);
      ASSERT_NE(box, nullptr);
      CString shown;
      d->GetDlgItemText(IDC_EDITLIST_SCENIC_SPOT, shown);
      EXPECT_STREQ(shown.GetString(), "*海滨公园");
      pagetest::SaveScreen("customer_edit_own_spot.png");
      // The field: inside the box's edge, left of its button.
      CRect field;
      ::GetClientRect(box, &field);
      field.right -= ::GetSystemMetrics(SM_CXVSCROLL);
      field.DeflateRect(::GetSystemMetrics(SM_CXEDGE) + 1, ::GetSystemMetrics(SM_CYEDGE) + 1);
      ::MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&field), 2);
      const std::pair<int, int> ink = DarkColumns(field);
      EXPECT_EQ(ink.second - ink.first, InkWidthOfText(box, "*海滨公园"))
          << "the field's ink from " << ink.first << " to " << ink.second << " in " << field.left << ".."
          << field.right;
      ModalScript::Press(d, IDCANCEL);
    });
    dlg_editlist dialog;
    dialog.DoModal();
  }
  g_ScenicSpots.clear();
}

// Long texts of the record show whole, the record's own when the dialog
// opens and the other desk's, stored since this desk opened it and loaded
// by 是 in the question: the text's ink in the box's field (the button's
// face) is all of it. The scenic spot's box takes room from the card
// numbers' labels and boxes of its row (a spot longer than that shows whole
// in the dropped list), the package's box and the wedding costume's button
// from the labels of their row.
TEST_F(CustomerEditScreenTest, TheRecordsOwnAndTheOtherDesksLongTextsShowWhole) {
  struct Case {
    const char* field;
    const char* theirs;
    int control;
    const char* shown;  // starred where the pick list lacks it
  } const cases[] = {
      {"外景地", "海滨公园南门外长沙滩B", IDC_EDITLIST_SCENIC_SPOT, "*海滨公园南门外长沙滩B"},
      {"套系", "豪华婚纱套", IDC_EDITLIST_PACKAGE, "*豪华婚纱套"},
      {"婚期服装", "WD2026-A0123456789", IDC_EDITLIST_WEDDING_COSTUME, "WD2026-A0123456789"},
  };
  const int id =
      recordtest::AddCustomer({{"客户编号", "000000007"}, {"咨询日期", "2026-05-01"}, {"套系金额", "3000"}});
  Open();
  for (const Case& c : cases) {
    for (const bool other : {false, true}) {
      SCOPED_TRACE(std::string(c.field) + (other ? ", the other desk's" : ", the record's own"));
      CString reset;
      reset.Format(
          "update list set 外景地='海滨公园',套系='A套',送婚期服装否='是',婚期服装='A001' where ID=%d", id);
      Run(reset);
      CString change;
      change.Format("update list set %s='%s' where ID=%d", c.field, c.theirs, id);
      if (!other) Run(change);
      Select({0});
      boxes_->Clear();
      std::string shown;
      int inkShown = 0, inkOfText = 0, dropped = 0;
      ModalScript script;
      script.Queue([&](CWnd* d) {
        if (other) {
          apptest::OtherConnection(dir_.File("db.mdb"))
              .Exec(reinterpret_cast<const char8_t*>(platform::GbkToUtf8(change.GetString()).c_str()));
          boxes_->QueueAnswer(IDYES);
          ModalScript::Press(d, IDOK);
        }
        HWND control = ::GetDlgItem(d->m_hWnd, c.control);
        d->ShowWindow(SW_SHOW);
        d->UpdateWindow();
        if (c.control == IDC_EDITLIST_SCENIC_SPOT && other) pagetest::SaveScreen("customer_edit_long_spot.png");
        CString text;
        d->GetDlgItemText(c.control, text);
        shown = text.GetString();
        // A box's field beside its button, a button's face inside its
        // edges; the text's ink there is as wide as the text drawn alone.
        const bool box = c.control != IDC_EDITLIST_WEDDING_COSTUME;
        CRect field;
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (box && ::GetComboBoxInfo(control, &info)) {
          field = info.rcItem;
        } else {
          ::GetClientRect(control, &field);
          field.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
        }
        ::MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&field), 2);
        const std::pair<int, int> ink = DarkColumns(field);
        inkShown = ink.second - ink.first;
        inkOfText = InkWidthOfText(control, c.shown);
        dropped = box ? static_cast<int>(::SendMessage(control, CB_GETDROPPEDWIDTH, 0, 0)) : inkOfText;
        ModalScript::Press(d, IDCANCEL);
      });
      page_->EditSelected();
      EXPECT_EQ(BoxTexts().size(), other ? 1u : 0u);
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(inkShown, inkOfText);
      EXPECT_GE(dropped, inkOfText);
    }
  }
}

TEST_F(CustomerEditScreenTest, LoadedRecord) {
  const int id = recordtest::AddCustomer({{"客户编号", "000000005"},
                                          {"先生姓名", "王明"},
                                          {"小姐姓名", "李华"},
                                          {"咨询日期", "2026-05-01"},
                                          {"拍摄日期", "2026-05-20"},
                                          {"看样日期", "1940-01-01"},
                                          {"看版日期", "1940-01-01"},
                                          {"试装日期", "1940-01-01"},
                                          {"取件日期", "1940-01-01"},
                                          {"佳期", "1940-01-01"},
                                          {"先生生日", "1990-03-04"},
                                          {"小姐生日", "1940-01-01"},
                                          {"宝宝生日", "1940-01-01"},
                                          {"先生生日类型", "农历"},
                                          {"小姐生日类型", "公历"},
                                          {"宝宝生日类型", "公历"},
                                          {"门市", "未选择"},
                                          {"摄影师", "老王"},
                                          {"新娘装", "否"},
                                          {"送婚期服装否", "否"},
                                          {"订金", "1000"},
                                          {"套系金额", "3000"},
                                          {"服装", "婚纱 2 一区 A001<>礼服 1 二区 B7"},
                                          {"套系", "婚纱A套"},
                                          {"套系内容", "3|照片 × 30|未填写<>1|相册 × 1|2026-05-02<>0|相框 × 2|未填写<>"}});
  Open();
  g_ColCustomer[0].strValue.Format("%d", id);
  ModalScript script;
  script.Queue([](CWnd* d) {
    d->ShowWindow(SW_SHOW);
    d->UpdateWindow();
    pagetest::SaveScreen("customer_edit_loaded.png");
    // Three rows in alternating bands, the product texts drawn in them,
    // nothing below.
    auto* grid = static_cast<ControlListView*>(d->GetDlgItem(IDC_EDITLIST_GRID));
    const COLORREF bands[] = {kBandColor, kWhite, kBandColor, kWhite};
    for (int r = 0; r < 4; ++r) {
      const CRect cell = grid->GetCellRect(r, 1);
      EXPECT_EQ(PixelIn(grid, cell.right - 3, cell.top + 3), bands[r]) << "row " << r;
      EXPECT_EQ(HasDarkPixel(grid, cell), r < 3) << "row " << r;
    }
    ModalScript::Press(d, IDCANCEL);
  });
  dlg_editlist dialog;
  dialog.DoModal();
}

}  // namespace
