// Recordsets saved to and read from their XML form, and the schema listings
// (tables, columns) a connection answers.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/data/ado_internal.h"
#include "platform/data/jetdate.h"

namespace platform::data {
namespace {

// Attributes are looked up by namespace URI, not by prefix, so SaveRowsXml and LoadRowsXml share
// these constants. Changing one makes files saved earlier lose the matching attributes on loading.
constexpr const char* kRowsetNs = "urn:schemas-microsoft-com:rowset";
constexpr const char* kDatatypeNs = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";

// Escapes text for use inside a quoted attribute. Working byte by byte is enough for UTF-8, since
// the bytes of a multi-byte character are all 0x80 or above and cannot match an ASCII case.
std::string XmlEscape(std::string_view utf8) {
  std::string r;
  r.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '\'': r += "&apos;"; break;
      case '"': r += "&quot;"; break;
      // An XML parser turns a literal line break or tab in an attribute into a space. Written as
      // character references they survive, so a memo with two lines loads again with two lines.
      case '\n': r += "&#xa;"; break;
      case '\r': r += "&#xd;"; break;
      case '\t': r += "&#x9;"; break;
      default: r += c; break;
    }
  }
  return r;
}

// Ties an engine type to the way the XML names it: a datatype, sometimes a dbtype, and the long
// flag that tells Text from Memo and Binary from LongBinary.
struct TypeName {
  JetType type;
  const char* dt;
  const char* dbtype;  // extra rs:dbtype, or null
  bool isLong;
};
// Order matters. Loading takes the first row that fits, and a null dbtype fits any dbtype, so
// "int" resolves to Long even when marked "counter"; the autoincrement attribute then restores
// Counter. The first row, Text, is also what saving falls back on for a type not listed.
constexpr TypeName kTypes[] = {
    {JetType::Text, "string", nullptr, false},      {JetType::Memo, "string", nullptr, true},
    {JetType::Byte, "ui1", nullptr, false},         {JetType::Short, "i2", nullptr, false},
    {JetType::Long, "int", nullptr, false},         {JetType::Counter, "int", "counter", false},
    {JetType::Single, "r4", nullptr, false},        {JetType::Double, "float", nullptr, false},
    {JetType::Currency, "number", "currency", false}, {JetType::DateTime, "dateTime", nullptr, false},
    {JetType::YesNo, "boolean", nullptr, false},    {JetType::Binary, "bin.hex", nullptr, false},
    {JetType::LongBinary, "bin.hex", nullptr, true},
};

// Formats by the kind of the value, not by the type of its column. Null gives an empty string, the
// same as empty text, so SaveRowsXml leaves nulls out before calling this.
std::string ValueXml(const Value& v) {
  char buf[64];
  switch (v.kind) {
    case ValueKind::Null: return {};
    case ValueKind::Text: return XmlEscape(GbkToUtf8(v.s));
    case ValueKind::Integer: return std::to_string(v.i);
    // Seventeen significant digits are enough for a double to read back as the same bits: 0.1 is
    // written as 0.10000000000000001.
    case ValueKind::Double: std::snprintf(buf, sizeof buf, "%.17g", v.d); return buf;
    case ValueKind::Bool: return v.i ? "True" : "False";
    case ValueKind::Date: {
      std::string t = FormatSerialDate(v.d);
      // Index 10 is the gap between date and time, so "2001-02-03 04:05:06" becomes
      // "2001-02-03T04:05:06". A text of ten characters or fewer has no time part and stays as it
      // is.
      if (t.size() > 10) t[10] = 'T';
      return t;
    }
    case ValueKind::Binary: {
      std::string r;
      static const char* hex = "0123456789abcdef";
      // Unsigned, so that a byte such as 0xAF splits into 10 and 15 and gives "af"; as a signed
      // char it could index before the digit table.
      for (unsigned char c : v.s) {
        r += hex[c >> 4];
        r += hex[c & 15];
      }
      return r;
    }
  }
  return {};
}

