// The record dialog's controls fitted to the texts they show in the
// program's font: the birthday row (dates, calendar kinds and their labels),
// the wedding-costume flag beside its long label, and the names' column of
// the two check lists.
#include <algorithm>

#include "controls/fit_to_text.h"
#include "records/customer_edit_dlg.h"

namespace {

// Clear of a button's face edge on either side of its text, inside an
// edit's border, and after a label's text.
constexpr int kButtonRoom = 4;
constexpr int kEditRoom = 2;
constexpr int kLabelGap = 2;
// The widest texts the birthday row shows.
constexpr const char* kWidestDate = "2000-12-31";
constexpr const char* kWidestKind = "公历";
// The flag's widest choice.
constexpr const char* kWidestFlag = "否";

FitCell LabelColumn(HWND dialog, const char* text) {
  HWND label = ChildWithText(dialog, text);
  return FitCell{label, nullptr, label ? TextExtentIn(label, text).cx + kLabelGap : 0};
}

}  // namespace

void dlg_editlist::FitControlsToTexts() {
  HWND dialog = m_hWnd;
  // The birthday row: each date button and its kind box after its label;
  // the labels give what they do not need to the buttons and boxes.
  std::vector<std::vector<FitCell>> row;
  const struct {
    const char* label;
    int button;
    int kind;
  } birthdays[] = {
      {"先生生日", IDC_EDITLIST_HUSBAND_BIRTHDAY, IDC_EDITLIST_HUSBAND_BIRTHDAY_KIND},
      {"小姐生日", IDC_EDITLIST_WIFE_BIRTHDAY, IDC_EDITLIST_WIFE_BIRTHDAY_KIND},
      {"宝宝生日", IDC_EDITLIST_BABY_BIRTHDAY, IDC_EDITLIST_BABY_BIRTHDAY_KIND},
  };
  for (const auto& b : birthdays) {
    HWND button = ::GetDlgItem(dialog, b.button), kind = ::GetDlgItem(dialog, b.kind);
    row.push_back({LabelColumn(dialog, b.label)});
    row.push_back({{button, nullptr, WidthForText(button, WidestDigits(button, kWidestDate), kButtonRoom)}});
    row.push_back({{kind, kWidestKind, WidthForText(kind, kWidestKind, kEditRoom)}});
  }
  FitColumnsToTexts(row, 0);

  // The wedding-costume flag: its label's text ends before the box.
  HWND flag = ::GetDlgItem(dialog, IDC_EDITLIST_WEDDING_COSTUME_FLAG);
  FitColumnsToTexts(
      {{LabelColumn(dialog, "送婚期服装否")}, {{flag, nullptr, WidthBesideButton(flag, kWidestFlag)}}}, 0);
}

void dlg_editlist::FitCheckListColumn(CListCtrl& list) {
  // The scroll bars first follow the rows alone; the names' column then
  // fills what the check boxes' column leaves of the client area, so that
  // no horizontal scroll bar covers the last row.
  list.SetColumnWidth(1, 1);
  CRect client;
  list.GetClientRect(&client);
  list.SetColumnWidth(1, std::max<int>(1, client.Width() - list.GetColumnWidth(0)));
}
