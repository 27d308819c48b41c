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
      "(cdate(拍摄日期)=cdate('%s')) and 照片情况=0",
      "(cdate(拍摄日期)<=cdate('%s')) and (cdate(拍摄日期)<>cdate('1940-01-01')) and 照片情况=0"};
  static const WorkQuery kProof = {
      "(cdate(看样日期)=cdate('%s')) and 照片情况<2",
      "(cdate(看样日期)<=cdate('%s')) and (cdate(看样日期)<>cdate('1940-01-01')) and 照片情况<2"};
  static const WorkQuery kLayout = {
      "(cdate(看版日期)=cdate('%s')) and 照片情况<4",
      "(cdate(看版日期)<=cdate('%s')) and (cdate(看版日期)<>cdate('1940-01-01')) and 照片情况<4"};
  static const WorkQuery kPickup = {
      "到件数量=件总数 AND 取件数量<件总数 AND (cdate(取件日期)=cdate('%s'))",
      "到件数量=件总数 AND 取件数量<件总数 AND (cdate(取件日期)<=cdate('%s')) and "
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

// "-mm-dd", the end of a date of that month and day in any year.
std::string MonthDayEnd(int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "-%.2d-%.2d", month, day);
  return text;
}

// A date column's text ends with `end` ("-mm-dd"): written as a pattern
// (like '%-mm-dd'), or as the column's month-and-day index keeps it
// (substr(column, -6) = '-mm-dd'), which the index answers. The two hold
// for the same texts: the pattern has no letter and no wildcard but its
// leading '%', and the end is six characters.
std::string EndsWith(const char* column, const std::string& end, bool byIndex) {
  std::string text(byIndex ? "(substr(" : "(");
  text.append(column).append(byIndex ? ", -6)='" : " like '%").append(end).append("')");
  return text;
}

// The condition of one reminder (the statement's WHERE).
std::string Condition(ReminderKind kind, const ReminderDate& d, bool afterToday, const ReminderDate* lunar,
                      bool byIndex) {
  char date[32];
  std::snprintf(date, sizeof date, "%.2d-%.2d-%.2d", d.year, d.month, d.day);
  const std::string solar = MonthDayEnd(d.month, d.day);
  const std::string moon = lunar ? MonthDayEnd(lunar->month, lunar->day) : solar;
  switch (kind) {
    case ReminderKind::Shooting:
    case ReminderKind::Proof:
    case ReminderKind::Layout:
    case ReminderKind::Pickup: {
      const WorkQuery& q = WorkQueryOf(kind);
      return Format(afterToday ? q.onTheDay : q.dueOrOverdue, date);
    }
    case ReminderKind::Bridal:
      return Format("佳期='%s' and 新娘装='是'", date);
    case ReminderKind::Birthday: {
      auto partner = [&](const char* column, const char* typeColumn, const std::string& end, const char* type) {
        std::string text("(");
        text.append(EndsWith(column, end, byIndex)).append(" AND ").append(column).append("<>'1940-01-01' AND ");
        return text.append(typeColumn).append("='").append(type).append("')");
      };
      auto partners = [&](const std::string& end, const char* type) {
        std::string text("(");
        text.append(partner("先生生日", "先生生日类型", end, type)).append(" or ");
        return text.append(partner("小姐生日", "小姐生日类型", end, type)).append(")");
      };
      return partners(solar, "公历").append(" or ").append(partners(moon, "农历"));
    }
    case ReminderKind::BabyBirthday: {
      auto baby = [&](const std::string& end, const char* type) {
        std::string text("(");
        text.append(EndsWith("宝宝生日", end, byIndex)).append(" AND 宝宝生日<>'1940-01-01' AND 宝宝生日类型='");
        return text.append(type).append("')");
      };
      return baby(solar, "公历").append(" or ").append(baby(moon, "农历"));
    }
    case ReminderKind::Anniversary:
      return EndsWith("佳期", solar, byIndex).append(" AND 佳期<>'1940-01-01'");
  }
  return std::string();
}

}  // namespace

std::string ReminderQuery(ReminderKind kind, const ReminderDate& d, bool afterToday, const ReminderDate* lunar) {
  return "select * from list where " + Condition(kind, d, afterToday, lunar, true);
}

namespace {

// The eight counts in one statement, each of the rows that meet `filter`
// (an SQL condition followed by " and ", or empty for every row).
std::string CountsOf(const std::string& filter, const ReminderDate& d, bool afterToday, const ReminderDate* lunar) {
  auto where = [&](int kind) {
    const std::string condition = Condition(static_cast<ReminderKind>(kind), d, afterToday, lunar, true);
    return filter.empty() ? condition : filter + "(" + condition + ")";
  };
  // Each kind is counted apart, from the index that finds its rows; the
  // last one is the statement's own.
  std::string sql = "select ";
  for (int i = 0; i + 1 < kReminderKindCount; ++i)
    sql += "(select count(*) from list where " + where(i) + ") as n" + std::to_string(i) + ", ";
  constexpr int kLast = kReminderKindCount - 1;
  return sql + "count(*) as n" + std::to_string(kLast) + " from list where " + where(kLast);
}

}  // namespace

std::string ReminderCountsQuery(const ReminderDate& d, bool afterToday, const ReminderDate* lunar) {
  return CountsOf(std::string(), d, afterToday, lunar);
}

std::string ReminderRowCountsQuery(long id, const ReminderDate& d, bool afterToday, const ReminderDate* lunar) {
  return CountsOf("ID=" + std::to_string(id) + " and ", d, afterToday, lunar);
}
