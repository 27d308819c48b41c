// The windowless text services: the edit engine without a window, laid out
// in the rectangle each TxDraw gives and drawn onto its DC in the host's
// character format; size requests go back through ITextHost::TxNotify.
#include "platform/controls/textservices.h"

#include <atomic>
#include <cstring>

#include "platform/controls/edit_core.h"
#include "platform/controls/richedit_format.h"
#include "platform/kernel/modules.h"

namespace platform::richedit {

namespace {

class TextServices;

// The edit engine with no window behind it (the null handle passed to the base). It opens up the
// few layout controls that TextServices needs.
class ServicesCore : public edit::EditCore {
 public:
  explicit ServicesCore(DWORD style) : EditCore(nullptr, false, style) {}
  // Marks the layout stale before recomputing, so that a change of style takes effect even though
  // text and rectangle are the same.
  void Reformat() {
    layoutDirty_ = true;
    RecomputeFormat();
  }
  void SetMultiline(bool multi, bool wrap) {
    // Both bits are cleared before they are set again, so earlier settings don't linger. Wrapping
    // is the absence of ES_AUTOHSCROLL: multi and wrap both true leave ES_MULTILINE alone.
    style_ = (style_ & ~static_cast<DWORD>(ES_MULTILINE | ES_AUTOHSCROLL)) | (multi ? ES_MULTILINE : 0) |
             (wrap ? 0 : ES_AUTOHSCROLL);
    Reformat();
  }
  void NoMargins() { SetMargins(EC_LEFTMARGIN | EC_RIGHTMARGIN, 0, 0); }
};

// Joins a host to the core. Messages and TxSetText change the text, TxDraw and TxGetNaturalSize
// lay it out in a rectangle, and ReportSize tells the host how big it became. Font, resolution and
// last bounds are kept between calls.
class TextServices final : public ITextServices {
 public:
  // The host's character format is read before the font is made from it. 96 is only a starting
  // resolution; TxDraw makes the font again when its DC has another one.
  explicit TextServices(ITextHost* host) : host_(host), core_(ES_MULTILINE) {
    const CHARFORMATW* cf = nullptr;
    if (host_ && SUCCEEDED(host_->TxGetCharFormat(&cf)) && cf) ApplyCharFormat(format_, cf);
    ReadPropertyBits(0xFFFFFFFF);
    RealiseFont(96);
  }
  ~TextServices() {
    // Takes the font away from the core before deleting it, so the core never holds a dead handle.
    core_.SetFont(nullptr, false);
    if (font_) DeleteObject(font_);
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITextServices) {
      *ppv = static_cast<ITextServices*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because refs_ is gone once the object has deleted itself.
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

  // ITextServices
  HRESULT TxSendMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* plresult) override {
    LRESULT r = 0;
    HRESULT hr = S_OK;
    switch (msg) {
      case WM_SETTEXT:
        core_.SetText(lp ? std::u16string(reinterpret_cast<LPCWSTR>(lp)) : std::u16string(), false);
        r = TRUE;
        break;
      case WM_GETTEXTLENGTH:
        r = core_.Length();
        break;
      case WM_GETTEXT: {
        // A buffer size of 0 has to stop here: wp - 1 would wrap to a huge count.
        if (!lp || !wp) break;
        // wp counts units including the terminator. With "Hello" and wp 4, three units are copied,
        // a zero follows and the result is 3.
        size_t n = std::min(static_cast<size_t>(core_.Length()), static_cast<size_t>(wp) - 1);
        memcpy(reinterpret_cast<WCHAR*>(lp), core_.Units().data(), n * sizeof(WCHAR));
        reinterpret_cast<WCHAR*>(lp)[n] = 0;
        r = static_cast<LRESULT>(n);
        break;
      }
      case EM_SETCHARFORMAT:
        // The font is rebuilt only if the record was accepted, and at the resolution now in use.
        if (ApplyCharFormat(format_, reinterpret_cast<const void*>(lp))) {
          RealiseFont(dpi_);
          r = TRUE;
        }
        break;
      case EM_GETCHARFORMAT:
        r = FillCharFormat(format_, reinterpret_cast<void*>(lp));
        break;
      case EM_SETEVENTMASK:
        r = mask_;
        mask_ = static_cast<DWORD>(lp);
        break;
      case EM_GETEVENTMASK:
        r = mask_;
        break;
      case EM_SETTEXTMODE:
        // Answers 0, success, only while there is no text. The mode isn't stored, and
        // EM_GETTEXTMODE gives a fixed answer.
        r = core_.Length() == 0 ? 0 : 1;
        break;
      case EM_GETTEXTMODE:
        r = TM_PLAINTEXT | TM_SINGLELEVELUNDO | TM_SINGLECODEPAGE;
        break;
      case EM_SETBKGNDCOLOR:
        // The old colour is worked out before the members change, since the caller gets it back. A
        // nonzero wp returns to the system window colour, and back_ then goes unused.
        r = sysBack_ ? GetSysColor(COLOR_WINDOW) : back_;
        sysBack_ = wp != 0;
        back_ = static_cast<COLORREF>(lp);
        break;
      case EM_EXLIMITTEXT:
      case EM_LIMITTEXT:
        // Zero or a negative limit stands for 65536, not for a control that takes no text.
        core_.SetLimit(lp > 0 ? static_cast<UINT>(lp) : 65536u);
        break;
      case EM_GETLIMITTEXT:
        r = core_.Limit();
        break;
      case EM_GETLINECOUNT:
        r = core_.LineCount();
        break;
      case EM_STREAMIN: {
        auto text = StreamIn(reinterpret_cast<EDITSTREAM*>(lp), wp);
        // A stream that couldn't be read leaves the text untouched and the result 0; a stream that
        // read as empty still replaces the text.
        if (!text) break;
        if (wp & SFF_SELECTION) {
          core_.ReplaceSel(*text, false, false);
        } else {
          core_.SetText(*text, false);
        }
        r = static_cast<LRESULT>(text->size());
        break;
      }
      case EM_STREAMOUT: {
        bool sel = (wp & SFF_SELECTION) != 0;
        r = StreamOut(reinterpret_cast<EDITSTREAM*>(lp), wp,
                      core_.ToWide(sel ? core_.SelMin() : 0, sel ? core_.SelMax() : core_.Length()));
        break;
      }
      case EM_EXGETSEL:
        if (lp) *reinterpret_cast<CHARRANGE*>(lp) = CHARRANGE{core_.SelMin(), core_.SelMax()};
        break;
      case EM_EXSETSEL: {
        if (lp) {
          CHARRANGE cr = *reinterpret_cast<const CHARRANGE*>(lp);
          // A negative start drops the selection at the caret and a negative end means the end of
          // the text, so 0 and -1 select everything.
          if (cr.cpMin < 0) core_.SetSel(core_.Caret(), core_.Caret(), false);
          else core_.SetSel(cr.cpMin, cr.cpMax < 0 ? core_.Length() : cr.cpMax, false);
        }
        r = core_.SelMax();
        break;
      }
      case EM_SETSEL:
        // Follows the same rule as EM_EXSETSEL. Narrowing to int first makes a -1 negative even if
        // it was passed as an unsigned 32-bit value.
        if (static_cast<int>(wp) < 0) core_.SetSel(core_.Caret(), core_.Caret(), false);
        else core_.SetSel(static_cast<int>(wp), static_cast<int>(lp) < 0 ? core_.Length() : static_cast<int>(lp), false);
        break;
      case EM_REPLACESEL:
        core_.ReplaceSel(lp ? std::u16string(reinterpret_cast<LPCWSTR>(lp)) : std::u16string(), wp != 0, false);
        break;
      case EM_REQUESTRESIZE:
        // Reports the layout as it stands, without doing it again, placed at the bounds last given
        // to Place; until then those are all zero.
        ReportSize(lastBounds_);
        break;
      // Accepted with S_OK and a result of 0, but nothing changes. Messages not listed at all get
      // S_FALSE.
      case EM_SETOPTIONS:
      case EM_GETOPTIONS:
      case EM_AUTOURLDETECT:
      case EM_SETPARAFORMAT:
      case EM_HIDESELECTION:
        break;
      default:
        hr = S_FALSE;
        break;
    }
    if (plresult) *plresult = r;
    return hr;
  }

