// The web browser control: shows local HTML pages (file paths or file:
// URLs, relative ones against the program's folder), laid out by litehtml
// and drawn through our GDI, with clickable links and a vertical scroll bar.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afx_olestand.h"
#include "platform/base/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/modules.h"
#include "platform/user/scroll.h"
#include "platform/user/user.h"

#if defined(TAMS_HAVE_LITEHTML)
#ifndef LITEHTML_UTF8
#define LITEHTML_UTF8
#endif
#include <litehtml/litehtml.h>
#endif

namespace platform {
namespace {

constexpr DISPID kNavigate = 104;
constexpr DISPID kNavigate2 = 500;
constexpr DISPID kLocationUrl = 211;
constexpr DISPID kBusy = 212;
constexpr DISPID kReadyState = -525;

// Paths of pages: "file:" URLs lose their scheme, relative paths hang off
// the program's folder. Answers a Windows-form path (UTF-16).
std::u16string ResolvePath(std::u16string url, const std::u16string& base) {
  auto lower = [](std::u16string s) {
    for (auto& c : s)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return s;
  };
  if (lower(url.substr(0, 5)) == u"file:") {
    url = url.substr(5);
    while (url.size() > 2 && url[0] == u'/' && url[1] == u'/') url = url.substr(2);
    // "///C:/x" and "//C:/x" both name C:/x; a plain "/x" is a Linux path.
    if (url.size() > 2 && url[0] == u'/' && url[2] == u':') url = url.substr(1);
    std::u16string out;  // %XX escapes
    for (size_t i = 0; i < url.size(); ++i) {
      if (url[i] == u'%' && i + 2 < url.size()) {
        int hi = com::HexDigit(static_cast<char>(url[i + 1])), lo = com::HexDigit(static_cast<char>(url[i + 2]));
        if (hi >= 0 && lo >= 0) {
          out.push_back(static_cast<char16_t>(hi * 16 + lo));
          i += 2;
          continue;
        }
      }
      out.push_back(url[i]);
    }
    url = out;
  }
  size_t hash = url.find(u'#');
  if (hash != std::u16string::npos) url.resize(hash);
  bool absolute = (url.size() > 1 && url[1] == u':') || (!url.empty() && (url[0] == u'/' || url[0] == u'\\'));
  if (!absolute) {
    std::u16string folder = base;
    if (folder.empty()) {
      char16_t module[520] = {};
      DWORD n = ::GetModuleFileNameW(nullptr, module, 520);
      folder.assign(module, n);
      size_t cut = folder.find_last_of(u"\\/");
      folder = cut == std::u16string::npos ? u"" : folder.substr(0, cut);
    }
    url = folder + u"\\" + url;
  }
  return url;
}

std::u16string FolderOf(const std::u16string& path) {
  size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
}

bool ReadWholeFile(const std::u16string& path, std::string& out) {
  HANDLE f = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  char buf[8192];
  DWORD got = 0;
  out.clear();
  while (::ReadFile(f, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
  ::CloseHandle(f);
  return true;
}

// Pages of this system are written in the system's code page unless they
// say otherwise or are valid UTF-8 with a byte-order mark.
std::string PageToUtf8(const std::string& bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  std::string head = bytes.substr(0, 1024);
  for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (head.find("charset=utf-8") != std::string::npos || head.find("charset=\"utf-8") != std::string::npos)
    return bytes;
  return GbkToUtf8(bytes);
}

#if defined(TAMS_HAVE_LITEHTML)

const char kMasterCss[] = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre { display: block; }
head, script, style, title, link, meta { display: none; }
body { margin: 8px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin: 1.12em 0; }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold; }
h4 { font-weight: bold; }
b, strong { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
center { text-align: center; }
ol, ul, dir, menu, dd { margin-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
li { display: list-item; }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0; }
a:link, a { color: #0000cc; text-decoration: underline; cursor: pointer; }
hr { border: 1px inset; margin: 0.5em auto; }
br { display: block; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; vertical-align: inherit; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
caption { display: table-caption; text-align: center; }
)";

litehtml::context& SharedContext() {
  static litehtml::context* ctx = [] {
    auto* c = new litehtml::context;
    c->load_master_stylesheet(kMasterCss);
    return c;
  }();
  return *ctx;
}

COLORREF Rgb(const litehtml::web_color& c) { return RGB(c.red, c.green, c.blue); }

struct Image {
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;
};

class HtmlView;

// The document container: litehtml's calls onto a DC and our files.
class Painter : public litehtml::document_container {
 public:
  explicit Painter(HtmlView* view) : m_view(view) {}
  ~Painter() {
    for (auto& [k, img] : m_images)
      if (img.bitmap) ::DeleteObject(img.bitmap);
  }

  litehtml::uint_ptr create_font(const char* face, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    std::string family = face ? face : "";
    size_t comma = family.find(',');
    if (comma != std::string::npos) family.resize(comma);
    family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
    family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
    while (!family.empty() && family.front() == ' ') family.erase(family.begin());
    while (!family.empty() && family.back() == ' ') family.pop_back();
    if (family.empty() || family == "serif" || family == "sans-serif") family = "宋体";
    std::u16string wface = Utf8ToUtf16(family == "宋体" ? GbkToUtf8(family) : family);
    HFONT font = ::CreateFontW(-size, 0, 0, 0, weight, italic == litehtml::fontStyleItalic,
                               (decoration & litehtml::font_decoration_underline) != 0,
                               (decoration & litehtml::font_decoration_linethrough) != 0, DEFAULT_CHARSET, 0, 0, 0,
                               0, wface.c_str());
    if (fm) {
      HDC dc = ::CreateCompatibleDC(nullptr);
      HGDIOBJ old = ::SelectObject(dc, font);
      TEXTMETRICW tm{};
      ::GetTextMetricsW(dc, &tm);
      fm->ascent = tm.tmAscent;
      fm->descent = tm.tmDescent;
      fm->height = tm.tmHeight;
      fm->x_height = tm.tmHeight / 2;
      fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
      ::SelectObject(dc, old);
      ::DeleteDC(dc);
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
  }
  void delete_font(litehtml::uint_ptr f) override { ::DeleteObject(reinterpret_cast<HFONT>(f)); }
  int text_width(const char* text, litehtml::uint_ptr f) override {
    std::u16string w = Utf8ToUtf16(text);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(f));
    SIZE sz{};
    ::GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &sz);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return sz.cx;
  }
  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr f, litehtml::web_color color,
                 const litehtml::position& pos) override {
    HDC dc = reinterpret_cast<HDC>(hdc);
    std::u16string w = Utf8ToUtf16(text);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(f));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, Rgb(color));
    ::TextOutW(dc, pos.x, pos.y, w.c_str(), static_cast<int>(w.size()));
    ::SelectObject(dc, old);
  }
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 12; }
  const char* get_default_font_name() const override { return "SimSun"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& m) override {
    HDC dc = reinterpret_cast<HDC>(hdc);
    if (m.marker_type == litehtml::list_style_type_decimal) {
      std::string label = std::to_string(m.index) + ".";
      if (m.font) {
        int w = text_width(label.c_str(), m.font);
        litehtml::position at = m.pos;
        at.x = m.pos.x + m.pos.width - w;
        draw_text(hdc, label.c_str(), m.font, m.color, at);
      }
      return;
    }
    HBRUSH brush = ::CreateSolidBrush(Rgb(m.color));
    RECT r{m.pos.x, m.pos.y, m.pos.x + m.pos.width, m.pos.y + m.pos.height};
    if (m.marker_type == litehtml::list_style_type_square) {
      ::FillRect(dc, &r, brush);
    } else {
      HGDIOBJ oldBrush = ::SelectObject(dc, brush);
      HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
      ::Ellipse(dc, r.left, r.top, r.right + 1, r.bottom + 1);
      ::SelectObject(dc, oldPen);
      ::SelectObject(dc, oldBrush);
    }
    ::DeleteObject(brush);
  }
  std::u16string ImagePath(const char* src, const char* baseurl) {
    std::u16string base = baseurl && *baseurl ? Utf8ToUtf16(baseurl) : m_base;
    return ResolvePath(Utf8ToUtf16(src ? src : ""), base);
  }
  Image* FindImage(const char* src, const char* baseurl) {
    std::u16string path = ImagePath(src, baseurl);
    auto it = m_images.find(path);
    if (it != m_images.end()) return &it->second;
    Image img;
    std::u16string lower = path;
    for (auto& c : lower)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (lower.ends_with(u".png")) {
      img.bitmap = LoadPngBitmap(Utf16ToGbk(path).c_str());
    } else if (lower.ends_with(u".bmp")) {
      img.bitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    if (img.bitmap) {
      BITMAP bm{};
      ::GetObjectW(img.bitmap, sizeof bm, &bm);
      img.width = bm.bmWidth;
      img.height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    }
    return &m_images.emplace(path, img).first->second;
  }
  void load_image(const char* src, const char* baseurl, bool) override { FindImage(src, baseurl); }
  void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override {
    Image* img = FindImage(src, baseurl);
    sz.width = img->width;
    sz.height = img->height;
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    HDC dc = reinterpret_cast<HDC>(hdc);
    if (bg.color.alpha) {
      RECT r{bg.clip_box.x, bg.clip_box.y, bg.clip_box.x + bg.clip_box.width,
             bg.clip_box.y + bg.clip_box.height};
      HBRUSH brush = ::CreateSolidBrush(Rgb(bg.color));
      ::FillRect(dc, &r, brush);
      ::DeleteObject(brush);
    }
    if (bg.image.empty()) return;
    Image* img = FindImage(bg.image.c_str(), bg.baseurl.c_str());
    if (!img->bitmap) return;
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, img->bitmap);
    int w = bg.image_size.width ? bg.image_size.width : img->width;
    int h = bg.image_size.height ? bg.image_size.height : img->height;
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, bg.position_x, bg.position_y, w, h, mem, 0, 0, img->width, img->height, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
  }
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p,
                    bool) override {
    HDC dc = reinterpret_cast<HDC>(hdc);
    auto side = [&](const litehtml::border& s, RECT r) {
      if (s.width <= 0 || s.style == litehtml::border_style_none || s.style == litehtml::border_style_hidden)
        return;
      HBRUSH brush = ::CreateSolidBrush(Rgb(s.color));
      ::FillRect(dc, &r, brush);
      ::DeleteObject(brush);
    };
    int l = p.x, t = p.y, r = p.x + p.width, btm = p.y + p.height;
    side(b.top, RECT{l, t, r, t + b.top.width});
    side(b.bottom, RECT{l, btm - b.bottom.width, r, btm});
    side(b.left, RECT{l, t, l + b.left.width, btm});
    side(b.right, RECT{r - b.right.width, t, r, btm});
  }
  void set_caption(const char*) override {}
  void set_base_url(const char* base) override {
    if (base && *base) m_base = FolderOf(ResolvePath(Utf8ToUtf16(base), m_base) + u"\\x");
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char* url, const litehtml::element::ptr&) override;
  void set_cursor(const char*) override {}
  void transform_text(std::string& text, litehtml::text_transform tt) override {
    for (auto& c : text) {
      if (tt == litehtml::text_transform_uppercase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (tt == litehtml::text_transform_lowercase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  void import_css(std::string& text, const std::string& url, std::string&) override {
    std::string bytes;
    if (ReadWholeFile(ResolvePath(Utf8ToUtf16(url), m_base), bytes)) text = PageToUtf8(bytes);
  }
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    litehtml::position client;
    get_client_rect(client);
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = client.width;
    media.height = media.device_height = client.height;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(std::string& language, std::string& culture) const override {
    language = "zh";
    culture = "CN";
  }

  std::u16string m_base;  // the folder of the shown page

 private:
  HtmlView* m_view;
  std::map<std::u16string, Image> m_images;
};

#endif  // TAMS_HAVE_LITEHTML

class HtmlView : public StandInControl {
 public:
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      if (id == kReadyState || id == kLocationUrl || id == kBusy) return DISP_E_MEMBERNOTFOUND;
      return PutStored(id, params);
    }
    switch (id) {
      case kNavigate:
      case kNavigate2: {
        VARIANT url;
        HRESULT hr = StandInArgument(params, 0, VT_BSTR, &url);
        if (FAILED(hr)) return hr;
        Navigate(std::u16string(url.bstrVal ? url.bstrVal : u"", url.bstrVal ? ::SysStringLen(url.bstrVal) : 0));
        ::VariantClear(&url);
        if (result) ::VariantInit(result);
        return S_OK;
      }
      case kLocationUrl:
        if (result) {
          result->vt = VT_BSTR;
          result->bstrVal = ::SysAllocStringLen(m_url.data(), static_cast<UINT>(m_url.size()));
        }
        return S_OK;
      case kBusy:
        if (result) {
          result->vt = VT_BOOL;
          result->boolVal = VARIANT_FALSE;
        }
        return S_OK;
      case kReadyState:
        if (result) {
          result->vt = VT_I4;
          result->lVal = 4;  // complete: pages load synchronously
        }
        return S_OK;
      default: return GetStored(id, result);
    }
  }

  void Navigate(const std::u16string& url) {
    m_url = url;
    std::u16string path = ResolvePath(url, m_folder);
    std::string bytes;
    std::string page;
    if (ReadWholeFile(path, bytes)) {
      page = PageToUtf8(bytes);
      m_folder = FolderOf(path);
    } else {
      // As a browser without the page: a plain notice instead of the content.
      page = "<html><body><h3>" + GbkToUtf8("无法显示网页") + "</h3></body></html>";
    }
#if defined(TAMS_HAVE_LITEHTML)
    m_doc.reset();
    m_painter = std::make_unique<Painter>(this);
    m_painter->m_base = m_folder;
    m_doc = litehtml::document::createFromString(page.c_str(), m_painter.get(), &SharedContext());
#else
    (void)page;
#endif
    m_scroll = 0;
    Layout();
  }


 protected:
  const char16_t* ClassName() const override { return u"TamsHtmlView"; }
  DISPID IdOfName(std::u16string_view name) const override {
    if (name == u"Navigate") return kNavigate;
    if (name == u"Navigate2") return kNavigate2;
    if (name == u"LocationURL") return kLocationUrl;
    if (name == u"Busy") return kBusy;
    if (name == u"ReadyState") return kReadyState;
    return DISPID_UNKNOWN;
  }

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_SIZE: Layout(); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case WM_VSCROLL: OnScroll(LOWORD(wp)); return 0;
      case WM_MOUSEWHEEL: ScrollTo(m_scroll - static_cast<SHORT>(HIWORD(wp)) / 120 * 3 * 16); return 0;
#if defined(TAMS_HAVE_LITEHTML)
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_MOUSEMOVE: {
        if (!m_doc) break;
        int x = static_cast<SHORT>(LOWORD(lp)), y = static_cast<SHORT>(HIWORD(lp));
        litehtml::position::vector boxes;
        bool redraw = msg == WM_LBUTTONDOWN ? m_doc->on_lbutton_down(x, y + m_scroll, x, y, boxes)
                      : msg == WM_LBUTTONUP ? m_doc->on_lbutton_up(x, y + m_scroll, x, y, boxes)
                                            : m_doc->on_mouse_over(x, y + m_scroll, x, y, boxes);
        if (redraw && m_hwnd) ::InvalidateRect(m_hwnd, nullptr, FALSE);
        if (msg == WM_LBUTTONUP) FollowPendingLink();
        return 0;
      }
#endif
      default: break;
    }
    return StandInControl::WindowProc(msg, wp, lp);
  }

 public:
  std::u16string m_pendingLink;

  void FollowPendingLink() {
    if (m_pendingLink.empty()) return;
    std::u16string link = m_pendingLink;
    m_pendingLink.clear();
    if (!link.empty() && link[0] == u'#') return;  // in-page anchors: the page stays
    Navigate(link);
  }

 private:
  void Layout() {
    if (!m_hwnd) return;
    RECT rc;
    ::GetClientRect(m_hwnd, &rc);
    int height = rc.bottom;
    int content = 0;
#if defined(TAMS_HAVE_LITEHTML)
    if (m_doc) {
      int width = rc.right - ::GetSystemMetrics(SM_CXVSCROLL);
      m_doc->render(std::max(width, 1));
      content = m_doc->height();
    }
#endif
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = std::max(content - 1, 0);
    si.nPage = static_cast<UINT>(std::max(height, 0));
    m_scroll = std::clamp(m_scroll, 0, std::max(content - height, 0));
    si.nPos = m_scroll;
    ::SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
  }

  void ScrollTo(int pos) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ::GetScrollInfo(m_hwnd, SB_VERT, &si);
    int maxPos = std::max(si.nMax - static_cast<int>(si.nPage) + 1, 0);
    pos = std::clamp(pos, 0, maxPos);
    if (pos == m_scroll) return;
    m_scroll = pos;
    ::SetScrollPos(m_hwnd, SB_VERT, pos, TRUE);
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
  }

  void OnScroll(UINT code) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ::GetScrollInfo(m_hwnd, SB_VERT, &si);
    switch (code) {
      case SB_LINEUP: ScrollTo(m_scroll - 16); break;
      case SB_LINEDOWN: ScrollTo(m_scroll + 16); break;
      case SB_PAGEUP: ScrollTo(m_scroll - static_cast<int>(si.nPage)); break;
      case SB_PAGEDOWN: ScrollTo(m_scroll + static_cast<int>(si.nPage)); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: ScrollTo(si.nTrackPos); break;
      case SB_TOP: ScrollTo(0); break;
      case SB_BOTTOM: ScrollTo(si.nMax); break;
      default: break;
    }
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hwnd, &ps);
    RECT rc;
    ::GetClientRect(m_hwnd, &rc);
    ::FillRect(dc, &rc, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
#if defined(TAMS_HAVE_LITEHTML)
    if (m_doc) {
      litehtml::position clip(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                              ps.rcPaint.bottom - ps.rcPaint.top);
      m_doc->draw(reinterpret_cast<litehtml::uint_ptr>(dc), 0, -m_scroll, &clip);
    }
#endif
    ::EndPaint(m_hwnd, &ps);
  }

  std::u16string m_url;
  std::u16string m_folder;
  int m_scroll = 0;
