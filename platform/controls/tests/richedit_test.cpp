// The rich edit module: its classes, streams in and out, the event mask,
// one character format, size requests, and the windowless text services
// drawing onto a memory DC for a host like the toolkit's renderer.
#include <cstring>
#include <string>

#include "platform/controls/tests/edit_fixture.h"
#include "platform/kernel/modules.h"

using namespace edittest;

namespace {

// Hands out a string in small pieces, so that a double-byte character is
// split between two reads.
struct Source {
  // Text to stream and the count of bytes already handed out. ReadPieces caps each piece at what
  // is left, so pos never passes data.size() and the subtraction there can't wrap.
  std::string data;
  size_t pos = 0;
};
// Stream-in callback: cookie carries the Source, got receives the number of bytes delivered, and a
// return of 0 means no error. Once the data is used up the piece has size 0, which tells the
// reader that the stream has ended.
DWORD CALLBACK ReadPieces(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* got) {
  auto* s = reinterpret_cast<Source*>(cookie);
  // The smallest of the caller's buffer, three bytes and the remainder wins. The nine bytes of
  // "{not rtf}" arrive as 3, 3, 3 and then 0 if the reader keeps asking.
  LONG n = static_cast<LONG>(std::min<size_t>({static_cast<size_t>(cb), 3, s->data.size() - s->pos}));
  memcpy(buf, s->data.data() + s->pos, static_cast<size_t>(n));
  s->pos += static_cast<size_t>(n);
  *got = n;
  return 0;
}
// Stream-out callback: appends, so text arriving in several pieces joins up in order. Reporting
// the full cb as taken and returning 0 lets the stream go on.
DWORD CALLBACK Collect(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buf), static_cast<size_t>(cb));
  *done = cb;
  return 0;
}

// Keeps the Source on the stack, which works because SendMessageA returns only after the last
// callback has run. The result is the control's own count of what it read.
LRESULT StreamIn(HWND e, WPARAM format, const std::string& text) {
  Source src{text};
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&src), 0, ReadPieces};
  return SendMessageA(e, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
}

TEST_F(EditTest, TheModuleLoadsAndItsClassesAreEditWindows) {
  HMODULE m = LoadLibraryA("RICHED20.DLL");
  ASSERT_NE(m, nullptr);
  // The creating function and the interface id are both looked up by name, since a host gets them
  // from the loaded module and not from an import library.
  EXPECT_NE(GetProcAddress(m, "CreateTextServices"), nullptr);
  EXPECT_NE(GetProcAddress(m, "IID_ITextServices"), nullptr);
  EXPECT_NE(EditA(ES_MULTILINE, 204, 60, "RichEdit20A"), nullptr);
  HWND w = CreateWindowExW(0, RICHEDIT_CLASSW, u"宽", WS_CHILD, 0, 0, 50, 20, parent_, nullptr, nullptr, nullptr);
  made_.push_back(w);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(IsWindowUnicode(w));
  // One Chinese character is one UTF-16 unit, so the wide length is 1, not a byte count.
  EXPECT_EQ(GetWindowTextLengthW(w), 1);
  FreeLibrary(m);
}

TEST_F(EditTest, RichEditStreamsPlainTextInAndOut) {
  HWND e = EditA(ES_MULTILINE, 204, 60, "RichEdit20A");
  // The text mode can be changed only while the control is empty, so this comes before the first
  // stream; 0 means success.
  EXPECT_EQ(SendMessageA(e, EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO, 0), 0);
  // Three characters, CR, LF and three more make 8: characters are counted, not the bytes that
  // ReadPieces delivered.
  EXPECT_EQ(StreamIn(e, SF_TEXT, "第一行\r\n第二行"), 8);
  EXPECT_EQ(Text(e), "第一行\r\n第二行");
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
  // RTF reads as its text; anything else given as RTF reads nothing.
  EXPECT_EQ(StreamIn(e, SF_RTF, "{\\rtf1\\ansi{\\fonttbl{\\f0 \\'cb\\'ce\\'cc\\'e5;}}\\f0 Hello \\b \\'d6\\'d0\\b0\\par}"), 7);
  // "Hello " gives six characters and the two hex escapes join into one, which makes the 7 above.
  // The font table's name stays out of the text, and the closing \par adds neither a character nor
  // a line break.
  EXPECT_EQ(Text(e), "Hello 中");
  EXPECT_EQ(StreamIn(e, SF_RTF, "{not rtf}"), 0);
  // Refused input leaves the earlier text in place instead of emptying the control.
  EXPECT_EQ(Text(e), "Hello 中");
  // Out again, the selection alone when asked.
  std::string out;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, Collect};
  SendMessageA(e, EM_SETSEL, 0, 5);
  EXPECT_EQ(SendMessageA(e, EM_STREAMOUT, SF_TEXT | SFF_SELECTION, reinterpret_cast<LPARAM>(&es)), 5);
  EXPECT_EQ(out, "Hello");
  // Reading the selection out must not move it: it is still 0 to 5 afterwards.
  CHARRANGE cr{};
  SendMessageA(e, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  EXPECT_EQ(cr.cpMin, 0);
  EXPECT_EQ(cr.cpMax, 5);
}

