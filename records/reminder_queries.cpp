#include "records/reminder_queries.h"

#include <cstdio>

namespace {

// The four kinds of work: due exactly on the day (a date in the future),
// or due on it or before and still open (never-entered dates left out).
struct WorkQuery {
  const char* onTheDay;
  const char* dueOrOverdue;
};
const WorkQuery& WorkQueryOf(ReminderKind kind) {
  static const WorkQuery kShooting = {
      "select * from list where (cdate(拍摄日期)=cdate('%s')) and 照片情况=0",
      "select * from list where (cdate(拍摄日期)<=cdate('%s')) and (cdate(拍摄日期)<>cdate('1940-01-01')) and 照片情况=0"};
  static const WorkQuery kProof = {
      "select * from list where (cdate(看样日期)=cdate('%s')) and 照片情况<2",
      "select * from list where (cdate(看样日期)<=cdate('%s')) and (cdate(看样日期)<>cdate('1940-01-01')) and 照片情况<2"};
  static const WorkQuery kLayout = {
      "select * from list where (cdate(看版日期)=cdate('%s')) and 照片情况<4",
      "select * from list where (cdate(看版日期)<=cdate('%s')) and (cdate(看版日期)<>cdate('1940-01-01')) and 照片情况<4"};
  static const WorkQuery kPickup = {
      "select * from list where 到件数量=件总数 AND 取件数量<件总数 AND (cdate(取件日期)=cdate('%s'))",
      "select * from list where 到件数量=件总数 AND 取件数量<件总数 AND (cdate(取件日期)<=cdate('%s')) and "
      "(cdate(取件日期)<>cdate('1940-01-01'))"};
  switch (kind) {
    case ReminderKind::Shooting:
      return kShooting;
    case ReminderKind::Proof:
      return kProof;
    case ReminderKind::Layout:
      return kLayout;
    default:
      return kPickup;
  }
}

std::string Format(const char* format, const char* a, const char* b = "") {
  char text[1024];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// "%-mm-dd": that month and day in any year.
std::string MonthDayPattern(int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%%-%.2d-%.2d", month, day);
  return text;
}

}  // namespace

std::string ReminderQuery(ReminderKind kind, const ReminderDate& d, bool afterToday, const ReminderDate* lunar) {
  char date[32];
  std::snprintf(date, sizeof date, "%.2d-%.2d-%.2d", d.year, d.month, d.day);
  const std::string solar = MonthDayPattern(d.month, d.day);
  const std::string moon = lunar ? MonthDayPattern(lunar->month, lunar->day) : solar;
  switch (kind) {
    case ReminderKind::Shooting:
    case ReminderKind::Proof:
    case ReminderKind::Layout:
    case ReminderKind::Pickup: {
      const WorkQuery& q = WorkQueryOf(kind);
      return Format(afterToday ? q.onTheDay : q.dueOrOverdue, date);
    }
    case ReminderKind::Bridal:
      return Format("select * from list where 佳期='%s' and 新娘装='是'", date);
    case ReminderKind::Birthday: {
      const char* partners =
          "(((先生生日 like '%s') AND 先生生日<>'1940-01-01' AND 先生生日类型='%s') or "
          "((小姐生日 like '%s') AND 小姐生日<>'1940-01-01' AND 小姐生日类型='%s'))";
      char solarPart[512], lunarPart[512];
      std::snprintf(solarPart, sizeof solarPart, partners, solar.c_str(), "公历", solar.c_str(), "公历");
      std::snprintf(lunarPart, sizeof lunarPart, partners, moon.c_str(), "农历", moon.c_str(), "农历");
      return Format("select * from list where %s or %s", solarPart, lunarPart);
    }
    case ReminderKind::BabyBirthday: {
      const char* baby = "((宝宝生日 like '%s') AND 宝宝生日<>'1940-01-01' AND 宝宝生日类型='%s')";
      char solarPart[256], lunarPart[256];
      std::snprintf(solarPart, sizeof solarPart, baby, solar.c_str(), "公历");
      std::snprintf(lunarPart, sizeof lunarPart, baby, moon.c_str(), "农历");
      return Format("select * from list where %s or %s", solarPart, lunarPart);
    }
    case ReminderKind::Anniversary:
      return Format("select * from list where (佳期 like '%s') AND 佳期<>'1940-01-01'", solar.c_str());
  }
  return std::string();
}

std::string ReminderCountsQuery(const ReminderDate& d, bool afterToday, const ReminderDate* lunar) {
  static const char kPrefix[] = "select * from list where ";
  std::string sql = "select ";
  for (int i = 0; i < kReminderKindCount; ++i) {
    const ReminderKind kind = static_cast<ReminderKind>(i);
    std::string condition = ReminderQuery(kind, d, afterToday, lunar).substr(sizeof kPrefix - 1);
    sql += (i ? ", sum(iif(" : "sum(iif(") + condition + ", 1, 0)) as n" + std::to_string(i);
  }
  return sql + " from list";
}