// The reverse of ValueXml, but steered by the column type, since the attribute text does not say
// what kind it is. Numbers that cannot be parsed become 0, because strtoll and strtod report
// nothing here.
Value ValueFromXml(const std::string& utf8, JetType t) {
  switch (t) {
    case JetType::Text:
    case JetType::Memo: return Value::Text(Utf8ToGbk(utf8));
    case JetType::Byte:
    case JetType::Short:
    case JetType::Long:
    case JetType::Counter: return Value::Int(std::strtoll(utf8.c_str(), nullptr, 10));
    case JetType::Single:
    case JetType::Double:
    case JetType::Currency: return Value::Dbl(std::strtod(utf8.c_str(), nullptr));
    // "True" is what ValueXml writes; the other spellings are accepted on reading. Any other text
    // counts as false.
    case JetType::YesNo: return Value::Boolean(utf8 == "True" || utf8 == "true" || utf8 == "1" || utf8 == "-1");
    case JetType::DateTime: {
      std::string t = utf8;
      if (t.size() > 10 && t[10] == 'T') t[10] = ' ';
      double d;
      // d is set only when the parse succeeds, so it must not be read otherwise. A date that
      // cannot be read turns into null rather than failing the load.
      return ParseDateText(t, &d) ? Value::Date(d) : Value::Null();
    }
    case JetType::Binary:
    case JetType::LongBinary: {
      Value v;
      v.kind = ValueKind::Binary;
      // Takes two hex digits per byte. The bound i + 1 drops an unpaired last digit: "4a4" gives
      // the single byte 0x4a.
      for (size_t i = 0; i + 1 < utf8.size(); i += 2) v.s += static_cast<char>(std::strtol(utf8.substr(i, 2).c_str(), nullptr, 16));
      return v;
    }
  }
  return Value::Null();
}

// Returns a missing attribute and an empty one alike as "", so use HasProp where the difference
// counts. Without ns only an attribute in no namespace matches; this keeps name and rs:name apart
// on the same element. libxml2 allocates the value, hence the copy and xmlFree.
std::string Prop(xmlNode* n, const char* name, const char* ns = nullptr) {
  xmlChar* p = ns ? xmlGetNsProp(n, BAD_CAST name, BAD_CAST ns) : xmlGetNoNsProp(n, BAD_CAST name);
  if (!p) return {};
  std::string r(reinterpret_cast<const char*>(p));
  xmlFree(p);
  return r;
}
bool HasProp(xmlNode* n, const char* name) { return xmlHasProp(n, BAD_CAST name) != nullptr; }

// Compares the local name only, so the prefix and namespace of the element do not matter. The type
// test passes over the whitespace text nodes between elements.
bool Named(xmlNode* n, const char* local) {
  return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}

}  // namespace