TEST_F(EditTest, RichEditNotifiesChangesOnlyThroughItsEventMask) {
  HWND e = EditA(ES_MULTILINE, 204, 60, "RichEdit20A");
  // Drops whatever was recorded while the control was being created, so that only the typed
  // character could show up below.
  notes_.clear();
  Chars(e, "a");
  EXPECT_TRUE(Codes(e).empty());
  // Setting the mask returns the one before it, here 0, which is why the first typed character
  // went unreported.
  EXPECT_EQ(SendMessageA(e, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_REQUESTRESIZE), 0);
  EXPECT_EQ(SendMessageA(e, EM_GETEVENTMASK, 0, 0), ENM_CHANGE | ENM_REQUESTRESIZE);
  Chars(e, "\r");
  // Enter both changes the text and adds a second line, so one key yields two notifications, the
  // change first and the size request after it.
  EXPECT_EQ(Codes(e), (std::vector<UINT>{EN_CHANGE, EN_REQUESTRESIZE}));
  // Two lines of sixteen pixels in the requested rectangle.
  SendMessageA(e, EM_REQUESTRESIZE, 0, 0);
  EXPECT_EQ(resized_.bottom - resized_.top, 32);
}

TEST_F(EditTest, RichEditDrawsInItsCharacterFormatAndBackground) {
  HWND e = EditA(ES_MULTILINE, 204, 40, "RichEdit20A", "abc");
  CHARFORMAT2A cf{};
  cf.cbSize = sizeof(cf);
  // Only members named in dwMask are taken from the record, so a value set below without its flag
  // would have no effect.
  cf.dwMask = CFM_COLOR | CFM_BACKCOLOR | CFM_FACE | CFM_SIZE;
  cf.crTextColor = RGB(200, 0, 0);
  cf.crBackColor = RGB(0, 0, 200);
  // Heights are in twips, 1440 to the inch: 240 / 1440 * 96 = 16 at 96 dots per inch.
  cf.yHeight = 240;  // 16 pixels
  strcpy(cf.szFaceName, "TamsTest");
  ASSERT_TRUE(SendMessageA(e, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
  // A wParam of 0 selects the colour in lParam. The return value is the previous background, still
  // the system window colour on a new control.
  EXPECT_EQ(SendMessageA(e, EM_SETBKGNDCOLOR, 0, RGB(0, 200, 0)), static_cast<LRESULT>(GetSysColor(COLOR_WINDOW)));
  // The text colour is expected in 18 columns, six for each of the three letters, while the new
  // background must span the full width of 204.
  EXPECT_EQ(InkColumns(e, 8, RGB(200, 0, 0), 204, 40), 3 * 6);
  EXPECT_EQ(InkColumns(e, 30, RGB(0, 200, 0), 204, 40), 204);
  // The 60-byte record reads back with the colour set.
  CHARFORMATA small{};
  // cbSize tells the control which record layout the caller has; the format was set through the
  // longer CHARFORMAT2A and is read back through the shorter one.
  small.cbSize = sizeof(small);
  SendMessageA(e, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&small));
  EXPECT_EQ(small.crTextColor, RGB(200, 0, 0));
  EXPECT_STREQ(small.szFaceName, "TamsTest");
  EXPECT_EQ(small.yHeight, 240);
  // A record of an unknown size is refused.
  small.cbSize = 10;
  EXPECT_FALSE(SendMessageA(e, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&small)));
}