  HRESULT TxDraw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC hdc, HDC, LPCRECTL bounds, LPCRECTL, LPRECT update,
                 BOOL(CALLBACK*)(DWORD), DWORD, LONG) override {
    if (!hdc || !bounds) return E_INVALIDARG;
    int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    if (dpi <= 0) dpi = 96;
    // The font has to match the DC before Place, because line breaks and heights are measured with
    // it.
    if (dpi != dpi_) RealiseFont(dpi);
    Place(*bounds);
    ReportSize(*bounds);
    // An empty update rectangle asks for measuring only, and the size has been reported by now. A
    // null one means draw everything.
    if (update && IsRectEmpty(update)) return S_OK;
    // Saved so that the text colour and whatever else drawing alters don't leak into the host's
    // DC.
    int saved = SaveDC(hdc);
    // Opaque is the fallback when there is no host or it leaves the value alone. A transparent
    // host keeps its own pixels around the letters.
    TXTBACKSTYLE back = TXTBACK_OPAQUE;
    if (host_) host_->TxGetBackStyle(&back);
    if (back == TXTBACK_OPAQUE) {
      COLORREF c = sysBack_ ? SysColor(COLOR_WINDOW) : back_;
      HBRUSH b = CreateSolidBrush(c);
      FillRect(hdc, bounds, b);
      DeleteObject(b);
    }
    // CFE_AUTOCOLOR overrides the stored colour with the host's window text colour.
    SetTextColor(hdc, (format_.effects & CFE_AUTOCOLOR) ? SysColor(COLOR_WINDOWTEXT) : format_.color);
    core_.DrawText(hdc, false);
    RestoreDC(hdc, saved);
    return S_OK;
  }

