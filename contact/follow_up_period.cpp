/*
 * Sizes the period row of a follow-up strip. FitPeriodRow looks up the group, both labels and the
 * four pickers in the strip, pairs each label and picker with a needed width, and hands the cells
 * in left-to-right order to FitRowInGroup.
 */
#include "contact/follow_up_period.h"

#include "app/res/contact_ids.h"
#include "controls/fit_to_text.h"
#include "platform/user/user.h"

namespace {

constexpr const char* kGroupCaption = "回访时间段";
constexpr const char* kFromLabel = "从";
constexpr const char* kToLabel = "到";
constexpr const char* kWidestDate = "2000-12-31";
constexpr const char* kWidestTime = "23:59:59";
// Between a label's text and the picker after it.
constexpr int kLabelGap = 2;

// The label is found by its own text, so the constants above must equal the strip's captions. A
// label that is not found gets width 0.
FitCell LabelCell(HWND strip, const char* text) {
  HWND label = ChildWithText(strip, text);
  return FitCell{label, nullptr, label ? TextExtentIn(label, text).cx + kLabelGap : 0};
}

FitCell PickerCell(HWND strip, int id, const char* widest) {
  HWND picker = ::GetDlgItem(strip, id);
  return FitCell{picker, nullptr, WidthBesideButton(picker, widest)};
}

}  // namespace

// The controls must exist before this runs, since every cell is looked up in the strip's window.
void FitPeriodRow(HWND strip) {
  FitRowInGroup(ChildWithText(strip, kGroupCaption),
                {{LabelCell(strip, kFromLabel)},
                 {PickerCell(strip, IDC_CALLFIND_FROM_DATE, kWidestDate)},
                 {PickerCell(strip, IDC_CALLFIND_FROM_TIME, kWidestTime)},
                 {LabelCell(strip, kToLabel)},
                 {PickerCell(strip, IDC_CALLFIND_TO_DATE, kWidestDate)},
                 {PickerCell(strip, IDC_CALLFIND_TO_TIME, kWidestTime)}},
                0);
}
