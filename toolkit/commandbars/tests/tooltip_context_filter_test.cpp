// The tooltip context's message filter: what the tooltip window hears as
// the mouse moves over a host's tools, cancelling on keys and clicks, the
// inactive host, the walks that give a window with tooltips of its own its
// messages, the text rules, tool images, the settings that re-create the
// window, the window each kind makes, and the class library's module hook.
#include <functional>
#include <typeinfo>

#include "toolkit/commandbars/tests/tooltip_fixture.h"
#include "toolkit/commandbars/tooltip_kinds.h"
#include "toolkit/foundation/bitmap_utils.h"

namespace tiptest {
namespace {

using platform::display::InjectKey;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

using ToolTipFilter = ToolTipFixture;

// Checks the tool records in the current log, so it must run before the log is cleared. A record
// must be at least the V1 size and carry no context bits in its flags. Other messages are skipped
// because they hold no tool record, and a log without tool messages passes.
void ExpectRecordsFitTheWindow() {
  for (const TipCall& c : TipLog()) {
    if (c.msg != TTM_ADDTOOLA && c.msg != TTM_DELTOOLA && c.msg != TTM_UPDATETIPTEXTA) continue;
    EXPECT_GE(c.cbSize, static_cast<UINT>(TTTOOLINFOA_V1_SIZE)) << NameOf(c);
    EXPECT_EQ(c.flags & KT_TTF_CONTEXTBITS, 0u) << NameOf(c);
  }
}

// Drives one context through a series of moves and checks the exact order of messages sent to the
// tooltip window. The context remembers the current tool between moves, so each expectation
// depends on where the previous move ended.
TEST_F(ToolTipFilter, NewToolsAreAddedBeforeTheOldOnesGoAndTheSameToolOnlyRelays) {
  ToolHost& host = MakeHost();
  host.tools[0].flags = KT_TTF_CONTEXTBITS | TTF_TRANSPARENT;  // the context's bits never reach the window

  MoveTo(host.m_hWnd, 20, 20);
  EXPECT_EQ(Sequence(), Join(kConfigure, kNewTool));
  std::vector<TipCall> added = Calls(TTM_ADDTOOLA);
  ASSERT_EQ(added.size(), 1u);
  // Without title mode or images the V1 record is enough. The tests that turn either on expect the
  // V2 size instead.
  EXPECT_EQ(added[0].cbSize, static_cast<UINT>(TTTOOLINFOA_V1_SIZE));
  EXPECT_EQ(added[0].hwnd, host.m_hWnd);
  EXPECT_EQ(added[0].id, 1u);
  EXPECT_EQ(CRect(added[0].rect), CRect(10, 10, 60, 50));
  EXPECT_EQ(added[0].flags, static_cast<UINT>(TTF_TRANSPARENT));
  EXPECT_EQ(added[0].text, "新建");
  // Common controls 6.0: the title is cleared for a tool without one.
  std::vector<TipCall> titles = Calls(TTM_SETTITLEA);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].wp, 0u);
  EXPECT_FALSE(titles[0].hasText);
  // The relayed event names the window under the cursor, in its client
  // coordinates.
  MSG relayed = Calls(TTM_RELAYEVENT)[0].relayed;
  EXPECT_EQ(relayed.hwnd, host.m_hWnd);
  EXPECT_EQ(relayed.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(relayed.lParam, MAKELPARAM(20, 20));
  ExpectRecordsFitTheWindow();

  struct Step {
    const char* what;
    POINT at;
    Seq expect;
  };
  // The steps must stay in this order. Going from tool 1 to tool 2 at (80,20) adds and relays the
  // new tool before DELTOOL removes the old one. Leaving for (200,40) deactivates first, then
  // relays, then deletes tool 2. A further move over empty space sends nothing, since nothing has
  // changed since the last one.
  const Step steps[] = {
      {"within the same tool", {30, 25}, {"RELAY"}},
      {"to the second tool", {80, 20}, Join(kNewTool, {"DELTOOL"})},
      {"nowhere", {200, 40}, {"ACTIVATE-", "RELAY", "DELTOOL"}},
      {"still nowhere", {210, 41}, {}},
      // The empty record of "nowhere" is deleted like any other.
      {"back to the first tool", {20, 20}, Join(kNewTool, {"DELTOOL"})},
  };
  // Only the log is cleared for each step; the context and its tooltip window carry on with the
  // tool they had.
  for (const Step& s : steps) {
    TipLog().clear();
    MoveTo(host.m_hWnd, s.at.x, s.at.y);
    EXPECT_EQ(Sequence(), s.expect) << s.what;
    ExpectRecordsFitTheWindow();
  }
  // The host moved the tool under the cursor: the old rectangle goes first.
  host.tools[0].rect = CRect(5, 10, 60, 50);
  TipLog().clear();
  MoveTo(host.m_hWnd, 21, 21);
  // The order is reversed here because both records have the same window and id, which is how the
  // control identifies a tool. Adding first and deleting second would take away the new record.
  // The deletion still carries the old left edge of 10, the addition the new one of 5.
  EXPECT_EQ(Sequence(), Join({"DELTOOL"}, kNewTool));
  EXPECT_EQ(CRect(Calls(TTM_DELTOOLA)[0].rect), CRect(10, 10, 60, 50));
  EXPECT_EQ(CRect(Calls(TTM_ADDTOOLA)[0].rect), CRect(5, 10, 60, 50));
  ExpectRecordsFitTheWindow();
  // The real control holds exactly the one tool.
  EXPECT_EQ(::SendMessage(ctx->TipHwnd(), TTM_GETTOOLCOUNT, 0, 0), 1);
}

// Feeds messages straight to the relay method first, then repeats the key and button cases with
// injected input that travels through the message queue.
TEST_F(ToolTipFilter, KeysAndButtonPressesCancelTheTip) {
  ToolHost& host = MakeHost();
  // Makes the tooltip window and registers a tool; the cases below need a window that can receive
  // the deactivation.
  MoveTo(host.m_hWnd, 20, 20);
  // The values 0xFF and 0x109 lie one step outside the keyboard range that runs from WM_KEYDOWN
  // (0x100) to 0x108, so they pin both of its ends. Presses and double clicks of the left, right
  // and middle buttons cancel, inside and outside the client area. The wheel, the X buttons and a
  // button release do not.
  struct Case {
    UINT msg;
    bool cancels;
  } cases[] = {
      {WM_KEYDOWN, true},         {WM_KEYUP, true},          {WM_CHAR, true},
      {WM_DEADCHAR, true},        {WM_SYSKEYDOWN, true},     {WM_SYSKEYUP, true},
      {WM_SYSCHAR, true},         {WM_SYSDEADCHAR, true},    {0x108, true},
      {WM_LBUTTONDOWN, true},     {WM_LBUTTONDBLCLK, true},  {WM_RBUTTONDOWN, true},
      {WM_RBUTTONDBLCLK, true},   {WM_MBUTTONDOWN, true},    {WM_MBUTTONDBLCLK, true},
      {WM_NCLBUTTONDOWN, true},   {WM_NCLBUTTONDBLCLK, true}, {WM_NCRBUTTONDOWN, true},
      {WM_NCRBUTTONDBLCLK, true}, {WM_NCMBUTTONDOWN, true},  {WM_NCMBUTTONDBLCLK, true},
      {0xFF, false},              {0x109, false},            {WM_MOUSEWHEEL, false},
      {WM_XBUTTONDOWN, false},    {WM_NCXBUTTONDOWN, false}, {WM_SETCURSOR, false},
      {WM_NCLBUTTONUP, false},
  };
  for (const Case& c : cases) {
    TipLog().clear();
    // The mouse does not move between cases, so the tip is already deactivated after the first. A
    // cancelling message still sends ACTIVATE- each time, without checking whether a tip is
    // showing.
    ctx->RelayToolTipMessage(&host, c.msg, 0, 0);
    EXPECT_EQ(Sequence(), c.cancels ? Seq{"ACTIVATE-"} : Seq{}) << std::hex << c.msg;
  }

  // Injected: a key press in the host...
  ::SetFocus(host.m_hWnd);
  wmtest::Pump();
  // Cleared after the focus change has been pumped, so that only the key press is left in the log.
  TipLog().clear();
  InjectKey('A', 0x1E, true);
  wmtest::Pump();
  EXPECT_EQ(Sequence(), Seq({"ACTIVATE-", "ACTIVATE-"}));  // WM_KEYDOWN, WM_CHAR
  InjectKey('A', 0x1E, false);
  wmtest::Pump();

  // ...and a mouse move with a button held changes nothing.
  POINT second{80, 20};
  ::ClientToScreen(host.m_hWnd, &second);
  // The press lands at client (20,20), since 80 - 60 = 20, which is over the first tool. Its own
  // cancelling message is dropped by the clear that follows, leaving only the effect of the drag
  // to be checked.
  InjectMouseButton(MouseButton::Left, true, second.x - 60, second.y);
  wmtest::Pump();
  TipLog().clear();
  InjectMouseMove(second.x, second.y);
  wmtest::Pump();
  EXPECT_EQ(Sequence(), Seq{});
  EXPECT_EQ(Calls(TTM_ADDTOOLA).size(), 0u);
  // The log has not been cleared since before the drag, which added no tool. The single ADDTOOL
  // counted below therefore comes from the release.
  InjectMouseButton(MouseButton::Left, false, second.x, second.y);
  wmtest::Pump();
  // Released over the second tool: it is registered now.
  EXPECT_EQ(Calls(TTM_ADDTOOLA).size(), 1u);
}

TEST_F(ToolTipFilter, AnInactiveHostDeactivatesAShownTipAndAddsToolsWithoutActivating) {
  ToolHost& host = MakeHost();
  // A third tool with the flag that lets its tip show while the host is inactive. The plain tools
  // beside it give the contrast.
  host.tools.push_back({3, CRect(130, 10, 180, 50), "总在", "", "", KT_TTF_SHOWWHENINACTIVE});
  MoveTo(host.m_hWnd, 20, 20);
  // Waits out the control's own initial delay so that a tip is really on screen. Without that, the
  // later check that the window is hidden would prove nothing.
  int initial = static_cast<int>(::SendMessage(ctx->TipHwnd(), TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  Wait(static_cast<DWORD>(initial));
  ASSERT_TRUE(::IsWindowVisible(ctx->TipHwnd()));

  // Bringing another top-level window to the foreground is what makes the host inactive.
  HWND other = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 700, 500, 100, 100);
  ::SetForegroundWindow(other);
  wmtest::Pump();
  TipLog().clear();
  MoveTo(host.m_hWnd, 22, 22);
  // Still over the same tool, but the move is not relayed now: the shown tip is only deactivated.
  EXPECT_EQ(Sequence(), Seq{"ACTIVATE-"});
  EXPECT_FALSE(::IsWindowVisible(ctx->TipHwnd()));

  // An inactive host still gets its tools registered and the old ones deleted. The difference is
  // ACTIVATE+, which is sent only for the tool carrying KT_TTF_SHOWWHENINACTIVE.
  struct Step {
    const char* what;
    POINT at;
    Seq expect;
  } steps[] = {
      {"a plain tool", {80, 20}, {"ADDTOOL", "SETTITLE", "RELAY", "DELTOOL"}},
      {"a tool shown when inactive", {140, 20}, {"ADDTOOL", "SETTITLE", "ACTIVATE+", "RELAY", "DELTOOL"}},
  };
  for (const Step& s : steps) {
    TipLog().clear();
    MoveTo(host.m_hWnd, s.at.x, s.at.y);
    EXPECT_EQ(Sequence(), s.expect) << s.what;
  }
  // The log still holds the last step, so this is the flagged tool. Its flag steers the context
  // and is stripped from the record the window receives.
  EXPECT_EQ(Calls(TTM_ADDTOOLA)[0].flags, 0u);
}

TEST_F(ToolTipFilter, AWindowWithTooltipsOfItsOwnShadowsTheHost) {
  // EnableToolTips changes the filter pointer in the module state, which outlives this test, so
  // the old value is kept here and put back at the end.
  auto* pfnBefore = AfxGetModuleState()->m_pfnToolTipFilter;
  ToolHost& host = MakeHost();
  host.relayTo = nullptr;  // the messages below are filtered by hand, not forced
  ToolHost& child = MakeChild(host, 200, 5, 100, 50);
  HWND stranger = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 700, 500, 100, 100);
  ::SetForegroundWindow(host.m_hWnd);
  wmtest::Pump();
  // The two tip switches are set separately, because the outcome depends on which of the windows
  // has tooltips enabled, not just on which one the message is for.
  struct Case {
    const char* what;
    bool hostTips, childTips;
    int window;  // 0 host, 1 child, 2 stranger
    UINT msg;
    Seq expect;
  };
  const Seq kShown = Join(kConfigure, kNewTool);
  // A child with tips keeps both moves and keys from the host's context, while a child without
  // tips lets them through. The host's own switch matters for moves only: with it off, a move on
  // the host does nothing, yet a key there still cancels the tip. A key for an unrelated window
  // has no effect.
  const Case cases[] = {
      {"move on the host", true, false, 0, WM_MOUSEMOVE, kShown},
      {"move on a child without tips", true, false, 1, WM_MOUSEMOVE, kShown},
      {"move on a child with tips", true, true, 1, WM_MOUSEMOVE, {}},
      {"move on a host without tips", false, false, 0, WM_MOUSEMOVE, {}},
      {"key on the host", false, false, 0, WM_KEYDOWN, {"ACTIVATE-"}},
      {"key on a child without tips", true, false, 1, WM_KEYDOWN, {"ACTIVATE-"}},
      {"key on a child with tips", true, true, 1, WM_KEYDOWN, {}},
      {"click on a child with tips", false, true, 1, WM_LBUTTONDOWN, {}},
      {"key on another window", true, false, 2, WM_KEYDOWN, {}},
  };
  for (const Case& c : cases) {
    // A fresh context per case starts without a tooltip window, which is why the expected moves
    // include the whole configuration sequence.
    TestContext context;
    host.EnableToolTips(c.hostTips);
    child.EnableToolTips(c.childTips);
    // A window to cancel: made by a forced move over a tool.
    MSG prime = MessageAt(host.m_hWnd, WM_MOUSEMOVE, host, POINT{20, 20});
    // The call is forced with TRUE because some key and click cases have the host's tips switched
    // off, and an unforced move would make no window there. Move cases skip this step, as they
    // expect to see the window being configured.
    if (c.msg != WM_MOUSEMOVE) context.FilterToolTipMessage(&host, &prime, TRUE);
    TipLog().clear();
    HWND target = c.window == 0 ? host.m_hWnd : c.window == 1 ? child.m_hWnd : stranger;
    // The point (30,30) is in the host's first tool for all targets, so only the receiving window
    // varies. A move addressed to a child without tips can therefore still find the host's tool.
    MSG msg = MessageAt(target, c.msg, host, POINT{30, 30});
    context.FilterToolTipMessage(&host, &msg, FALSE);
    EXPECT_EQ(Sequence(), c.expect) << c.what;
  }
  host.EnableToolTips(FALSE);
  child.EnableToolTips(FALSE);
  AfxGetModuleState()->m_pfnToolTipFilter = pfnBefore;
}

// Each case registers one tool and compares three things: the text it is added with, the title,
// and the description that may replace the text afterwards.
TEST_F(ToolTipFilter, TextsLoseAmpersandsAndAFinalEllipsisByTheRules) {
  ToolHost& host = MakeHost();
  host.relayTo = nullptr;
  struct Case {
    const char* what;
    bool stripPrefix;  // the command bars' context: no-prefix flag removed
    bool titleMode;
    const char* text;
    const char* title;
    const char* description;
    const char* shown;
    const char* titleShown;  // null: the title is cleared
    const char* body;        // null: no description replaces the text
  };
  // With the prefix flag removed, "&&Open..." loses its dots and the doubled ampersand becomes
  // one, giving "&Open"; with the flag kept, only the dots go. Dots are cut only when something
  // precedes them, so "..." stays while "a..." becomes "a". A description keeps its dots. A title
  // appears only in title mode, and only with a description that is present and differs from it.
  const Case cases[] = {
      {"doubled ampersand", true, false, "&&Open...", "", "", "&Open", nullptr, nullptr},
      {"no-prefix keeps ampersands", false, false, "&&Open...", "", "", "&&Open", nullptr, nullptr},
      {"three dots alone stay", true, false, "...", "", "", "...", nullptr, nullptr},
      {"four characters lose them", true, false, "a...", "", "", "a", nullptr, nullptr},
      {"dots inside stay", true, false, "a...b", "", "", "a...b", nullptr, nullptr},
      {"Chinese mnemonic", true, false, "打开(&O)...", "", "", "打开(O)", nullptr, nullptr},
      {"Chinese, no-prefix", false, false, "打开(&O)...", "", "", "打开(&O)", nullptr, nullptr},
      {"title and description", true, true, "保存(&S)...", "保存(&S)...", "写入数据库...", "保存(S)", "保存(S)",
       "写入数据库..."},
      {"description equal to the title", true, true, "保存(&S)", "保存(&S)", "保存(&S)", "保存(S)", nullptr, nullptr},
      {"no description", true, true, "保存", "保存", "", "保存", nullptr, nullptr},
      {"title mode off", true, false, "保存", "保存", "写入", "保存", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    TestContext context;
    // A new context starts with TTS_NOPREFIX set, so the cases that keep ampersands need no call.
    if (c.stripPrefix) context.ModifyToolTipStyle(TTS_NOPREFIX, 0);
    context.ShowTitleAndDescription(c.titleMode, TTI_WARNING);
    host.tools = {{4, CRect(10, 10, 60, 50), c.text, c.title, c.description}};
    TipLog().clear();
    MSG msg = MessageAt(host.m_hWnd, WM_MOUSEMOVE, host, POINT{20, 20});
    context.FilterToolTipMessage(&host, &msg, TRUE);
    std::vector<TipCall> added = Calls(TTM_ADDTOOLA);
    ASSERT_EQ(added.size(), 1u) << c.what;
    EXPECT_EQ(added[0].text, c.shown) << c.what;
    // The record size follows title mode, not the presence of a title: the "no description" case
    // uses the V2 size although its title is cleared.
    EXPECT_EQ(added[0].cbSize, static_cast<UINT>(c.titleMode ? TTTOOLINFOA_V2_SIZE : TTTOOLINFOA_V1_SIZE)) << c.what;
    std::vector<TipCall> titles = Calls(TTM_SETTITLEA);
    // A title message is sent in all these cases. One without text clears the title left by an
    // earlier tool.
    ASSERT_EQ(titles.size(), 1u) << c.what;
    EXPECT_EQ(titles[0].hasText, c.titleShown != nullptr) << c.what;
    if (c.titleShown) {
      EXPECT_EQ(titles[0].text, c.titleShown) << c.what;
      EXPECT_EQ(titles[0].wp, static_cast<WPARAM>(TTI_WARNING)) << c.what;
    }
    // The tool is added with its plain text first, and the description follows as a text update.
    // That is why the added text checked above is never the description.
    std::vector<TipCall> bodies = Calls(TTM_UPDATETIPTEXTA);
    ASSERT_EQ(bodies.size(), c.body ? 1u : 0u) << c.what;
    if (c.body) {
      EXPECT_EQ(bodies[0].text, c.body) << c.what;
    }
    ExpectRecordsFitTheWindow();
  }
}

TEST_F(ToolTipFilter, TitlesNeedCommonControls580ForTheStandardKind) {
  ToolHost& host = MakeHost();
  struct Case {
    DWORD version;
    int kind;
    bool title;
  } cases[] = {{0x60000, 0, true}, {0x50050, 0, true}, {0x50040, 0, false}, {0x50040, 9, true}};
  for (const Case& c : cases) {
    TestContext context;
    context.SetComCtlVersion(c.version);
    context.SetStyle(c.kind);
    host.relayTo = &context;
    TipLog().clear();
    // The case's index is added to x, giving 20, 21, 22 and 23, so each new context sees the mouse
    // move to a new point within the same tool.
    MoveTo(host.m_hWnd, 20 + static_cast<int>(&c - cases), 20);
    EXPECT_EQ(Calls(TTM_SETTITLEA).size(), c.title ? 1u : 0u) << std::hex << c.version << " " << c.kind;
    EXPECT_EQ(Calls(TTM_ADDTOOLA).size(), 1u);
    // The host holds a plain pointer to the context, which is destroyed at the end of this pass,
    // so the pointer is cleared first.
    host.relayTo = nullptr;
  }
}

TEST_F(ToolTipFilter, ToolImagesComeFromTheRecordsImageManager) {
  ToolHost& host = MakeHost();
  CKTImageManager images;
  LPBYTE bits = nullptr;
  CKTImageManagerIconImage image;
  image.SetAlphaBitmap(CreateBitmap32(nullptr, 16, 16, &bits));
  ASSERT_TRUE(images.SetIcon(image, 101));
  host.tools = {{1, CRect(10, 10, 60, 50), "有图", "", "", 0, &images},
                {2, CRect(70, 10, 120, 50), "无图", "", "", 0, &images},
                {3, CRect(130, 10, 180, 50), "无管理器"}};
  // The image id is the base plus the tool's id: tool 1 gives 100 + 1 = 101, the icon stored
  // above. Tool 2 gives 102, which the manager does not have, and tool 3 has no manager to ask.
  ctx->ShowImage(TRUE, 100, 16);
  struct Step {
    POINT at;
    CKTImageManagerIcon* icon;
  } steps[] = {{{20, 20}, images.GetImage(101, 16)}, {{80, 20}, nullptr}, {{140, 20}, nullptr}};
  // If the lookup had failed, the first step would compare null with null and pass without an
  // image.
  ASSERT_NE(steps[0].icon, nullptr);
  for (const Step& s : steps) {
    TipLog().clear();
    MoveTo(host.m_hWnd, s.at.x, s.at.y);
    std::vector<TipCall> sent = Calls(WM_KT_SETTOOLTIPIMAGE);
    // The image message is sent for a tool without an image too, with a null pointer, so that the
    // previous tool's image does not remain.
    ASSERT_EQ(sent.size(), 1u) << s.at.x;
    EXPECT_EQ(sent[0].lp, reinterpret_cast<LPARAM>(s.icon)) << s.at.x;
    EXPECT_EQ(Calls(TTM_ADDTOOLA)[0].cbSize, static_cast<UINT>(TTTOOLINFOA_V2_SIZE));
  }
  // The image follows the title, before activation.
  EXPECT_EQ(Sequence(), Seq({"ADDTOOL", "SETTITLE", "IMAGE", "ACTIVATE+", "RELAY", "DELTOOL"}));
}

// Each case shows a tip, calls one or more setters and moves again. A setter that changes
// something destroys the window handle, and the next move makes and configures a new one from the
// stored settings.
TEST_F(ToolTipFilter, SettersDestroyTheHandleAndTheNextMoveConfiguresItAgain) {
  ToolHost& host = MakeHost();
  LOGFONT lf{};
  lf.lfHeight = -16;
  strcpy(lf.lfFaceName, "TamsTest");
  CFont font;
  font.CreateFontIndirect(&lf);
  RECT margin{1, 2, 3, 4};
  struct Case {
    const char* what;
    std::function<void(CKTToolTipContext&)> set;
    bool destroys;
    Seq configure;
  };
  // Colours and delays appear in the sequence only once they have been set, while font, width and
  // margin are sent each time. Calls with an unusable argument (null, or a delay type that cannot
  // be stored) leave the window alone, so the following move is a mere relay.
  const Case cases[] = {
      {"maximum width", [](CKTToolTipContext& c) { c.SetMaxTipWidth(123); }, true, kConfigure},
      {"background", [](CKTToolTipContext& c) { c.SetTipBkColor(RGB(1, 2, 3)); }, true,
       {"SETFONT", "MAXWIDTH", "MARGIN", "BKCOLOR", "ACTIVATE-"}},
      {"colours", [](CKTToolTipContext& c) {
         // The text colour is set first, yet BKCOLOR is expected first: the order of configuration
         // is fixed and does not follow the order of the calls.
         c.SetTipTextColor(RGB(4, 5, 6));
         c.SetTipBkColor(RGB(1, 2, 3));
       }, true, {"SETFONT", "MAXWIDTH", "MARGIN", "BKCOLOR", "TEXTCOLOR", "ACTIVATE-"}},
      {"margin", [&](CKTToolTipContext& c) { c.SetMargin(&margin); }, true, kConfigure},
      {"delays", [](CKTToolTipContext& c) {
         // Set in the order autopop (2), initial (3), reshow (1), but sent as DELAY1, DELAY3,
         // DELAY2. The setters only store the values.
         c.SetDelayTime(TTDT_AUTOPOP, 5000);
         c.SetDelayTime(TTDT_INITIAL, 300);
         c.SetDelayTime(TTDT_RESHOW, 50);
       }, true, {"SETFONT", "MAXWIDTH", "MARGIN", "DELAY1", "DELAY3", "DELAY2", "ACTIVATE-"}},
      {"one delay", [](CKTToolTipContext& c) { c.SetDelayTime(TTDT_INITIAL, 300); }, true,
       {"SETFONT", "MAXWIDTH", "MARGIN", "DELAY3", "ACTIVATE-"}},
      {"font", [&](CKTToolTipContext& c) { c.SetFont(&font); }, true, kConfigure},
      {"automatic delay type", [](CKTToolTipContext& c) { c.SetDelayTime(TTDT_AUTOMATIC, 300); }, false, {}},
      {"unknown delay type", [](CKTToolTipContext& c) { c.SetDelayTime(4, 300); }, false, {}},
      {"no margin", [](CKTToolTipContext& c) { c.SetMargin(nullptr); }, false, {}},
      {"no font", [](CKTToolTipContext& c) { c.SetFont(static_cast<const LOGFONT*>(nullptr)); }, false, {}},
  };
  for (const Case& c : cases) {
    TestContext context;
    host.relayTo = &context;
    MoveTo(host.m_hWnd, 20, 20);
    // Kept to show that the C++ window object survives while its handle is destroyed. A change of
    // kind or style flags, tested further down, deletes the object as well.
    CWnd* pWindow = context.Window();
    ASSERT_NE(context.TipHwnd(), nullptr) << c.what;
    c.set(context);
    EXPECT_EQ(context.Window(), pWindow) << c.what;
    EXPECT_EQ(context.TipHwnd() == nullptr, c.destroys) << c.what;
    TipLog().clear();
    MoveTo(host.m_hWnd, 21, 20);
    // A new window knows no tools: the one under the cursor is added again.
    EXPECT_EQ(Sequence(), c.destroys ? Join(c.configure, kNewTool) : Seq{"RELAY"}) << c.what;
    if (!c.destroys) continue;
    EXPECT_EQ(context.windowsMade, 1) << c.what;
    EXPECT_EQ(Calls(TTM_SETMAXTIPWIDTH)[0].lp, context.GetMaxTipWidth()) << c.what;
    EXPECT_EQ(reinterpret_cast<HFONT>(Calls(WM_SETFONT)[0].wp), context.GetFont()->GetSafeHandle()) << c.what;
    // Only the "margin" case set one; the others must send an all-zero rectangle.
    EXPECT_EQ(CRect(Calls(TTM_SETMARGIN)[0].margin), std::string(c.what) == "margin" ? CRect(1, 2, 3, 4) : CRect()) << c.what;
    // Goes through whichever delays were sent, so cases that set none have nothing to check here.
    for (const TipCall& d : Calls(TTM_SETDELAYTIME))
      EXPECT_EQ(d.lp, d.wp == TTDT_RESHOW ? 50 : d.wp == TTDT_INITIAL ? 300 : 5000) << c.what;
    host.relayTo = nullptr;
  }
  host.relayTo = nullptr;
  // The font's description is taken, at both weights.
  TestContext context;
  // The source font leaves its weight at 0, so both weights checked below are chosen by the
  // context.
  context.SetFont(&font);
  LOGFONT normal{}, bold{};
  context.GetFont()->GetLogFont(&normal);
  context.BoldFont()->GetLogFont(&bold);
  EXPECT_STREQ(normal.lfFaceName, "TamsTest");
  EXPECT_EQ(normal.lfHeight, -16);
  EXPECT_EQ(normal.lfWeight, FW_NORMAL);
  EXPECT_STREQ(bold.lfFaceName, "TamsTest");
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
}

TEST_F(ToolTipFilter, KindsAndFlagsDeleteTheWindowObjectAndOwnerDrawnKindsMakeTheirOwn) {
  ToolHost& host = MakeHost();
  MoveTo(host.m_hWnd, 20, 20);
  ASSERT_NE(ctx->Window(), nullptr);
  ctx->ModifyToolTipStyle(0, TTS_NOPREFIX);  // unchanged: the window stays
  EXPECT_NE(ctx->Window(), nullptr);
  ctx->ModifyToolTipStyle(TTS_NOPREFIX, 0);
  EXPECT_EQ(ctx->Window(), nullptr);
  // Makes a window again; otherwise the null check after ShowImage would pass with nothing to
  // delete.
  MoveTo(host.m_hWnd, 21, 20);
  ctx->ShowImage(TRUE, 0, 16);
  EXPECT_EQ(ctx->Window(), nullptr);

  // Each owner-drawn kind makes its own window; titles reach kinds 2, 4
  // and 5 only.
  host.tools[0].title = "标题";
  host.tools[0].description = "说明";
  // The kinds that use the base window class are compared with typeid, because a dynamic_cast
  // would also accept the classes derived from it.
  struct OwnerDrawnCase {
    int kind;
    bool (*isKind)(CWnd*);
    bool title;
  } ownerDrawn[] = {
      {CKTToolTipContext::kindOwnerDrawn,
       [](CWnd* w) { return typeid(*w) == typeid(CKTToolTipContextToolTip); }, true},
      {CKTToolTipContext::kindRichText,
       [](CWnd* w) { return dynamic_cast<CKTToolTipContext::CRichEditToolTip*>(w) != nullptr; }, false},
      {CKTToolTipContext::kindThemeGradient,
       [](CWnd* w) { return dynamic_cast<CKTToolTipContext::CLunaToolTip*>(w) != nullptr; }, true},
      {CKTToolTipContext::kindResourceLook,
       [](CWnd* w) { return typeid(*w) == typeid(CKTToolTipContextToolTip); }, true},
      {CKTToolTipContext::kindHtml,
       [](CWnd* w) { return dynamic_cast<CKTToolTipContext::CHTMLToolTip*>(w) != nullptr; }, false},
      {CKTToolTipContext::kindMarkup,
       [](CWnd* w) { return dynamic_cast<CKTToolTipContext::CMarkupToolTip*>(w) != nullptr; }, false},
  };
  for (const OwnerDrawnCase& c : ownerDrawn) {
    TestContext context;
    context.SetStyle(c.kind);
    context.ShowTitleAndDescription(TRUE, 1);
    EXPECT_EQ(context.GetStyle(), c.kind);
    host.relayTo = &context;
    // Reset so that the count checked below covers this one move: the context must ask the host
    // for its tool only once.
    host.hitTests = 0;
    MoveTo(host.m_hWnd, 30 + c.kind, 20);
    auto* pTip = dynamic_cast<CKTToolTipContextToolTip*>(context.Window());
    ASSERT_NE(pTip, nullptr) << c.kind;
    EXPECT_TRUE(c.isKind(pTip)) << c.kind;
    EXPECT_NE(pTip->GetSafeHwnd(), nullptr) << c.kind;
    EXPECT_EQ(::GetWindow(pTip->GetSafeHwnd(), GW_OWNER), host.m_hWnd) << c.kind;
    EXPECT_EQ(host.hitTests, 1) << c.kind;
    EXPECT_EQ(pTip->GetToolCount(), 1) << c.kind;
    EXPECT_TRUE(pTip->IsActive()) << c.kind;
    EXPECT_EQ(pTip->GetTitle(), c.title ? "标题" : "") << c.kind;
    host.relayTo = nullptr;
  }
  host.tools[0].title.clear();
  host.tools[0].description.clear();
  // Kind 1 and unknown kinds are the common-controls tooltip; the balloon
  // has its style.
  for (int kind : {static_cast<int>(CKTToolTipContext::kindBalloon), 8, -1}) {
    TestContext context;
    context.SetStyle(kind);
    host.relayTo = &context;
    MoveTo(host.m_hWnd, 40 + kind, 20);
    ASSERT_NE(context.TipHwnd(), nullptr) << kind;
    EXPECT_NE(dynamic_cast<CKTToolTipContext::CStandardToolTip*>(context.Window()), nullptr);
    EXPECT_EQ((::GetWindowLong(context.TipHwnd(), GWL_STYLE) & TTS_BALLOON) != 0, kind == 1) << kind;
    EXPECT_EQ(::GetWindowLong(context.TipHwnd(), GWL_STYLE) & (TTS_ALWAYSTIP | TTS_NOPREFIX),
              TTS_ALWAYSTIP | TTS_NOPREFIX);
    EXPECT_EQ(::GetWindow(context.TipHwnd(), GW_OWNER), host.m_hWnd);
  }
  host.relayTo = nullptr;
}

// A tooltip window is tied to its owner, so moving to a host under another top-level window has to
// replace the handle.
TEST_F(ToolTipFilter, AHostUnderAnotherOwnerGetsAWindowOfItsOwn) {
  ToolHost& first = MakeHost(100, 100);
  MoveTo(first.m_hWnd, 20, 20);
  HWND hWndFirst = ctx->TipHwnd();
  ASSERT_EQ(::GetWindow(hWndFirst, GW_OWNER), first.m_hWnd);
  ToolHost& second = MakeHost(100, 300);
  ToolHost& child = MakeChild(second, 0, 0, 300, 60);
  // The child covers the second host's tools and takes the mouse itself, so it needs its own copy
  // of them and its own link to the context.
  child.tools = second.tools;
  child.relayTo = ctx.get();
  TipLog().clear();
  MoveTo(child.m_hWnd, 20, 20);
  EXPECT_FALSE(::IsWindow(hWndFirst));
  EXPECT_EQ(::GetWindow(ctx->TipHwnd(), GW_OWNER), second.m_hWnd);
  EXPECT_EQ(Sequence(), Join(kConfigure, kNewTool));
  // Only the handle was replaced; the window object made for the first host is used again.
  EXPECT_EQ(ctx->windowsMade, 1);
}

TEST_F(ToolTipFilter, TheModuleFilterGoesBackToTheClassLibrarysOwnWhenTheContextGoes) {
  auto* pfnBefore = AfxGetModuleState()->m_pfnToolTipFilter;
  ToolHost& host = MakeHost();
  // With the direct relay off, a message can reach the context only through the module's filter
  // pointer.
  host.relayTo = nullptr;
  host.EnableToolTips(TRUE);  // installs the class library's filter
  auto* pfnLibrary = AfxGetModuleState()->m_pfnToolTipFilter;
  ASSERT_NE(pfnLibrary, nullptr);
  {
    TestContext context;
    context.InstallModuleFilter();
    EXPECT_NE(AfxGetModuleState()->m_pfnToolTipFilter, pfnLibrary);
    MSG msg = MessageAt(host.m_hWnd, WM_MOUSEMOVE, host, POINT{20, 20});
    host.PreTranslateMessage(&msg);
    EXPECT_EQ(Sequence(), Join(kConfigure, kNewTool));
    // The two counters tell who asked the host for a tool: the context raises the first, the class
    // library's own filter the second.
    EXPECT_EQ(host.hitTests, 1);
    EXPECT_EQ(host.libraryHitTests, 0);
    // A second installation keeps the library's filter to go back to.
    TestContext later;
    // Now two contexts have installed filters, and the first installs again on top. Locals are
    // destroyed in reverse order, so "later" goes before "context", and the library's filter must
    // still be the one left at the end.
    later.InstallModuleFilter();
    context.InstallModuleFilter();
  }
  TipLog().clear();
  MSG msg = MessageAt(host.m_hWnd, WM_MOUSEMOVE, host, POINT{80, 20});
  host.PreTranslateMessage(&msg);
  EXPECT_EQ(Sequence(), Seq{});
  // The same kind of message now goes to the library's filter, which asks the host and records it
  // as the last tool owner, while the tooltip log stays empty.
  EXPECT_EQ(host.libraryHitTests, 1);
  EXPECT_EQ(AfxGetCurrentModuleThreadState()->m_pLastToolOwner, &host);
  host.EnableToolTips(FALSE);
  AfxGetModuleState()->m_pfnToolTipFilter = pfnBefore;
}

}  // namespace
}  // namespace tiptest