  // Describes the scroll range in pixels from the current layout. It is reported as disabled
  // however wide the text is.
  HRESULT TxGetHScroll(LONG* mn, LONG* mx, LONG* pos, LONG* page, BOOL* enabled) override {
    if (mn) *mn = 0;
    if (mx) *mx = core_.MaxLineWidth();
    if (pos) *pos = core_.XOffset();
    if (page) *page = core_.FormatRect().right - core_.FormatRect().left;
    if (enabled) *enabled = FALSE;
    return S_OK;
  }
  HRESULT TxGetVScroll(LONG* mn, LONG* mx, LONG* pos, LONG* page, BOOL* enabled) override {
    if (mn) *mn = 0;
    // Lines are turned into pixels: with 16-pixel lines, 5 lines give a maximum of 80, and a top
    // line of 2 gives position 32.
    if (mx) *mx = core_.LineCount() * core_.LineHeight();
    if (pos) *pos = core_.TopLine() * core_.LineHeight();
    if (page) *page = core_.FormatRect().bottom - core_.FormatRect().top;
    if (enabled) *enabled = FALSE;
    return S_OK;
  }
  HRESULT OnTxSetCursor(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC, LPCRECT, INT, INT) override { return S_OK; }
  HRESULT TxQueryHitPoint(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC, LPCRECT rc, INT x, INT y,
                          DWORD* hit) override {
    if (!hit) return E_POINTER;
    *hit = rc && PtInRect(rc, POINT{x, y}) ? TXTHITRESULT_HIT : TXTHITRESULT_NOHIT;
    return S_OK;
  }
  HRESULT OnTxInPlaceActivate(LPCRECT) override { return S_OK; }
  HRESULT OnTxInPlaceDeactivate() override { return S_OK; }
  HRESULT OnTxUIActivate() override { return S_OK; }
  HRESULT OnTxUIDeactivate() override { return S_OK; }
  // Handing out a BSTR needs the COM allocator, which this library does not
  // link; WM_GETTEXT through TxSendMessage gives the text.
  HRESULT TxGetText(WCHAR** text) override {
    if (text) *text = nullptr;
    return E_NOTIMPL;
  }
  HRESULT TxSetText(LPCWSTR text) override {
    // A null pointer empties the text just as an empty string does.
    core_.SetText(text ? std::u16string(text) : std::u16string(), false);
    return S_OK;
  }
  HRESULT TxGetCurTargetX(LONG* x) override {
    if (!x) return E_POINTER;
    *x = core_.PosToPoint(core_.Caret()).x;
    return S_OK;
  }
  HRESULT TxGetBaseLinePos(LONG*) override { return E_NOTIMPL; }
  HRESULT TxGetNaturalSize(DWORD, HDC hdc, HDC, DVTARGETDEVICE*, DWORD, const SIZEL*, LONG* width,
                           LONG* height) override {
    if (!width || !height) return E_INVALIDARG;
    if (hdc) {
      int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
      if (dpi > 0 && dpi != dpi_) RealiseFont(dpi);
    }
    // A positive width on entry is the width to wrap in; otherwise the text gets practically
    // unlimited room. 0x3FFFFFFF can be doubled without overflowing a 32-bit LONG.
    RECT r{0, 0, *width > 0 ? static_cast<LONG>(*width) : 0x3FFFFFFF, 0x3FFFFFFF};
    // This replaces the layout and the last bounds, so a later EM_REQUESTRESIZE reports against
    // this rectangle until the next draw.
    Place(r);
    *width = core_.MaxLineWidth();
    *height = core_.LineCount() * core_.LineHeight();
    cached_ = SIZE{*width, *height};
    return S_OK;
  }
  HRESULT TxGetDropTarget(IDropTarget** target) override {
    if (target) *target = nullptr;
    return E_NOTIMPL;
  }
  HRESULT OnTxPropertyBitsChange(DWORD mask, DWORD bits) override {
    (void)bits;
    // Multi-line and wrap are asked of the host again whichever bits changed; the values passed in
    // are not used.
    ReadPropertyBits(mask);
    // The character format costs a new font, so it is fetched only when the host flags it as
    // changed.
    if (mask & TXTBIT_CHARFORMATCHANGE) {
      const CHARFORMATW* cf = nullptr;
      if (host_ && SUCCEEDED(host_->TxGetCharFormat(&cf)) && cf) ApplyCharFormat(format_, cf);
      RealiseFont(dpi_);
    }
    return S_OK;
  }
  HRESULT TxGetCachedSize(DWORD* w, DWORD* h) override {
    // The size comes from the last ReportSize or TxGetNaturalSize, and is 0 by 0 before either has
    // run.
    if (w) *w = static_cast<DWORD>(cached_.cx);
    if (h) *h = static_cast<DWORD>(cached_.cy);
    return S_OK;
  }

