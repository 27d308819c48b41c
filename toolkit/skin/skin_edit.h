// The skin objects of controls that paint their own client area: edits,
// list boxes, list views and tree views. The skin gives them a skinned
// border and skinned non-client scroll bars (the frame's), the skin's
// colours for their client area, and keeps the skinned bars in step with
// the control's scroll state where the scroll functions do not (common
// controls before 6.0; for the common controls only on Windows 9x).
#pragma once

#include "toolkit/skin/skin_object_frame.h"

// The common-controls version from which the scroll functions keep the
// skinned bars of these controls up to date by themselves.
inline constexpr DWORD kSkinComCtlVersion6 = 0x60000;

class CKTSkinObjectUser32Control : public CKTSkinObjectFrame {
 public:
  // Redraws a shown non-client bar whose range or position changed since
  // the last look.
  virtual void RefreshScrollBars();
  const SCROLLINFO& GetCachedScrollInfo(int kind) const { return m_cachedInfo[kind == SB_VERT ? 1 : 0]; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The bars' refresh done by RefreshScrollBars of this class.
  void RefreshUser32ScrollBars();

  SCROLLINFO m_cachedInfo[2] = {};  // SB_HORZ, SB_VERT
};

class CKTSkinObjectComCtl32Control : public CKTSkinObjectUser32Control {
 public:
  void RefreshScrollBars() override;
};

class CKTSkinObjectEdit : public CKTSkinObjectUser32Control {
 public:
  CKTSkinObjectEdit();
  static CKTSkinObject* Create() { return new CKTSkinObjectEdit; }
  // WM_CTLCOLORSTATIC for a disabled or read-only edit.
  UINT GetCtlColorMessage() override;
  void DrawFrame(CDC* pDC) override;
};

class CKTSkinObjectListBox : public CKTSkinObjectUser32Control {
 public:
  CKTSkinObjectListBox();
  static CKTSkinObject* Create() { return new CKTSkinObjectListBox; }
};

class CKTSkinObjectListView : public CKTSkinObjectComCtl32Control {
 public:
  CKTSkinObjectListView();
  static CKTSkinObject* Create() { return new CKTSkinObjectListView; }
  void OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) override;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void SetColors(BOOL skinned);
};

class CKTSkinObjectTreeView : public CKTSkinObjectComCtl32Control {
 public:
  CKTSkinObjectTreeView();
  static CKTSkinObject* Create() { return new CKTSkinObjectTreeView; }
  void OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) override;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void SetColors(BOOL skinned, BOOL withLines);
};
