// The web browser control: shows local HTML pages (file paths or file:
// URLs, relative ones against the program's folder) and pages given whole
// in "about:" URLs, laid out by litehtml and drawn through our GDI, with
// clickable links and a vertical scroll bar. Hosts drive it through its
// dispatch interface or its automation interface, may read and replace the
// body's content through its document, and may give it a client site whose
// document handler turns the scroll bar off.
//
// Pages load at once: the ready state is always complete and the control is
// never busy.
#include <algorithm>

#include "platform/afx/afx_htmlview_internal.h"
#include "platform/base/codepage.h"
#include "platform/user/scroll.h"
#include "platform/user/user.h"

namespace platform::htmlview {

namespace {

constexpr DISPID kNavigate = 104;
constexpr DISPID kDocument = 203;
constexpr DISPID kNavigate2 = 500;
constexpr DISPID kLocationUrl = 211;
constexpr DISPID kBusy = 212;
constexpr DISPID kReadyState = -525;

// What a missing page shows instead of its content.
std::string MissingPageNotice() { return "<html><body><h3>" + GbkToUtf8("无法显示网页") + "</h3></body></html>"; }

// Pixels a line of the scroll bar or a wheel notch moves.
constexpr int kLineScroll = 16;
constexpr int kLinesPerNotch = 3;

}  // namespace

HtmlView::HtmlView() = default;

HtmlView::~HtmlView() { ReleaseSite(); }

// Each cast yields the address of that interface's own part of the object, so a plain this must
// not be stored instead.
bool HtmlView::QueryOther(REFIID riid, void** ppv) {
  if (riid == IID_IWebBrowser2) {
    *ppv = static_cast<IWebBrowser2*>(this);
    return true;
  }
  if (riid == IID_IOleObject) {
    *ppv = static_cast<IOleObject*>(this);
    return true;
  }
  return false;
}

DISPID HtmlView::IdOfName(std::u16string_view name) const {
  if (name == u"Navigate") return kNavigate;
  if (name == u"Navigate2") return kNavigate2;
  if (name == u"Document") return kDocument;
  if (name == u"LocationURL") return kLocationUrl;
  if (name == u"Busy") return kBusy;
  if (name == u"ReadyState") return kReadyState;
  return DISPID_UNKNOWN;
}

// ---- Dispatch and automation

HRESULT HtmlView::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                         UINT*) {
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (id == kReadyState || id == kLocationUrl || id == kBusy || id == kDocument) return DISP_E_MEMBERNOTFOUND;
    return PutStored(id, params);
  }
  if (result) ::VariantInit(result);
  switch (id) {
    case kNavigate:
    case kNavigate2: {
      VARIANT url;
      HRESULT hr = StandInArgument(params, 0, VT_BSTR, &url);
      if (FAILED(hr)) return hr;
      // The length comes from the BSTR itself, so a URL with embedded nulls is kept whole, and a
      // null BSTR becomes an empty URL.
      Go(std::u16string(url.bstrVal ? url.bstrVal : u"", url.bstrVal ? ::SysStringLen(url.bstrVal) : 0));
      ::VariantClear(&url);
      return S_OK;
    }
    case kDocument: {
      IDispatch* document = nullptr;
      HRESULT hr = get_Document(&document);
      if (SUCCEEDED(hr) && result) {
        // The reference from get_Document passes to the caller's variant; when no result is
        // wanted, the branch below releases it.
        result->vt = VT_DISPATCH;
        result->pdispVal = document;
      } else if (document) {
        document->Release();
      }
      return hr;
    }
    case kLocationUrl:
      if (result) {
        result->vt = VT_BSTR;
        return get_LocationURL(&result->bstrVal);
      }
      return S_OK;
    case kBusy:
      if (result) {
        result->vt = VT_BOOL;
        return get_Busy(&result->boolVal);
      }
      return S_OK;
    case kReadyState:
      if (result) {
        READYSTATE state = READYSTATE_UNINITIALIZED;
        get_ReadyState(&state);
        result->vt = VT_I4;
        result->lVal = state;
      }
      return S_OK;
    default: return GetStored(id, result);
  }
}

HRESULT HtmlView::Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
  Go(std::u16string(url ? url : u"", url ? ::SysStringLen(url) : 0));
  return S_OK;
}

HRESULT HtmlView::get_Document(IDispatch** ppDisp) {
  if (!ppDisp) return E_POINTER;
  *ppDisp = NewDocumentObject(this);
  return S_OK;
}

HRESULT HtmlView::get_LocationURL(BSTR* pUrl) {
  if (!pUrl) return E_POINTER;
  *pUrl = ::SysAllocStringLen(m_url.data(), static_cast<UINT>(m_url.size()));
  return S_OK;
}

HRESULT HtmlView::get_Busy(VARIANT_BOOL* pBusy) {
  if (!pBusy) return E_POINTER;
  *pBusy = VARIANT_FALSE;
  return S_OK;
}

HRESULT HtmlView::get_ReadyState(READYSTATE* pState) {
  if (!pState) return E_POINTER;
  *pState = READYSTATE_COMPLETE;
  return S_OK;
}

