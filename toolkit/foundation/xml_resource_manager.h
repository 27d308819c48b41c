// The resource manager for a translation kept in an XML resource file: the
// toolkit's strings, menus and dialog templates are looked up there by id
// and built in memory; whatever the file lacks comes from the base manager.
#pragma once

#include <vector>

#include "toolkit/foundation/prop_exchange_xml.h"
#include "toolkit/foundation/resource_manager.h"

class CKTResourceManagerXML : public CKTResourceManager {
 public:
  explicit CKTResourceManagerXML(LPCSTR lpszFileName);
  // Takes over the caller's reference to a loading exchange on the
  // document element.
  explicit CKTResourceManagerXML(CKTPropExchangeXMLNode* pResourcesNode);
  ~CKTResourceManagerXML() override;

  using CKTResourceManager::LoadString;
  BOOL LoadString(CString* pString, UINT nIDResource) override;
  BOOL LoadMenu(CMenu* pMenu, UINT nIDResource) override;
  LPCVOID LoadDialogTemplate(UINT nIDResource) override;
  void Close() override;
  void UpdateResourcesLangID() override;

  // The standard menu template of a menu of the file; FALSE when the file
  // has no such menu or it has no items. Loading a menu builds on it.
  BOOL CreateMenuTemplate(UINT nIDResource, std::vector<BYTE>& bytes);

 protected:
  BOOL CreateDialogTemplate(CKTPropExchange* pDialog, std::vector<BYTE>& bytes);

  CKTPropExchangeXMLNode* m_pResourcesNode = nullptr;
  CMap<UINT, UINT, BYTE*, BYTE*> m_mapDialogs{10};
};
