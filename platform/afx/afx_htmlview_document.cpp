// The browser's page sources and its document objects: where a page comes
// from (a file, or the HTML of an "about:" URL), the page split around its
// body's content, and the document and body objects through which a host
// reads and replaces that content and measures it.
#include <algorithm>
#include <cctype>

#include "platform/afx/afx_htmlview_internal.h"
#include "platform/base/codepage.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/modules.h"

namespace platform::htmlview {

namespace {

// The end of the tag starting at `at` (past its '>'), quoted values skipped.
size_t TagEnd(const std::string& page, size_t at) {
  char quote = 0;
  for (size_t i = at; i < page.size(); ++i) {
    const char c = page[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return page.size();
}

// The first tag named `name` ("<body", "</body") at or after `from`: one
// followed by a space, '>' or '/', not a longer name.
size_t FindTag(const std::string& lower, const std::string& name, size_t from) {
  for (size_t at = lower.find(name, from); at != std::string::npos; at = lower.find(name, at + 1)) {
    const size_t next = at + name.size();
    if (next >= lower.size() || std::isspace(static_cast<unsigned char>(lower[next])) || lower[next] == '>' ||
        lower[next] == '/')
      return at;
  }
  return std::string::npos;
}

}  // namespace

PageParts SplitPage(const std::string& page) {
  const std::string lower = LowerAscii(page);
  const size_t open = FindTag(lower, "<body", 0);
  if (open == std::string::npos) return PageParts{"", page, ""};
  const size_t start = TagEnd(page, open);
  size_t close = lower.rfind("</body");
  if (close == std::string::npos || close < start) close = page.size();
  return PageParts{page.substr(0, start), page.substr(start, close - start), page.substr(close)};
}

bool AboutPageOf(const std::u16string& url, std::string* html) {
  if (LowerAscii(url.substr(0, 6)) != u"about:") return false;
  const std::u16string rest = url.substr(6);
  html->clear();
  if (LowerAscii(rest) != u"blank") *html = Utf16ToUtf8(rest);
  return true;
}

std::u16string ResolvePath(std::u16string url, const std::u16string& base) {
  if (LowerAscii(url.substr(0, 5)) == u"file:") {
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

std::string PageToUtf8(const std::string& bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  const std::string head = LowerAscii(bytes.substr(0, 1024));
  if (head.find("charset=utf-8") != std::string::npos || head.find("charset=\"utf-8") != std::string::npos)
    return bytes;
  return GbkToUtf8(bytes);
}

// ---- The document and its body

namespace {

// Holds a reference to the view while the host holds the object.
class ViewReference {
 public:
  explicit ViewReference(HtmlView* view) : m_view(view) { static_cast<IWebBrowser2*>(m_view)->AddRef(); }
  ~ViewReference() { static_cast<IWebBrowser2*>(m_view)->Release(); }
  ViewReference(const ViewReference&) = delete;
  ViewReference& operator=(const ViewReference&) = delete;
  HtmlView* operator->() const { return m_view; }
  HtmlView* get() const { return m_view; }

 private:
  HtmlView* m_view;
};

class BodyObject : public com::ComObject<IHTMLElement, IHTMLElement2> {
 public:
  explicit BodyObject(HtmlView* view) : m_view(view) {}
  TAMS_NO_TYPEINFO_DISPATCH

  HRESULT STDMETHODCALLTYPE put_innerHTML(BSTR v) override {
    m_view->SetBodyHtml(Utf16ToUtf8(std::u16string_view(v ? v : u"", v ? ::SysStringLen(v) : 0)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_innerHTML(BSTR* p) override {
    if (!p) return E_POINTER;
    const std::u16string html = Utf8ToUtf16(m_view->BodyHtml());
    *p = ::SysAllocStringLen(html.data(), static_cast<UINT>(html.size()));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_scrollHeight(LONG* p) override {
    if (!p) return E_POINTER;
    *p = m_view->ScrollExtent().cy;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_scrollWidth(LONG* p) override {
    if (!p) return E_POINTER;
    *p = m_view->ScrollExtent().cx;
    return S_OK;
  }

 private:
  ViewReference m_view;
};

class DocumentObject : public com::ComObject<IHTMLDocument2> {
 public:
  explicit DocumentObject(HtmlView* view) : m_view(view) {}
  TAMS_NO_TYPEINFO_DISPATCH

  HRESULT STDMETHODCALLTYPE get_body(IHTMLElement** p) override {
    if (!p) return E_POINTER;
    *p = new BodyObject(m_view.get());
    return S_OK;
  }

 private:
  ViewReference m_view;
};

}  // namespace

IDispatch* NewDocumentObject(HtmlView* view) { return new DocumentObject(view); }

}  // namespace platform::htmlview