 private:
  COLORREF SysColor(int index) { return host_ ? host_->TxGetSysColor(index) : GetSysColor(index); }

  void ReadPropertyBits(DWORD mask) {
    // These defaults, multi-line with wrapping, hold if there is no host or it doesn't write an
    // answer.
    DWORD bits = TXTBIT_MULTILINE | TXTBIT_WORDWRAP;
    if (host_) host_->TxGetPropertyBits(TXTBIT_MULTILINE | TXTBIT_WORDWRAP, &bits);
    (void)mask;
    core_.SetMultiline((bits & TXTBIT_MULTILINE) != 0, (bits & TXTBIT_WORDWRAP) != 0);
  }

  // Builds the font for a resolution and hands it to the core. The old font is deleted only after
  // the core has the new one, since the core uses it until then.
  void RealiseFont(int dpi) {
    dpi_ = dpi;
    HFONT f = CreateFormatFont(format_, dpi);
    core_.SetFont(f, false);
    // Margins are set to zero again after each change of font or rectangle, so the text's place
    // depends on the host's inset alone.
    core_.NoMargins();
    if (font_) DeleteObject(font_);
    font_ = f;
  }

  // The text's rectangle: the bounds less the host's inset (HIMETRIC).
  void Place(const RECT& bounds) {
    RECT inset{0, 0, 0, 0};
    if (host_) host_->TxGetViewInset(&inset);
    // There are 2540 HIMETRIC units to the inch: 254 units at 96 dots per inch give 9.6, cut to 9.
    // The product is taken in 64 bits so that a large inset can't overflow.
    auto px = [&](LONG him) { return static_cast<LONG>(static_cast<long long>(him) * dpi_ / 2540); };
    RECT r{bounds.left + px(inset.left), bounds.top + px(inset.top), bounds.right - px(inset.right),
           bounds.bottom - px(inset.bottom)};
    core_.SetClientRect(r);
    core_.NoMargins();
    // The outer bounds are kept, not the inset rectangle, because size requests are placed at the
    // host's own corner.
    lastBounds_ = bounds;
  }

