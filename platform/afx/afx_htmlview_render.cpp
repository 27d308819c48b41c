// The browser's renderer: the layout engine's container, which measures
// and draws the page's text, list markers, images, backgrounds and borders
// through GDI and reads images and style sheets from the page's folder; and
// the body element, which takes the old presentation attributes pages
// still give it (margins and colours) as style.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/afx/afx_htmlview_internal.h"
#include "platform/base/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/fileapi.h"

#include <litehtml/el_body.h>

namespace platform::htmlview {

namespace {

// The body's old attributes and the style each stands for; a margin is a
// number of pixels.
struct OldAttribute {
  const char* name;
  const char* property;
  bool pixels;
};
constexpr OldAttribute kOldBodyAttributes[] = {
    {"topmargin", "margin-top", true},       {"bottommargin", "margin-bottom", true},
    {"leftmargin", "margin-left", true},     {"rightmargin", "margin-right", true},
    {"marginheight", "margin-top", true},    {"marginwidth", "margin-left", true},
    {"bgcolor", "background-color", false},  {"text", "color", false},
};

// A body element that turns its old attributes into style, placed before
// the element's own style attribute so that style wins where both speak.
class BodyWithOldAttributes : public litehtml::el_body {
 public:
  explicit BodyWithOldAttributes(const std::shared_ptr<litehtml::document>& doc) : litehtml::el_body(doc) {}

  void parse_attributes() override {
    std::string style;
    for (const OldAttribute& a : kOldBodyAttributes) {
      const char* value = get_attr(a.name);
      if (!value || !*value) continue;
      std::string v = value;
      if (a.pixels && std::all_of(v.begin(), v.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        v += "px";
      style += std::string(a.property) + ":" + v + ";";
    }
    if (!style.empty()) {
      const char* own = get_attr("style");
      if (own) style += own;
      set_attr("style", style.c_str());
    }
    litehtml::el_body::parse_attributes();
  }
};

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

}  // namespace

litehtml::context& SharedContext() {
  static litehtml::context* ctx = [] {
    auto* c = new litehtml::context;
    c->load_master_stylesheet(kMasterCss);
    return c;
  }();
  return *ctx;
}

namespace {

COLORREF Rgb(const litehtml::web_color& c) { return RGB(c.red, c.green, c.blue); }

struct Image {
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;
};

// The document container: litehtml's calls onto a DC and our files.
class Painter final : public litehtml::document_container {
 public:
  Painter(PageHost* host, const std::u16string& base) : m_base(base), m_host(host) {}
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
  std::shared_ptr<litehtml::element> create_element(const char* tag, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>& doc) override {
    if (tag && LowerAscii(tag) == "body") return std::make_shared<BodyWithOldAttributes>(doc);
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
  PageHost* m_host;
  std::map<std::u16string, Image> m_images;
};

}  // namespace

void Painter::on_anchor_click(const char* url, const litehtml::element::ptr&) {
  // Followed after the click is handled: navigating replaces this document.
  std::u16string link = Utf8ToUtf16(url ? url : "");
  if (!link.empty() && link[0] != u'#' && !(link.size() > 1 && link[1] == u':') && link[0] != u'/' &&
      link.find(u':') == std::u16string::npos)
    link = m_base + u"\\" + link;
  m_host->OnLinkClicked(link);
}

void Painter::get_client_rect(litehtml::position& client) const {
  RECT rc{};
  if (m_host->PageWindow()) ::GetClientRect(m_host->PageWindow(), &rc);
  client = litehtml::position(0, 0, rc.right, rc.bottom);
}

PageContainerPtr NewPageContainer(PageHost* host, const std::u16string& base) {
  return PageContainerPtr(new Painter(host, base));
}

void PageContainerDeleter::operator()(litehtml::document_container* container) const {
  delete static_cast<Painter*>(container);
}

}  // namespace platform::htmlview
