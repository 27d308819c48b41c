// The page of the order and voucher print dialog: its format file, the texts
// of the items, and DrawPage, which serves the preview and the printer.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_root.h"
#include "app/columns.h"
#include "app/program_paths.h"
#include "app/text_utils.h"
#include "platform/base/codepage.h"
#include "platform/gdiplus/gdiplus.h"
#include "records/customer_save.h"
#include "reports/format_ini.h"
#include "reports/print_order_dlg.h"

namespace {

const char kOrderFormat[] = "P_FMT\\DING_DAN.ini";
const char kVoucherFormat[] = "P_FMT\\PING_ZHENG.ini";
const char kFieldSection[] = "POS";
const char kPackageSection[] = "TAOXI";
const char kMsgPackageOverflow[] = "有一部分套系内容由于打印位置不足而未被打印。";
const char kNotEntered[] = "未填写";
const char kNotChosen[] = "未选择";

// Negative items stand for computed values; items from 0 up index g_ColCustomer directly.
const int kItemPaidNow = -2;
const int kItemBalance = -1;
const int kFirstSkippedItem = 60;
const int kColumnPackageContent = 21;
const int kColumnPackageAmount = 22;
const int kColumnDeposit = 23;
const int kPackageFieldCount = 3;
const int kPackageNameField = 1;

// "x,y,width,height,font"; a missing number reads as 0.
PrintPosition ParsePosition(const char* value, int item) {
  int n[5] = {0, 0, 0, 0, 0};
  const char* p = value ? value : "";
  // Reads one number per comma. "10,20,100,15" stops after the fourth, leaving font 0; a null
  // value gives all zeros.
  for (int i = 0; i < 5; ++i) {
    n[i] = std::atoi(p);
    const char* comma = std::strchr(p, ',');
    if (!comma) break;
    p = comma + 1;
  }
  PrintPosition pos;
  pos.x = n[0];
  pos.y = n[1];
  pos.width = n[2];
  pos.height = n[3];
  pos.font = n[4];
  pos.item = item;
  return pos;
}

// A stored date as "2012年5月1日"; a value that does not read as three
// numbers prints as it stands.
CString DateText(const CString& value) {
  // The placeholder for a date not entered prints as nothing.
  if (value == kNotEntered) return CString();
  int y = 0, m = 0, d = 0;
  char rest = 0;
  // The trailing %c detects leftover text: "2012-05-01" converts 3 values and prints as 2012年5月1日,
  // while "2012-5-1 10:30" converts 4 and is returned unchanged.
  if (std::sscanf(value.GetString(), "%d-%d-%d%c", &y, &m, &d, &rest) != 3) return value;
  CString text;
  text.Format("%d年%d月%d日", y, m, d);
  return text;
}

constexpr const WCHAR* kPrintFace = u"宋体";

void DrawInPlace(Gdiplus::Graphics* g, const CString& text, const Gdiplus::Font& font, const Gdiplus::Brush& brush,
                 const PrintPosition& at) {
  // The stored text is GBK, but DrawString takes UTF-16, and its length is counted in UTF-16
  // units. The default format wraps the text at the right edge of its place.
  std::u16string wide = platform::GbkToUtf16(text.GetString());
  Gdiplus::StringFormat format;
  Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(at.x), static_cast<Gdiplus::REAL>(at.y),
                        static_cast<Gdiplus::REAL>(at.width), static_cast<Gdiplus::REAL>(at.height));
  g->DrawString(reinterpret_cast<const WCHAR*>(wide.c_str()), static_cast<INT>(wide.size()), &font, layout, &format,
                &brush);
}

}  // namespace

CPrintFont::CPrintFont(DWORD argb, float points)
    : color(argb),
      font(new Gdiplus::Font(kPrintFace, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint)),
      format(new Gdiplus::StringFormat()),
      brush(new Gdiplus::SolidBrush(Gdiplus::Color(argb))) {}

CPrintFont::~CPrintFont() {
  delete brush;
  delete format;
  delete font;
}

void dlg_print_dingdan::LoadFormat() {
  // Cleared before loading, so a format file that cannot be read leaves both lists empty and
  // DrawPage paints the background alone.
  m_fields.clear();
  m_packages.clear();
  CFormatIni ini;
  // The format files lie beside the program, as its other data files do,
  // whatever folder it was started from.
  if (!ini.LoadFile(ProgramPath(m_nMode == kModeVoucher ? kVoucherFormat : kOrderFormat))) return;
  // The key is the item number; one that does not start with a number reads as item 0.
  if (ini.FindSection(kFieldSection)) {
    for (; !ini.AtEnd(); ini.Next())
      m_fields.push_back(ParsePosition(ini.CurrentValue(), std::atoi(ini.CurrentKey())));
  }
  if (ini.FindSection(kPackageSection)) {
    // Pushing to the front reverses the reader's order, which gives the file order DrawPage needs
    // to match lines to places. Fields need no such order, since each carries its own item.
    for (; !ini.AtEnd(); ini.Next()) m_packages.push_front(ParsePosition(ini.CurrentValue(), 0));
  }
}

