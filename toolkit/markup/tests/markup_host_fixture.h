// A layout fixture with a host window: mouse messages are relayed to the
// tree as the host would, and events named 'Log' in markup are written
// down as "Event name".
#pragma once

#include <utility>

#include "toolkit/markup/markup_api.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {

// Gives each test a real window that owns the markup context, and a "Log" delegate that turns
// routed events into text. A test loads a tree, sends messages through Relay or Click, then
// compares what Take returns. Messages go straight to the tree in m_root, not through the window's
// procedure, so a tree must be loaded first.
class MarkupHostTest : public MarkupLayoutTest {
 protected:
  void SetUp() override {
    MarkupLayoutTest::SetUp();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.lpszClassName = u"MarkupHostTest";
    ::RegisterClassW(&wc);
    m_hWnd = ::CreateWindowExW(0, u"MarkupHostTest", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
    m_pContext->SetOwnerWindow(m_hWnd);
    m_pContext->SetDelegate(u"Log", new CKTMarkupDelegate([this](CKTMarkupObject* pSender,
                                                                 CKTMarkupRoutedEventArgs* pArgs) {
      const CKTMarkupString* pName =
          MarkupDynamicCast<CKTMarkupString>(pSender->GetValue(CKTMarkupObject::m_pNameProperty));
      // A sender without a string name is logged as "?", so an unnamed element still leaves a row.
      m_log.push_back(U8(pArgs->m_pEvent->GetName()) + " " + (pName ? U8(pName->GetText()) : "?"));
    }));
  }
  void TearDown() override {
    m_root.Release();
    // Must precede the base TearDown, which releases the context.
    m_pContext->SetOwnerWindow(nullptr);
    ::DestroyWindow(m_hWnd);
    MarkupLayoutTest::TearDown();
  }
  // Returns the relay's own result; the message's LRESULT is dropped.
  BOOL Relay(UINT message, int x = 0, int y = 0, WPARAM wParam = 0) {
    LRESULT lResult = 0;
    return KTMarkupRelayMessage(m_root, message, wParam, MAKELPARAM(x, y), &lResult);
  }
  void Click(int x, int y) {
    Relay(WM_MOUSEMOVE, x, y);
    // MK_LBUTTON marks the button as held; the release below passes 0 because it is up by then.
    Relay(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Relay(WM_LBUTTONUP, x, y);
  }
  // Empties the log, so each call returns only events since the previous one.
  std::vector<std::string> Take() { return std::exchange(m_log, {}); }
  using Rows = std::vector<std::string>;

  HWND m_hWnd = nullptr;
  std::vector<std::string> m_log;
};

}  // namespace markuptest
