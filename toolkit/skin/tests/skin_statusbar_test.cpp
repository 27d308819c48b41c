// The status bar and MDI client objects: the status bar re-reads the
// metrics; the MDI client links to its frame's object, places a maximised
// skinned child with its borders outside, and lets nested arrange
// commands through.
#include <gtest/gtest.h>

#include "platform/comctl/statusbar.h"
#include "platform/controls/mdi.h"
#include "toolkit/skin/skin_statusbar.h"
#include "toolkit/skin/tests/skin_control_fixture.h"

using namespace skintest;

namespace {

HWND g_client = nullptr;
int g_nestedArranges = 0;
bool g_arrangingSeen = false;

LRESULT CALLBACK MdiFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(hwnd, g_client, msg, wParam, lParam);
}

LRESULT CALLBACK MdiChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_WINDOWPOSCHANGED && g_client) {
    auto* object = dynamic_cast<CKTSkinObjectMDIClient*>(KTSkinManager()->Lookup(g_client));
    if (object && object->IsArranging()) {
      g_arrangingSeen = true;
      // An arrange asked for meanwhile goes straight to the client.
      ++g_nestedArranges;
      SendMessageA(g_client, WM_MDIICONARRANGE, 0, 0);
    }
  }
  return DefMDIChildProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

class SkinStatusAndMdi : public ControlSkinTest {
 protected:
  void SetUp() override {
    ControlSkinTest::SetUp();
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = &MdiFrameProc;
      wc.lpszClassName = "SkinMdiFrame";
      RegisterClassA(&wc);
      wc.lpfnWndProc = &MdiChildProc;
      wc.lpszClassName = "SkinMdiChild";
      RegisterClassA(&wc);
      registered = true;
    }
    g_client = nullptr;
    g_nestedArranges = 0;
    g_arrangingSeen = false;
  }
  void TearDown() override {
    ControlSkinTest::TearDown();
    g_client = nullptr;
  }
  // A frame with its MDI client and one document window.
  void MakeMdi() {
    frame_ = Make("SkinMdiFrame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 500, 400);
    CLIENTCREATESTRUCT ccs = {nullptr, 100};
    g_client = CreateWindowExA(0, "MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200, frame_,
                               nullptr, nullptr, &ccs);
    child_ = CreateMDIWindowA("SkinMdiChild", "Doc", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 150, 100, g_client,
                              nullptr, 0);
    ASSERT_NE(child_, nullptr);
  }
  HWND frame_ = nullptr;
  HWND child_ = nullptr;
};

TEST_F(SkinStatusAndMdi, TheStatusBarRereadsTheMetrics) {
  Load();
  HWND status = Control(STATUSCLASSNAMEA, 0, 0, 0, 200, 20);
  auto* object = dynamic_cast<CKTSkinObjectStatusBar*>(KTSkinManager()->Lookup(status));
  ASSERT_NE(object, nullptr);
  // A procedure above the object counts the WM_WININICHANGE that make the
  // control read the metrics again: one after each refresh, once the
  // posted request arrives.
  Pump();
  int rereads = 0;
  struct Counter {
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_WININICHANGE) ++*reinterpret_cast<int*>(GetPropA(h, "rereads"));
      return CallWindowProcA(reinterpret_cast<WNDPROC>(GetPropA(h, "next")), h, m, w, l);
    }
  };
  SetPropA(status, "rereads", &rereads);
  SetPropA(status, "next", reinterpret_cast<HANDLE>(GetWindowLongPtrA(status, GWLP_WNDPROC)));
  SetWindowLongPtrA(status, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counter::Proc));
  object->RefreshMetrics();
  EXPECT_EQ(rereads, 0);  // posted
  Pump();
  EXPECT_EQ(rereads, 1);
  SetWindowLongPtrA(status, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(status, "next")));
  RemovePropA(status, "rereads");
  RemovePropA(status, "next");
}

TEST_F(SkinStatusAndMdi, AMaximisedChildKeepsItsSkinnedBordersOutsideTheClient) {
  Load();
  MakeMdi();
  auto* childObject = KTSkinManager()->Lookup(child_)->AsFrame();
  ASSERT_NE(childObject, nullptr);
  SendMessageA(g_client, WM_MDIMAXIMIZE, (WPARAM)child_, 0);
  ASSERT_TRUE(IsZoomed(child_));
  const CRect b = childObject->GetBorders();
  ASSERT_FALSE(b.IsRectNull());
  MoveWindow(g_client, 0, 0, 320, 210, TRUE);
  RECT rc;
  GetWindowRect(child_, &rc);
  MapWindowPoints(nullptr, g_client, (POINT*)&rc, 2);
  EXPECT_EQ(rc.left, -b.left);
  EXPECT_EQ(rc.top, -b.top);
  EXPECT_EQ(rc.right, 320 + b.right);
  EXPECT_EQ(rc.bottom, 210 + b.bottom);
}

TEST_F(SkinStatusAndMdi, NestedArrangeCommandsPassThrough) {
  Load();
  MakeMdi();
  CreateMDIWindowA("SkinMdiChild", "Doc 2", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 150, 100, g_client, nullptr, 0);
  SendMessageA(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
  EXPECT_TRUE(g_arrangingSeen);
  EXPECT_GT(g_nestedArranges, 0);
  auto* client = dynamic_cast<CKTSkinObjectMDIClient*>(KTSkinManager()->Lookup(g_client));
  ASSERT_NE(client, nullptr);
  EXPECT_FALSE(client->IsArranging());
}

TEST_F(SkinStatusAndMdi, TheClientsReferenceKeepsTheFramesObjectAlive) {
  Load();
  MakeMdi();
  auto* client = dynamic_cast<CKTSkinObjectMDIClient*>(KTSkinManager()->Lookup(g_client));
  ASSERT_NE(client, nullptr);
  CKTSkinObjectFrame* frameObject = client->GetFrameObject();
  ASSERT_EQ(frameObject, KTSkinManager()->Lookup(frame_));
  EXPECT_EQ(frameObject->GetMDIClientObject(), client);
  EXPECT_EQ(frameObject->GetMDIClientWindow(), g_client);
  // The window map lets go of the frame's object: the client's reference
  // keeps it until the client's object goes.
  KTSkinManager()->Remove(frame_, FALSE);
  EXPECT_EQ(KTSkinManager()->Lookup(frame_), nullptr);
  EXPECT_EQ(client->GetFrameObject()->GetMDIClientObject(), client);
  DestroyWindow(g_client);
  g_client = nullptr;
}
