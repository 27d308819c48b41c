// The builder's markup extensions: x:Static (system colours, brushes and
// their resource keys), StaticResource and DynamicResource (both resolved
// at once, searching the open elements outward), x:Type; and the builder's
// cache of system-colour objects, which it releases with itself.
#include <cstring>
#include <string>

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_builder.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_inlines.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_styles.h"
#include "toolkit/markup/markup_values.h"

namespace {

constexpr WCHAR kSystemColorsPrefix[] = u"SystemColors.";
// Counts "SystemColors." without its terminator (6 + 6 + 1), so it has to change together with the
// prefix; the colour's name is cut out at this offset.
constexpr size_t kSystemColorsPrefixLength = 13;
// The shortest member text accepted.
constexpr size_t kMinStaticMemberLength = 20;

bool StartsWith(const std::u16string& text, std::u16string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(std::u16string_view text, std::u16string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

// The caller has already taken off the opening brace. Just the last closing brace is dropped here,
// so a nested extension keeps its own: "StaticResource {x:Static SystemColors.WindowBrushKey}}"
// hands "{x:Static SystemColors.WindowBrushKey}" to ResolveResource, which calls back into this
// method for the key.
CKTMarkupObject* CKTMarkupBuilder::ParseMarkupExtension(LPCWSTR lpszText) {
  std::u16string text(lpszText ? lpszText : u"");
  if (text.empty() || text.back() != u'}') KTMarkupThrow(u"Markup extension expressions must end with '}'");
  text.pop_back();
  // Each offset is the length of the prefix tested beside it, including its one blank, and the two
  // must change together. Further blanks are skipped for resource keys alone; x:Static and x:Type
  // pass them on as part of the name.
  if (StartsWith(text, u"x:Static ")) return ResolveStaticMember(text.c_str() + 9);
  if (StartsWith(text, u"StaticResource ")) return ResolveResource(text.c_str() + 15);
  if (StartsWith(text, u"DynamicResource ")) return ResolveResource(text.c_str() + 16);
  if (StartsWith(text, u"x:Type ")) return LookupType(text.c_str() + 7);
  KTMarkupThrow(u"The tag '%ls' does not exist in XML namespace", text.c_str());
}

CKTMarkupObject* CKTMarkupBuilder::ResolveStaticMember(LPCWSTR lpszMember) {
  const std::u16string_view member(lpszMember);
  if (member.size() >= kMinStaticMemberLength &&
      member.substr(0, kSystemColorsPrefixLength) == kSystemColorsPrefix) {
    // By ending, in this order.
    static constexpr struct {
      std::u16string_view ending;
      SystemColorKind kind;
    } kEndings[] = {{u"Color", kindColor},
                    {u"Brush", kindBrush},
                    {u"ColorKey", kindColorKey},
                    {u"BrushKey", kindBrushKey}};
    // The first matching ending decides. "ColorKey" does not end in "Color", so the short endings
    // cannot catch the key forms. For "SystemColors.WindowBrushKey" the part is 27 - 13 - 8 = 6
    // characters, "Window". An unknown name leaves the loop and raises the error below.
    for (const auto& entry : kEndings) {
      if (!EndsWith(member, entry.ending)) continue;
      // Keeps the unsigned subtraction on the next line from wrapping.
      if (member.size() < kSystemColorsPrefixLength + entry.ending.size()) break;
      const size_t nPart = member.size() - kSystemColorsPrefixLength - entry.ending.size();
      const int nIndex = FindSystemColorName(lpszMember + kSystemColorsPrefixLength, nPart);
      if (nIndex >= 0) return SystemColor(entry.kind, nIndex);
      break;
    }
  }
  KTMarkupThrow(u"Cannot find the static member  '%ls'", lpszMember);
}

// Objects are made on first request and then shared: the cache keeps the creation reference and
// the caller gets one more. The system colour is read at that first request, so a later change of
// it does not reach this builder's cached colours and brushes.
CKTMarkupObject* CKTMarkupBuilder::SystemColor(SystemColorKind kind, int nIndex) {
  assert(nIndex >= 0 && nIndex < kSystemColorCount);
  // The trailing parentheses zero the table; the null test below depends on that.
  if (!m_pSystemColors) m_pSystemColors = new CKTMarkupObject*[kindCount][kSystemColorCount]();
  CKTMarkupObject*& entry = m_pSystemColors[kind][nIndex];
  if (!entry) {
    const COLORREF clr = ::GetSysColor(nIndex);
    switch (kind) {
      case kindColor:
        entry = new CKTMarkupColor(clr);
        break;
      case kindBrush:
        entry = new CKTMarkupSolidColorBrush(clr);
        break;
      case kindColorKey:
        entry = new CKTMarkupColorKey(nIndex);
        break;
      default:
        entry = new CKTMarkupBrushKey(nIndex);
        break;
    }
  }
  entry->AddRef();
  return entry;
}

CKTMarkupObject* CKTMarkupBuilder::ResolveResource(LPCWSTR lpszKeyText) {
  while (*lpszKeyText == u' ' || *lpszKeyText == u'\r' || *lpszKeyText == u'\n') ++lpszKeyText;
  CKTMarkupAutoPtr<> key;
  // "{}" escapes a literal key that begins with a brace: "{}{a}" looks up the string "{a}". It has
  // to be tested before the single brace, which would take it for an extension.
  if (lpszKeyText[0] == u'{' && lpszKeyText[1] == u'}')
    key.Set(CreateString(lpszKeyText + 2));
  else if (lpszKeyText[0] == u'{')
    key.Set(ParseMarkupExtension(lpszKeyText + 1));
  else
    key.Set(CreateString(lpszKeyText));

  // Runs from the innermost open element outward, so the nearest definition of a key wins.
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    CKTMarkupObject* pHit = nullptr;
    if (CKTMarkupObjectProperty* pHolder = MarkupDynamicCast<CKTMarkupObjectProperty>(*it)) {
      // A property element is searched through the value it has gathered so far; before there is
      // one, the search moves on outward.
      if (pHolder->GetCollectedValue()) pHit = KTMarkupFindResource(pHolder->GetCollectedValue(), key);
    } else if ((*it)->IsKindOf(CKTMarkupFrameworkElement::StaticType()) ||
               (*it)->IsKindOf(CKTMarkupFrameworkContentElement::StaticType()) ||
               (*it)->IsKindOf(CKTMarkupStyle::StaticType())) {
      pHit = KTMarkupFindResource(*it, key);
    }
    if (pHit) {
      pHit->AddRef();
      return pHit;
    }
  }
  // SystemColor merely asserts its range, so the index held by a key object is checked before it
  // is used. This fallback comes after the search, which lets an open element's resource override
  // a system colour.
  auto valid = [](int nIndex) { return nIndex >= 0 && nIndex < kSystemColorCount; };
  CKTMarkupColorKey* pColorKey = MarkupDynamicCast<CKTMarkupColorKey>(key);
  if (pColorKey && valid(pColorKey->GetIndex())) return SystemColor(kindColor, pColorKey->GetIndex());
  CKTMarkupBrushKey* pBrushKey = MarkupDynamicCast<CKTMarkupBrushKey>(key);
  if (pBrushKey && valid(pBrushKey->GetIndex())) return SystemColor(kindBrush, pBrushKey->GetIndex());
  KTMarkupThrow(u"Cannot find resource named '%ls'. Resource names are case sensitive", lpszKeyText);
}