// Writes the rows listed in view, in that order, so the file holds what the view shows rather than
// the whole store. An existing file is refused, not replaced. On false, *error holds the message,
// so error must not be null.
bool SaveRowsXml(const RowStore& rows, const std::vector<long>& view, const std::string& linuxPath,
                 std::string* error) {
  if (FILE* probe = std::fopen(linuxPath.c_str(), "rb")) {
    std::fclose(probe);
    *error = "The file already exists.";
    return false;
  }
  std::string x =
      "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
      "\txmlns:dt='" + std::string(kDatatypeNs) + "'\n"
      "\txmlns:rs='" + std::string(kRowsetNs) + "'\n"
      "\txmlns:z='#RowsetSchema'>\n"
      "<s:Schema id='RowsetSchema'>\n"
      "\t<s:ElementType name='row' content='eltOnly'" + std::string(rows.Updatable() ? " rs:updatable='true'" : "") + ">\n";
  int cols = rows.ColumnCount();
  for (int c = 0; c < cols; ++c) {
    const FieldInfo& f = rows.Field(c);
    const TypeName* tn = &kTypes[0];
    for (const TypeName& t : kTypes)
      if (t.type == f.type.type) tn = &t;
    // Attributes are named by position, c0, c1 and so on, because a field name may hold characters
    // XML does not allow in a name; the real name goes into rs:name. rs:number counts from 1, so
    // column 0 is c0 with number 1.
    x += "\t\t<s:AttributeType name='c" + std::to_string(c) + "' rs:name='" + XmlEscape(GbkToUtf8(f.name)) +
         "' rs:number='" + std::to_string(c + 1) + "'";
    // Loading reads a missing rs:nullable as not null, so a key column comes back with notNull set
    // even if it was clear before.
    if (!f.notNull && !f.primaryKey) x += " rs:nullable='true'";
    if (!f.autoIncrement) x += " rs:write='true'";
    if (f.autoIncrement) x += " rs:autoincrement='true'";
    if (f.primaryKey) x += " rs:keycolumn='true'";
    if (!f.table.empty()) x += " rs:basetable='" + XmlEscape(GbkToUtf8(f.table)) + "'";
    if (!f.column.empty()) x += " rs:basecolumn='" + XmlEscape(GbkToUtf8(f.column)) + "'";
    x += ">\n\t\t\t<s:datatype dt:type='" + std::string(tn->dt) + "'";
    if (tn->dbtype) x += " rs:dbtype='" + std::string(tn->dbtype) + "'";
    x += " dt:maxLength='" + std::to_string(DefinedSizeOf(f.type)) + "'";
    if (tn->isLong) x += " rs:long='true'";
    x += "/>\n\t\t</s:AttributeType>\n";
  }
  x += "\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n</s:Schema>\n<rs:data>\n";
  for (long r : view) {
    x += "\t<z:row";
    for (int c = 0; c < cols; ++c) {
      Value v = rows.Get(r, c);
      // A null is saved by leaving its attribute out, while an empty text is saved as c0=''.
      // Loading relies on this difference.
      if (v.kind == ValueKind::Null) continue;
      x += " c" + std::to_string(c) + "='" + ValueXml(v) + "'";
    }
    x += "/>\n";
  }
  x += "</rs:data>\n</xml>\n";
  // The text goes to a second file in the same directory and is renamed once complete, so a failed
  // write does not leave half a recordset under the final name.
  std::string temp = linuxPath + ".saving";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    *error = "The file cannot be written.";
    return false;
  }
  bool ok = std::fwrite(x.data(), 1, x.size(), f) == x.size();
  // fclose flushes what is still buffered and can itself fail, for example on a full disk. It
  // stands before ok in the condition so that the file is closed even after a short write.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), linuxPath.c_str()) != 0) {
    std::remove(temp.c_str());
    *error = "The file cannot be written.";
    return false;
  }
  return true;
}

