// Reading a workbook file: the zip archive through minizip, its XML parts
// through libxml2's streaming reader. The parts read are xl/workbook.xml
// (the sheets in order), xl/_rels/workbook.xml.rels (where each sheet's
// part lies), xl/sharedStrings.xml (the texts cells refer to) and each
// worksheet. Of a cell only its value is taken: a shared or inline text, or
// the value as written (numbers, and the results of formulas, as their
// text). Formats, chart sheets and everything else in the file are not read.
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/base/codepage.h"
#include "platform/odbc/workbook_internal.h"

namespace platform::odbc::workbook {
namespace {

// No part of a workbook this driver reads is larger; a bigger one is taken
// for a damaged (or hostile) file.
constexpr size_t kMaxPartBytes = 256u << 20;

constexpr char kWorkbookPart[] = "xl/workbook.xml";
constexpr char kWorkbookRelsPart[] = "xl/_rels/workbook.xml.rels";
constexpr char kSharedStringsPart[] = "xl/sharedStrings.xml";
constexpr char kPartFolder[] = "xl/";
// Compared with the end of a relationship's type, whatever namespace stands before it. The slash
// keeps a longer last word from matching.
constexpr char kWorksheetRelType[] = "/worksheet";

// Owns the minizip handle, hence no copying: two owners would close it twice. The handle has one
// current entry, so parts are read one after another, and IsOpen must hold before Read.
class ZipArchive {
 public:
  explicit ZipArchive(const std::string& path) : zip_(unzOpen64(path.c_str())) {}
  ~ZipArchive() {
    if (zip_) unzClose(zip_);
  }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool IsOpen() const { return zip_ != nullptr; }

  enum class Part { kRead, kMissing, kDamaged };
  // Fills *out with the whole unpacked entry. After kDamaged it may hold the beginning of the
  // part, so only kRead makes it usable.
  Part Read(const std::string& name, std::string* out) {
    out->clear();
    if (unzLocateFile(zip_, name.c_str(), 2 /* names without regard to case */) != UNZ_OK) return Part::kMissing;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > kMaxPartBytes || unzOpenCurrentFile(zip_) != UNZ_OK)
      return Part::kDamaged;
    char chunk[16384];
    int n = 0;
    while ((n = unzReadCurrentFile(zip_, chunk, sizeof chunk)) > 0) {
      // The size in the entry's header was tested above, but the bytes really unpacked are counted
      // too. Leaving here keeps n above 0, which marks the part as damaged below, as a negative n
      // from a read error does.
      if (out->size() + static_cast<size_t>(n) > kMaxPartBytes) break;
      out->append(chunk, static_cast<size_t>(n));
    }
    // A bad checksum shows at closing.
    bool ok = n == 0 && unzCloseCurrentFile(zip_) == UNZ_OK;
    // The entry has to be closed after a failed read as well, before another one is opened. When n
    // is 0 the line above has already closed it.
    if (n != 0) unzCloseCurrentFile(zip_);
    return ok ? Part::kRead : Part::kDamaged;
  }

 private:
  unzFile zip_;
};

// libxml2's streaming reader over one part, without network access and
// without substituting entities.
class XmlPart {
 public:
  // The cast to int holds because the parts come from ZipArchive::Read, which stops at 256 MiB.
  explicit XmlPart(const std::string& data)
      : reader_(xmlReaderForMemory(data.data(), static_cast<int>(data.size()), nullptr, nullptr, XML_PARSE_NONET)) {}
  ~XmlPart() {
    if (reader_) xmlFreeTextReader(reader_);
  }
  XmlPart(const XmlPart&) = delete;
  XmlPart& operator=(const XmlPart&) = delete;

