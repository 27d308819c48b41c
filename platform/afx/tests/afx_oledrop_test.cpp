// Data transfer: an in-process drag with injected mouse input onto a
// registered drop target, and the OLE clipboard round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_oledrop.h"
#include "platform/kernel/globalmem.h"
#include "platform/user/display_port.h"

namespace {

// Makes a moveable block holding the text and its final zero, which GlobalText relies on to find
// the end. The caller owns the block until it hands it on.
HGLOBAL TextGlobal(const char* s) {
  size_t n = std::strlen(s) + 1;
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
  std::memcpy(::GlobalLock(h), s, n);
  ::GlobalUnlock(h);
  return h;
}

// Copies the text out and leaves the handle alone, so whoever owns it must still free it. A null
// handle gives a marker string that shows up in a failed comparison.
std::string GlobalText(HGLOBAL h) {
  if (!h) return "<null>";
  std::string s(static_cast<const char*>(::GlobalLock(h)));
  ::GlobalUnlock(h);
  return s;
}

// Logs the calls a drag makes on its target, in order, and keeps what was dropped and where. A
// test sets answer to choose the effect the target offers for text; data without text is refused.
class RecordingTarget : public COleDropTarget {
 public:
  std::vector<std::string> events;
  std::string dropped;
  CPoint dropPoint;
  DROPEFFECT answer = DROPEFFECT_COPY;

  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override {
    events.push_back("enter");
    return data->IsDataAvailable(CF_TEXT) ? answer : DROPEFFECT_NONE;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override {
    // Repeated moves are logged as one "over", so the expected list does not depend on how many of
    // them the drag loop delivers.
    if (events.empty() || events.back() != "over") events.push_back("over");
    return data->IsDataAvailable(CF_TEXT) ? answer : DROPEFFECT_NONE;
  }
  void OnDragLeave(CWnd*) override { events.push_back("leave"); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) override {
    events.push_back("drop");
    // GetGlobalData hands over a block of the caller's own, hence the GlobalFree once the text is
    // copied.
    HGLOBAL h = data->GetGlobalData(CF_TEXT);
    dropped = GlobalText(h);
    ::GlobalFree(h);
    dropPoint = point;
    return TRUE;
  }
};

// Handles what is queued now and returns when the queue is empty, without waiting for more.
void Pump() {
  MSG m;
  while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
}

class OleDropTest : public ::testing::Test {
 protected:
  // The windows lie side by side with a gap: the source covers x from 0 to 200, the target from
  // 300 to 500.
  void SetUp() override {
    LPCSTR cls = AfxRegisterWndClass(0);
    ASSERT_TRUE(m_source.CreateEx(0, cls, "source", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
    ASSERT_TRUE(m_target.CreateEx(0, cls, "target", WS_POPUP | WS_VISIBLE, 300, 0, 200, 200, nullptr, nullptr));
    Pump();
  }
  void TearDown() override {
    m_source.DestroyWindow();
    m_target.DestroyWindow();
  }
  CWnd m_source, m_target;
};

TEST_F(OleDropTest, DragOntoRegisteredTargetDeliversData) {
  RecordingTarget target;
  ASSERT_TRUE(target.Register(&m_target));
  EXPECT_FALSE(target.Register(&m_target));  // once per window

  // The press is pumped before the drag starts. The moves and the release after it stay queued,
  // because DoDragDrop runs its own loop and returns only when the input ends the drag.
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 50, 50);
  Pump();
  platform::display::InjectMouseMove(120, 50);  // over the source: no target
  platform::display::InjectMouseMove(350, 60);  // into the target
  platform::display::InjectMouseMove(360, 70);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 360, 70);