// Reads the schema first and remembers the data element, then builds the rows, since each cell
// needs its column's type. The caller owns the result; null means *error was set. Each return
// after parsing has to free doc.
std::unique_ptr<MemoryRows> LoadRowsXml(const std::string& linuxPath, std::string* error) {
  // Keeps libxml2 from fetching anything over the network and from printing its own messages;
  // failure shows only as a null document.
  xmlDoc* doc = xmlReadFile(linuxPath.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    *error = "The file cannot be read as a saved recordset.";
    return nullptr;
  }
  std::vector<FieldInfo> fields;
  std::vector<std::string> attrNames;
  bool updatable = false;
  xmlNode* data = nullptr;
  xmlNode* root = xmlDocGetRootElement(doc);
  for (xmlNode* n = root ? root->children : nullptr; n; n = n->next) {
    if (Named(n, "Schema")) {
      for (xmlNode* e = n->children; e; e = e->next) {
        if (!Named(e, "ElementType")) continue;
        updatable = Prop(e, "updatable", kRowsetNs) == "true";
        for (xmlNode* a = e->children; a; a = a->next) {
          if (!Named(a, "AttributeType")) continue;
          FieldInfo f;
          std::string name = Prop(a, "name");
          std::string shown = Prop(a, "name", kRowsetNs);
          // Falls back on the plain attribute name, such as c0, when there is no rs:name.
          f.name = Utf8ToGbk(shown.empty() ? name : shown);
          f.table = Utf8ToGbk(Prop(a, "basetable", kRowsetNs));
          f.column = Utf8ToGbk(Prop(a, "basecolumn", kRowsetNs));
          f.notNull = Prop(a, "nullable", kRowsetNs) != "true";
          f.autoIncrement = Prop(a, "autoincrement", kRowsetNs) == "true";
          f.primaryKey = Prop(a, "keycolumn", kRowsetNs) == "true";
          f.typeDeclared = true;
          // Memo is the default for a column with no datatype or one that kTypes does not list, so
          // its values are kept as text without a length limit. A "number" without the "currency"
          // dbtype ends up here.
          f.type = {JetType::Memo, 0};
          for (xmlNode* d = a->children; d; d = d->next) {
            if (!Named(d, "datatype")) continue;
            std::string dt = Prop(d, "type", kDatatypeNs);
            std::string dbtype = Prop(d, "dbtype", kRowsetNs);
            bool isLong = Prop(d, "long", kRowsetNs) == "true";
            long maxLen = std::strtol(Prop(d, "maxLength", kDatatypeNs).c_str(), nullptr, 10);
            for (const TypeName& t : kTypes)
              if (dt == t.dt && isLong == t.isLong && (t.dbtype ? dbtype == t.dbtype : true)) {
                f.type.type = t.type;
                break;
              }
            // The table search has already settled on Long for "int", so this must come after it.
            if (f.autoIncrement) f.type.type = JetType::Counter;
            // Only Text and Binary carry a length; a missing maxLength gives 0.
            f.type.size = (f.type.type == JetType::Text || f.type.type == JetType::Binary) ? static_cast<int>(maxLen) : 0;
          }
          fields.push_back(std::move(f));
          // Kept in step with fields: the same index gives a column's description and the
          // attribute its cells are stored under.
          attrNames.push_back(name);
        }
      }
    } else if (Named(n, "data")) {
      // Only remembered here, because the rows can be read only once the columns are known. If
      // there are several data elements, the last one is used.
      data = n;
    }
  }
  if (fields.empty()) {
    xmlFreeDoc(doc);
    *error = "The file holds no recordset.";
    return nullptr;
  }
  // fields is passed without a move because the loop below still reads the column types.
  auto rows = std::make_unique<MemoryRows>(fields, updatable);
  for (xmlNode* r = data ? data->children : nullptr; r; r = r->next) {
    if (!Named(r, "row")) continue;
    // Starts with a default Value per column; a cell whose attribute is absent keeps it.
    std::vector<Value> row(fields.size());
    for (size_t c = 0; c < fields.size(); ++c)
      if (HasProp(r, attrNames[c].c_str())) row[c] = ValueFromXml(Prop(r, attrNames[c].c_str()), fields[c].type.type);
    rows->AppendRow(std::move(row));
  }
  xmlFreeDoc(doc);
  return rows;
}