  // The next node: 1, 0 at the end, -1 for malformed XML.
  int Next() { return reader_ ? xmlTextReaderRead(reader_) : -1; }
  bool IsElement() const { return xmlTextReaderNodeType(reader_) == XML_READER_TYPE_ELEMENT; }
  bool IsEnd() const { return xmlTextReaderNodeType(reader_) == XML_READER_TYPE_END_ELEMENT; }
  // Whitespace nodes count as text, so a <t> holding just a space keeps it.
  bool IsText() const {
    int t = xmlTextReaderNodeType(reader_);
    return t == XML_READER_TYPE_TEXT || t == XML_READER_TYPE_CDATA || t == XML_READER_TYPE_WHITESPACE ||
           t == XML_READER_TYPE_SIGNIFICANT_WHITESPACE;
  }
  // The reader reports no end node for <x/>. Code that sets a flag at an opening element must ask
  // this first, or the flag would stay set.
  bool IsEmptyElement() const { return xmlTextReaderIsEmptyElement(reader_) == 1; }
  bool Is(const char* localName) const {
    const xmlChar* n = xmlTextReaderConstLocalName(reader_);
    return n && std::strcmp(reinterpret_cast<const char*>(n), localName) == 0;
  }
  std::string Text() const {
    const xmlChar* v = xmlTextReaderConstValue(reader_);
    return v ? reinterpret_cast<const char*>(v) : "";
  }
  // The attribute of the current element with this local name (in any
  // namespace), or empty.
  std::string Attribute(const char* localName) {
    std::string value;
    // Matching by local name lets "id" find "r:id" while "sheetId" does not match. If several
    // attributes match, the last one wins.
    while (xmlTextReaderMoveToNextAttribute(reader_) == 1)
      if (Is(localName)) value = Text();
    // Back to the element: otherwise Is and IsEmptyElement would go on looking at an attribute.
    xmlTextReaderMoveToElement(reader_);
    return value;
  }

 private:
  xmlTextReaderPtr reader_;
};

// Texts of an <si> or <is>: the <t> elements, those of phonetic runs left
// out. Feed it every node between the opening and the closing element.
class RunText {
 public:
  // Two flags follow the nesting, and text is added only inside <t> and outside <rPh>. The <t>
  // elements of several formatted runs are thus joined into one text.
  void Node(XmlPart& x) {
    if (x.IsElement()) {
      if (x.Is("rPh") && !x.IsEmptyElement()) inPhonetic_ = true;
      if (x.Is("t") && !x.IsEmptyElement()) inText_ = true;
    } else if (x.IsEnd()) {
      if (x.Is("rPh")) inPhonetic_ = false;
      if (x.Is("t")) inText_ = false;
    } else if (x.IsText() && inText_ && !inPhonetic_) {
      text_ += x.Text();
    }
  }
  std::string Take() {
    // Decoding waits until the text is whole, so an escape split over two text nodes is still
    // recognized. The resets make the object ready for the next item.
    std::string t = DecodeEscapes(text_);
    text_.clear();
    inText_ = inPhonetic_ = false;
    return t;
  }

 private:
  std::string text_;
  bool inText_ = false, inPhonetic_ = false;
};

// Cells refer to these strings by position, so the order of the items must be kept. False means
// malformed XML, and *strings then holds the items read up to that point.
bool ReadSharedStrings(const std::string& xml, std::vector<std::string>* strings) {
  XmlPart x(xml);
  RunText run;
  bool inItem = false;
  int r;
  while ((r = x.Next()) == 1) {
    if (x.IsElement() && x.Is("si")) {
      // An empty item still takes its place; without it every later index would point one text too
      // far.
      if (x.IsEmptyElement())
        strings->emplace_back();
      else
        inItem = true;
    } else if (x.IsEnd() && x.Is("si")) {
      strings->push_back(Utf8ToGbk(run.Take()));
      inItem = false;
    } else if (inItem) {
      run.Node(x);
    }
  }
  return r == 0;
}

// "AB12" into column 27 and row 11 (from 0); false for anything else.
bool ParseCellReference(const std::string& ref, long* column, long* row) {
  size_t i = 0;
  long c = 0, n = 0;
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
    if (i >= 3) return false;
    // Letters count from A = 1, as there is no zero digit: "IV" is 9 * 26 + 22 = 256, which
    // becomes column 255.
    c = c * 26 + (ref[i] - 'A' + 1);
  }
  if (i == 0 || i == ref.size()) return false;
  for (; i < ref.size(); ++i) {
    // n is tested before it grows, so it stays below about 100 million however many digits follow.
    if (ref[i] < '0' || ref[i] > '9' || n > 10000000) return false;
    n = n * 10 + (ref[i] - '0');
  }
  if (n < 1) return false;
  *column = c - 1;
  *row = n - 1;
  return true;
}

