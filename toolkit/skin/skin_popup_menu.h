// One level of a skinned menu: the menu bar of an application frame, the
// system-menu level reached past the bar's ends, or a popup window of the
// class "KTSkinManagerMenu". The level keeps its items with their
// rectangles, measures and paints a popup from the skin's MENU class (or in
// a flat classic style) and places popups on the monitor's work area. The
// tracking fields are driven by CKTSkinPopupMenuState.
//
// The files of the skinned menus are listed in skin_menu_internal.h.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/afx_win.h"

class CKTSkinManagerClass;
class CKTSkinManagerMetrics;
class CKTSkinObject;
class CKTSkinPopupMenu;
class CKTSkinPopupMenuState;

// The window class of the popups.
inline constexpr char kSkinMenuClassName[] = "KTSkinManagerMenu";

// One item of a level; every query reads the menu afresh.
class CKTSkinPopupMenuItem {
 public:
  CKTSkinPopupMenuItem(CKTSkinPopupMenu* level, HMENU menu, int position)
      : m_hMenu(menu), m_nPosition(position), m_pLevel(level) {}

  UINT GetID() const;
  ULONG_PTR GetItemData() const;
  UINT GetType() const;
  UINT GetState() const;
  HMENU GetSubMenu() const;
  HBITMAP GetItemBitmap() const;
  // The item's bitmap out of a query that asked for MIIM_BITMAP, as
  // GetItemBitmap gives it.
  static HBITMAP ItemBitmapOf(const MENUITEMINFOA& info);
  CString GetCaption() const;
  // The caption as the menu keeps it, into `text` (`size` units with the
  // terminator); returns its length. Measured and drawn as it is, without
  // a round trip through the narrow code page.
  int GetCaptionW(WCHAR* text, int size) const;

  BOOL IsSeparator() const { return (GetType() & MFT_SEPARATOR) != 0; }
  BOOL IsOwnerDraw() const { return (GetType() & MFT_OWNERDRAW) != 0; }
  BOOL IsEnabled() const { return (GetState() & (MF_GRAYED | MF_DISABLED)) == 0; }
  BOOL IsChecked() const { return (GetState() & MFS_CHECKED) != 0; }
  BOOL IsDefault() const { return (GetState() & MFS_DEFAULT) != 0; }
  // One of the three buttons a maximised MDI child puts into a menu bar.
  BOOL IsMDIButton() const;
  // The rectangle in screen coordinates (mirrored in a right-to-left level).
  CRect GetScreenRect() const;

  CRect m_rc;  // client coordinates of the level (window coordinates on a bar)
  HMENU m_hMenu;
  int m_nPosition;
  CKTSkinPopupMenu* m_pLevel;

 private:
  BOOL Query(UINT mask, MENUITEMINFOA& info) const;
};

class CKTSkinPopupMenu : public CWnd {
 public:
  CKTSkinPopupMenu();
  ~CKTSkinPopupMenu() override;

  // Registers the class once and creates the popup window owned by
  // `owner`; FALSE when the window cannot be made.
  BOOL Create(HWND owner);
  // The popup's size; fills the item rectangles.
  CSize RecalcLayout();
  // Whether the items are laid out and drawn in the skin's style: the skin
  // gives the popup background a border size and no item is owner-drawn.
  BOOL IsThemedLayout();
  // A system-menu bar level: one item over the caption icon.
  void InitSystemMenuItem();
  // Turns the level into the system-menu level of `frame`.
  void SetSystemMenuLevel(HWND frame);

  // The number of items, rebuilding the list when it no longer matches.
  int GetItemCount();
  CKTSkinPopupMenuItem* GetItem(int index);
  void RemoveAllItems() { m_arrItems.clear(); }
  // The window the level's items lie in: the popup, or the frame of a bar.
  HWND GetLevelWindow() const { return m_hWnd ? m_hWnd : m_hWndFrame; }
  BOOL IsPopup() const { return !m_bMenuBar; }

  // The skin this level draws with (the owner's object, else the
  // manager's schema).
  CKTSkinManagerMetrics* GetMetrics() const;
  CKTSkinManagerClass* GetMenuClass() const;
  COLORREF GetColor(int index) const;
  // The bold form of the menu font, for default items: made once, and again
  // only when the menu font changes; null without a menu font.
  CFont* GetBoldFont();

  // Paints the whole popup into `pDC`.
  void DrawPopup(CDC* pDC, const CRect& client);

  // Where a submenu of size `size` goes next to its parent's item (screen
  // coordinates); marks the level opens-leftward when it goes left.
  CPoint PlaceSubMenu(const CRect& item, CSize size, BOOL parentIsBar, BOOL parentLeftward);
  // Where the root popup goes for the point and the alignment flags.
  CPoint PlaceRoot(CPoint pt, CSize size, UINT flags, const CRect* exclude);

  // ---- Tracking fields ----
  HMENU m_hMenu = nullptr;
  HWND m_hWndOwner = nullptr;
  HWND m_hWndFrame = nullptr;  // a bar level's frame window
  BOOL m_bMenuBar = FALSE;
  BOOL m_bSysMenu = FALSE;
  int m_nHot = -1;
  int m_nOpened = -1;
  CKTSkinPopupMenu* m_pChild = nullptr;   // referenced
  CKTSkinPopupMenu* m_pParent = nullptr;  // not referenced
  CKTSkinPopupMenuState* m_pState = nullptr;
  BOOL m_bInitSent = FALSE;
  BOOL m_bDropDown = FALSE;
  BOOL m_bPendingToggle = FALSE;
  BOOL m_bClosePending = FALSE;
  UINT_PTR m_nCloseTimer = 0;
  UINT_PTR m_nOpenTimer = 0;
  BOOL m_bLeftward = FALSE;
  // The skin of a level without tracking state (the frame's own bar).
  CKTSkinObject* m_pSkinObject = nullptr;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnFinalRelease() override;
  void PostNcDestroy() override {}
  void OnPaint();

  void RebuildItems();
  void DrawItem(CDC* pDC, int index, BOOL themed, CKTSkinManagerClass* menuClass);
  void DrawCheckColumn(CDC* pDC, CKTSkinPopupMenuItem* item, const MENUITEMINFOA& info, BOOL themed,
                       BOOL enabled, CKTSkinManagerClass* menuClass);

  // The style painting follows: the one the items were laid out in, while
  // the skin still draws themed popups; asked afresh before any layout.
  BOOL IsThemedPaint();

  std::vector<std::unique_ptr<CKTSkinPopupMenuItem>> m_arrItems;
  // The style of the last layout of these items (-1: none since they were
  // built).
  int m_nLaidOutThemed = -1;
  CFont m_fntBold;
  LOGFONT m_lfBold = {};  // what m_fntBold was made from
};
