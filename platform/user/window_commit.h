// Commits of top-level windows' surfaces: a window's new pixels reach the
// screen when the drawing that made them has ended, never halfway through
// a paint.
//
// Drawing goes to the top-level window's backing surface as before. From
// the first drawing call on, the surface is held: the compositor does not
// read it, and the screen keeps showing what it last showed there (a
// window above it, or beside it, still shows as it changes). What was drawn
// is noted, and put on the screen when the surface is committed:
//   - at the end of a paint (EndPaint) or of drawing outside one (ReleaseDC),
//     once no paint of the window's windows is under way or waiting: the
//     paints one change leads to (a list, then its header; a frame, then its
//     pages) show together;
//   - at the end of a paint sequence run at once (UpdateWindow, RedrawWindow
//     with RDW_UPDATENOW), on the same terms;
//   - when its thread looks for a message and finds none, on the same
//     terms, and when it waits for one: whatever it drew is shown before it
//     rests, even with a paint waiting for another thread, or one left
//     unfinished by a modal loop inside it;
//   - when its thread composes the screen itself to read it (a screenshot),
//     unless a paint is under way;
//   - when paints still wait but the thread has ended kDrawingEndsWhileBusy
//     paints or drawings since it last looked for a paint (a loop that moves
//     a progress bar, or a drag that looks at the mouse's messages alone):
//     what it finished shows meanwhile.
// A window shown or resized is held in the same way until its first paints
// end, busy thread or not, so no frame shows a surface nothing has drawn on
// yet unless its thread waits for messages with its paints still owed.
//
// Before a committed surface is drawn on again, the pixels of it that the
// screen still owes (the display has not got round to them, or is composing
// them now) are kept aside, and the compositor lays those while the surface
// is held: a window that draws without pause still has its commits shown,
// and its thread never composes the screen nor waits for a composition.
//
// Lock order: the window manager's lock, then a hold's lock, then the
// screen's dirty list. The compositor takes a hold's lock without the
// window manager's lock, and only to read the hold's state: it copies what
// it lays of a surface piece by piece with no lock kept, stopping when a
// drawer holds it (which waits for the piece under way at most), and lays
// the copies. While it reads a surface (a piece of it, or the whole of it
// in place when no copy can be had) it takes neither the window manager's
// lock nor that surface's hold's lock: a drawer waiting for the read to
// end may keep the window manager's.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/screen_damage.h"

