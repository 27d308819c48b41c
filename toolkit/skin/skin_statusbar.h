// Two skin objects that paint nothing of their own but keep their windows
// in step with the skin: the status bar's (it re-reads the skinned
// metrics) and the MDI client's. The MDI client object links itself to the
// skin object of its frame window, keeps the client's skinned non-client
// scroll bars up to date, places a maximised skinned child so that its
// skinned borders lie outside the client area, and refreshes the children
// around the arrange commands.
#pragma once

#include "toolkit/skin/skin_object_frame.h"

// The MDI client's own message recalculating its scroll bars.
inline constexpr UINT kSkinMDIClientRecalcScroll = 0x003F;

class CKTSkinObjectStatusBar : public CKTSkinObjectFrame {
 public:
  CKTSkinObjectStatusBar();
  static CKTSkinObject* Create() { return new CKTSkinObjectStatusBar; }
  void RefreshMetrics() override;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CKTSkinObjectMDIClient : public CKTSkinObjectFrame {
 public:
  CKTSkinObjectMDIClient();
  static CKTSkinObject* Create() { return new CKTSkinObjectMDIClient; }
  BOOL OnHookAttached(CREATESTRUCTA* cs, BOOL fromCreationHook) override;
  void OnHookDetached(BOOL destroying) override;
  BOOL IsDefWindowProcMessage(UINT msg) override;
  // The frame window's object while linked (referenced), or null.
  CKTSkinObjectFrame* GetFrameObject() const { return m_pFrameObject; }
  BOOL IsArranging() const { return m_bArranging; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT OnSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnArrange(UINT message, WPARAM wParam, LPARAM lParam);

  BOOL m_bArranging = FALSE;
  CKTSkinObjectFrame* m_pFrameObject = nullptr;
};