bool dlg_print_dingdan::ItemText(int item, CString* text) {
  // Emptied first, so placeholders and negative items without a meaning here return true with an
  // empty text.
  text->Empty();
  // Keeps the index into g_ColCustomer below 60.
  if (item >= kFirstSkippedItem) return false;
  if (item == kItemPaidNow) {
    text->Format("%d", g_nPaidThisTime);
  } else if (item == kItemBalance) {
    // atol reads an empty or non-numeric value as 0: amount "1200" with deposit "500" gives 700,
    // and without a deposit 1200.
    long amount = std::atol(g_ColCustomer[kColumnPackageAmount].strValue.GetString());
    long deposit = std::atol(g_ColCustomer[kColumnDeposit].strValue.GetString());
    text->Format("%ld", amount - deposit);
  } else if (item >= 0) {
    const ColumnDef& column = g_ColCustomer[item];
    if (column.nKind == kColDate)
      *text = DateText(column.strValue);
    else if (column.strValue != kNotChosen && column.strValue != kNotEntered)
      *text = column.strValue;
  }
  return true;
}

std::vector<CString> dlg_print_dingdan::PackageLines(const CString& content) {
  std::vector<CString> lines;
  std::list<CString> entries;
  // Entries are split at "<>" and their fields at "|": "a|b|c<>d|e" gives "b" and then an empty
  // line. The empty line still uses up a place, so the lines after it keep theirs.
  SplitString(content, "<>", entries);
  for (const CString& entry : entries) {
    std::list<CString> fields;
    SplitString(entry, "|", fields);
    if (static_cast<int>(fields.size()) == kPackageFieldCount)
      lines.push_back(*std::next(fields.begin(), kPackageNameField));
    else
      lines.push_back(CString());
  }
  return lines;
}

const CPrintFont* dlg_print_dingdan::FontOf(int index) const {
  auto it = m_fonts.find(index);
  // A format file may name a font the page does not have: font 0 stands in.
  if (it == m_fonts.end()) it = m_fonts.find(0);
  // The constructor makes font 0, so the iterator points at an entry here.
  return it->second;
}

void dlg_print_dingdan::DrawText(Gdiplus::Graphics* g, const CString& text, const PrintPosition& at) {
  const CPrintFont* f = FontOf(at.font);
  DrawInPlace(g, text, *f->font, *f->brush, at);
}

void dlg_print_dingdan::DrawPackageLine(Gdiplus::Graphics* g, const CString& text, const PrintPosition& at) {
  const CPrintFont* f = FontOf(at.font);
  // Measured for this Graphics, so the spacing can be compared with the place's height on screen
  // and printer alike.
  const Gdiplus::REAL spacing = f->font->GetHeight(g);
  // A height of 0 or less sets no limit; scaling by it would give a font without a valid size.
  if (at.height <= 0 || spacing <= static_cast<Gdiplus::REAL>(at.height)) {
    DrawText(g, text, at);
    return;
  }
  // An 11-point font with spacing 20 in a place 15 high is drawn at 11 * 15 / 20 = 8.25 points.
  const Gdiplus::Font fitted(kPrintFace, f->font->GetSize() * static_cast<Gdiplus::REAL>(at.height) / spacing,
                             f->font->GetStyle(), Gdiplus::UnitPoint);
  DrawInPlace(g, text, fitted, *f->brush, at);
}

void dlg_print_dingdan::DrawPage(Gdiplus::Graphics* g) {
  // White goes down first, so the page is complete even without a background picture.
  g->Clear(Gdiplus::Color(0xFFFFFFFFu));
  RQ_Root* root = RQ_Root::InstancePtr();
  Gdiplus::Bitmap* background =
      root ? (m_nMode == kModeVoucher ? root->VoucherBackground() : root->OrderBackground()) : nullptr;
  if (background) {
    // The whole picture is stretched to the page size, whatever its own, so CreatePageBuffer must
    // have set that size.
    g->DrawImage(background, Gdiplus::Rect(0, 0, m_nPageWidth, m_nPageHeight), 0, 0,
                 static_cast<INT>(background->GetWidth()), static_cast<INT>(background->GetHeight()),
                 Gdiplus::UnitPixel);
  }
  for (const PrintPosition& at : m_fields) {
    CString text;
    if (!ItemText(at.item, &text)) continue;
    DrawText(g, text, at);
  }
  std::vector<CString> lines = PackageLines(g_ColCustomer[kColumnPackageContent].strValue);
  size_t i = 0;
  // Lines and places advance together and stop when either runs out: 5 lines with 3 places leave i
  // at 3, which brings up the message. Since the preview and the printer both use DrawPage, each
  // can show it.
  for (auto at = m_packages.begin(); at != m_packages.end() && i < lines.size(); ++at, ++i)
    DrawPackageLine(g, lines[i], *at);
  if (i < lines.size()) MessageBox(kMsgPackageOverflow, nullptr, MB_OK);
}
