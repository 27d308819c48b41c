// The record dialog's controls fitted to the texts they show in the
// program's font: the birthday row (dates, calendar kinds and their labels),
// the wedding-costume flag beside its long label, the wedding costume's
// number and the package's box in their row, the scenic spot's box (with
// room from the card numbers beside it) and its dropped list to the spots
// it offers, and the names' column of the two
// check lists. The fit runs when the dialog opens and again whenever texts
// of the record come into the controls (another program's, loaded after the
// question about its change; a costume picked), and only ever grows.
#include <algorithm>

#include "controls/fit_to_text.h"
#include "records/customer_edit_dlg.h"

namespace {

// Clear of a button's face edge on either side of its text, inside an
// edit's border, and after a label's text; a label whose text fills its
// whole rectangle keeps the wider gap from the field beside it.
constexpr int kButtonRoom = 4;
constexpr int kEditRoom = 2;
constexpr int kLabelGap = 2;
constexpr int kFieldGap = 8;
// Inside the scenic spots' dropped list, left and right of a spot's text.
constexpr int kListItemRoom = 3;
// The widest texts the birthday row shows.
constexpr const char* kWidestDate = "2000-12-31";
constexpr const char* kWidestKind = "公历";
// The flag's widest choice.
constexpr const char* kWidestFlag = "否";
// What the wedding costume's button shows when no costume is chosen.
constexpr const char* kNoCostume = "未填写";
// The widest card number the card boxes show (numbers are padded to nine
// digits).
constexpr const char* kWidestCardNumber = "000000000";

FitCell LabelColumn(HWND dialog, const char* text, int gap = kLabelGap) {
  HWND label = ChildWithText(dialog, text);
  return FitCell{label, nullptr, label ? TextExtentIn(label, text).cx + gap : 0};
}

// The widest text the combo box shows in its font, of its items and of
// what its field holds, and that text; 0 when it shows none.
int WidestText(HWND combo, CString* widest) {
  int width = 0;
  auto measure = [&](const CString& text) {
    const int cx = text.IsEmpty() ? 0 : TextExtentIn(combo, text.GetString()).cx;
    if (cx > width) {
      width = cx;
      *widest = text;
    }
  };
  const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
    if (length <= 0) continue;
    CString item;
    ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                  reinterpret_cast<LPARAM>(item.GetBuffer(length + 1)));
    item.ReleaseBuffer();
    measure(item);
  }
  const int length = ::GetWindowTextLength(combo);
  if (length > 0) {
    CString text;
    ::GetWindowText(combo, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    measure(text);
  }
  return width;
}

// The width a card number's box needs: the widest padded number, or the
// number it holds when that is longer.
int CardNumberWidth(HWND edit) {
  CString number;
  const int length = ::GetWindowTextLength(edit);
  if (length > 0) {
    ::GetWindowText(edit, number.GetBuffer(length + 1), length + 1);
    number.ReleaseBuffer();
  }
  return std::max(WidthForText(edit, WidestDigits(edit, kWidestCardNumber), kEditRoom),
                  WidthForText(edit, number.GetString(), kEditRoom));
}

// The control's rectangle in the dialog's client area.
CRect PlaceIn(HWND dialog, HWND control) {
  CRect r;
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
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

  // The wedding-costume flag: its label's text, which fills the label, ends
  // clear of the box.
  HWND flag = ::GetDlgItem(dialog, IDC_EDITLIST_WEDDING_COSTUME_FLAG);
  FitColumnsToTexts({{LabelColumn(dialog, "送婚期服装否", kFieldGap)},
                     {{flag, nullptr, WidthBesideButton(flag, kWidestFlag)}}},
                    0);

  FitCostumeAndPackageRow();
  FitScenicSpots();
}

void dlg_editlist::FitCostumeAndPackageRow() {
  // The wedding costume's number and the package's name show whole, the
  // record's own as much as another program's: the button and the box take
  // what they need from the spare room of the labels in their row, the
  // package amount's edit kept where it is.
  HWND dialog = m_hWnd;
  HWND costume = ::GetDlgItem(dialog, IDC_EDITLIST_WEDDING_COSTUME);
  HWND package = ::GetDlgItem(dialog, IDC_EDITLIST_PACKAGE);
  HWND amount = ::GetDlgItem(dialog, IDC_EDITLIST_PACKAGE_AMOUNT);
  if (!costume || !package || !amount) return;
  CString number;
  GetDlgItemText(IDC_EDITLIST_WEDDING_COSTUME, number);
  const int costumeNeed = std::max(WidthForText(costume, kNoCostume, kButtonRoom),
                                   WidthForText(costume, number.GetString(), kButtonRoom));
  CString widestPackage;
  const int packageNeed = WidestText(package, &widestPackage) > 0 ? WidthBesideButton(package, widestPackage) : 0;
  FitColumnsToTexts({{LabelColumn(dialog, "婚期服装")},
                     {{costume, nullptr, costumeNeed}},
                     {LabelColumn(dialog, "套系")},
                     {{package, nullptr, packageNeed}},
                     {LabelColumn(dialog, "套系金额")},
                     {{amount, nullptr, PlaceIn(dialog, amount).Width()}}},
                    0);
}

void dlg_editlist::FitScenicSpots() {
  // The box takes what its longest spot needs from the spare room of its
  // row (its label's, and the card numbers' labels and boxes left of it,
  // each keeping what a card number needs), its right edge kept; a spot
  // longer still shows whole in the dropped list, which may reach past the
  // box. The record's own spot, starred, is one of them: the fit runs once
  // the record is in the box, and again once another program's spot came
  // in.
  HWND dialog = m_hWnd;
  HWND spots = ::GetDlgItem(dialog, IDC_EDITLIST_SCENIC_SPOT);
  HWND card = ::GetDlgItem(dialog, IDC_EDITLIST_CARD);
  HWND referrer = ::GetDlgItem(dialog, IDC_EDITLIST_REFERRER_CARD);
  const FitCell cardLabel = LabelColumn(dialog, "卡号");
  const FitCell referrerLabel = LabelColumn(dialog, "推荐人卡号");
  const FitCell label = LabelColumn(dialog, "外景地");
  if (!spots || !card || !referrer || !cardLabel.control || !referrerLabel.control || !label.control) return;
  CString widest;
  const int widestWidth = WidestText(spots, &widest);
  if (widestWidth == 0) return;
  std::vector<std::vector<FitCell>> row = {{cardLabel},
                                           {{card, nullptr, CardNumberWidth(card)}},
                                           {referrerLabel},
                                           {{referrer, nullptr, CardNumberWidth(referrer)}},
                                           {label}};
  int room = PlaceIn(dialog, spots).Width();
  for (const std::vector<FitCell>& column : row)
    room += std::max(0, PlaceIn(dialog, column.front().control).Width() - column.front().need);
  row.push_back({{spots, nullptr, std::min(WidthBesideButton(spots, widest.GetString()), room)}});
  FitColumnsToTexts(row, 0);
  const int listWidth = widestWidth + 2 * kListItemRoom + ::GetSystemMetrics(SM_CXVSCROLL) +
                        2 * ::GetSystemMetrics(SM_CXBORDER);
  ::SendMessage(spots, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(listWidth), 0);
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