// ---- schema listings ----
namespace {

FieldInfo TextField(const char* name) {
  FieldInfo f;
  f.name = name;
  f.type = {JetType::Text, 255};
  f.typeDeclared = true;
  return f;
}
FieldInfo NumberField(const char* name, JetType t = JetType::Long) {
  FieldInfo f;
  f.name = name;
  f.type = {t, 0};
  f.typeDeclared = true;
  return f;
}

// The restriction at `index` of a restrictions array, as GBK text ("" when
// none is given).
std::string Restriction(const VARIANT& restrictions, LONG index) {
  // Accepts an array of variants or of strings; anything else counts as no restriction.
  if (!(restrictions.vt & VT_ARRAY) || !restrictions.parray) return {};
  LONG lo = 0, hi = -1;
  SafeArrayGetLBound(restrictions.parray, 1, &lo);
  SafeArrayGetUBound(restrictions.parray, 1, &hi);
  // index counts from the array's own lower bound. In an array running from 1 to 4, index 2 reads
  // element 3; index 4 would be element 5, past the end, and gives no restriction.
  LONG at = lo + index;
  if (at > hi) return {};
  _variant_t v;
  if ((restrictions.vt & VT_TYPEMASK) == VT_VARIANT) SafeArrayGetElement(restrictions.parray, &at, &v);
  else if ((restrictions.vt & VT_TYPEMASK) == VT_BSTR) {
    BSTR b = nullptr;
    SafeArrayGetElement(restrictions.parray, &at, &b);
    // SafeArrayGetElement allocates a copy of the string, and false lets the _bstr_t take it over
    // and free it.
    v = _variant_t(_bstr_t(b, false));
  }
  // An empty variant, or one holding something other than a string, leaves that position
  // unrestricted.
  return v.vt == VT_BSTR ? GbkOf(v.bstrVal) : std::string();
}

// Ignores case for ASCII letters only, so "Orders" equals "ORDERS". The sizes are compared first
// because the comparison stops after a.size() bytes and would otherwise accept "Ord" for "Orders".
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sqlite3_strnicmp(a.c_str(), b.c_str(), static_cast<int>(a.size())) == 0;
}

// Lists tables and views by name, leaving out those that begin with sqlite_ or __jet. The
// underscore is a wildcard in LIKE, hence the escapes: without them a table called "sqlitex" would
// vanish as well. The strings are copied before the next step, which invalidates SQLite's
// pointers. If the query cannot be prepared, the list is empty.
std::vector<std::pair<std::string, std::string>> Tables(sqlite3* db) {
  std::vector<std::pair<std::string, std::string>> r;  // name (UTF-8), type
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT name, type FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE "
                         "'sqlite\\_%' ESCAPE '\\' AND name NOT LIKE '\\_\\_jet%' ESCAPE '\\' ORDER BY name",
                         -1, &st, nullptr) != SQLITE_OK)
    return r;
  while (sqlite3_step(st) == SQLITE_ROW)
    r.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                 reinterpret_cast<const char*>(sqlite3_column_text(st, 1))});
  sqlite3_finalize(st);
  return r;
}

}  // namespace

