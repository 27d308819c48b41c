// The tooltip context: the one object through which a toolkit window (a
// command bar, a docking pane, a tab strip, a markup host) shows tooltips.
// The host passes its mouse and keyboard messages to the context; the
// context asks the host which tool lies under the cursor, keeps one tooltip
// window, registers the tool with it, relays the mouse event to it and
// cancels the tip on clicks and keys. It also owns the look all its tips
// share: the kind of window, style flags, fonts, colours, margins, maximum
// width, delays, title-and-description mode and tool images.
//
// Files:
//   tooltip_context.cpp         construction, settings, the window kinds and
//                               the tool records hosts fill in
//   tooltip_context_filter.cpp  the message filter, relaying, cancelling and
//                               the class library's per-module filter hook
//   tooltip_context_paint.cpp   the background of owner-drawn tips
//   tooltip_standard.cpp        CStandardToolTip, the common-controls kind
//
// Kinds 0, 1 and any unknown kind use the common-controls tooltip; kinds 2
// to 7 the toolkit's own window (tooltip_window.h) and the kinds derived
// from it (tooltip_kinds.h).
//
// Everything runs on the user-interface thread. The per-module filter and
// the module's current context are one per process, without locking.
#pragma once

#include "platform/afx/afx_ctrl_bars.h"
#include "platform/afx/afx_win.h"

class CKTImageManager;

// Bits of the context's own in a tool record's flags. Both are cleared
// before the record reaches the tooltip window.
#define KT_TTF_SHOWWHENINACTIVE 0x40000000  // shown while the host's top-level window is not active
#define KT_TTF_CONTEXTBITS 0xC0000000

// Bits of the toolkit's own in the tooltip style flags, beside the common
// control's TTS_ bits.
#define KT_TTS_RAISEDBORDER 0x1000    // frame lit at the top and left
#define KT_TTS_NOCLASSSHADOW 0x2000   // no drop shadow from the window class
#define KT_TTS_RESOURCELOOK 0x4000    // gradient and frame of the resource images

// The extension record of a 44-byte tool record (its lParam points to it).
// The context zeroes it before each hit test and frees the texts after.
struct CKTToolTipExtension {
  LPSTR pszDescription;            // heap copy, or null
  LPSTR pszTitle;                  // heap copy, or null
  CKTImageManager* pImageManager;  // source of the tool's image, or null
  RECT rcExclude;                  // tool-window client rectangle the tip goes below; empty: at the cursor
};

class CKTToolTipContext : public CCmdTarget {
 public:
  class CStandardToolTip;
  class CLunaToolTip;
  class CRichEditToolTip;
  class CMarkupToolTip;
  class CHTMLToolTip;

  // The kinds of tooltip window (SetStyle).
  enum ToolTipKind {
    kindStandard = 0,       // the common-controls tooltip
    kindBalloon = 1,        // the common-controls tooltip as a balloon
    kindOwnerDrawn = 2,     // owner-drawn, raised border
    kindRichText = 3,       // owner-drawn, the text is rich text
    kindThemeGradient = 4,  // owner-drawn, gradient of the system theme
    kindResourceLook = 5,   // owner-drawn, resource-image look
    kindHtml = 6,           // owner-drawn, the text is HTML
    kindMarkup = 7,         // owner-drawn, the text is markup
  };

  CKTToolTipContext();
  ~CKTToolTipContext() override;

  // ---- Virtual operations, in this order after the command target's own.
  // A new tooltip window object for the current kind, or null.
  virtual CWnd* CreateToolTip(CWnd* pOwner);
  // The tool of pWnd at a client point, -1 for none; the base asks the
  // window's own tool hit test.
  virtual INT_PTR OnToolHitTest(CWnd* pWnd, CPoint point, TOOLINFO* pTI);
  // Paints a tip's background and frame and sets the DC's text colour.
  virtual void DrawBackground(CDC* pDC, CRect rc);

  // ---- Kind and style flags. The kind's and the flags' setters delete the
  // window object; it is made again on the next mouse move.
  void SetStyle(int nStyle);
  int GetStyle() const { return m_nStyle; }
  BOOL IsBalloonStyleSupported() const;
  void ModifyToolTipStyle(DWORD dwRemove, DWORD dwAdd);
  DWORD GetToolTipStyle() const { return m_dwToolTipStyle; }
  void ShowTitleAndDescription(BOOL bShowTitleAndDescription, int nTitleIcon);
  void ShowImage(BOOL bShowImage, int nImageBase, int nImageWidth);
  BOOL IsShowImage() const { return m_bShowImage; }

  // ---- Look. These setters destroy only the window handle; the next mouse
  // move creates it again with the new settings.
  void SetMaxTipWidth(int nWidth);
  int GetMaxTipWidth() const { return m_nMaxTipWidth; }
  void SetTipBkColor(COLORREF clr);
  COLORREF GetTipBkColor() const;
  void SetTipTextColor(COLORREF clr);
  COLORREF GetTipTextColor() const;
  void SetMargin(LPCRECT lprc);
  // TTDT_RESHOW, TTDT_AUTOPOP or TTDT_INITIAL; -1 keeps the window's default.
  void SetDelayTime(DWORD dwDuration, int nTime);
  void SetFont(const LOGFONT* pLogFont);
  void SetFont(CFont* pFont);
  CFont* GetFont() { return &m_fntNormal; }
  CFont* GetBoldFont() { return &m_fntBold; }
  CRect GetMargin() const { return m_rcMargin; }

