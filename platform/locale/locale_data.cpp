/*
 * Answers locale queries from two fixed tables, one Chinese and one US English, without asking the
 * host system. An identifier is first reduced to one of the two tables, then the data type,
 * stripped of its modifier flags, is searched for there, and the text found is handed out as a
 * view. Numbers are stored as text too and converted on request, so the numeric path runs through
 * the text path. Whether an identifier counts as installed is a separate question: a lookup with
 * an unknown one still draws on a table. Nothing here changes at run time.
 */
#include "platform/locale/locale_data.h"

#include <cstdlib>

namespace platform::locale {
namespace {

// One row: a data type without flag bits and its text. The text is a string literal, so a view of
// it stays valid for the whole run. A type whose value is empty has a row with u"", because a null
// pointer means that the type is not in the table.
struct Entry {
  LCTYPE type;
  // Numeric types are held as digits, decimal except for the two language identifiers, which are
  // hexadecimal without a prefix, as in "0804".
  const char16_t* value;
};

// What the pinned system answers for Chinese (PRC).
constexpr Entry kChineseTable[] = {
    {LOCALE_ILANGUAGE, u"0804"},
    {LOCALE_SLANGUAGE, u"中文(中国)"},
    {LOCALE_SENGLANGUAGE, u"Chinese"},
    {LOCALE_SABBREVLANGNAME, u"CHS"},
    {LOCALE_SNATIVELANGNAME, u"中文(简体)"},
    {LOCALE_ICOUNTRY, u"86"},
    {LOCALE_SCOUNTRY, u"中华人民共和国"},
    {LOCALE_SENGCOUNTRY, u"People's Republic of China"},
    {LOCALE_SABBREVCTRYNAME, u"CHN"},
    {LOCALE_SNATIVECTRYNAME, u"中华人民共和国"},
    {LOCALE_IDEFAULTLANGUAGE, u"0804"},
    {LOCALE_IDEFAULTCOUNTRY, u"86"},
    {LOCALE_IDEFAULTCODEPAGE, u"936"},
    {LOCALE_IDEFAULTANSICODEPAGE, u"936"},
    {LOCALE_IDEFAULTMACCODEPAGE, u"10008"},
    {LOCALE_IDEFAULTEBCDICCODEPAGE, u"500"},
    {LOCALE_SLIST, u","},
    {LOCALE_IMEASURE, u"0"},
    {LOCALE_SDECIMAL, u"."},
    {LOCALE_STHOUSAND, u","},
    {LOCALE_SGROUPING, u"3;0"},
    {LOCALE_IDIGITS, u"2"},
    {LOCALE_ILZERO, u"1"},
    {LOCALE_INEGNUMBER, u"1"},
    {LOCALE_SNATIVEDIGITS, u"0123456789"},
    {LOCALE_IDIGITSUBSTITUTION, u"1"},
    {LOCALE_SCURRENCY, u"￥"},
    {LOCALE_SINTLSYMBOL, u"CNY"},
    {LOCALE_SMONDECIMALSEP, u"."},
    {LOCALE_SMONTHOUSANDSEP, u","},
    {LOCALE_SMONGROUPING, u"3;0"},
    {LOCALE_ICURRDIGITS, u"2"},
    {LOCALE_IINTLCURRDIGITS, u"2"},
    {LOCALE_ICURRENCY, u"0"},
    {LOCALE_INEGCURR, u"2"},
    {LOCALE_SENGCURRNAME, u"PRC Yuan Renminbi"},
    {LOCALE_SNATIVECURRNAME, u"人民币"},
    {LOCALE_SDATE, u"-"},
    {LOCALE_STIME, u":"},
    {LOCALE_SSHORTDATE, u"yyyy-M-d"},
    {LOCALE_SLONGDATE, u"yyyy'年'M'月'd'日'"},
    {LOCALE_SYEARMONTH, u"yyyy'年'M'月'"},
    {LOCALE_STIMEFORMAT, u"H:mm:ss"},
    {LOCALE_IDATE, u"2"},
    {LOCALE_ILDATE, u"2"},
    {LOCALE_ITIME, u"1"},
    {LOCALE_ITIMEMARKPOSN, u"1"},
    {LOCALE_ICENTURY, u"1"},
    {LOCALE_ITLZERO, u"0"},
    {LOCALE_IDAYLZERO, u"0"},
    {LOCALE_IMONLZERO, u"0"},
    {LOCALE_S1159, u"上午"},
    {LOCALE_S2359, u"下午"},
    {LOCALE_ICALENDARTYPE, u"1"},
    {LOCALE_IOPTIONALCALENDAR, u"0"},
    {LOCALE_IFIRSTDAYOFWEEK, u"0"},
    {LOCALE_IFIRSTWEEKOFYEAR, u"0"},
    {LOCALE_SDAYNAME1, u"星期一"},
    {LOCALE_SDAYNAME2, u"星期二"},
    {LOCALE_SDAYNAME3, u"星期三"},
    {LOCALE_SDAYNAME4, u"星期四"},
    {LOCALE_SDAYNAME5, u"星期五"},
    {LOCALE_SDAYNAME6, u"星期六"},
    {LOCALE_SDAYNAME7, u"星期日"},
    // The pinned system abbreviates neither days nor months.
    {LOCALE_SABBREVDAYNAME1, u"星期一"},
    {LOCALE_SABBREVDAYNAME2, u"星期二"},
    {LOCALE_SABBREVDAYNAME3, u"星期三"},
    {LOCALE_SABBREVDAYNAME4, u"星期四"},
    {LOCALE_SABBREVDAYNAME5, u"星期五"},
    {LOCALE_SABBREVDAYNAME6, u"星期六"},
    {LOCALE_SABBREVDAYNAME7, u"星期日"},
    {LOCALE_SMONTHNAME1, u"一月"},
    {LOCALE_SMONTHNAME2, u"二月"},
    {LOCALE_SMONTHNAME3, u"三月"},
    {LOCALE_SMONTHNAME4, u"四月"},
    {LOCALE_SMONTHNAME5, u"五月"},
    {LOCALE_SMONTHNAME6, u"六月"},
    {LOCALE_SMONTHNAME7, u"七月"},
    {LOCALE_SMONTHNAME8, u"八月"},
    {LOCALE_SMONTHNAME9, u"九月"},
    {LOCALE_SMONTHNAME10, u"十月"},
    {LOCALE_SMONTHNAME11, u"十一月"},
    {LOCALE_SMONTHNAME12, u"十二月"},
    {LOCALE_SMONTHNAME13, u""},
    {LOCALE_SABBREVMONTHNAME1, u"一月"},
    {LOCALE_SABBREVMONTHNAME2, u"二月"},
    {LOCALE_SABBREVMONTHNAME3, u"三月"},
    {LOCALE_SABBREVMONTHNAME4, u"四月"},
    {LOCALE_SABBREVMONTHNAME5, u"五月"},
    {LOCALE_SABBREVMONTHNAME6, u"六月"},
    {LOCALE_SABBREVMONTHNAME7, u"七月"},
    {LOCALE_SABBREVMONTHNAME8, u"八月"},
    {LOCALE_SABBREVMONTHNAME9, u"九月"},
    {LOCALE_SABBREVMONTHNAME10, u"十月"},
    {LOCALE_SABBREVMONTHNAME11, u"十一月"},
    {LOCALE_SABBREVMONTHNAME12, u"十二月"},
    {LOCALE_SABBREVMONTHNAME13, u""},
    {LOCALE_SPOSITIVESIGN, u""},
    {LOCALE_SNEGATIVESIGN, u"-"},
    {LOCALE_IPOSSIGNPOSN, u"3"},
    {LOCALE_INEGSIGNPOSN, u"4"},
    {LOCALE_IPOSSYMPRECEDES, u"1"},
    {LOCALE_IPOSSEPBYSPACE, u"0"},
    {LOCALE_INEGSYMPRECEDES, u"1"},
    {LOCALE_INEGSEPBYSPACE, u"0"},
    {LOCALE_SISO639LANGNAME, u"zh"},
    {LOCALE_SISO3166CTRYNAME, u"CN"},
    {LOCALE_IPAPERSIZE, u"9"},
    {LOCALE_SSORTNAME, u"Pronunciation"},
};

// US English, with the language and country names as the Chinese system
// spells them.
constexpr Entry kEnglishTable[] = {
    {LOCALE_ILANGUAGE, u"0409"},
    {LOCALE_SLANGUAGE, u"英语(美国)"},
    {LOCALE_SENGLANGUAGE, u"English"},
    {LOCALE_SABBREVLANGNAME, u"ENU"},
    {LOCALE_SNATIVELANGNAME, u"English"},
    {LOCALE_ICOUNTRY, u"1"},
    {LOCALE_SCOUNTRY, u"美国"},
    {LOCALE_SENGCOUNTRY, u"United States"},
    {LOCALE_SABBREVCTRYNAME, u"USA"},
    {LOCALE_SNATIVECTRYNAME, u"United States"},
    {LOCALE_IDEFAULTLANGUAGE, u"0409"},
    {LOCALE_IDEFAULTCOUNTRY, u"1"},
    {LOCALE_IDEFAULTCODEPAGE, u"437"},
    {LOCALE_IDEFAULTANSICODEPAGE, u"1252"},
    {LOCALE_IDEFAULTMACCODEPAGE, u"10000"},
    {LOCALE_IDEFAULTEBCDICCODEPAGE, u"037"},
    {LOCALE_SLIST, u","},
    {LOCALE_IMEASURE, u"1"},
    {LOCALE_SDECIMAL, u"."},
    {LOCALE_STHOUSAND, u","},
    {LOCALE_SGROUPING, u"3;0"},
    {LOCALE_IDIGITS, u"2"},
    {LOCALE_ILZERO, u"1"},
    {LOCALE_INEGNUMBER, u"1"},
    {LOCALE_SNATIVEDIGITS, u"0123456789"},
    {LOCALE_IDIGITSUBSTITUTION, u"1"},
    {LOCALE_SCURRENCY, u"$"},
    {LOCALE_SINTLSYMBOL, u"USD"},
    {LOCALE_SMONDECIMALSEP, u"."},
    {LOCALE_SMONTHOUSANDSEP, u","},
    {LOCALE_SMONGROUPING, u"3;0"},
    {LOCALE_ICURRDIGITS, u"2"},
    {LOCALE_IINTLCURRDIGITS, u"2"},
    {LOCALE_ICURRENCY, u"0"},
    {LOCALE_INEGCURR, u"0"},
    {LOCALE_SENGCURRNAME, u"US Dollar"},
    {LOCALE_SNATIVECURRNAME, u"US Dollar"},
    {LOCALE_SDATE, u"/"},
    {LOCALE_STIME, u":"},
    {LOCALE_SSHORTDATE, u"M/d/yyyy"},
    {LOCALE_SLONGDATE, u"dddd, MMMM dd, yyyy"},
    {LOCALE_SYEARMONTH, u"MMMM, yyyy"},
    {LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
    {LOCALE_IDATE, u"0"},
    {LOCALE_ILDATE, u"0"},
    {LOCALE_ITIME, u"0"},
    {LOCALE_ITIMEMARKPOSN, u"0"},
    {LOCALE_ICENTURY, u"1"},
    {LOCALE_ITLZERO, u"0"},
    {LOCALE_IDAYLZERO, u"0"},
    {LOCALE_IMONLZERO, u"0"},
    {LOCALE_S1159, u"AM"},
    {LOCALE_S2359, u"PM"},
    {LOCALE_ICALENDARTYPE, u"1"},
    {LOCALE_IOPTIONALCALENDAR, u"0"},
    {LOCALE_IFIRSTDAYOFWEEK, u"6"},
    {LOCALE_IFIRSTWEEKOFYEAR, u"0"},
    {LOCALE_SDAYNAME1, u"Monday"},
    {LOCALE_SDAYNAME2, u"Tuesday"},
    {LOCALE_SDAYNAME3, u"Wednesday"},
    {LOCALE_SDAYNAME4, u"Thursday"},
    {LOCALE_SDAYNAME5, u"Friday"},
    {LOCALE_SDAYNAME6, u"Saturday"},
    {LOCALE_SDAYNAME7, u"Sunday"},
    {LOCALE_SABBREVDAYNAME1, u"Mon"},
    {LOCALE_SABBREVDAYNAME2, u"Tue"},
    {LOCALE_SABBREVDAYNAME3, u"Wed"},
    {LOCALE_SABBREVDAYNAME4, u"Thu"},
    {LOCALE_SABBREVDAYNAME5, u"Fri"},
    {LOCALE_SABBREVDAYNAME6, u"Sat"},
    {LOCALE_SABBREVDAYNAME7, u"Sun"},
    {LOCALE_SMONTHNAME1, u"January"},
    {LOCALE_SMONTHNAME2, u"February"},
    {LOCALE_SMONTHNAME3, u"March"},
    {LOCALE_SMONTHNAME4, u"April"},
    {LOCALE_SMONTHNAME5, u"May"},
    {LOCALE_SMONTHNAME6, u"June"},
    {LOCALE_SMONTHNAME7, u"July"},
    {LOCALE_SMONTHNAME8, u"August"},
    {LOCALE_SMONTHNAME9, u"September"},
    {LOCALE_SMONTHNAME10, u"October"},
    {LOCALE_SMONTHNAME11, u"November"},
    {LOCALE_SMONTHNAME12, u"December"},
    {LOCALE_SMONTHNAME13, u""},
    {LOCALE_SABBREVMONTHNAME1, u"Jan"},
    {LOCALE_SABBREVMONTHNAME2, u"Feb"},
    {LOCALE_SABBREVMONTHNAME3, u"Mar"},
    {LOCALE_SABBREVMONTHNAME4, u"Apr"},
    {LOCALE_SABBREVMONTHNAME5, u"May"},
    {LOCALE_SABBREVMONTHNAME6, u"Jun"},
    {LOCALE_SABBREVMONTHNAME7, u"Jul"},
    {LOCALE_SABBREVMONTHNAME8, u"Aug"},
    {LOCALE_SABBREVMONTHNAME9, u"Sep"},
    {LOCALE_SABBREVMONTHNAME10, u"Oct"},
    {LOCALE_SABBREVMONTHNAME11, u"Nov"},
    {LOCALE_SABBREVMONTHNAME12, u"Dec"},
    {LOCALE_SABBREVMONTHNAME13, u""},
    {LOCALE_SPOSITIVESIGN, u""},
    {LOCALE_SNEGATIVESIGN, u"-"},
    {LOCALE_IPOSSIGNPOSN, u"3"},
    {LOCALE_INEGSIGNPOSN, u"0"},
    {LOCALE_IPOSSYMPRECEDES, u"1"},
    {LOCALE_IPOSSEPBYSPACE, u"0"},
    {LOCALE_INEGSYMPRECEDES, u"1"},
    {LOCALE_INEGSEPBYSPACE, u"0"},
    {LOCALE_SISO639LANGNAME, u"en"},
    {LOCALE_SISO3166CTRYNAME, u"US"},
    {LOCALE_IPAPERSIZE, u"1"},
    {LOCALE_SSORTNAME, u"Default"},
};

// Linear search that returns the first match, so the order of rows does not matter, but a second
// row for the same type would never be reached. N is deduced from the array, which lets the two
// tables differ in length. The type must already be free of flags, since it is compared whole.
template <size_t N>
const char16_t* Find(const Entry (&table)[N], LCTYPE type) {
  for (const Entry& e : table)
    if (e.type == type) return e.value;
  // Null is distinct from the pointer to an empty string that a row such as LOCALE_SPOSITIVESIGN
  // yields.
  return nullptr;
}

// Bits a caller may combine with a data type to change how it is answered. The table keys do not
// carry them, so they must be cleared before a search or no row would match.
constexpr LCTYPE kFlagMask = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER;

}  // namespace

// Never fails: the sort order in the high word is dropped and whatever is not English or invariant
// falls to Chinese. For example 0x0809 has the primary language 0x09 and selects the English
// table, while 0x0411 selects the Chinese one, though IsKnownLocale rejects both.
LCID Resolve(LCID lcid) {
  LANGID lang = LANGIDFROMLCID(lcid);
  // The invariant locale has a primary language of its own, so it needs its own test to reach the
  // English table.
  if (lcid == LOCALE_INVARIANT || PRIMARYLANGID(lang) == LANG_ENGLISH) return kEnglish;
  return kChinese;
}

// Stricter than Resolve: here the exact sublanguage counts, so 0x0409 is known and 0x0809 is not.
bool IsKnownLocale(LCID lcid) {
  if (lcid == LOCALE_INVARIANT) return true;
  // This has to come before LANGIDFROMLCID, which discards the high word; otherwise 0x00020804
  // would pass as 0x0804.
  if ((lcid >> 16) != 0) return false;  // a sort order the system lacks
  LANGID lang = LANGIDFROMLCID(lcid);
  if (lang == kChinese || lang == kEnglish) return true;
  // The defaults and the neutral forms.
  if (lang == LANG_USER_DEFAULT || lang == LANG_SYSTEM_DEFAULT || lang == LOCALE_NEUTRAL) return true;
  // Accepts a bare primary language, 0x0004 for Chinese or 0x0009 for English, whose sublanguage
  // bits are zero.
  return SUBLANGID(lang) == SUBLANG_NEUTRAL &&
         (PRIMARYLANGID(lang) == LANG_CHINESE || PRIMARYLANGID(lang) == LANG_ENGLISH);
}

// Only an unknown type makes this fail, never the identifier. On failure *value is left as it was;
// on success it may be an empty view, so callers must go by the result and not by the length.
bool LookupInfo(LCID lcid, LCTYPE type, std::u16string_view* value) {
  type &= ~kFlagMask;
  const char16_t* v = Resolve(lcid) == kEnglish ? Find(kEnglishTable, type) : Find(kChineseTable, type);
  // The test is for null and not for empty text, so a type with an empty value still counts as
  // found.
  if (!v) return false;
  *value = v;
  return true;
}

// Builds on LookupInfo and then decides from the text itself whether the type is a number. *number
// is written only on success.
bool NumericInfo(LCID lcid, LCTYPE type, DWORD* number) {
  // LookupInfo clears the flags only in its own copy, and the comparisons with plain types further
  // down need them gone here as well.
  type &= ~kFlagMask;
  std::u16string_view v;
  if (!LookupInfo(lcid, type, &v)) return false;
  // The numeric types are those whose text is all digits, less the digit
  // string itself.
  if (v.empty()) return false;
  for (char16_t c : v)
    if (c < u'0' || c > u'9') return false;
  // LOCALE_SNATIVEDIGITS passes the digit test with "0123456789" and would come out as 123456789,
  // so it is refused by name. The grouping types are strings as well, even if a value should
  // consist of digits alone.
  switch (type) {
    case LOCALE_SNATIVEDIGITS:
    case LOCALE_SGROUPING:
    case LOCALE_SMONGROUPING:
      return false;
    default:
      break;
  }
  // Language identifiers are written in hexadecimal: "0804" must give 0x0804, which is 2052, and
  // not 804.
  bool hex = type == LOCALE_ILANGUAGE || type == LOCALE_IDEFAULTLANGUAGE;
  DWORD n = 0;
  // For "0804" in base 16 the steps are 0, 8, 128, 2052; for "936" in base 10 they are 9, 93, 936.
  // Subtracting u'0' is enough in both bases because the loop above has let through no letters.
  for (char16_t c : v) n = n * (hex ? 16 : 10) + (DWORD)(c - u'0');
  *number = n;
  return true;
}

// Returns an owned copy, unlike the view from LookupInfo. An empty result can mean an unknown type
// or a value that is truly empty.
std::u16string Info(LCID lcid, LCTYPE type) {
  std::u16string_view v;
  return LookupInfo(lcid, type, &v) ? std::u16string(v) : std::u16string();
}

// Zero stands both for a type without a number and for a real value of 0, such as
// LOCALE_ICURRENCY; a caller that must tell them apart needs NumericInfo.
int InfoNumber(LCID lcid, LCTYPE type) {
  DWORD n = 0;
  return NumericInfo(lcid, type, &n) ? (int)n : 0;
}

}  // namespace platform::locale