#if defined(TAMS_HAVE_LITEHTML)
  std::unique_ptr<Painter> m_painter;
  litehtml::document::ptr m_doc;
#endif
};

#if defined(TAMS_HAVE_LITEHTML)
void Painter::on_anchor_click(const char* url, const litehtml::element::ptr&) {
  // Followed after the click is handled: navigating replaces this document.
  std::u16string link = Utf8ToUtf16(url ? url : "");
  if (!link.empty() && link[0] != u'#' && !(link.size() > 1 && link[1] == u':') && link[0] != u'/' &&
      link.find(u':') == std::u16string::npos)
    link = m_base + u"\\" + link;
  m_view->m_pendingLink = link;
}

void Painter::get_client_rect(litehtml::position& client) const {
  RECT rc{};
  if (m_view->Window()) ::GetClientRect(m_view->Window(), &rc);
  client = litehtml::position(0, 0, rc.right, rc.bottom);
}
#endif

[[maybe_unused]] const bool g_registered = [] {
  com::RegisterClassFactory(CLSID_HtmlViewStandIn, "Shell.Explorer.2",
                            [](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
                              if (outer) return CLASS_E_NOAGGREGATION;
                              auto* object = new HtmlView;
                              HRESULT hr = object->QueryInterface(riid, ppv);
                              object->Release();
                              return hr;
                            });
  com::RegisterProgId("Shell.Explorer", CLSID_HtmlViewStandIn);
  return true;
}();

}  // namespace
}  // namespace platform
