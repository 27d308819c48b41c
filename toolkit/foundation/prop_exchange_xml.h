// The settings exchange over an XML document: each section is an element; a
// value is an attribute of it (compact mode) or a child element holding the
// value's text (element mode). Documents load from files, resources, bytes
// or text and save to files, optionally re-indented.
#pragma once

#include "platform/xml/xmldom.h"
#include "toolkit/foundation/prop_exchange.h"

class CKTPropExchangeXMLNode : public CKTPropExchange {
 public:
  // Visits the elements named by the prefix (every child element for an
  // empty prefix) when loading; appends one element per GetNext when
  // storing.
  class CXMLEnumerator : public CKTPropExchangeEnumerator {
   public:
    CXMLEnumerator(CKTPropExchangeXMLNode* pContainer, LPCSTR lpszSection);
    ~CXMLEnumerator() override;
    POSITION GetPosition(DWORD nCount = 0, BOOL bUseCountOperation = TRUE) override;
    CKTPropExchange* GetNext(POSITION& pos) override;
    DWORD GetCount() override;

   protected:
    IXMLDOMNodePtr m_pCurrentNode;
    IXMLDOMNodeListPtr m_pNodeList;
  };

  // pParentNode null: a new root document.
  CKTPropExchangeXMLNode(BOOL bLoading, IXMLDOMNode* pParentNode, LPCSTR lpszSection);
  ~CKTPropExchangeXMLNode() override;

  BOOL ExchangeProperty(LPCSTR pszPropName, WORD vtProp, void* pvProp, const void* pvDefault = nullptr) override;
  CKTPropExchange* GetSection(LPCSTR pszSection) override;
  void ClearSection() override;
  BOOL PrepareExchange() override;
  CKTPropExchangeEnumerator* GetEnumerator(LPCSTR lpszSection) override;
  DWORD CountExistingSections(LPCSTR lpszPrefix, DWORD nMax) override;

  BOOL LoadFromFile(LPCSTR lpszFileName);
  // The bytes up to their zero; the document's declaration names their
  // encoding.
  BOOL LoadFromEncodedText(const char* lpszText);
  BOOL LoadFromEncodedText(LPCWSTR lpszText);
  BOOL LoadFromText(LPCWSTR lpszText);
  BOOL LoadFromText(LPCSTR lpszText);
  BOOL LoadFromResource(HINSTANCE hInstance, LPCSTR lpszResourceName, LPCSTR lpszResourceType);
  HRESULT SaveToFile(LPCSTR lpszFileName, BOOL bFormatted = TRUE);
  CString GetXML(BOOL bFormatted = FALSE);
  CString GetEncodedXML(BOOL bFormatted = FALSE);

  void SetCompactMode(BOOL bCompactMode) { m_bCompactMode = bCompactMode; }
  void SetEncoding(LPCSTR lpszEncoding) { m_strEncoding = lpszEncoding; }
  void SetLoading(BOOL bLoading) { m_bLoading = bLoading; }
  BOOL IsCompactMode() const { return m_bCompactMode; }
  CString GetSectionName();
  BOOL HasProperty(LPCSTR pszPropName);
  BOOL HasNode(LPCSTR lpszXPath);
  CKTPropExchange* CreateSection(LPCSTR lpszSection);
  BOOL AppendSection(CKTPropExchangeXMLNode* pNode);
  CKTPropExchange* CloneSection();

  IXMLDOMNode* GetSectionNode() const { return m_pSectionNode; }
  IXMLDOMDocument* GetDocument() const { return m_pDocument; }

  // The indentation of a returned text (see GetXML).
  static CString FormatXML(LPCSTR lpszXML);
  // Rewrites a saved file with one element per line, nested ones indented
  // by tabs.
  static void FormatFile(LPCSTR lpszFileName);

 protected:
  BOOL CreateDocument();
  IXMLDOMNodePtr GetProperty(LPCSTR pszPropName, BOOL bCreate);
  void EnsureDeclaration();
  BOOL TakeLoaded(VARIANT_BOOL bLoaded);

  IXMLDOMDocumentPtr m_pDocument;
  IXMLDOMNodePtr m_pParentNode;
  IXMLDOMNodePtr m_pSectionNode;
  CString m_strSectionName;
  CString m_strEncoding;
  BOOL m_bCompactMode;
};
