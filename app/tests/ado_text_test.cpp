// The recordset wrapper's value-to-text rules.
#include <gtest/gtest.h>

#include "app/ado_recordset.h"

namespace {

// The first four members after the label go into or steer VariantToFieldText; result and text are
// what must come back.
struct Case {
  const char* what;
  _variant_t value;
  bool byIndex;
  const char* format;
  int result;
  const char* text;  // expected text (the old value when result is 0)
};

TEST(FieldText, ValueToTextTable) {
  DECIMAL big;
  DECIMAL_SETZERO(big);
  // Above 4294967295, so the low 32 bits alone would give a wrong number; scale 2 then divides it
  // by 100.
  big.Lo64 = 5000000000ULL;  // 50000000.00
  big.scale = 2;
  CY cy;
  // CY counts ten-thousandths, making this 1.2345; its row expects result 0 and the output left
  // alone.
  cy.int64 = 12345;
  _variant_t nullValue;
  // By name a null gives empty text, by index the word NULL.
  nullValue.vt = VT_NULL;
  _variant_t ui4(static_cast<unsigned int>(4000000000u));
  // Day 45356 counted from 1899-12-30, plus 0.4307291667 * 86400 = 37215 seconds, which is
  // 10:20:15.
  _variant_t date(45356.4307291667, VT_DATE);  // 2024-03-05 10:20:15
  // Below -657434, the earliest day an automation date can hold, so it must give the invalid text
  // rather than a date.
  _variant_t early(-700000.0, VT_DATE);
  _variant_t first(-657434.0, VT_DATE);       // 0100-01-01 00:00:00
  _variant_t last(2958465.999988426, VT_DATE);  // 9999-12-31 23:59:59
  const Case cases[] = {
      {"null by name", nullValue, false, "", 1, ""},
      {"null by index", nullValue, true, "", 1, "NULL"},
      {"empty by index", _variant_t(), true, "", 1, "NULL"},
      {"short", _variant_t(static_cast<short>(-5)), false, "", 1, "-5"},
      {"byte", _variant_t(static_cast<BYTE>(200)), false, "", 1, "200"},
      {"long", _variant_t(-123456), false, "", 1, "-123456"},
      {"unsigned", ui4, false, "", 1, "4000000000"},
      {"single", _variant_t(2.5f), false, "", 1, "2.5"},
      {"whole double", _variant_t(100.0), false, "", 1, "100."},
      {"tenth", _variant_t(0.1), false, "", 1, "0.10000000000000000555"},
      {"decimal beyond 32 bits", _variant_t(big), false, "", 1, "50000000."},
      {"bool true", _variant_t(true), false, "", 1, "T"},
      {"bool false", _variant_t(false), false, "", 1, "F"},
      {"date", date, false, "", 1, "2024-03-05 10:20:15"},
      {"date with format", date, false, "%Y/%m/%d", 1, "2024/03/05"},
      {"date out of range", early, false, "", 1, "Invalid DateTime"},
      {"first date", first, false, "", 1, "0100-01-01 00:00:00"},
      {"last date", last, false, "", 1, "9999-12-31 23:59:59"},
      {"text", _variant_t("客户'甲"), false, "", 1, "客户'甲"},
      {"currency", _variant_t(cy), false, "", 0, "old"},
  };
  for (const Case& c : cases) {
    // Preset for each row, so that a refused value shows as "old" and no text carries over from
    // the row before.
    CString out = "old";
    EXPECT_EQ(VariantToFieldText(c.value, c.byIndex, c.format, out), c.result) << c.what;
    EXPECT_STREQ(out.GetString(), c.text) << c.what;
  }
}

// A number or a date is written into the value's own text: a text that
// shares it (a cell read before, kept elsewhere) keeps what it held.
TEST(FieldText, AValueSharedWithAnotherTextLeavesTheOtherAsItWas) {
  const _variant_t values[] = {_variant_t(-123456), _variant_t(45356.4307291667, VT_DATE), _variant_t("甲")};
  for (const _variant_t& value : values) {
    CString out = "old";
    // Copied before the conversion, while both strings may still use one buffer; a write in place
    // would then show up here.
    const CString kept = out;
    ASSERT_EQ(VariantToFieldText(value, false, "", out), 1);
    EXPECT_STREQ(kept.GetString(), "old");
    // Proves the conversion did write; otherwise the check on kept would pass with nothing
    // changed.
    EXPECT_STRNE(out.GetString(), "old");
  }
}

}  // namespace
