// The skin package reader: opens a package and hands the schema the lines
// of its scheme text and the images the scheme names. A package is either
// a folder holding the scheme file and its image files, or a resource
// module (any file the platform maps as a data file) holding the scheme as
// a UTF-16 "TEXTFILE" resource and the images as "PNG" or bitmap
// resources. Resource names are the file names with every '.' and '\'
// turned into '_' (Blue\Button.bmp is the resource Blue_Button_bmp).
//
// Every failure is a FALSE or null answer; nothing is shown to the user.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/afx_cmdtarget.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
// LoadImage is the platform's macro for LoadImageA; every user of this
// header sees the same name.
#include "platform/gdi/icon.h"

class CKTSkinManager;
class CKTSkinManagerSchema;
class CKTSkinImage;
class CStdioFile;

class CKTSkinManagerResourceFile : public CCmdTarget {
 public:
  // Owned by `manager`, or by the process-wide manager when none is given.
  explicit CKTSkinManagerResourceFile(CKTSkinManager* manager = nullptr);
  ~CKTSkinManagerResourceFile() override;

  // Opens the package at `path` with the scheme `iniName`: the folder form
  // when path\iniName is an existing file, else the path loaded as a
  // resource module. An empty scheme name in the module form is taken from
  // the first "[File." section of the module's THEMES_INI text.
  virtual BOOL Open(LPCTSTR path, LPCTSTR iniName);
  // The next line of the scheme text, converted to the multi-byte code
  // page; FALSE at the end. In the module form only lines ended by a
  // carriage return are read (a line feed after it is skipped).
  virtual BOOL ReadString(CString& line);
  // Drops the scheme file and frees the module.
  virtual void Close();
  // A new image of the package for a file name the scheme gives; null when
  // it cannot be loaded. The caller owns it.
  virtual CKTSkinImage* LoadImage(LPCTSTR fileName);
  // A new, empty schema reading from this reader (the caller owns the one
  // reference); null only when memory runs out.
  virtual CKTSkinManagerSchema* CreateSchema();

  CString GetPath() const { return m_packagePath; }
  CString GetIniName() const { return m_schemeName; }
  CKTSkinManager* GetManager() const { return m_manager; }
  void SetManager(CKTSkinManager* manager);
  HMODULE GetModule() const { return m_module; }
  // Whether the images read from now on get premultiplied: the schema
  // clears it when the scheme says its images already are.
  void SetPremultiplyImages(BOOL premultiply) { m_premultiplyImages = premultiply; }
  BOOL GetPremultiplyImages() const { return m_premultiplyImages; }

  // A package file name as a resource name: '.' and '\' become '_'.
  static CString ResourceNameOf(LPCTSTR fileName);

 protected:
  BOOL OpenFolder(const CString& iniPath);
  BOOL OpenModule();
  CString SchemeNameFromThemes() const;

  // The scheme text of the module form, copied out of the resource; the
  // cursor is the next unread character, the end one past the last.
  std::vector<WCHAR> m_text;
  size_t m_textCursor = 0;
  size_t m_textEnd = 0;
  bool m_hasText = false;

  HMODULE m_module = nullptr;
  CString m_packagePath;
  CString m_schemeName;
  CKTSkinManager* m_manager = nullptr;
  // The scheme file of the folder form. It stays (closed) after the last
  // line, which keeps the reader in the folder form for LoadImage.
  std::unique_ptr<CStdioFile> m_schemeFile;
  bool m_schemeFileOpen = false;
  BOOL m_premultiplyImages = TRUE;
};
