/*
 * Gathers GBK texts into a list, converts them to UTF-16 and asks the font for the glyph of each
 * character, so that later drawing finds it made. One entry point takes its texts from the
 * resources and the pages' fixed lists, the other from the customer columns and the rows of a
 * query. Both end in MakeGlyphs, which needs the shared 12-pixel font to exist and otherwise does
 * nothing. The second also needs the customer columns filled, and leaves its own row set on g_pDb.
 */
#include "app/startup/first_screen_glyphs.h"

#include <memory>
#include <string>
#include <vector>

#include "app/app_api.h"
#include "app/columns.h"
#include "app/db_manager.h"
#include "app/frame/main_frame.h"
#include "app/frame/main_panel.h"
#include "app/list_loaders.h"
#include "app/startup/login_dlg.h"
#include "app/startup/tams_app.h"
#include "app/user_rights.h"
#include "platform/base/codepage.h"
#include "platform/gdi/font.h"
#include "platform/resources/template_dialog.h"
#include "records/customer_page.h"
#include "records/daily_reminders.h"

namespace {

// The printable ASCII characters: digits, dates, amounts, Latin names.
constexpr char32_t kFirstPrintable = 0x20, kLastPrintable = 0x7E;
// The rights words whose status texts cover both marks.
constexpr DWORD kEveryRight = ~DWORD(0);
constexpr DWORD kNoRight = 0;
constexpr int kMenuTextBytes = 256;

// The first screen's font, the shared 12-pixel one, in its weight.
std::shared_ptr<platform::FontInstance> FirstScreenFont(bool bold) {
  LOGFONTA shared{};
  if (!g_Font12.GetSafeHandle() || !g_Font12.GetLogFont(&shared)) return nullptr;
  LOGFONTW lf{};
  // Glyphs are shared only between fonts that match, so these fields must follow the shared font;
  // a differing height or weight would fill a font nobody draws with.
  lf.lfHeight = shared.lfHeight;
  lf.lfWidth = shared.lfWidth;
  lf.lfWeight = bold ? FW_BOLD : shared.lfWeight;
  lf.lfCharSet = shared.lfCharSet;
  lf.lfQuality = shared.lfQuality;
  const std::u16string face = platform::GbkToUtf16(shared.lfFaceName);
  // Stops one short of LF_FACESIZE: the structure starts zeroed, so the last element stays as the
  // terminator.
  for (size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i) lf.lfFaceName[i] = face[i];
  return platform::GetFontInstance(lf);
}

void MakeGlyphs(const std::vector<CString>& texts, bool bold) {
  std::shared_ptr<platform::FontInstance> font = FirstScreenFont(bold);
  if (!font) return;
  for (const CString& text : texts)
    for (char16_t c : platform::GbkToUtf16(text.GetString())) font->GlyphOf(c);
}

// The texts of a dialog template's controls.
void AddTemplateTexts(UINT id, std::vector<CString>* texts) {
  const BYTE* data = nullptr;
  DWORD size = 0;
  platform::res::DialogTemplate dialog;
  if (!platform::res::LockResourceBytes(nullptr, MAKEINTRESOURCEA(id), RT_DIALOG, &data, &size) ||
      !platform::res::ParseDialogTemplate(data, size, &dialog))
    return;
  // An ordinal title names a resource by number and has no characters to draw.
  for (const platform::res::DialogItemTemplate& item : dialog.items)
    if (!item.title.isOrdinal) texts->emplace_back(platform::Utf16ToGbk(item.title.text).c_str());
}

// The menu bar's items.
void AddMenuBarTexts(std::vector<CString>* texts) {
  HMENU menu = ::LoadMenuA(nullptr, MAKEINTRESOURCEA(kMainMenuId));
  if (!menu) return;
  for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
    char text[kMenuTextBytes] = {};
    // Only the bar's own items are read, not their submenus; an item without text returns 0 and is
    // skipped.
    if (::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION) > 0)
      texts->emplace_back(text);
  }
  ::DestroyMenu(menu);
}

}  // namespace

void MakeFirstScreenGlyphs() {
  MakeGlyphs({GetAppTitle()}, true);
  std::vector<CString> texts;
  CString printable;
  // 0x20 to 0x7E gives 95 characters, each a single byte in GBK, so the cast loses nothing.
  for (char32_t c = kFirstPrintable; c <= kLastPrintable; ++c) printable += static_cast<char>(c);
  texts.push_back(printable);
  AddMenuBarTexts(&texts);
  for (UINT id : {static_cast<UINT>(dlg_main::IDD), static_cast<UINT>(dlg_clientdata::IDD),
                  static_cast<UINT>(dlg_meiritixing::IDD)})
    AddTemplateTexts(id, &texts);
  for (int tab = 0; tab < dlg_main::kTabCount; ++tab) texts.emplace_back(dlg_main::TabCaption(tab));
  // All bits set and none set bring out the texts of both states, whatever rights the user turns
  // out to have.
  for (DWORD rights : {kEveryRight, kNoRight})
    for (const dlg_main::StatusText& status : dlg_main::StatusTexts(kInitialUser, rights))
      texts.emplace_back(status.text.c_str());
  for (const CString& text : dlg_clientdata::FixedTexts()) texts.push_back(text);
  for (const CString& text : dlg_meiritixing::FixedTexts()) texts.push_back(text);
  MakeGlyphs(texts, false);
}

void MakeNewestRecordGlyphs() {
  if (!g_pDb) return;
  std::vector<CString> texts;
  std::vector<const ColumnDef*> shown;
  for (const ColumnDef& entry : g_ColCustomer) {
    if (!entry.bShown) continue;
    shown.push_back(&entry);
    texts.emplace_back(entry.szCaption);
  }
  g_pDb->Query(NewestCustomersStatement());
  CString value;
  // Success is tested again before each row, so a failed read ends the loop; the headers and the
  // texts gathered so far still get their glyphs.
  for (int row = 0, rows = g_pDb->GetRecordCount(); row < rows && g_pDb->LastSucceeded(); ++row) {
    for (const ColumnDef* entry : shown) {
      g_pDb->GetFieldString(entry->szField, &value);
      // The text as the list displays it, which may differ from the stored value.
      texts.emplace_back(ListCellText(*entry, value));
    }
    g_pDb->MoveNext();
  }
  MakeGlyphs(texts, false);
}
