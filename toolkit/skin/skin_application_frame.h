// The skin object of frame windows, dialogs and the application's own
// window classes. On top of the frame object it draws a classic menu bar
// (a window's SetMenu bar) into the non-client area below the caption,
// tracks it and the system menu with the skinned menus, and shows the
// system menu for a right click on the caption. Without the popup-menu
// option it is the frame object and the platform keeps its menus.
#pragma once

#include "toolkit/skin/skin_object_frame.h"

class CKTSkinPopupMenu;
class CKTSkinPopupMenuState;

class CKTSkinObjectApplicationFrame : public CKTSkinObjectFrame {
 public:
  CKTSkinObjectApplicationFrame();
  ~CKTSkinObjectApplicationFrame() override;
  static CKTSkinObject* Create() { return new CKTSkinObjectApplicationFrame; }

  void UpdateMenuBar() override;
  void DrawFrame(CDC* pDC) override;
  BOOL HandleSysCommand(UINT command, LPARAM lParam) override;
  BOOL HandleNcMouseMove(int x, int y) override;
  int HitTest(int x, int y) override;
  BOOL HasClassicMenuBar() const override;

  // A top-level window whose menu has at least one item.
  BOOL HasMenuBar() const;
  // Lays the bar's items out from the menu rectangle's top-left corner.
  void RecalcMenuBar();
  // Paints the bar into a window DC.
  void DrawMenuBar(CDC* pDC);
  // A tracking run whose root is the bar (or the system-menu level of a
  // window without one); the caller deletes it.
  CKTSkinPopupMenuState* CreateMenuState();

  const CRect& GetMenuRect() const { return m_rcMenu; }
  CKTSkinPopupMenu* GetMenuBarLevel() const { return m_pMenuBar; }
  // Whether the skinned menus are on for this window.
  BOOL SkinsMenus() const;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT OnAppNcCalcSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);

  CRect m_rcMenu;                         // window coordinates
  CKTSkinPopupMenu* m_pMenuBar = nullptr;  // owned (one reference)
};