namespace platform::user {

struct Wnd;

// What a top-level window's drawers and the compositor share.
//
// `held` and `reading` hand the surface from the compositor to a drawer
// with no lock between them. Each side sets its own flag and then looks at
// the other's: a drawer sets `held` and then looks at `reading`
// (window_commit.cpp, BeginHold and WaitForPieceUnderWay), the compositor
// sets `reading` and then looks at `held` before each piece it copies
// (compositor.cpp, CopyPiecesUnlessHeld). Only sequentially consistent
// stores and loads make sure that at least one of the two sees the other's
// flag: with release and acquire alone each may still read the other's
// old value, and the compositor would copy while the drawer draws. So
// these four are sequentially consistent, written out where they stand.
// The drawer then waits (blocked, not spinning, holding no lock the
// compositor takes while it copies) until `reading` is false again: the
// compositor's store of false after its piece makes its reads of the
// surface come before the drawer's first write.
struct SurfaceHold {
  std::mutex lock;
  std::atomic<bool> held{false};  // changed under `lock`, read by the compositor without it
  // The compositor copies a piece of the surface now: a drawer that has
  // just held the surface waits for that piece to end before it draws.
  // Set and cleared by the compositor only (cleared by PieceEnded).
  std::atomic<bool> reading{false};
  // The compositor's piece has ended: wakes a drawer waiting for it.
  void PieceEnded() {
    reading.store(false, std::memory_order_seq_cst);
    reading.notify_all();
  }
  std::atomic<unsigned> commits{0};  // commits so far (changed under `lock`)
  DWORD holder = 0;               // the thread that began the hold (under `lock`)
  bool firstPaint = false;        // shown or resized, not yet painted (under `lock`)
  // Shown anew and nothing of it committed since: the compositor lays what
  // lies under it, as while it was hidden, not the pixels the screen
  // showed there before (changed under it meanwhile, they would show as a
  // hole in that change). Set under `lock`, read by the compositor.
  std::atomic<bool> shownUnpainted{false};
  ScreenDamage drawn;             // window coordinates (under `lock`)
  // The surface's pixels as last committed, kept aside where the screen
  // still owed them when a drawing began (window coordinates, `kept` being
  // of the surface's size): `keptValid` tells where `kept` still matches
  // the last commit, `owedParts` where the compositor lays `kept` while the
  // surface is held. Under `lock`; `kept` is written only while no
  // compositor reads it (`keptReaders`), else it is replaced.
  std::shared_ptr<Surface> kept;
  Region keptValid;
  std::vector<RECT> owedParts;
  std::atomic<int> keptReaders{0};
  void ForgetOwed() { owedParts.clear(); }
  // The surface changed at `r` outside a drawing kept aside.
  void Changed(const RECT& r) {
    if (!keptValid.Empty()) keptValid = Region::Combine(keptValid, Region(r), RGN_DIFF);
  }
  ~SurfaceHold();
};

// How many paints, paint sequences or drawings outside paints a thread that
// owes paints of a window may end without looking at its messages before
// what it drew is committed without those paints. Counted, not timed, so
// that a slow paint on a loaded machine is never taken for a busy thread.
constexpr int kDrawingEndsWhileBusy = 4;

// The hold of a top-level window, made on first use. Under the window
// manager's lock.
const std::shared_ptr<SurfaceHold>& HoldOf(Wnd* top);

// A window DC is about to draw on the surface of `hwnd`'s top-level window:
// holds it, keeping aside what the screen still owes of its last commit.
void HoldForDrawing(HWND hwnd);
// `top` was shown (`shown`) or resized and waits for its paint: held until
// its paints end, its whole surface to be shown then. Under the window
// manager's lock.
void HoldUntilPainted(Wnd* top, bool shown);
// A DC drew on `top`'s surface (window coordinates): noted for the commit,
// or put on the screen at once when the surface is not held. Under the
// window manager's lock.
void NoteDrawn(Wnd* top, const RECT& drawn);
// Takes `top`'s hold away (the window is destroyed or becomes a child).
// Under the window manager's lock.
void DropHold(Wnd* top);

// A DC of `hwnd` was released: commits its top-level window unless a paint
// of its windows is under way or waiting. Outside a paint the release ends
// a drawing (see kDrawingEndsWhileBusy).
void CommitWhenPainted(HWND hwnd);
// A paint of `hwnd` ended (EndPaint, a WM_PAINT handled without it): the
// same, the paint counting as an end of drawing.
void PaintEnded(HWND hwnd);
// Between these the thread paints (BeginPaint to EndPaint, the window
// manager's WM_NCPAINT and WM_ERASEBKGND): a DC released then is part of
// the paint, not an end of drawing.
void PaintingBegins();
void PaintingEnds();
// The thread looks at its messages, a paint among them: the ends of
// drawing are counted anew.
void ThreadLooksForPaints();
// Why a thread commits the windows it owns or began to hold.
enum class ThreadDrawingEnd {
  kFoundNoMessage,  // those whose paints have all ended
  kReadsTheScreen,  // those whose paint is not under way (ComposeScreen)
  kWaits,           // all: the thread waits for messages
};
void CommitThreadDrawing(ThreadDrawingEnd end);

// Paints the thread runs at once (UpdateWindow): the commits of the
// windows they draw wait for the end of the outermost sequence.
class PaintSequence {
 public:
  explicit PaintSequence(HWND hwnd);
  ~PaintSequence();
  PaintSequence(const PaintSequence&) = delete;
  PaintSequence& operator=(const PaintSequence&) = delete;

 private:
  HWND hwnd_;
};

// Drawing on a window DC that is not to commit when the DC is released: a
// scroll moves the pixels, and the paint of what it uncovers commits them.
class CommitsPutOff {
 public:
  CommitsPutOff();
  ~CommitsPutOff();
  CommitsPutOff(const CommitsPutOff&) = delete;
  CommitsPutOff& operator=(const CommitsPutOff&) = delete;
};

}  // namespace platform::user
