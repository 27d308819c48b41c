// Version check and upgrade steps of the database.
#include "app/db_schema.h"

#include <cstdio>
#include <iterator>
#include <string_view>

#include "app/app_globals.h"
#include "platform/data/sqlquote.h"

int ParseVersion(const char* text, int parts[4]) {
  parts[0] = parts[1] = parts[2] = parts[3] = 0;
  int n = std::sscanf(text ? text : "", "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
  return n < 0 ? 0 : n;
}

uint32_t PackVersion(const int parts[4]) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(parts[i]);
  return v;
}

bool WriteDatabaseVersion(SchemaConnection& db, CString version) {
  g_strDbVersion = version;
  CString sql = "UPDATE dbset SET 值='";
  sql += platform::data::SqlEscape(version.GetString()).c_str();
  sql += "' WHERE 变量名='版本'";
  return db.Execute(sql) == SchemaExec::Done;
}

namespace {

// One upgrade step: the statements that bring the schema to `version`.
struct UpgradeStep {
  int version[4];
  const char* text;
  const char* statements[5];
};

const UpgradeStep kSteps[] = {
    {{6, 7, 2, 0},
     "6.7.2.0",
     {"alter table list add 先生生日类型 TEXT(4)", "alter table list add 小姐生日类型 TEXT(4)",
      "alter table list add 宝宝生日类型 TEXT(4)",
      "update list set 先生生日类型='公历',小姐生日类型='公历',宝宝生日类型='公历'", nullptr}},
    {{7, 0, 2, 1}, "7.0.2.1", {"ALTER TABLE 短信发送队列 ALTER COLUMN 号码 Memo", nullptr}},
    {{7, 0, 2, 2},
     "7.0.2.2",
     {"create table 准顾客(ID COUNTER PRIMARY KEY,先生姓名 string(20),小姐姓名 string(20),"
      "先生手机 string(30),小姐手机 string(30))",
      nullptr}},
};

// The indexes the reminders, searches and statistics filter by, as the
// schema script makes them.
const char* const kFilterIndexes[] = {
    "create index list_照片情况 on list(照片情况)",
    "create index list_咨询日期_其它 on list(咨询日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 咨询日期)",
    "create index list_拍摄日期_其它 on list(拍摄日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 拍摄日期)",
    "create index list_看样日期_其它 on list(看样日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 看样日期)",
    "create index list_看版日期_其它 on list(看版日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 看版日期)",
    "create index list_取件日期_其它 on list(取件日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 取件日期)",
    "create index 已到产品_到件日期_其它 on 已到产品(到件日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 到件日期)",
    "create index list_照片情况_日期 on list(照片情况, 拍摄日期, 看样日期, 看版日期)",
    // The statistics pages count a year of records from this index alone,
    // without reading the records' own (wide, scattered) pages.
    "create index list_咨询日期_统计 on list(咨询日期, 客户来源, 门市, 化妆师, 礼服师, 摄影师, 看样师, 数码修片师, 客户经理, "
    "取件师, 看版师, 试装师)",
    "create index list_取件日期_待取 on list(取件日期, 到件数量, 件总数, 取件数量) where 到件数量=件总数 and 取件数量<件总数",
    "create index list_先生生日_月日 on list(substr(先生生日, -6))",
    "create index list_小姐生日_月日 on list(substr(小姐生日, -6))",
    "create index list_宝宝生日_月日 on list(substr(宝宝生日, -6))",
    "create index list_佳期_月日 on list(substr(佳期, -6))",
    "create index 会员卡_待升级 on 会员卡(卡名, 待升级) where 待升级<>0",
    "create index 会员卡_积分 on 会员卡(卡名, 积分) where 积分>0",
    "create index 会员卡_重消费日期 on 会员卡(重消费日期, 发卡日期)",
    "create index 会员卡_重消费日期_其它 on 会员卡(重消费日期, 发卡日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 重消费日期)",
    "create index 会员卡_发卡日期_其它 on 会员卡(发卡日期) where not glob('[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]', 发卡日期)",
};

}  // namespace

std::vector<std::string> FilterIndexNames() {
  std::vector<std::string> names;
  constexpr std::string_view kHead = "create index ";
  for (std::string_view sql : kFilterIndexes) {
    sql.remove_prefix(kHead.size());
    names.emplace_back(sql.substr(0, sql.find(' ')));
  }
  return names;
}

void EnsureFilterIndexes(SchemaConnection& db, const FilterIndexProgress& progress) {
  const int total = static_cast<int>(std::size(kFilterIndexes));
  int done = 0;
  for (const char* sql : kFilterIndexes) {
    db.Execute(sql);
    if (progress) progress(++done, total);
  }
}

std::string CheckDatabaseVersion(SchemaConnection& db, const FilterIndexProgress& progress) {
  CString text;
  if (!db.QueryText("select * from dbset where 变量名='版本'", "值", &text)) return kMsgVersionMismatch;
  int parts[4];
  int count = ParseVersion(text, parts);
  if (count == 3) {
    // Databases of 6.7.1 wrote three numbers; no other three-number version existed.
    if (parts[0] != 6 || parts[1] != 7 || parts[2] != 1) return kMsgVersionMismatch;
  } else if (count != 4) {
    return kMsgVersionMismatch;
  }
  if (text == g_strVersion) {
    g_strDbVersion = g_strVersion;
    return "";
  }
  int own[4];
  ParseVersion(g_strVersion, own);
  uint32_t d = PackVersion(parts);
  if (d > PackVersion(own)) return kMsgProgramTooOld;

  // Each step tests the version the database started with. A statement that
  // finds its column or table in place counts as done, so a step that was
  // cut short runs again cleanly; any other refusal stops the upgrade before
  // its version is written.
  bool upgraded = false;
  for (const UpgradeStep& step : kSteps) {
    if (d >= PackVersion(step.version)) continue;
    upgraded = true;
    if (!db.BeginStep()) return kMsgUpgradeFailed;
    // Another program starting on the same file may have made the step
    // since the version was read, and its users entered data since: the
    // version is read again inside the step, and a step made is not made
    // again (its statements would set their values back).
    CString stored;
    int storedParts[4];
    if (!db.QueryText("select * from dbset where 变量名='版本'", "值", &stored)) {
      db.EndStep(false);
      return kMsgUpgradeFailed;
    }
    ParseVersion(stored, storedParts);
    if (PackVersion(storedParts) >= PackVersion(step.version)) {
      if (!db.EndStep(true)) return kMsgUpgradeFailed;
      g_strDbVersion = stored;
      continue;
    }
    bool done = true;
    for (const char* const* s = step.statements; done && *s; ++s) done = db.Execute(*s) != SchemaExec::Failed;
    done = done && WriteDatabaseVersion(db, step.text);
    if (!db.EndStep(done) || !done) return kMsgUpgradeFailed;
  }
  if (upgraded) EnsureFilterIndexes(db, progress);
  return "";
}
