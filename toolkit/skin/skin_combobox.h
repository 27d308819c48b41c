// The skin objects of combo boxes, date-time pickers and month calendars.
// A combo box paints its text itself into the skin's buffer; the skin then
// draws the border and the drop-down button of its COMBOBOX class over it.
// The date-time picker does the same, with the check box of DTS_SHOWNONE
// from the BUTTON class. The month calendar (the picker's drop-down among
// them) takes only the skin's colours. A combo box's list is a list box
// window with the list box's object.
#pragma once

#include "toolkit/skin/skin_object_frame.h"

// Common-controls versions from which a date-time picker draws its own
// themed border (6.10, or 5.52 on the 5 line).
inline constexpr DWORD kSkinComCtlVersion610 = 0x6000A;
inline constexpr DWORD kSkinComCtlVersion552 = 0x50034;

class CKTSkinObjectComboBox : public CKTSkinObjectFrame {
 public:
  CKTSkinObjectComboBox();
  static CKTSkinObject* Create() { return new CKTSkinObjectComboBox; }
  // WM_CTLCOLORSTATIC when disabled or its edit is read-only.
  UINT GetCtlColorMessage() override;
  virtual void DrawComboBox(CDC* pDC);
  // The field of a focused drop-down list with no item chosen, drawn over
  // the platform's selection bar: its own colour and the focus rectangle.
  void ClearEmptyFocusedField(HDC dc, const CRect& client, const CRect& strip, HBRUSH brush);
  // The drop-down list window, through the platform's GetComboBoxInfo
  // looked up by name (null when it is not there).
  HWND GetListWindow() const;
  BOOL IsHot() const { return m_bHot; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The state of the COMBOBOX parts.
  virtual int GetPartState();
  void DrawSimpleBorder(CDC* pDC);
  void OnMouseAt(CPoint pt);

  BOOL m_bHot = FALSE;
  BOOL m_bNativePainting = FALSE;
};

class CKTSkinObjectDateTime : public CKTSkinObjectComboBox {
 public:
  CKTSkinObjectDateTime();
  static CKTSkinObject* Create() { return new CKTSkinObjectDateTime; }
  void DrawComboBox(CDC* pDC) override;
  void DrawFrame(CDC* pDC) override;
  void RefreshMetrics() override;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  int GetPartState() override;
  bool IsModernBorder() const;
};

class CKTSkinObjectMonthCal : public CKTSkinObjectFrame {
 public:
  static CKTSkinObject* Create() { return new CKTSkinObjectMonthCal; }
  void RefreshMetrics() override;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The calendar colours of the skin, for MCM_SETCOLOR or DTM_SETMCCOLOR.
void KTSkinSetCalendarColors(CKTSkinObject* object, HWND hwnd, UINT setColorMessage);
