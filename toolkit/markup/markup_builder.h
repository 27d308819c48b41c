// The markup builder: turns the tokens of one text into a tree of markup
// objects. It decides what the language means (tags to types, attributes to
// property values, text to content, property elements, attached properties,
// the markup extensions StaticResource, DynamicResource, x:Static and
// x:Type) and which errors end a build. One builder serves one parse; the
// first error ends the build, no partial tree is returned, and the error
// text ("<message>. Line <n>, position <m>") says why.
//
// Files: markup_builder.cpp (tokens, content, white space, property
// elements); markup_builder_extensions.cpp (markup extensions, static
// members, resource references, the system-colour cache).
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afx_exception.h"
#include "toolkit/markup/markup_object.h"

class CKTMarkupContext;
class CKTMarkupParser;

// A build error. The message is at most 255 bytes; longer ones are cut.
class CKTMarkupBuilderException : public CSimpleException {
 public:
  static constexpr int kMaxMessage = 255;
  explicit CKTMarkupBuilderException(LPCSTR lpszMessage);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
  LPCSTR GetMessageText() const { return m_szText; }

 private:
  char m_szText[kMaxMessage + 1] = {};
};

// The holder pushed for a property element (Border.Background).
class CKTMarkupObjectProperty : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupObjectProperty)
 public:
  explicit CKTMarkupObjectProperty(CKTMarkupDependencyProperty* pProperty = nullptr);
  ~CKTMarkupObjectProperty() override;

  // An instance of the property's type or a string becomes the value; other
  // content is added to the value, made first as a new instance of the
  // property's type when there is none.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;

  CKTMarkupDependencyProperty* GetProperty() const { return m_pProperty; }
  // The collected value (borrowed), or null.
  CKTMarkupObject* GetCollectedValue() const { return m_pValue; }

 private:
  CKTMarkupObject* m_pValue = nullptr;
  CKTMarkupDependencyProperty* m_pProperty;
};

class CKTMarkupBuilder {
 public:
  // Elements open at once; deeper markup is refused, so that the tree's
  // recursive walks and its release stay within the stack.
  static constexpr int kMaxDepth = 256;
  static constexpr int kSystemColorCount = 31;

  explicit CKTMarkupBuilder(CKTMarkupContext* pContext);
  CKTMarkupBuilder(const CKTMarkupBuilder&) = delete;
  CKTMarkupBuilder& operator=(const CKTMarkupBuilder&) = delete;
  virtual ~CKTMarkupBuilder();

  // The root with one reference, or null; GetErrorText then says why.
  CKTMarkupObject* Parse(CKTMarkupParser* pParser);
  LPCSTR GetErrorText() const { return m_strError; }
  CKTMarkupContext* GetContext() const { return m_pContext; }

  // The type of a tag with one reference added; raises "Cannot find type".
  CKTMarkupType* LookupType(LPCWSTR lpszTag);
  // "Owner.Name" under the owner's type, else the name under pType.
  CKTMarkupDependencyProperty* ResolvePropertyName(const CKTMarkupType* pType, LPCWSTR lpszName);
  // A new value of the property's type made from pValue (borrowed); raises
  // the conversion error when nothing converts it.
  CKTMarkupObject* ConvertValue(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pValue);
  // The text after the opening brace; a new reference, or raises.
  CKTMarkupObject* ParseMarkupExtension(LPCWSTR lpszText);
  // A new object of the tag's type made through the context, or null.
  CKTMarkupObject* CreateElement(LPCWSTR lpszTag);
  // A new instance of the type, through the context when there is one.
  CKTMarkupObject* CreateInstance(const CKTMarkupType* pType);

 private:
  // Kinds of the system-colour cache.
  enum SystemColorKind { kindColor, kindBrush, kindColorKey, kindBrushKey, kindCount };

  // One token; true when the build is complete.
  bool HandleToken(int nToken);
  void OnStartTag();
  void OnAttribute();
  void OnEndTag();
  void OnText();
  bool OnEndOfInput();
  void OnProcessingEnd();
  // Hands the accumulated text to the innermost element before a child.
  void FlushTextBeforeChild();
  void GiveText(CKTMarkupObject* pElement, const std::u16string& text);
  CKTMarkupObject* Innermost() const { return m_stack.empty() ? nullptr : m_stack.back(); }
  void ReleaseAll();

  CKTMarkupObject* ResolveStaticMember(LPCWSTR lpszMember);
  CKTMarkupObject* ResolveResource(LPCWSTR lpszKeyText);
  // The cached object of a kind and index, one reference added.
  CKTMarkupObject* SystemColor(SystemColorKind kind, int nIndex);

  CString m_strError;
  CKTMarkupContext* m_pContext;
  CKTMarkupParser* m_pParser = nullptr;
  std::vector<CKTMarkupObject*> m_stack;  // each holds its creation reference
  CKTMarkupObject* m_pRoot = nullptr;     // the completed root
  std::u16string m_text;                  // content not yet handed over
  bool m_bPendingSpace = false;
  bool m_bInProcessing = false;
  std::u16string m_processingText;
  CKTMarkupObject* (*m_pSystemColors)[kSystemColorCount] = nullptr;  // [kindCount][31]
};