// Answers the tables and columns listings; any other schema sets *error and returns null. A
// restriction has the same position as the column it filters, so index 2 is TABLE_NAME in both
// listings, and index 3 is TABLE_TYPE or COLUMN_NAME.
std::unique_ptr<MemoryRows> SchemaRows(Database* db, SchemaEnum schema, const VARIANT& restrictions,
                                       std::string* error) {
  if (schema == adSchemaTables) {
    std::vector<FieldInfo> f = {TextField("TABLE_CATALOG"), TextField("TABLE_SCHEMA"), TextField("TABLE_NAME"),
                                TextField("TABLE_TYPE"),    TextField("TABLE_GUID"),   TextField("DESCRIPTION"),
                                NumberField("TABLE_PROPID"), NumberField("DATE_CREATED", JetType::DateTime),
                                NumberField("DATE_MODIFIED", JetType::DateTime)};
    auto rows = std::make_unique<MemoryRows>(f, false);
    std::string wantName = Restriction(restrictions, 2), wantType = Restriction(restrictions, 3);
    for (auto& [name, type] : Tables(db->Handle())) {
      std::string gbk = Utf8ToGbk(name);
      std::string kind = type == "view" ? "VIEW" : "TABLE";
      if (!wantName.empty() && !SameText(wantName, gbk)) continue;
      if (!wantType.empty() && !SameText(wantType, kind)) continue;
      // Sized from the field list so the cells line up with it. Just the name and type are filled;
      // the rest keep the default Value.
      std::vector<Value> row(f.size());
      row[2] = Value::Text(gbk);
      row[3] = Value::Text(kind);
      rows->AppendRow(std::move(row));
    }
    return rows;
  }
  if (schema == adSchemaColumns) {
    std::vector<FieldInfo> f = {TextField("TABLE_CATALOG"), TextField("TABLE_SCHEMA"), TextField("TABLE_NAME"),
                                TextField("COLUMN_NAME"),   NumberField("ORDINAL_POSITION"),
                                NumberField("COLUMN_HASDEFAULT", JetType::YesNo), TextField("COLUMN_DEFAULT"),
                                NumberField("COLUMN_FLAGS"), NumberField("IS_NULLABLE", JetType::YesNo),
                                NumberField("DATA_TYPE", JetType::Short), NumberField("CHARACTER_MAXIMUM_LENGTH")};
    auto rows = std::make_unique<MemoryRows>(f, false);
    std::string wantTable = Restriction(restrictions, 2), wantColumn = Restriction(restrictions, 3);
    for (auto& [table, type] : Tables(db->Handle())) {
      std::string gbkTable = Utf8ToGbk(table);
      if (!wantTable.empty() && !SameText(wantTable, gbkTable)) continue;
      std::string q = "PRAGMA table_info(" + QuoteIdentifier(table) + ")";
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db->Handle(), q.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
      std::vector<std::vector<Value>> cols;
      int pkCount = 0;
      std::vector<int> pks;
      while (sqlite3_step(st) == SQLITE_ROW) {
        // table_info answers position, name, declared type, not-null flag, default and key
        // position as columns 0 to 5. SQLite returns a null pointer for a NULL cell, which becomes
        // "" here.
        auto text = [&](int i) {
          const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
          return std::string(p ? p : "");
        };
        std::string declared = text(2);
        // 0 for a column outside the primary key, otherwise its place within the key, counted from
        // 1.
        int pk = sqlite3_column_int(st, 5);
        pkCount += pk > 0;
        pks.push_back(pk);
        FieldInfo info;
        // The flag is true only for the first key column, and only if it is declared INTEGER in
        // any letter case; "INT" does not set it.
        info.type = JetTypeFromDeclared(declared, pk == 1 && SameText(declared, "INTEGER"));
        info.notNull = sqlite3_column_int(st, 3) != 0;
        info.primaryKey = pk > 0;
        info.typeDeclared = true;
        std::vector<Value> row(f.size());
        row[2] = Value::Text(gbkTable);
        row[3] = Value::Text(Utf8ToGbk(text(1)));
        // SQLite numbers columns from 0 and the listing from 1. The number comes from the table,
        // so a restriction to the third column still reports 3.
        row[4] = Value::Int(sqlite3_column_int(st, 0) + 1);
        // Asked before text(4) reads the cell, because the type SQLite reports is no longer
        // defined after a conversion. The default itself is SQL text, so a string default keeps
        // its quotes.
        bool hasDefault = sqlite3_column_type(st, 4) != SQLITE_NULL;
        row[5] = Value::Boolean(hasDefault);
        if (hasDefault) row[6] = Value::Text(Utf8ToGbk(text(4)));
        row[7] = Value::Int(AttributesOf(info, true));
        row[8] = Value::Boolean(!info.notNull && !info.primaryKey);
        row[9] = Value::Int(AdoTypeOf(info.type));
        if (info.type.type == JetType::Text || info.type.type == JetType::Binary) row[10] = Value::Int(info.type.size);
        // Compared in GBK, the form the restriction was converted to, so row[3] must be filled by
        // now.
        if (!wantColumn.empty() && !SameText(wantColumn, row[3].s)) continue;
        cols.push_back(std::move(row));
      }
      sqlite3_finalize(st);
      for (auto& row : cols) rows->AppendRow(std::move(row));
    }
    return rows;
  }
  *error = "Object or provider is not capable of performing requested operation.";
  return nullptr;
}

}  // namespace platform::data