  // Deletes the current window object and takes this one.
  void SetToolTipWindow(CWnd* pToolTip);

  // ---- Message routing.
  // The core: bForced skips the checks that the message belongs to the
  // host rather than to a window with tooltips of its own.
  void FilterToolTipMessage(CWnd* pWndHost, MSG* pMsg, BOOL bForced = FALSE);
  // For a host's window procedure: filters the message, forced, with the
  // host's window handle and the cursor position.
  void RelayToolTipMessage(CWnd* pWndHost, UINT message, WPARAM wParam, LPARAM lParam);
  // The same through a context pointer that may be null.
  static void RelayToolTipMessage(CKTToolTipContext* pContext, CWnd* pWndHost, UINT message, WPARAM wParam,
                                  LPARAM lParam);
  void CancelToolTips();
  // Makes this the module's current context and points the class library's
  // per-module tooltip filter at ModuleToolTipFilterProc.
  void InstallModuleFilter();

  // ---- Tool records for the hosts' hit tests. Nothing below 40 bytes;
  // else window, id, rectangle and a heap copy of the text (the text
  // callback and resource ids are stored as they are).
  static void FillInToolInfo(TOOLINFO* pTI, HWND hWnd, CRect rc, UINT_PTR nID, LPCSTR lpszText);
  // The same, and for a 44-byte record with its extension: heap copies of
  // title and description when both are non-empty, and the image manager.
  static void FillInToolInfoEx(TOOLINFO* pTI, HWND hWnd, CRect rc, UINT_PTR nID, LPCSTR lpszText,
                               LPCSTR lpszTitle, LPCSTR lpszDescription, CKTImageManager* pImageManager);

 protected:
  // Common controls 5.80, the first to show balloons and titles.
  static constexpr DWORD kComCtlVersion580 = 0x50050;

  static void ModuleToolTipFilterProc(MSG* pMsg, CWnd* pWnd);

  // The window object goes; the next mouse move makes another.
  void DeleteToolTip();
  // The handle goes; the object stays.
  void DestroyToolTipWindow();

  // Steps of the filter (tooltip_context_filter.cpp).
  BOOL PrepareToolTipWindow(CWnd* pWndHost);
  BOOL CreateToolTipWindow(CWnd* pOwner);
  void ConfigureToolTipWindow();
  void PrepareTexts(TOOLINFO& ti, CKTToolTipExtension& ext) const;
  void AddTool(HWND hWndTip, const TOOLINFO& ti, const CKTToolTipExtension& ext, INT_PTR nHit, BOOL bActivate);
  void FilterOtherMessage(CWnd* pWndHost, const MSG* pMsg, BOOL bForced);

  // Heap texts of tool records. A text that is the callback marker or a
  // resource id is no heap text: it is kept as it is and never freed.
  static BOOL IsHeapText(LPCSTR lpszText);
  static LPSTR DuplicateText(LPCSTR lpszText);
  static void FreeText(LPSTR lpszText);
  static void FreeTexts(TOOLINFO& ti, CKTToolTipExtension& ext);

  BOOL m_bShowTitleAndDescription = FALSE;
  BOOL m_bShowImage = FALSE;
  int m_nImageWidth = 1;  // width asked of the image manager
  int m_nImageBase = 0;   // added to the hit tool id to form the image id
  int m_nStyle = kindStandard;
  DWORD m_dwComCtlVersion;  // read at construction
  int m_nTitleIcon = 1;     // TTI_INFO
  int m_nMaxTipWidth;       // half the primary screen; -1: none
  DWORD m_dwToolTipStyle = 0x0002;  // TTS_NOPREFIX
  CRect m_rcMargin;
  int m_nInitialDelay = -1;
  int m_nReshowDelay = -1;
  int m_nAutopopDelay = -1;
  CWnd* m_pToolTip = nullptr;  // owned; its handle may come and go
  TOOLINFO m_lastTool;         // the tool last registered; size 0: none
  COLORREF m_clrBack = (COLORREF)-1;
  COLORREF m_clrText = (COLORREF)-1;
  CFont m_fntNormal;
  CFont m_fntBold;
  BOOL m_bStripEllipsis = TRUE;

 private:
  static CKTToolTipContext* m_pModuleContext;
};

// The common-controls tooltip of kinds 0 and 1 (and unknown kinds). Its
// answer to TTM_WINDOWFROMPOINT names the parent of a child window that
// answers WM_KT_TOOLTIPPARENT with 1, so that a tool over such a child
// (an edit field in a bar) is still the bar's.
class CKTToolTipContext::CStandardToolTip : public CToolTipCtrl {
 public:
  CStandardToolTip() = default;

 protected:
  afx_msg LRESULT OnWindowFromPoint(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
