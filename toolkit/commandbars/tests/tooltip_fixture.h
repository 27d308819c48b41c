// Shared pieces of the tooltip-context tests: a host window that answers
// its own tool hit test from a table of tools and relays its messages to a
// context as a command bar does; a recording stand-in for the tooltip
// window (the real common-controls tooltip, logging every message the
// context sends it); a context that makes the stand-in; and a fixture on the
// fake clock with injected mouse input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/comctl/tests/toolbar_fixture.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/toolkit_messages.h"

namespace tiptest {

// One message the tooltip window received, with what its records held.
struct TipCall {
  UINT msg = 0;
  WPARAM wp = 0;
  LPARAM lp = 0;
  // TTM_ADDTOOL, TTM_DELTOOL, TTM_UPDATETIPTEXT
  UINT cbSize = 0;
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  // The tool's text, or the title of TTM_SETTITLE; null records none.
  bool hasText = false;
  std::string text;
  RECT margin{};  // TTM_SETMARGIN
  MSG relayed{};  // TTM_RELAYEVENT
};

inline std::vector<TipCall>& TipLog() {
  static std::vector<TipCall> log;
  return log;
}

// A short name of each message the context sends, for readable sequences.
inline std::string NameOf(const TipCall& c) {
  switch (c.msg) {
    case WM_SETFONT: return "SETFONT";
    case TTM_SETMAXTIPWIDTH: return "MAXWIDTH";
    case TTM_SETMARGIN: return "MARGIN";
    case TTM_SETTIPBKCOLOR: return "BKCOLOR";
    case TTM_SETTIPTEXTCOLOR: return "TEXTCOLOR";
    case TTM_SETDELAYTIME: return "DELAY" + std::to_string(c.wp);
    case TTM_ACTIVATE: return c.wp ? "ACTIVATE+" : "ACTIVATE-";
    case TTM_ADDTOOLA: return "ADDTOOL";
    case TTM_DELTOOLA: return "DELTOOL";
    case TTM_UPDATETIPTEXTA: return "UPDATETEXT";
    case TTM_SETTITLEA: return "SETTITLE";
    case TTM_RELAYEVENT: return "RELAY";
    case WM_KT_SETTOOLTIPIMAGE: return "IMAGE";
    default: return "";
  }
}

using Seq = std::vector<std::string>;

inline Seq Sequence() {
  Seq out;
  for (const TipCall& c : TipLog()) out.push_back(NameOf(c));
  return out;
}

inline std::vector<TipCall> Calls(UINT msg) {
  std::vector<TipCall> out;
  for (const TipCall& c : TipLog())
    if (c.msg == msg) out.push_back(c);
  return out;
}

// What a newly made tooltip window hears before its first tool, with
// nothing but the defaults set.
inline const Seq kConfigure = {"SETFONT", "MAXWIDTH", "MARGIN", "ACTIVATE-"};
// A new tool while the host is active (common controls 6.0, kind 0).
inline const Seq kNewTool = {"ADDTOOL", "SETTITLE", "ACTIVATE+", "RELAY"};

inline Seq Join(Seq a, const Seq& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline bool IsText(LPCSTR p) { return p && p != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(p); }

// The real control, logging what the context sends before it handles it.
class RecordingTip : public CKTToolTipContext::CStandardToolTip {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    TipCall c;
    c.msg = message;
    c.wp = wParam;
    c.lp = lParam;
    if (!NameOf(c).empty()) {
      if ((message == TTM_ADDTOOLA || message == TTM_DELTOOLA || message == TTM_UPDATETIPTEXTA) && lParam) {
        const auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
        c.cbSize = ti->cbSize;
        c.flags = ti->uFlags;
        c.hwnd = ti->hwnd;
        c.id = ti->uId;
        c.rect = ti->rect;
        c.hasText = IsText(ti->lpszText);
        if (c.hasText) c.text = ti->lpszText;
      } else if (message == TTM_SETTITLEA) {
        c.hasText = IsText(reinterpret_cast<LPCSTR>(lParam));
        if (c.hasText) c.text = reinterpret_cast<LPCSTR>(lParam);
      } else if (message == TTM_SETMARGIN && lParam) {
        c.margin = *reinterpret_cast<const RECT*>(lParam);
      } else if (message == TTM_RELAYEVENT && lParam) {
        c.relayed = *reinterpret_cast<const MSG*>(lParam);
      }
      TipLog().push_back(c);
    }
    return CStandardToolTip::WindowProc(message, wParam, lParam);
  }
};

// A context whose standard kinds make the recording stand-in.
class TestContext : public CKTToolTipContext {
 public:
  CWnd* CreateToolTip(CWnd* pOwner) override {
    CWnd* pWnd = CKTToolTipContext::CreateToolTip(pOwner);
    if (pWnd) ++windowsMade;
    // Only the common-controls kinds are replaced by the stand-in.
    if (!pWnd || !recording || !DYNAMIC_DOWNCAST(CToolTipCtrl, pWnd)) return pWnd;
    delete pWnd;
    return new RecordingTip;
  }
  CWnd* Window() const { return m_pToolTip; }
  HWND TipHwnd() const { return m_pToolTip ? m_pToolTip->GetSafeHwnd() : nullptr; }
  CFont* BoldFont() { return &m_fntBold; }
  // As if the common controls of another version were installed.
  void SetComCtlVersion(DWORD dwVersion) { m_dwComCtlVersion = dwVersion; }