// ---- The embedded object's site

HRESULT HtmlView::SetClientSite(IOleClientSite* pSite) {
  // The new site is referenced before the old one is released, so setting the same site again
  // cannot destroy it in between.
  if (pSite) pSite->AddRef();
  ReleaseSite();
  m_pSite = pSite;
  // Flags from a former site must not outlast it. They stay 0 when the new site has no handler or
  // GetHostInfo fails.
  m_hostFlags = 0;
  IDocHostUIHandler* handler = nullptr;
  if (m_pSite && SUCCEEDED(m_pSite->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler))) &&
      handler) {
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof info;
    if (SUCCEEDED(handler->GetHostInfo(&info))) m_hostFlags = info.dwFlags;
    handler->Release();
  }
  // The new flags may add or remove the scroll bar and so change the width. LayoutWidth returns at
  // least 1, so -1 cannot match and forces a render.
  m_laidOutWidth = -1;
  Layout();
  return S_OK;
}

HRESULT HtmlView::GetClientSite(IOleClientSite** ppSite) {
  if (!ppSite) return E_POINTER;
  *ppSite = m_pSite;
  if (m_pSite) m_pSite->AddRef();
  return S_OK;
}

// Clears the member before Release, so a call back into the control finds no site. Window
// destruction and the destructor both come here, and the second call does nothing.
void HtmlView::ReleaseSite() {
  IOleClientSite* site = m_pSite;
  m_pSite = nullptr;
  if (site) site->Release();
}

// ---- Navigation and the body

void HtmlView::Go(const std::u16string& url) {
  // The requested URL is kept as given, even when the page turns out to be missing, and
  // get_LocationURL returns it.
  m_url = url;
  std::string page;
  if (!AboutPageOf(url, &page)) {
    std::u16string path = ResolvePath(url, m_folder);
    std::string bytes;
    if (ReadWholeFile(path, bytes)) {
      page = PageToUtf8(bytes);
      // Becomes the base for links on this page. An about: page or a missing file leaves the
      // former folder in force.
      m_folder = FolderOf(path);
    } else {
      // As a browser without the page: a plain notice instead of the content.
      page = MissingPageNotice();
    }
  }
  m_page = SplitPage(page);
  m_scroll = 0;
  Load();
}

// Replaces the content but keeps the rest of the split page and the scroll position, which Layout
// clamps if the new content is shorter. Go, by contrast, starts again at the top.
void HtmlView::SetBodyHtml(const std::string& html) {
  m_page.content = html;
  Load();
}

void HtmlView::Load() {
  // The old document goes before its container is replaced, because it was made with a bare
  // pointer to that container.
  m_doc.reset();
  m_container = NewPageContainer(this, m_folder);
  m_doc = litehtml::document::createFromString(m_page.Whole().c_str(), m_container.get(), &SharedContext());
  m_laidOutWidth = -1;
  Layout();
}

SIZE HtmlView::ScrollExtent() {
  // Renders at the current width first if needed, so that the document sizes read below match the
  // window.
  Layout();
  RECT rc{};
  if (m_hwnd) ::GetClientRect(m_hwnd, &rc);
  if (!m_doc) return SIZE{rc.right, 0};
  return SIZE{std::max<LONG>(rc.right, m_doc->width()), m_doc->height()};
}

// ---- The window

int HtmlView::LayoutWidth() const {
  RECT rc{};
  if (m_hwnd) ::GetClientRect(m_hwnd, &rc);
  return std::max<int>(rc.right - (ShowsScrollBar() ? ::GetSystemMetrics(SM_CXVSCROLL) : 0), 1);
}

LRESULT HtmlView::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE: Layout(); return 0;
    // Paint fills the whole client area itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_VSCROLL: OnScroll(LOWORD(wp)); return 0;
    case WM_MOUSEWHEEL:
      // One notch of 120 scrolls 1 * 3 * 16 = 48 pixels, and a positive delta moves towards the
      // top. The SHORT cast restores the sign, which HIWORD loses.
      ScrollTo(m_scroll - static_cast<SHORT>(HIWORD(wp)) / WHEEL_DELTA * kLinesPerNotch * kLineScroll);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: {
      if (!m_doc) break;
      int x = static_cast<SHORT>(LOWORD(lp)), y = static_cast<SHORT>(HIWORD(lp));
      litehtml::position::vector boxes;
      // litehtml gets each point twice: in page coordinates, with the scroll offset added, and in
      // window coordinates. With m_scroll at 200, a click at y 50 tests the page at 250.
      bool redraw = msg == WM_LBUTTONDOWN ? m_doc->on_lbutton_down(x, y + m_scroll, x, y, boxes)
                    : msg == WM_LBUTTONUP ? m_doc->on_lbutton_up(x, y + m_scroll, x, y, boxes)
                                          : m_doc->on_mouse_over(x, y + m_scroll, x, y, boxes);
      if (redraw && m_hwnd) ::InvalidateRect(m_hwnd, nullptr, FALSE);
      // Runs after on_lbutton_up has returned, because Go destroys the document that handled the
      // click.
      if (msg == WM_LBUTTONUP) FollowPendingLink();
      return 0;
    }
    case WM_NCDESTROY:
      // The control closes with its window: the site is let go.
      ReleaseSite();
      break;
    default: break;
  }
  return StandInControl::WindowProc(msg, wp, lp);
}