  COleDataSource source;
  // The data source takes over the block, so the test does not free it.
  source.CacheGlobalData(CF_TEXT, TextGlobal("order 2024-001"));
  DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_EQ(target.events, (std::vector<std::string>{"enter", "over", "drop"}));
  EXPECT_EQ(target.dropped, "order 2024-001");
  // The release at 360, 70 on the screen, less the target's corner at 300, 0, gives 60, 70.
  EXPECT_EQ(target.dropPoint, CPoint(60, 70));  // client coordinates of the target
  EXPECT_EQ(::GetCapture(), nullptr);
  // Ends the registration while both the window and the target object still exist.
  target.Revoke();
}

TEST_F(OleDropTest, RefusedOrEscapedDragDropsNothing) {
  RecordingTarget target;
  target.answer = DROPEFFECT_LINK;  // not among the effects the source allows
  ASSERT_TRUE(target.Register(&m_target));
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 50, 50);
  Pump();
  platform::display::InjectMouseMove(350, 60);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 350, 60);
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, TextGlobal("x"));
  // The source allows only a copy and the target offers only a link, so no effect is common to
  // both and the release ends in a leave, not a drop.
  EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_TRUE(target.dropped.empty());
  EXPECT_EQ(target.events.back(), "leave");

  target.events.clear();
  target.answer = DROPEFFECT_COPY;
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, 50, 50);
  Pump();
  platform::display::InjectMouseMove(350, 60);
  // Escape is queued ahead of the release, so the drag is over before the button comes up above a
  // target that would now accept.
  platform::display::InjectKey(VK_ESCAPE, 1, true);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, 350, 60);
  EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  // Escape ends the drag at once; the target only learns that it left.
  ASSERT_FALSE(target.events.empty());
  EXPECT_EQ(target.events.front(), "enter");
  EXPECT_EQ(target.events.back(), "leave");
  EXPECT_TRUE(target.dropped.empty());
  // Clears away input the cancelled drag left in the queue, so that it does not reach a later
  // test.
  Pump();
}

// Supplies one format on demand: text is made only when somebody asks for CF_OEMTEXT, and other
// formats are declined with FALSE.
class DelayedSource : public COleDataSource {
 public:
  int renders = 0;
  BOOL OnRenderGlobalData(LPFORMATETC f, HGLOBAL* ph) override {
    if (f->cfFormat != CF_OEMTEXT) return FALSE;
    ++renders;
    *ph = TextGlobal("late");
    return TRUE;
  }
};

TEST(OleClipboardTest, RoundTripCachedAndDelayedData) {
  // Allocated with new and never deleted here: once on the clipboard, the source lives by its
  // reference count.
  auto* source = new DelayedSource;
  source->CacheGlobalData(CF_TEXT, TextGlobal("客户资料"));
  // Only promises the format; OnRenderGlobalData makes the data when it is first wanted.
  source->DelayRenderData(CF_OEMTEXT);
  source->SetClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);

  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  EXPECT_TRUE(data.IsDataAvailable(CF_OEMTEXT));
  EXPECT_FALSE(data.IsDataAvailable(CF_BITMAP));
  HGLOBAL h = data.GetGlobalData(CF_TEXT);
  EXPECT_EQ(GlobalText(h), "客户资料");
  ::GlobalFree(h);
  // Reading through a file works for delayed data too. The CFile belongs to the caller, who
  // deletes it below.
  CFile* file = data.GetFileData(CF_OEMTEXT);
  ASSERT_NE(file, nullptr);
  char buf[8] = {};
  // Four letters and the final zero make 5 bytes.
  EXPECT_EQ(file->Read(buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "late");
  delete file;
  std::vector<CLIPFORMAT> formats;
  data.BeginEnumFormats();
  FORMATETC f;
  while (data.GetNextFormat(&f)) formats.push_back(f.cfFormat);
  // Formats are listed in the order they were added, cached or delayed alike.
  EXPECT_EQ(formats, (std::vector<CLIPFORMAT>{CF_TEXT, CF_OEMTEXT}));
  // Lets go of the first clipboard object, as the same variable is attached again after the flush.
  data.Release();

  // The plain clipboard holds the rendered data, also after flushing.
  COleDataSource::FlushClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  // This handle stays the clipboard's property, so unlike those from GetGlobalData it is not
  // freed.
  EXPECT_EQ(GlobalText(::GetClipboardData(CF_TEXT)), "客户资料");
  ::CloseClipboard();
  ASSERT_TRUE(data.AttachClipboard());
  // The source no longer owns the clipboard, so the delayed text must have been rendered by the
  // time of the flush.
  h = data.GetGlobalData(CF_OEMTEXT);
  EXPECT_EQ(GlobalText(h), "late");
  ::GlobalFree(h);
}

TEST(OleClipboardTest, PlainClipboardDataReadsThroughDataObject) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::SetClipboardData(CF_TEXT, TextGlobal("plain"));
  ::CloseClipboard();
  COleDataObject data;
  // No COleDataSource is involved here: the text was put there by SetClipboardData, and the data
  // object must offer it just the same.
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  HGLOBAL h = data.GetGlobalData(CF_TEXT);
  EXPECT_EQ(GlobalText(h), "plain");
  ::GlobalFree(h);
}

}  // namespace
