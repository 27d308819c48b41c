// The order and voucher print dialog: one page, the studio's form picture
// with the saved customer record's values where a format file puts them,
// previewed zoomed and dragged, and printed on a printer the user picks.
//
//   print_order_dlg.cpp   the dialog: buffers, preview, zoom, drag, printing
//   print_order_page.cpp  the page: format files, item texts, DrawPage
//
// Format files (P_FMT\DING_DAN.ini for the order, P_FMT\PING_ZHENG.ini for
// the voucher, in the program's folder): section [POS] with
// "item=x,y,width,height,font" per field (item: a customer column 0-59, -1
// the balance, -2 the amount paid now; other negative items print nothing,
// 60 and above are skipped), section [TAOXI] with one "key=x,y,width,height,
// font" per package line, filled in file order. Numbers are page units: a
// pixel of the 96-dpi preview, a hundredth of an inch on paper.
#pragma once

#include <list>
#include <map>
#include <vector>

#include "app/res/reports_ids.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_std.h"

namespace Gdiplus {
class Graphics;
class Font;
class StringFormat;
class SolidBrush;
}  // namespace Gdiplus
class CBufferDC;

// One placed text, in page units; `item` is the [POS] entry's key.
struct PrintPosition {
  int x = 0, y = 0, width = 0, height = 0;
  int font = 0;
  int item = 0;
};

// A font of the page: colour, face and size, format and brush.
struct CPrintFont {
  CPrintFont(DWORD argb, float points);
  ~CPrintFont();
  CPrintFont(const CPrintFont&) = delete;
  CPrintFont& operator=(const CPrintFont&) = delete;
  DWORD color;
  Gdiplus::Font* font;
  Gdiplus::StringFormat* format;
  Gdiplus::SolidBrush* brush;
};

class dlg_print_dingdan : public CDialog {
 public:
  enum { IDD = IDD_DLG_PRINT_DINGDAN };
  static const int kModeVoucher = 1;
  static const int kStripHeight = 25;  // the controls' strip above the preview
  static const int kDragTimer = 0;
  static const UINT kDragPeriodMs = 100;

  explicit dlg_print_dingdan(CWnd* pParent = nullptr);
  ~dlg_print_dingdan() override;

  // Draws the whole page: the preview's page buffer and the printer alike.
  void DrawPage(Gdiplus::Graphics* g);
  // Reads the mode's format file into the two position lists.
  void LoadFormat();
  // The text of a [POS] item from the current customer values; false for
  // items that are skipped (60 and above).
  static bool ItemText(int item, CString* text);
  // The package lines of a 套系内容 value: the item name of each entry of
  // three fields, an empty line for any other entry.
  static std::vector<CString> PackageLines(const CString& content);

  std::map<int, CPrintFont*> m_fonts;
  BYTE m_bInitialised = 0;
  CPoint m_dragMouse;
  CPoint m_dragOffset;
  CBufferDC* m_pView = nullptr;
  CBufferDC* m_pPage = nullptr;
  BYTE m_bInTimer = 0;
  int m_nPageWidth = 0;
  int m_nPageHeight = 0;
  int m_nOffsetX = 0;
  int m_nOffsetY = 0;
  std::list<PrintPosition> m_fields;    // [POS], last line of the file first
  std::list<PrintPosition> m_packages;  // [TAOXI], in file order
  int m_nMode = 0;
  CComboBox m_zoom;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPrint();
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnZoomChange();
  DECLARE_MESSAGE_MAP()

 private:
  void CreatePageBuffer();
  void CreateViewBuffer();
  void RenderView();
  double Zoom();
  const CPrintFont* FontOf(int index) const;
  void DrawText(Gdiplus::Graphics* g, const CString& text, const PrintPosition& at);
  // A package line in its place, with its font's leading: a font whose
  // line spacing is more than the place's height is drawn smaller, so
  // lines placed one place-height apart never run into each other.
  void DrawPackageLine(Gdiplus::Graphics* g, const CString& text, const PrintPosition& at);
};