void HtmlView::FollowPendingLink() {
  if (m_pendingLink.empty()) return;
  // The link is copied and the member emptied before Go replaces the page; left in place, it would
  // be followed again at the next button release.
  std::u16string link = m_pendingLink;
  m_pendingLink.clear();
  if (!link.empty() && link[0] == u'#') return;  // in-page anchors: the page stays
  Go(link);
}

void HtmlView::Layout() {
  if (!m_hwnd) return;
  RECT rc;
  ::GetClientRect(m_hwnd, &rc);
  const int height = rc.bottom;
  const int width = LayoutWidth();
  // The rendered layout depends on the width, so a change of height alone just updates the scroll
  // range.
  if (m_doc && width != m_laidOutWidth) {
    m_doc->render(width);
    m_laidOutWidth = width;
  }
  const int content = m_doc ? m_doc->height() : 0;
  m_scroll = std::clamp(m_scroll, 0, std::max(content - height, 0));
  if (ShowsScrollBar()) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // SIF_DISABLENOSCROLL greys the bar out when the page fits instead of hiding it, which would
    // change the client width and with it the layout.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = std::max(content - 1, 0);
    si.nPage = static_cast<UINT>(std::max(height, 0));
    si.nPos = m_scroll;
    ::SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
  } else if (::GetWindowLongW(m_hwnd, GWL_STYLE) & WS_VSCROLL) {
    ::ShowScrollBar(m_hwnd, SB_VERT, FALSE);
  }
  ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

void HtmlView::ScrollTo(int pos) {
  if (!ShowsScrollBar()) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ::GetScrollInfo(m_hwnd, SB_VERT, &si);
  // The range is inclusive, so a page of 1000 in a window of 300 has nMax 999 and maxPos 999 - 300
  // + 1 = 700, the same limit Layout uses.
  int maxPos = std::max(si.nMax - static_cast<int>(si.nPage) + 1, 0);
  pos = std::clamp(pos, 0, maxPos);
  if (pos == m_scroll) return;
  m_scroll = pos;
  ::SetScrollPos(m_hwnd, SB_VERT, pos, TRUE);
  ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

void HtmlView::OnScroll(UINT code) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ::GetScrollInfo(m_hwnd, SB_VERT, &si);
  switch (code) {
    case SB_LINEUP: ScrollTo(m_scroll - kLineScroll); break;
    case SB_LINEDOWN: ScrollTo(m_scroll + kLineScroll); break;
    case SB_PAGEUP: ScrollTo(m_scroll - static_cast<int>(si.nPage)); break;
    case SB_PAGEDOWN: ScrollTo(m_scroll + static_cast<int>(si.nPage)); break;
    case SB_THUMBTRACK:
    // The drag position is read from nTrackPos because the message itself carries just 16 bits of
    // it, too few for a very tall page.
    case SB_THUMBPOSITION: ScrollTo(si.nTrackPos); break;
    case SB_TOP: ScrollTo(0); break;
    // nMax normally lies beyond the last valid position; ScrollTo clamps it to the true bottom.
    case SB_BOTTOM: ScrollTo(si.nMax); break;
    default: break;
  }
}

void HtmlView::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hwnd, &ps);
  RECT rc;
  ::GetClientRect(m_hwnd, &rc);
  // The canvas takes the page's background (the root's, or the body's
  // handed up to it) beyond the content too.
  COLORREF canvas = ::GetSysColor(COLOR_WINDOW);
  if (m_doc && m_doc->root()) {
    const litehtml::background* bg = m_doc->root()->get_background();
    if (bg && bg->m_color.alpha) canvas = RGB(bg->m_color.red, bg->m_color.green, bg->m_color.blue);
  }
  HBRUSH brush = ::CreateSolidBrush(canvas);
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
  if (m_doc) {
    litehtml::position clip(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                            ps.rcPaint.bottom - ps.rcPaint.top);
    // Drawing at -m_scroll moves the page up by the scrolled distance, and the clip limits the
    // work to the invalid area.
    m_doc->draw(reinterpret_cast<litehtml::uint_ptr>(dc), 0, -m_scroll, &clip);
  }
  ::EndPaint(m_hwnd, &ps);
}

namespace {

[[maybe_unused]] const bool g_registered = [] {
  com::RegisterClassFactory(CLSID_HtmlViewStandIn, "Shell.Explorer.2",
                            [](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
                              if (outer) return CLASS_E_NOAGGREGATION;
                              auto* object = new HtmlView;
                              HRESULT hr = object->QueryInterface(riid, ppv);
                              // Drops the creation reference. After a successful query the caller
                              // holds the one remaining; after a refused one the object is freed
                              // here.
                              object->Release();
                              return hr;
                            });
  com::RegisterProgId("Shell.Explorer", CLSID_HtmlViewStandIn);
  return true;
}();

}  // namespace

}  // namespace platform::htmlview
