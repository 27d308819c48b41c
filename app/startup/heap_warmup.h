// The memory the main window is made on, made ready behind the splash.
//
// Making the main window and its pages at the login takes some twenty
// megabytes the process did not have before (window surfaces, drawing
// buffers, the pages' controls), and the system gives fresh memory a page
// at a time as each page is first touched: on a virtual machine that costs
// more than the drawing done on it. So before the splash the user
// interface thread's heap is grown by one block, the initialisation thread
// touches its pages while the splash shows, and after the splash the block
// is given back to that heap, where the login's allocations find memory
// already there. The heap is told to keep blocks of up to kHeapBlockMax in
// itself rather than take them from the system and hand them back each
// time, and, from the block's giving back on, to return free memory at its
// top only beyond kHeapKeepMax (a bound every thread's heap shares: the
// threads working behind the splash keep the allocator's own). Once the
// main window is made, what lies free in the heap (most of the
// block: the login's lasting allocations are far smaller, and what it
// freed) goes back to the system but kReserveBytes, which the first
// showing of the pages and dialogs after the login takes as the login took
// the block, so the warm-up costs the login's time nothing and its memory
// mostly only while the login is made.
//
// Take, GiveBack and ReturnFree run on the thread whose heap it is; Touch
// on any thread, before or after GiveBack (after it, it does nothing).
#pragma once

#include <cstddef>
#include <mutex>

class HeapWarmup {
 public:
  static constexpr size_t kBlockBytes = size_t(24) << 20;
  static constexpr size_t kHeapBlockMax = size_t(32) << 20;
  static constexpr size_t kHeapKeepMax = size_t(64) << 20;
  static constexpr size_t kReserveBytes = size_t(8) << 20;

  HeapWarmup() = default;
  HeapWarmup(const HeapWarmup&) = delete;
  HeapWarmup& operator=(const HeapWarmup&) = delete;
  ~HeapWarmup() { GiveBack(); }

  // Sets the heap's bounds and takes the block (untouched).
  void Take();
  // Touches every page of the block, if it is still taken.
  void Touch();
  // Frees the block into the heap; waits for a Touch under way.
  void GiveBack();
  // Hands the heap's free pages back to the system but kReserveBytes of
  // them (the heap's bounds stay); once the main window is made.
  void ReturnFree();
  bool Taken();

 private:
  std::mutex lock_;
  char* block_ = nullptr;
};

// While one lives, blocks from the allocator's usual bound up are mapped
// of their own again and go back to the system when freed, whichever
// thread frees them; at its end the heaps keep blocks up to the warm-up's
// bound again, if the warm-up set it. Held while a conversion of the
// database runs behind the splash: the blocks its threads take (the
// copy's, its check's, the indexes') would otherwise stay in those
// threads' heaps when freed, held there in pieces by the small blocks
// taken after them, for the rest of the run, where no trim reaches them.
class LargeBlocksMappedApart {
 public:
  static constexpr size_t kMappedFrom = size_t(128) << 10;

  LargeBlocksMappedApart();
  LargeBlocksMappedApart(const LargeBlocksMappedApart&) = delete;
  LargeBlocksMappedApart& operator=(const LargeBlocksMappedApart&) = delete;
  ~LargeBlocksMappedApart();

  // Whether one lives now, on any thread (the start's tests look while a
  // conversion runs, which the sanitizers' allocator would not show).
  static bool Held();
};

// The start's one warm-up: taken before the splash, touched by the
// initialisation thread, given back when the splash has gone, its free
// pages returned when the main window is up.
HeapWarmup& StartupHeapWarmup();