  // Measures the current layout and must therefore follow Place. The size is cached even if the
  // host didn't ask for EN_REQUESTRESIZE.
  void ReportSize(const RECT& bounds) {
    int w = core_.MaxLineWidth(), h = core_.LineCount() * core_.LineHeight();
    cached_ = SIZE{w, h};
    if (!(mask_ & ENM_REQUESTRESIZE) || !host_) return;
    REQRESIZE r{};
    r.nmhdr.code = EN_REQUESTRESIZE;
    // Keeps the corner and replaces the extent: bounds starting at (10, 20) with text of 80 by 16
    // give {10, 20, 90, 36}. The inset is not added.
    r.rc = RECT{bounds.left, bounds.top, bounds.left + w, bounds.top + h};
    host_->TxNotify(EN_REQUESTRESIZE, &r);
  }

  // Starts at 1, the reference that CreateTextServices passes to its caller.
  std::atomic<ULONG> refs_{1};
  // Not reference-counted: the host has to stay alive until the services are destroyed.
  ITextHost* host_;
  ServicesCore core_;
  TextFormat format_;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  DWORD mask_ = 0;
  // While this is true the background follows the window colour, and back_ is ignored.
  bool sysBack_ = true;
  COLORREF back_ = 0xFFFFFF;
  RECT lastBounds_{};
  SIZE cached_{};
};

}  // namespace

}  // namespace platform::richedit

// The output is cleared before the other checks, so a failed call leaves null there. Aggregation
// is refused ahead of the host check. On success the caller owns one reference and must release
// it.
HRESULT CreateTextServices(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk) {
  if (!ppUnk) return E_INVALIDARG;
  *ppUnk = nullptr;
  if (punkOuter) return CLASS_E_NOAGGREGATION;
  if (!pITextHost) return E_INVALIDARG;
  *ppUnk = new platform::richedit::TextServices(pITextHost);
  return S_OK;
}

PLATFORM_EXPORT("RICHED20.DLL", "CreateTextServices", &CreateTextServices);
// Registers the addresses of the two ids, which are data, as if they were functions, because
// export lookup deals in FARPROC; whoever looks them up casts back to an IID pointer. The variable
// exists so that its initialiser runs the registrations at start-up, the second only if the first
// returned true.
[[maybe_unused]] static const bool kIidExports =
    platform::RegisterExport("RICHED20.DLL", "IID_ITextServices",
                             reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(const_cast<IID*>(&IID_ITextServices)))) &&
    platform::RegisterExport("RICHED20.DLL", "IID_ITextHost",
                             reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(const_cast<IID*>(&IID_ITextHost))));
