// The date picker's state, shared by its messages, field editing, painting
// and drop-down calendar.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/datetime.h"
#include "platform/comctl/datetime_format.h"
#include "platform/comctl/updown.h"

namespace platform::dtp {

struct Picker : cc::CommonState {
  HWND hwnd = nullptr;
  DWORD style = 0;

  SYSTEMTIME st{};
  bool checked = true;  // false: DTS_SHOWNONE with no date
  DWORD rangeFlags = 0;
  SYSTEMTIME rangeMin{}, rangeMax{};

  bool customFormat = false;
  std::u16string format;
  std::vector<Field> fields;
  std::map<std::u16string, SIZE> callbackSizes;  // DTN_FORMATQUERY answers
  int cur = -1;  // the selected field (an index into `fields`), -1: none

  // Digits typed into the selected field and not yet complete.
  int pendValue = 0, pendCount = 0;
  void ClearPending() { pendValue = pendCount = 0; }

  COLORREF mcColors[6] = {};
  HFONT mcFont = nullptr;

  HWND cal = nullptr;  // the dropped calendar
  bool hasFocus = false;
  bool buttonDown = false;   // the drop button pressed by the mouse
  int spinPressed = 0;       // +1 / -1 while a spin half is held
  HWND spin = nullptr;       // DTS_UPDOWN's up-down control at the right
  HWND edit = nullptr;       // DTS_APPCANPARSE's edit box

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  bool UpDown() const { return (style & DTS_UPDOWN) != 0; }
  bool ShowNone() const { return (style & DTS_SHOWNONE) != 0; }
  bool Editable() const { return checked && IsWindowEnabled(hwnd); }

  // Format and texts (datetime.cpp).
  void SetFormat(const std::u16string* picture);
  std::u16string Text(size_t field);
  std::u16string WholeText();

  // Geometry (datetime_paint.cpp), client coordinates.
  RECT CheckRect() const;
  RECT ButtonRect() const;
  RECT TextArea() const;
  std::vector<RECT> FieldRects(HDC dc);
  int FieldAt(POINT pt);
  void Paint(HDC dc);

  // Values (datetime.cpp).
  bool InRange(const SYSTEMTIME& s) const;
  SYSTEMTIME Clamp(const SYSTEMTIME& s) const;
  // Takes `s` as the new value from the user: clamped to the range, with
  // DTN_DATETIMECHANGE when it changed.
  void UserSet(const SYSTEMTIME& s);
  void UserCheck(bool on);
  void NotifyChange();

  // The up-down child of DTS_UPDOWN (datetime.cpp): made or removed with the
  // style, kept over the button rectangle, enabled while the value can be
  // stepped.
  void SyncSpin();
  bool OnSpinDelta(const NMUPDOWN* nm);

  // Field editing (datetime_edit.cpp).
  bool OnKeyDown(UINT vk);
  bool OnChar(WCHAR ch);
  void SelectField(int index);
  void MoveField(int dir);
  void FinishPending();
  void StepField(int delta);

  // The drop-down (datetime_drop.cpp).
  void DropDown();
  void CloseUp(bool pick);
  void OnCalendarNotify(NMHDR* nm);

  // Free-text entry under DTS_APPCANPARSE (datetime_drop.cpp).
  void BeginUserString(WCHAR first);
  void EndUserString(bool accept);
};

Picker* FromHwnd(HWND hwnd);

}  // namespace platform::dtp