// Reads plain decimal digits, with no sign or spaces, up to and including limit. Ten digits at
// most keep n within a 64-bit long; *out is set only on success.
bool ParseIndex(const std::string& text, long limit, long* out) {
  if (text.empty() || text.size() > 10) return false;
  long n = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  if (n > limit) return false;
  *out = n;
  return true;
}

// One worksheet's cells into sheet->cells.
ReadOutcome ReadWorksheet(const std::string& xml, const std::vector<std::string>& strings, Sheet* sheet) {
  XmlPart x(xml);
  // Rows and columns count from 0, and -1 stands before the first, so a row or cell without a
  // reference becomes 0 by the increment. cellRow is separate because a cell's own reference may
  // name another row than the <row> around it.
  long row = -1, column = -1, cellRow = -1;
  bool inCell = false, inValue = false, inInline = false;
  std::string type, value;
  RunText inlineText;
  int r;
  while ((r = x.Next()) == 1) {
    if (x.IsElement()) {
      if (x.Is("row")) {
        // A row without a number follows the one before: after r="5" (row 4) comes row 5. The
        // column starts afresh in each row.
        std::string n = x.Attribute("r");
        long number = 0;
        if (n.empty())
          ++row;
        else if (ParseIndex(n, 10000000, &number) && number >= 1)
          row = number - 1;
        else
          return ReadOutcome::kNotWorkbook;
        column = -1;
      } else if (x.Is("c")) {
        std::string ref = x.Attribute("r");
        cellRow = row;
        // A reference also moves column, so an unreferenced cell after "C4" lands in column 3,
        // which is D.
        if (ref.empty())
          ++column;
        else if (!ParseCellReference(ref, &column, &cellRow))
          return ReadOutcome::kNotWorkbook;
        type = x.Attribute("t");
        // Cleared here so that a cell without a value does not inherit the previous cell's text.
        value.clear();
        inCell = !x.IsEmptyElement();
      } else if (inCell && x.Is("v")) {
        inValue = !x.IsEmptyElement();
      } else if (inCell && x.Is("is")) {
        inInline = !x.IsEmptyElement();
      } else if (inInline) {
        inlineText.Node(x);
      }
    } else if (x.IsEnd()) {
      if (x.Is("v")) {
        inValue = false;
      } else if (x.Is("is")) {
        // Handing the inline text over in value lets the cell's end treat it like a <v> text.
        value = inlineText.Take();
        inInline = false;
      } else if (inInline) {
        inlineText.Node(x);
      } else if (x.Is("c") && inCell) {
        inCell = false;
        std::string text;
        if (type == "s") {
          long index = 0;
          // The limit is the last valid index. With no shared strings it is -1, so every index is
          // refused and the array access below stays in range.
          if (!ParseIndex(value, static_cast<long>(strings.size()) - 1, &index)) return ReadOutcome::kNotWorkbook;
          text = strings[static_cast<size_t>(index)];
        } else {
          text = Utf8ToGbk(value);
        }
        // Empty cells leave before the limits are tested, so one far outside the sheet neither
        // fails the read nor enlarges the grid.
        if (text.empty()) continue;
        // Still -1 when a cell without a reference stands outside any row.
        if (cellRow < 0 || column < 0) return ReadOutcome::kNotWorkbook;
        if (cellRow >= kMaxRows || column >= kMaxColumns) return ReadOutcome::kTooLarge;
        auto& cells = sheet->cells;
        // Rows and lines grow only as far as their last filled cell, so lines differ in length and
        // code using cells must check each one's size. If a position occurs twice, the later
        // non-empty text replaces the earlier.
        if (cells.size() <= static_cast<size_t>(cellRow)) cells.resize(static_cast<size_t>(cellRow) + 1);
        auto& line = cells[static_cast<size_t>(cellRow)];
        if (line.size() <= static_cast<size_t>(column)) line.resize(static_cast<size_t>(column) + 1);
        line[static_cast<size_t>(column)] = std::move(text);
      }
    } else if (inInline) {
      inlineText.Node(x);
    } else if (x.IsText() && inValue) {
      value += x.Text();
    }
  }
  return r == 0 ? ReadOutcome::kRead : ReadOutcome::kNotWorkbook;
}