// A host answering as the toolkit's renderer does: transparent, multi-line,
// word-wrapping, no window; it records size requests.
class Host final : public ITextHost {
 public:
  // Fills the two records that TxGetCharFormat and TxGetParaFormat hand out by address. They are
  // members so that those pointers stay good for as long as the host lives.
  Host() {
    cf_.cbSize = sizeof(cf_);
    cf_.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE;
    cf_.yHeight = 240;
    cf_.crTextColor = RGB(0, 0, 160);
    const char16_t face[] = u"TamsTest";
    // sizeof(face) counts bytes and includes the terminator: nine units, 18 bytes.
    memcpy(cf_.szFaceName, face, sizeof(face));
    pf_.cbSize = sizeof(pf_);
    pf_.wAlignment = PFA_LEFT;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_ITextHost) {
      *ppv = this;
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The host lives on the test's stack, so its lifetime is not counted; a Release that deleted it
  // would be wrong here.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // There is no window behind this host, so requests for a DC, scroll bars, a caret, a timer or
  // coordinate conversion are refused or ignored.
  HDC TxGetDC() override { return nullptr; }
  INT TxReleaseDC(HDC) override { return 0; }
  BOOL TxShowScrollBar(INT, BOOL) override { return FALSE; }
  BOOL TxEnableScrollBar(INT, INT) override { return FALSE; }
  BOOL TxSetScrollRange(INT, LONG, INT, BOOL) override { return FALSE; }
  BOOL TxSetScrollPos(INT, INT, BOOL) override { return FALSE; }
  void TxInvalidateRect(LPCRECT, BOOL) override {}
  void TxViewChange(BOOL) override {}
  BOOL TxCreateCaret(HBITMAP, INT, INT) override { return FALSE; }
  BOOL TxShowCaret(BOOL) override { return FALSE; }
  BOOL TxSetCaretPos(INT, INT) override { return FALSE; }
  BOOL TxSetTimer(UINT, UINT) override { return FALSE; }
  void TxKillTimer(UINT) override {}
  void TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) override {}
  void TxSetCapture(BOOL) override {}
  void TxSetFocus() override {}
  void TxSetCursor(HCURSOR, BOOL) override {}
  BOOL TxScreenToClient(LPPOINT) override { return FALSE; }
  BOOL TxClientToScreen(LPPOINT) override { return FALSE; }
  HRESULT TxActivate(LONG*) override { return E_FAIL; }
  HRESULT TxDeactivate(LONG) override { return E_FAIL; }
  HRESULT TxGetClientRect(LPRECT) override { return E_FAIL; }
  // With no inset the text starts at the corner of the bounds, which the pixel positions in the
  // drawing test depend on.
  HRESULT TxGetViewInset(LPRECT prc) override {
    *prc = RECT{0, 0, 0, 0};
    return S_OK;
  }
  HRESULT TxGetCharFormat(const CHARFORMATW** pcf) override {
    *pcf = &cf_;
    return S_OK;
  }
  HRESULT TxGetParaFormat(const PARAFORMAT** ppf) override {
    *ppf = &pf_;
    return S_OK;
  }
  COLORREF TxGetSysColor(int index) override { return GetSysColor(index); }
  HRESULT TxGetBackStyle(TXTBACKSTYLE* style) override {
    *style = TXTBACK_TRANSPARENT;
    return S_OK;
  }
  HRESULT TxGetMaxLength(DWORD* n) override {
    *n = 0x1000000;
    return S_OK;
  }
  HRESULT TxGetScrollBars(DWORD* bars) override {
    *bars = 0;
    return S_OK;
  }
  HRESULT TxGetPasswordChar(TCHAR*) override { return S_FALSE; }
  HRESULT TxGetAcceleratorPos(LONG* cp) override {
    *cp = -1;
    return S_OK;
  }
  HRESULT TxGetExtent(LPSIZEL) override { return E_NOTIMPL; }
  HRESULT OnTxCharFormatChange(const CHARFORMATW*) override { return E_FAIL; }
  HRESULT OnTxParaFormatChange(const PARAFORMAT*) override { return E_FAIL; }
  // Answers only for the bits asked about. Multi-line and word wrap are both on, so a narrow
  // rectangle yields more lines and not one cut off.
  HRESULT TxGetPropertyBits(DWORD mask, DWORD* bits) override {
    *bits = mask & (TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_WORDWRAP);
    return S_OK;
  }
  // Stores the extent of the requested rectangle, not its position, so the numbers hold wherever
  // the bounds begin.
  HRESULT TxNotify(DWORD code, void* pv) override {
    if (code == EN_REQUESTRESIZE) {
      const RECT& rc = static_cast<REQRESIZE*>(pv)->rc;
      width = rc.right - rc.left;
      height = rc.bottom - rc.top;
    }
    return S_OK;
  }
  HIMC TxImmGetContext() override { return nullptr; }
  void TxImmReleaseContext(HIMC) override {}
  HRESULT TxGetSelectionBarWidth(LONG* w) override {
    *w = 0;
    return S_OK;
  }
  int width = 0, height = 0;

