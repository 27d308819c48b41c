// Filling a report list view with 5,000 rows of 26 columns and painting it
// once on the headless screen, as the pages of the program do with their
// larger tables.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/comctl/commctrl.h"

namespace {

// Times creating the list, inserting columns and rows, and the paint, by synchronous messages to a
// control under one parent window that lasts through the passes. Column 0 gets its text with the
// row's insertion, which must come first; columns 1 to 25 are then set cell by cell.
void FillAndPaint(benchmark::State& state) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  HWND top = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr, nullptr,
                             nullptr);
  char16_t text[32];
  for (auto _ : state) {
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 1000, 700, top,
                                nullptr, nullptr, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int c = 0; c < 26; ++c) {
      std::u16string head = u"栏目" + std::u16string(1, static_cast<char16_t>(u'A' + c));
      LVCOLUMNW col{LVCF_TEXT | LVCF_WIDTH, 0, 70, head.data(), 0, 0, 0, 0};
      SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    for (int i = 0; i < 5000; ++i) {
      LVITEMW it{};
      it.mask = LVIF_TEXT | LVIF_PARAM;
      it.iItem = i;
      it.lParam = i;
      std::u16string name = u"客户" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
      it.pszText = name.data();
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
      for (int c = 1; c < 26; ++c) {
        // A number unique to the cell, at most 4999 * 26 + 25 = 129999, written lowest digit
        // first: row 1, column 2 is 28 and shows as 82. The bound of 30 leaves room for the
        // terminator in `text`.
        int n = i * 26 + c, k = 0;
        do text[k++] = static_cast<char16_t>(u'0' + n % 10); while ((n /= 10) && k < 30);
        text[k] = 0;
        LVITEMW sub{};
        sub.iSubItem = c;
        sub.pszText = text;
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
      }
    }
    UpdateWindow(top);
    benchmark::DoNotOptimize(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // Freeing 5,000 rows stays out of the time, and the next pass starts with a new, empty list.
    state.PauseTiming();
    DestroyWindow(list);
    state.ResumeTiming();
  }
  DestroyWindow(top);
}
BENCHMARK(FillAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
