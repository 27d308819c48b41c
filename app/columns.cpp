// The nine column tables and the values their fillers write.
#include "app/columns.h"

#include <cstring>

#include "platform/base/mbcs.h"

// Turns the constant spec rows below into the global ColumnDef tables. Each public filler hands
// one table and its spec to Fill, which numbers the entries by row position, copies both names
// through CopyName and writes width and kind. The shown flag, print width and early mark are
// written just where a row gives them; otherwise the table keeps what it held. The tables start
// with empty names and zero widths, so a filler has to run before its table is of use.
ColumnDef g_ColCustomer[kColCustomerCount];
ColumnDef g_ColCard[kColCardCount];
ColumnDef g_ColFollowUp[kColFollowUpCount];
ColumnDef g_ColProspect[kColProspectCount];
ColumnDef g_ColPointsDetail[kColPointsDetailCount];
ColumnDef g_ColCardLevel[kColCardLevelCount];
ColumnDef g_ColRedeem[kColRedeemCount];
ColumnDef g_ColProduct[kColProductCount];
ColumnDef g_ColSmsQueue[kColSmsQueueCount];

namespace {

constexpr int kKeep = -1;  // the filler leaves this field as it is

// Rows are initialised by position: a print width needs a shown flag before it, and an early mark
// needs both. A row that stops sooner leaves the remaining members at kKeep, so -1 itself cannot
// be written to a table through them.
struct ColumnSpec {
  const char* caption;
  const char* field;
  int width;
  int kind;
  int shown = kKeep;
  int print = kKeep;
  int early = kKeep;
};

// Copies at most 20 bytes and never splits a double-byte character.
void CopyName(char (&dst)[21], const char* src) {
  // n advances by whole characters. With 19 bytes taken and a double-byte character next, 19 + 2 =
  // 21 exceeds 20, so the name ends at 19 bytes and the terminator still fits.
  size_t n = 0;
  while (src[n]) {
    // A lead byte right before the terminator counts as one byte; a step of 2 there would jump
    // over the terminator and read past the string.
    size_t step = IsDBCSLeadByte(static_cast<BYTE>(src[n])) && src[n + 1] ? 2 : 1;
    if (n + step > 20) break;
    n += step;
  }
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// N comes from the spec alone and the table is a bare pointer, so both must be declared with the
// same count constant. Filling again puts the spec's widths and given flags back over later
// changes. The result is true in every case.
template <size_t N>
bool Fill(ColumnDef* table, const ColumnSpec (&spec)[N], bool clearValues) {
  for (size_t i = 0; i < N; ++i) {
    ColumnDef& c = table[i];
    const ColumnSpec& s = spec[i];
    c.nIndex = static_cast<int>(i);
    CopyName(c.szCaption, s.caption);
    CopyName(c.szField, s.field);
    c.nWidth = s.width;
    c.nKind = s.kind;
    if (s.shown != kKeep) c.bShown = s.shown;
    if (s.print != kKeep) c.nPrintWidth = s.print;
    if (s.early != kKeep) c.bEarlyStage = s.early;
    if (clearValues) c.strValue.Empty();
  }
  return true;
}

// Caption and database field may differ: {"累计付款", "订金", 80, 1, 1, 60, 1} becomes entry 23, headed
// 累计付款 but naming the field 订金, a number 80 wide in the list and 60 in print, shown and marked
// early. Change rows and count together: with too few rows the array still compiles, but its last
// entries have null names that CopyName would read through.
const ColumnSpec kCustomer[kColCustomerCount] = {
    {"id", "id", 0, 1, 1, 0, 1},
    {"客户编号", "客户编号", 80, 0, 1, 100, 1},
    {"先生姓名", "先生姓名", 80, 0, 1, 100, 1},
    {"小姐姓名", "小姐姓名", 80, 0, 1, 100, 1},
    {"门市", "门市", 80, 3, 1, 100, 1},
    {"化妆师", "化妆师", 80, 3, 0, 100, 1},
    {"礼服师", "礼服师", 80, 3, 0, 100, 1},
    {"摄影师", "摄影师", 80, 3, 0, 80, 1},
    {"看样师", "看样师", 80, 3, 0, 80, 0},
    {"数码修片师", "数码修片师", 80, 3, 0, 80, 0},
    {"客户经理", "客户经理", 80, 3, 0, 80, 0},
    {"取件师", "取件师", 80, 3, 0, 80, 0},
    {"小姐生日", "小姐生日", 80, 2, 1, 80, 1},
    {"先生生日", "先生生日", 80, 2, 1, 80, 1},
    {"小姐电话", "小姐电话", 80, 0, 1, 80, 1},
    {"先生电话", "先生电话", 80, 0, 1, 80, 1},
    {"订单日期", "咨询日期", 80, 2, 1, 100, 1},
    {"拍摄日期", "拍摄日期", 80, 2, 1, 80, 1},
    {"看样日期", "看样日期", 80, 2, 1, 80, 1},
    {"宝宝姓名", "宝宝姓名", 80, 0, 0, 80, 0},
    {"套系", "套系", 80, 3, 1, 80, 1},
    {"套系内容", "套系内容", 80, 4, 0, 100, 1},
    {"套系金额", "套系金额", 80, 1, 1, 60, 1},
    {"累计付款", "订金", 80, 1, 1, 60, 1},
    {"婚期", "佳期", 80, 2, 1, 80, 1},
    {"家庭地址", "家庭地址", 80, 0, 1, 100, 1},
    {"后期内容", "后期内容", 80, 0, 1, 80, 0},
    {"1.5次", "一点五次", 50, 1, 1, 50, 0},
    {"2次", "二次", 50, 1, 1, 50, 0},
    {"3次", "三次", 50, 1, 1, 50, 0},
    {"后期消费总合", "后期经额", 80, 1, 1, 80, 0},
    {"前后期总额", "前后期总额", 80, 1, 1, 90, 0},
    {"备注", "备注", 80, 0, 0, 100, 0},
    {"卡号", "卡号", 80, 0, 1, 80, 0},
    {"推荐人卡号", "推荐人卡号", 80, 0, 1, 80, 0},
    {"卡名称", "卡名称", 80, 0, 0, 80, 0},
    {"看版师", "看版师", 80, 3, 0, 80, 1},
    {"试装师", "试装师", 80, 3, 0, 80, 1},
    {"服装", "服装", 80, 6, 0, 80, 1},
    {"送婚期服装否", "送婚期服装否", 80, 3, 0, 80, 1},
    {"婚期服装", "婚期服装", 80, 0, 0, 80, 1},
    {"其它服务", "其它服务", 80, 5, 0, 80, 1},
    {"外景地", "外景地", 80, 3, 0, 80, 1},
    {"看版日期", "看版日期", 80, 2, 0, 80, 1},
    {"试装日期", "试装日期", 80, 2, 0, 80, 1},
    {"取件日期", "取件日期", 80, 2, 0, 80, 1},
    {"客户满意度", "客户满意度", 80, 3, 0, 80, 0},
    {"不满意原因", "不满意原因", 80, 0, 0, 100, 0},
    {"客户来源", "客户来源", 80, 5, 0, 100, 1},
    {"送新娘妆", "新娘装", 80, 3, 0, 80, 1},
    {"宝宝性别", "宝宝性别", 80, 3, 0, 80, 1},
    {"宝宝生日", "宝宝生日", 80, 2, 1, 80, 1},
    {"先生QQ", "_QQ", 80, 0, 0, 80, 1},
    {"小姐QQ", "_QQ1", 80, 0, 0, 80, 1},
    {"先生MSN", "_MSN", 80, 0, 0, 80, 1},
    {"小姐MSN", "_MSN1", 80, 0, 0, 80, 1},
    {"接收短信", "接收短信", 80, 3, 0, 80, 1},
    {"先生生日类型", "先生生日类型", 80, 0, 0, 80, 1},
    {"小姐生日类型", "小姐生日类型", 80, 0, 0, 80, 1},
    {"宝宝生日类型", "宝宝生日类型", 80, 0, 0, 80, 1},
};

// The rows end at the print width, so bEarlyStage is left alone. The id row has its shown flag set
// and is kept out of sight by its width of 0.
const ColumnSpec kCard[kColCardCount] = {
    {"id", "id", 0, 1, 1, 0},
    {"先生姓名", "先生姓名", 80, 0, 1, 80},
    {"小姐姓名", "小姐姓名", 70, 0, 1, 70},
    {"卡名", "卡名", 60, 3, 1, 60},
    {"卡号", "卡号", 80, 0, 1, 80},
    {"积分", "积分", 50, 1, 1, 50},
    {"总积分", "总积分", 60, 1, 1, 60},
    {"介绍对数", "介绍对数", 70, 1, 1, 70},
    {"编号", "编号", 80, 0, 1, 80},
    {"先生电话", "先生电话", 80, 0, 1, 80},
    {"小姐电话", "小姐电话", 80, 0, 1, 80},
    {"发卡日期", "发卡日期", 80, 2, 1, 80},
    {"重消费日期", "重消费日期", 80, 2, 1, 80},
};

// List and print widths are set apart here: 回访时间 gets 120 in the list and 150 in print, while 备注
// gets 100 and 0.
const ColumnSpec kFollowUp[kColFollowUpCount] = {
    {"ID", "ID", 0, 1, 1, 0},
    {"先生姓名", "先生姓名", 80, 0, 1, 80},
    {"小姐姓名", "小姐姓名", 80, 0, 1, 80},
    {"回访工作员", "回访工作员", 80, 0, 1, 80},
    {"回访内容", "回访内容", 100, 0, 1, 100},
    {"客户意见", "客户意见", 100, 0, 1, 100},
    {"回访时间", "回访时间", 120, 2, 1, 150},
    {"备注", "备注", 100, 0, 1, 0},
};

// The rows end at the kind, so bShown and nPrintWidth are not written and stay 0 on a new table; a
// 0 there is no choice made by this spec.
const ColumnSpec kProspect[kColProspectCount] = {
    {"ID", "ID", 0, 1},
    {"先生姓名", "先生姓名", 100, 0},
    {"小姐姓名", "小姐姓名", 100, 0},
    {"先生手机", "先生手机", 100, 0},
    {"小姐手机", "小姐手机", 100, 0},
};

// 积分类型 has width 0 like the key, so it stays in the table without taking room in the list.
const ColumnSpec kPointsDetail[kColPointsDetailCount] = {
    {"ID", "ID", 0, 1},
    {"积分类型", "积分类型", 0, 1},
    {"积分时间", "积分时间", 80, 0},
    {"积分理由", "积分理由", 120, 0},
    {"增加积分", "增加积分", 65, 1},
    {"操作员", "操作员", 50, 0},
};

// The shown flag is the last value given, so print widths are not written.
const ColumnSpec kCardLevel[kColCardLevelCount] = {
    {"id", "ID", 0, 1, 1},
    {"卡名", "卡名", 80, 0, 1},
    {"累计积分", "累计积分", 70, 1, 1},
    {"介绍对数", "介绍对数", 70, 1, 1},
    {"一次消费大于", "一次消费大于", 90, 1, 1},
};

const ColumnSpec kRedeem[kColRedeemCount] = {
    {"ID", "ID", 0, 1, 1, 0},
    {"卡号", "卡号", 80, 0, 1, 80},
    {"回馈时间", "回馈时间", 80, 2, 1, 80},
    {"回馈方式", "回馈方式", 80, 0, 1, 80},
    {"返现", "返现", 40, 1, 1, 40},
    {"返物品", "返物品", 60, 0, 1, 60},
    {"回馈积分", "回馈积分", 70, 1, 1, 70},
    {"经手人", "经手人", 80, 0, 1, 80},
    {"备注", "备注", 100, 0, 1, 0},
};

const ColumnSpec kProduct[kColProductCount] = {
    {"ID", "ID", 0, 1},
    {"产品", "产品", 80, 0},
    {"到件日期", "到件日期", 80, 2},
    {"产品状态", "产品状态", 80, 0},
    {"先生姓名", "先生姓名", 80, 0},
    {"小姐姓名", "小姐姓名", 80, 0},
};

// Every kind is 0, even for the key and 发送时间, so nKind does not tell a time from text in this
// table.
const ColumnSpec kSmsQueue[kColSmsQueueCount] = {
    {"ID", "ID", 0, 0},
    {"先生", "先生", 50, 0},
    {"小姐", "小姐", 50, 0},
    {"手机号", "号码", 60, 0},
    {"发送内容", "内容", 220, 0},
    {"发送时间", "时间", 160, 0},
};

}  // namespace

// The fillers that pass true (prospects, points detail, customers) also empty strValue in each
// entry, so running one of them again drops the record values held there. The others leave
// strValue untouched.
bool FillProspectColumns() { return Fill(g_ColProspect, kProspect, true); }
bool FillPointsDetailColumns() { return Fill(g_ColPointsDetail, kPointsDetail, true); }
bool FillFollowUpColumns() { return Fill(g_ColFollowUp, kFollowUp, false); }
bool FillRedeemColumns() { return Fill(g_ColRedeem, kRedeem, false); }
bool FillCardLevelColumns() { return Fill(g_ColCardLevel, kCardLevel, false); }
bool FillCardColumns() { return Fill(g_ColCard, kCard, false); }
bool FillCustomerColumns() { return Fill(g_ColCustomer, kCustomer, true); }
bool FillProductColumns() { return Fill(g_ColProduct, kProduct, false); }
bool FillSmsQueueColumns() { return Fill(g_ColSmsQueue, kSmsQueue, false); }