 private:
  CHARFORMATW cf_{};
  PARAFORMAT pf_{};
};

TEST_F(EditTest, TextServicesDrawWrappedTextOntoAMemoryDc) {
  HMODULE m = LoadLibraryA("RICHED20.DLL");
  auto create = reinterpret_cast<PCreateTextServices>(reinterpret_cast<void (*)()>(GetProcAddress(m, "CreateTextServices")));
  ASSERT_NE(create, nullptr);
  // The services keep a plain pointer to the host, so the host must outlive them; ts is released
  // before the test's scope ends.
  Host host;
  IUnknown* unk = nullptr;
  EXPECT_EQ(create(&host, &host, &unk), CLASS_E_NOAGGREGATION);
  ASSERT_EQ(create(nullptr, &host, &unk), S_OK);
  ITextServices* ts = nullptr;
  // QueryInterface adds a reference, so dropping unk next leaves ts holding the only one. The
  // Release at the end then destroys the object.
  ASSERT_EQ(unk->QueryInterface(IID_ITextServices, reinterpret_cast<void**>(&ts)), S_OK);
  unk->Release();
  ASSERT_EQ(ts->TxSetText(u"ab cd 中文"), S_OK);
  LRESULT r = 0;
  // Without this bit a draw still measures the text but sends no TxNotify, and host.width and
  // host.height would stay 0.
  ts->TxSendMessage(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE, &r);

  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bm = CreateCompatibleBitmap(screen, 200, 60);
  HGDIOBJ old = SelectObject(mem, bm);
  RECT all{0, 0, 200, 60};
  // White differs from the host's text colour, so a pixel still white shows that nothing was drawn
  // there.
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Measuring: an empty update rectangle reports the size and draws nothing.
  RECT wide{0, 0, 200, 1}, none{0, 0, 0, 0};
  ts->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, mem, nullptr, &wide, nullptr, &none, nullptr, 0, 0);
  // Four letters and two blanks of 8 pixels plus two Chinese characters of 16: 48 + 32 = 80, on
  // one line.
  EXPECT_EQ(host.width, 6 * 8 + 2 * 16);
  EXPECT_EQ(host.height, 16);
  EXPECT_EQ(GetPixel(mem, 4, 8), RGB(255, 255, 255));
  RECT narrow{0, 0, 50, 1};
  ts->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, mem, nullptr, &narrow, nullptr, &none, nullptr, 0, 0);
  // 80 pixels don't fit in 50, so the text wraps onto two lines of 16.
  EXPECT_EQ(host.height, 32);
  EXPECT_LE(host.width, 50);
  // Drawing: the host's colour on a transparent background.
  ts->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, mem, nullptr, &all, nullptr, nullptr, nullptr, 0, 0);
  EXPECT_EQ(GetPixel(mem, 4, 8), RGB(0, 0, 160));
  // x is 20, inside the third 8-pixel cell (16 to 23), which holds the blank; a filled background
  // would have changed this pixel.
  EXPECT_EQ(GetPixel(mem, 8 * 2 + 4, 8), RGB(255, 255, 255));  // the blank between the words
  // w goes in as the width available and comes back as the width used; at 200 the text is on one
  // line again.
  LONG w = 200, h = 0;
  SIZEL extent{0, 0};
  EXPECT_EQ(ts->TxGetNaturalSize(DVASPECT_CONTENT, mem, nullptr, nullptr, TXTNS_FITTOCONTENT, &extent, &w, &h), S_OK);
  EXPECT_EQ(h, 16);
  // An empty text clears the content.
  ts->TxSetText(u"");
  ts->TxSendMessage(WM_GETTEXTLENGTH, 0, 0, &r);
  EXPECT_EQ(r, 0);
  // The bitmap must leave the DC before it is deleted, and the DC is deleted after that.
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  ts->Release();
  FreeLibrary(m);
}

}  // namespace
