// The printer output class: pages laid out in points (1/72 inch), converted
// to the chosen printer's device units with the printer's own resolution.
// It picks the printer (the print dialog, or a name), opens and closes the
// document and its pages, and draws lines and text. Every drawing call takes
// a flag to preview: then it draws into the owner's preview surface, a
// memory DC of the printer page's size in pixels, with the same conversion,
// so the surface receives a pixel-exact image of the printed page.
//
// Order of use: SelectPrinter -> StartDocument -> StartPage ... EndPage (or
// NewPage) for each page -> EndDocument. A preview needs only SelectPrinter,
// StartDocument (for the page size) and a preview surface.
#pragma once

#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_gdi.h"

class CPrintDialog;

class CPrintRX {
 public:
  // Errors kept in m_nError.
  enum { kErrorStartPage = 7, kErrorCreateDC = 8 };
  enum { kMaxFontSets = 10, kFontsPerSet = 4 };
  // The fonts of a set.
  enum { kFontBody, kFontBodyBold, kFontLarge, kFontLargeBold };
  // DrawTextInRect's alignment flags.
  enum { kAlignCentre = 1, kAlignMiddle = 2, kAlignRight = 4 };

  CPrintRX();
  virtual ~CPrintRX();
  CPrintRX(const CPrintRX&) = delete;
  CPrintRX& operator=(const CPrintRX&) = delete;

  // A font of `size` points and `face` selected into the printer DC or the
  // preview surface; the font selected there before is deleted.
  virtual int SetFont(int size, LPCSTR face, bool toPreview);
  // Takes three values and keeps nothing; answers 0.
  virtual int Reserved(int, int, int) { return 0; }

  // The print dialog without a name (-1 when cancelled), else a DC for the
  // named printer (-1 and error 8 when there is none). Adds the default
  // font set.
  int SelectPrinter(LPCSTR name, int copies);
  // Opens the document and reads the printable area.
  int StartDocument();
  // Ends the document and lets go of the printer's DC.
  int EndDocument();
  // -1 and error 7 when the printer refuses the page.
  int StartPage();
  int EndPage();
  void NewPage();
  // Whitens the preview surface over the page.
  int ClearPreview();
  int GetPageWidth(bool deviceUnits) const;
  int GetPageHeight(bool deviceUnits) const;
  // Margins in points; only values above 0 replace one. Moves to the top
  // left margin.
  int SetMargins(int top, int bottom, int left, int right);
  void MoveTo(int x, int y);
  int AddFontSet(LOGFONTA* description);
  int AddFont(int height, LPCSTR face);
  int DrawLine(int x1, int y1, int x2, int y2, bool toPreview);
  int DrawLineWithPen(int x1, int y1, int x2, int y2, CPen* pen, bool toPreview);
  // Writes `text` in `rect` (points) as `flags` align it; a and b are unused.
  int DrawTextInRect(LPCSTR text, const RECT& rect, int a, int b, int flags, bool toPreview);
  int TextOutAtCurrent(LPCSTR text, bool toPreview);
  // The text's size in points on the printer with its current font.
  int GetTextExtentPoints(LPCSTR text, SIZE* size);

  void SetSetting(int value) { m_nSetting = value; }
  int GetSetting() const { return m_nSetting; }
  // The surface drawn on with the flag to preview; the font SetFont left
  // on the one it replaces is deleted.
  void SetPreviewSurface(CDC* surface);
  CDC* GetPreviewSurface() const { return m_pPreview; }
  int GetError() const { return m_nError; }
  int GetCopies() const { return m_nCopies; }
  int GetFontSetCount() const { return m_nFontSets; }
  CFont* GetFontOfSet(int set, int which) const;
  CDC* GetPrinterDC() { return &m_dcPrinter; }
  POINT GetCurrentPosition() const { return POINT{m_nCurX, m_nCurY}; }

 private:
  int DevX(int points) const;
  int DevY(int points) const;
  int DpiX() const;
  int DpiY() const;
  // The preview surface or the printer DC; null when previewing without a surface.
  CDC* Target(bool toPreview);
  void MoveToMargins();
  // Selects the stock font into `dc` and deletes `*font` when SetFont left
  // it there.
  static void ReleaseFont(CDC* dc, HFONT* font);

  CDC* m_pPreview = nullptr;
  int m_nMarginLeft = 0, m_nMarginTop = 0, m_nMarginRight = 0, m_nMarginBottom = 0;
  CDC m_dcPrinter;
  HDC m_hPrinterDC = nullptr;
  CDC m_dcCreated;
  CFont* m_fonts[kMaxFontSets][kFontsPerSet] = {};
  int m_nFontSets = 0;
  int m_nCurrentFontSet = 0;
  int m_reserved[10] = {};
  int m_nCopies = 1;
  int m_nPageWidth = 0, m_nPageHeight = 0;
  int m_nCurY = 0, m_nCurX = 0;
  int m_nSetting = 0;
  int m_nFlag = 1;
  int m_nError = 0;
  CPrintDialog* m_pPrintDlg = nullptr;
  // The DC the print dialog made; deleted with this object once let go.
  HDC m_hDialogDC = nullptr;
  // The fonts SetFont selected last into the printer DC and the preview.
  HFONT m_hPrinterFont = nullptr;
  HFONT m_hPreviewFont = nullptr;
};