  bool recording = true;
  int windowsMade = 0;
};

struct HostTool {
  UINT_PTR id;
  CRect rect;
  std::string text;
  std::string title;
  std::string description;
  UINT flags = 0;
  CKTImageManager* images = nullptr;
};

// A toolkit host: answers its hit test from `tools` with the context's
// record helper, and relays every message to `relayTo` when set.
class ToolHost : public CWnd {
 public:
  BOOL Make(int x, int y, int cx, int cy, HWND hWndParent = nullptr, DWORD dwStyle = WS_POPUP | WS_VISIBLE) {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return CreateEx(0, cls, "host", dwStyle, x, y, cx, cy, hWndParent, nullptr);
  }
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override {
    (pTI ? hitTests : libraryHitTests)++;
    for (const HostTool& t : tools) {
      if (!t.rect.PtInRect(point)) continue;
      if (pTI) {
        CKTToolTipContext::FillInToolInfoEx(pTI, m_hWnd, t.rect, t.id, t.text.c_str(), t.title.c_str(),
                                            t.description.c_str(), t.images);
        pTI->uFlags |= t.flags;
      }
      return static_cast<INT_PTR>(t.id);
    }
    return -1;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    CKTToolTipContext::RelayToolTipMessage(relayTo, this, message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }

  std::vector<HostTool> tools;
  CKTToolTipContext* relayTo = nullptr;
  mutable int hitTests = 0;         // asked with a tool record
  mutable int libraryHitTests = 0;  // asked without one (the class library's own filter)
};

class ToolTipFixture : public bartest::BarFixture {
 protected:
  void SetUp() override {
    BarFixture::SetUp();
    TipLog().clear();
    ctx = std::make_unique<TestContext>();
  }
  void TearDown() override {
    ctx.reset();
    for (auto& h : hosts)
      if (h->GetSafeHwnd()) h->DestroyWindow();
    hosts.clear();
    BarFixture::TearDown();
  }

  // A top-level host at (x, y), active, relaying to the fixture's context,
  // with two tools side by side.
  ToolHost& MakeHost(int x = 100, int y = 100, int cx = 400, int cy = 60) {
    hosts.push_back(std::make_unique<ToolHost>());
    ToolHost& h = *hosts.back();
    EXPECT_TRUE(h.Make(x, y, cx, cy));
    h.tools = {{1, CRect(10, 10, 60, 50), "新建"}, {2, CRect(70, 10, 120, 50), "打开"}};
    h.relayTo = ctx.get();
    ::SetForegroundWindow(h.m_hWnd);
    wmtest::Pump();
    return h;
  }
  // A child of a host, not relaying.
  ToolHost& MakeChild(ToolHost& parentHost, int x, int y, int cx, int cy) {
    hosts.push_back(std::make_unique<ToolHost>());
    ToolHost& h = *hosts.back();
    EXPECT_TRUE(h.Make(x, y, cx, cy, parentHost.m_hWnd, WS_CHILD | WS_VISIBLE));
    return h;
  }
  // A message of a window at a host's client point, as the pump has it.
  static MSG MessageAt(HWND hWnd, UINT message, const ToolHost& host, POINT client) {
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = message;
    msg.pt = client;
    ::ClientToScreen(host.m_hWnd, &msg.pt);
    POINT own = msg.pt;
    ::ScreenToClient(hWnd, &own);
    msg.lParam = MAKELPARAM(own.x, own.y);
    return msg;
  }

  std::unique_ptr<TestContext> ctx;
  std::vector<std::unique_ptr<ToolHost>> hosts;
};

}  // namespace tiptest