// The sheets in order, as (name, part) pairs.
bool ReadSheetList(const std::string& workbookXml, const std::string& relsXml,
                   std::vector<std::pair<std::string, std::string>>* sheets) {
  // Maps relationship ids to worksheet targets. It is filled first because the workbook part gives
  // the order and names of the sheets but only an id for where each lies.
  std::map<std::string, std::string> worksheetTargets;
  {
    XmlPart x(relsXml);
    int r;
    while ((r = x.Next()) == 1)
      if (x.IsElement() && x.Is("Relationship")) {
        std::string relType = x.Attribute("Type");
        if (relType.size() >= std::strlen(kWorksheetRelType) &&
            relType.compare(relType.size() - std::strlen(kWorksheetRelType), std::string::npos, kWorksheetRelType) == 0)
          worksheetTargets[x.Attribute("Id")] = x.Attribute("Target");
      }
    if (r != 0) return false;
  }
  XmlPart x(workbookXml);
  int r;
  while ((r = x.Next()) == 1) {
    if (!x.IsElement() || !x.Is("sheet")) continue;
    auto target = worksheetTargets.find(x.Attribute("id"));
    if (target == worksheetTargets.end()) continue;  // a chart sheet or the like
    std::string part = target->second;
    // A target with a leading slash counts from the archive's root, others from the workbook's
    // folder: "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both give
    // "xl/worksheets/sheet1.xml".
    part = !part.empty() && part[0] == '/' ? part.substr(1) : kPartFolder + part;
    sheets->emplace_back(x.Attribute("name"), part);
  }
  return r == 0;
}

}  // namespace

// Workbook, relationships and shared strings are read before any worksheet, since they locate the
// sheets and resolve their cells. *detail is set only with kFailed. On a failure in a later sheet,
// book keeps the sheets already read, so only kRead means a complete book.
ReadOutcome ReadWorkbookFile(const std::string& hostPath, Workbook* book, std::string* detail) {
  book->sheets.clear();
  struct stat st {};
  if (stat(hostPath.c_str(), &st) != 0) {
    if (errno == ENOENT) return ReadOutcome::kMissing;
    *detail = std::strerror(errno);
    return ReadOutcome::kFailed;
  }
  if (!S_ISREG(st.st_mode)) return ReadOutcome::kNotWorkbook;
  // unzOpen64 gives just a null handle on failure. Opening the file first separates one that
  // cannot be read, reported with the system's reason, from one that is no archive.
  if (FILE* probe = std::fopen(hostPath.c_str(), "rb")) {
    std::fclose(probe);
  } else {
    *detail = std::strerror(errno);
    return ReadOutcome::kFailed;
  }
  xmlInitParser();
  ZipArchive zip(hostPath);
  if (!zip.IsOpen()) return ReadOutcome::kNotWorkbook;
  std::string workbookXml, relsXml, stringsXml;
  if (zip.Read(kWorkbookPart, &workbookXml) != ZipArchive::Part::kRead ||
      zip.Read(kWorkbookRelsPart, &relsXml) != ZipArchive::Part::kRead)
    return ReadOutcome::kNotWorkbook;
  std::vector<std::string> strings;
  switch (zip.Read(kSharedStringsPart, &stringsXml)) {
    case ZipArchive::Part::kRead:
      if (!ReadSharedStrings(stringsXml, &strings)) return ReadOutcome::kNotWorkbook;
      break;
    case ZipArchive::Part::kMissing:
      // The string list stays empty, so a cell that refers to a shared text makes the read fail in
      // ReadWorksheet.
      break;  // a book without texts
    case ZipArchive::Part::kDamaged:
      return ReadOutcome::kNotWorkbook;
  }
  std::vector<std::pair<std::string, std::string>> sheets;
  if (!ReadSheetList(workbookXml, relsXml, &sheets)) return ReadOutcome::kNotWorkbook;
  for (const auto& [name, part] : sheets) {
    std::string xml;
    // A listed sheet whose part is missing fails the whole read rather than being dropped.
    if (zip.Read(part, &xml) != ZipArchive::Part::kRead) return ReadOutcome::kNotWorkbook;
    Sheet sheet{Utf8ToGbk(name), {}};
    ReadOutcome outcome = ReadWorksheet(xml, strings, &sheet);
    if (outcome != ReadOutcome::kRead) return outcome;
    book->sheets.push_back(std::move(sheet));
  }
  return ReadOutcome::kRead;
}

}  // namespace platform::odbc::workbook
