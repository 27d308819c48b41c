// A studio's ten years of data for the benchmarks: the template's schema
// (the build's own script) filled with realistic values. Per 100,000
// customer records: 20,000 cards (some referrer cards) with levels, 200,000
// points-history rows, 50,000 phone follow-ups and 10,000 queued messages;
// smaller sizes scale all of these.
//
// Records are spread over the ten years before the benchmark's day (order
// dates, then shooting, proof, layout viewing and pick-up dates after them;
// never-entered dates as 1940-01-01), with staff of every role, packages,
// solar and lunar birthdays, sources joined by "|", money and photo
// states: old records are finished, the last months' ones still open.
//
// By default the ten years end on a fixed day (kToday) and every husband is
// 张<row>, every wife 李<row>; a Shape moves the end to another day (the
// machine's, for a run on the real clock) and gives the names a desk sees:
// common surnames as often as they come, with given names.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "app/db/jet_script.h"
#include "app/db_file.h"
#include "platform/data/database.h"

namespace tenyears {

// The benchmark's today.
constexpr int kTodayYear = 2026, kTodayMonth = 5, kTodayDay = 7;
constexpr const char* kToday = "2026-05-07";

inline const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// How the data are made.
struct Shape {
  int year = kTodayYear, month = kTodayMonth, day = kTodayDay;  // the last day
  bool deskNames = false;
};

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back.
inline long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
inline std::string CivilText(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long doe = days - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp + (mp < 10 ? 3 : -9);
  const long y = yoe + era * 400 + (m <= 2);
  char text[64];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y, m, d);
  return text;
}

// Surnames with their shares per ten thousand people, the commonest first
// (the rarer ones left out: the people drawn take these in proportion).
struct Surname {
  const char8_t* name;
  int share;
};
constexpr Surname kSurnames[] = {
    {u8"王", 720}, {u8"李", 720}, {u8"张", 680}, {u8"刘", 540}, {u8"陈", 450}, {u8"杨", 310}, {u8"黄", 230},
    {u8"赵", 230}, {u8"吴", 210}, {u8"周", 210}, {u8"徐", 170}, {u8"孙", 150}, {u8"马", 150}, {u8"朱", 140},
    {u8"胡", 130}, {u8"郭", 120}, {u8"何", 120}, {u8"高", 110}, {u8"林", 110}, {u8"罗", 100}, {u8"郑", 100},
    {u8"梁", 100}, {u8"谢", 80},  {u8"宋", 80},  {u8"唐", 80},  {u8"许", 70},  {u8"韩", 70},  {u8"冯", 70},
    {u8"邓", 70},  {u8"曹", 70},  {u8"彭", 60},  {u8"曾", 60},  {u8"肖", 60},  {u8"田", 60},  {u8"董", 50},
    {u8"袁", 50},  {u8"潘", 50},  {u8"于", 50},  {u8"蒋", 50},  {u8"蔡", 50},  {u8"余", 50},  {u8"杜", 50},
    {u8"叶", 40},  {u8"程", 40},  {u8"苏", 40},  {u8"魏", 40},  {u8"吕", 40},  {u8"丁", 40},  {u8"任", 40},
    {u8"沈", 40},  {u8"姚", 40},  {u8"卢", 40},  {u8"姜", 40},  {u8"崔", 40},  {u8"钟", 30},  {u8"谭", 30},
    {u8"陆", 30},  {u8"汪", 30},  {u8"范", 30},  {u8"金", 30},  {u8"石", 30},  {u8"廖", 30},  {u8"贾", 30},
    {u8"夏", 30},  {u8"韦", 30},  {u8"付", 30},  {u8"方", 30},  {u8"白", 30},  {u8"邹", 30},  {u8"孟", 30},
};
// Characters of given names, the husbands' and the wives'.
constexpr const char8_t* kHusbandGiven[] = {u8"伟", u8"强", u8"磊", u8"军", u8"洋", u8"勇", u8"杰", u8"涛",
                                            u8"明", u8"超", u8"刚", u8"平", u8"辉", u8"鹏", u8"华", u8"飞",
                                            u8"鑫", u8"波", u8"斌", u8"宇", u8"浩", u8"凯", u8"健", u8"俊",
                                            u8"帆", u8"旭", u8"宁", u8"龙", u8"林", u8"峰"};
constexpr const char8_t* kWifeGiven[] = {u8"芳", u8"娜", u8"敏", u8"静", u8"丽", u8"艳", u8"娟", u8"霞",
                                         u8"秀", u8"燕", u8"玲", u8"丹", u8"萍", u8"红", u8"婷", u8"雪",
                                         u8"琳", u8"晶", u8"颖", u8"倩", u8"莉", u8"慧", u8"佳", u8"欣",
                                         u8"悦", u8"梅", u8"璐", u8"瑶", u8"怡", u8"洁"};

// Draws a name: a surname by its share, one or two given characters.
template <class Random, size_t N>
std::string DeskName(Random& rnd, const char8_t* const (&given)[N]) {
  static const unsigned total = [] {
    unsigned sum = 0;
    for (const Surname& s : kSurnames) sum += static_cast<unsigned>(s.share);
    return sum;
  }();
  int at = static_cast<int>(rnd() % total);
  const Surname* surname = &kSurnames[0];
  for (const Surname& s : kSurnames) {
    surname = &s;
    if (at < s.share) break;
    at -= s.share;
  }
  std::string name = U8(surname->name);
  const int characters = rnd() % 3u == 0 ? 1 : 2;
  for (int i = 0; i < characters; ++i) name += U8(given[rnd() % N]);
  return name;
}

// Days since 2016-05-08 as 'yyyy-mm-dd' (a simple proleptic count).
inline std::string DayText(int daysFromStart) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int y = 2016, m = 5, d = 8;
  for (int left = daysFromStart; left > 0; --left) {
    int dim = kDays[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
    if (++d > dim) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

// Writes the database `path` (a new file) with `customers` records.
inline bool MakeTenYearsDb(const std::string& path, int customers, std::string* error, const Shape& shape = {}) {
  std::string schema = std::string(TAMS_SCHEMA_DIR) + "/schema.jet.sql";
  if (!tams::dbscript::CreateFromScript(schema, path, kDbPassword, error)) return false;
  platform::data::DbError err;
  auto db = platform::data::Database::Open(path, kDbPassword, &err);
  if (!db) {
    *error = err.description;
    return false;
  }
  sqlite3* h = db->Handle();
  std::mt19937 rnd(20260507);
  auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
  const int days = 3652;  // ten years up to the benchmark's today
  std::vector<std::string> dayText(days + 400);
  const long first = DaysFromCivil(shape.year, shape.month, shape.day) - (days - 1);
  for (int i = 0; i < days + 400; ++i) dayText[i] = CivilText(first + i);
  // The names of a row: a desk's (the same on every day's data), or
  // 张<row> and 李<row>.
  std::mt19937 names(kTodayYear * 10000 + kTodayMonth * 100 + kTodayDay + 1);
  auto husband = [&](int i) {
    return shape.deskNames ? DeskName(names, kHusbandGiven) : std::string(U8(u8"张")) + std::to_string(i);
  };
  auto wife = [&](int i) {
    return shape.deskNames ? DeskName(names, kWifeGiven) : std::string(U8(u8"李")) + std::to_string(i);
  };
  const char* staff[] = {U8(u8"王丽"), U8(u8"李娜"), U8(u8"张伟"), U8(u8"刘洋"), U8(u8"陈静"),
                         U8(u8"杨帆"), U8(u8"赵敏"), U8(u8"黄磊"), U8(u8"周杰"), U8(u8"吴倩")};
  const char* packages[] = {U8(u8"浪漫婚纱"), U8(u8"韩式经典"), U8(u8"欧式宫廷"), U8(u8"海景旅拍"), U8(u8"简约时尚")};
  const char* sources[] = {U8(u8"朋友介绍"), U8(u8"老客户介绍"), U8(u8"网络"), U8(u8"报纸杂志"), U8(u8"婚纱展会"),
                           U8(u8"路过")};
  const char* statusNames[] = {U8(u8"未拍摄"), U8(u8"已拍摄"), U8(u8"已看样"), U8(u8"设计版面"), U8(u8"已看版"),
                               U8(u8"可发件")};
  const int cards = customers / 5;
  auto cardNo = [](int i) {
    char t[16];
    std::snprintf(t, sizeof t, "%09d", i + 1);
    return std::string(t);
  };
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string insert = U8(
      u8"INSERT INTO list (客户编号,先生姓名,小姐姓名,门市,化妆师,礼服师,摄影师,看样师,数码修片师,客户经理,取件师,"
      u8"看版师,试装师,小姐生日,先生生日,宝宝生日,小姐电话,先生电话,咨询日期,拍摄日期,看样日期,看版日期,试装日期,"
      u8"取件日期,佳期,宝宝姓名,宝宝性别,套系,套系内容,套系金额,订金,家庭地址,后期内容,一点五次,二次,三次,后期经额,"
      u8"前后期总额,备注,卡号,推荐人卡号,卡名称,服装,送婚期服装否,婚期服装,其它服务,客户来源,外景地,客户满意度,"
      u8"新娘装,接收短信,照片情况,照片状态,件总数,到件数量,取件数量,先生生日类型,小姐生日类型,宝宝生日类型) VALUES "
      u8"(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20,?21,?22,?23,?24,?25,?26,?27,?28,"
      u8"?29,?30,?31,?32,?33,?34,?35,?36,?37,?38,?39,?40,?41,?42,?43,?44,?45,?46,?47,?48,?49,?50,?51,?52,?53,?54,"
      u8"?55,?56,?57,?58,?59)");
  if (sqlite3_prepare_v2(h, insert.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(h);
    return false;
  }
  const std::string content(600, 'x');
  for (int i = 0; i < customers; ++i) {
    int b = 1;
    auto text = [&](const std::string& v) { sqlite3_bind_text(st, b++, v.c_str(), -1, SQLITE_TRANSIENT); };
    auto num = [&](int v) { sqlite3_bind_int(st, b++, v); };
    // Order dates grow with the row number: the newest records are the
    // last ones, as a studio enters them.
    const int order = static_cast<int>(static_cast<long long>(i) * days / customers);
    const int age = days - order;  // days before today
    const int shoot = order + 14 + pick(30), proof = shoot + 10 + pick(10), layout = proof + 10 + pick(10),
              pickup = layout + 20 + pick(20);
    int status = age > 120 ? 5 : age > 90 ? 4 : age > 60 ? 2 : age > 30 ? 1 : 0;
    const int products = 3 + pick(5);
    const int arrived = status >= 4 ? products : pick(products + 1);
    const int taken = age > 150 ? arrived : (arrived == products ? pick(products + 1) : 0);
    text("K" + std::to_string(100000 + i));
    text(husband(i));
    text(wife(i));
    for (int r = 0; r < 10; ++r) text(staff[pick(10)]);
    const bool lunar = pick(3) == 0;
    text(std::to_string(1980 + pick(20)) + DayText(pick(365)).substr(4));
    text(std::to_string(1978 + pick(20)) + DayText(pick(365)).substr(4));
    text(pick(3) == 0 ? std::to_string(2017 + pick(8)) + DayText(pick(365)).substr(4) : "1940-01-01");
    text("139" + std::to_string(10000000 + i));
    text("138" + std::to_string(10000000 + i));
    text(dayText[order]);
    text(dayText[shoot]);
    text(dayText[proof]);
    text(dayText[layout]);
    text(pick(2) ? dayText[layout + 5] : "1940-01-01");
    text(dayText[pickup]);
    text(dayText[shoot + 30 + pick(200)]);
    text(pick(3) == 0 ? U8(u8"宝宝") : "");
    text(pick(2) ? U8(u8"男") : U8(u8"女"));
    text(packages[pick(5)]);
    text(content);
    num(3000 + pick(20) * 500);
    num(1000 + pick(10) * 200);
    text(U8(u8"某市某区某路某号"));
    text(U8(u8"精修二十张"));
    num(pick(500));
    num(pick(300));
    num(pick(200));
    num(pick(1000));
    num(5000 + pick(10000));
    text(U8(u8"无"));
    text(i % 5 == 0 ? cardNo(pick(cards)) : "");
    text(i % 7 == 0 ? cardNo(pick(cards)) : "");
    text(i % 5 == 0 ? U8(u8"银卡") : "");
    text(U8(u8"A01|B02|C03"));
    text(pick(2) ? U8(u8"是") : U8(u8"否"));
    text("");
    text(U8(u8"婚礼摄像|婚车"));
    text(std::string(sources[pick(6)]) + "|" + sources[pick(6)]);
    text(U8(u8"海滨公园"));
    text(U8(u8"满意度90%"));
    text(pick(2) ? U8(u8"是") : U8(u8"否"));
    text(U8(u8"都接收"));
    num(status);
    text(statusNames[status]);
    num(products);
    num(arrived);
    num(taken);
    text(lunar ? U8(u8"农历") : U8(u8"公历"));
    text(pick(3) == 0 ? U8(u8"农历") : U8(u8"公历"));
    text(U8(u8"公历"));
    if (sqlite3_step(st) != SQLITE_DONE) {
      *error = sqlite3_errmsg(h);
      return false;
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);

  auto run = [&](const char8_t* sql, int rows, auto bind) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, U8(sql), -1, &s, nullptr) != SQLITE_OK) return false;
    for (int i = 0; i < rows; ++i) {
      bind(s, i);
      if (sqlite3_step(s) != SQLITE_DONE) return false;
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return true;
  };
  auto bindText = [](sqlite3_stmt* s, int k, const std::string& v) {
    sqlite3_bind_text(s, k, v.c_str(), -1, SQLITE_TRANSIENT);
  };
  const char* levels[] = {U8(u8"银卡"), U8(u8"金卡"), U8(u8"钻石卡"), U8(u8"推荐人")};
  bool ok = run(u8"INSERT INTO 会员卡 (先生姓名,小姐姓名,先生电话,小姐电话,卡名,卡号,编号,积分,总积分,介绍对数,"
                u8"手动加减,已回馈积分,最高消费,待升级,发卡日期,重消费日期) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                cards, [&](sqlite3_stmt* s, int i) {
                  bindText(s, 1, husband(i));
                  bindText(s, 2, wife(i));
                  bindText(s, 3, "138" + std::to_string(20000000 + i));
                  bindText(s, 4, "139" + std::to_string(20000000 + i));
                  bindText(s, 5, levels[i % 10 == 0 ? 3 : pick(3)]);
                  bindText(s, 6, cardNo(i));
                  bindText(s, 7, "S" + std::to_string(i));
                  sqlite3_bind_int(s, 8, pick(3000));
                  sqlite3_bind_int(s, 9, pick(5000));
                  sqlite3_bind_int(s, 10, pick(10));
                  sqlite3_bind_int(s, 11, 0);
                  sqlite3_bind_int(s, 12, pick(500));
                  sqlite3_bind_int(s, 13, pick(30000));
                  sqlite3_bind_int(s, 14, pick(20) == 0 ? 1 : 0);
                  bindText(s, 15, dayText[pick(days)]);
                  bindText(s, 16, pick(3) ? "1940-01-01" : dayText[pick(days)]);
                });
  ok = ok && run(u8"INSERT INTO 会员卡积分详情 (所属会员卡,积分类型,积分时间,积分理由,增加积分,操作员) VALUES (?,?,?,?,?,?)",
                 customers * 2, [&](sqlite3_stmt* s, int i) {
                   bindText(s, 1, cardNo(pick(cards)));
                   sqlite3_bind_int(s, 2, pick(4));
                   bindText(s, 3, dayText[static_cast<long long>(i) * days / (customers * 2)] + " 10:20:30");
                   bindText(s, 4, U8(u8"消费积分"));
                   sqlite3_bind_int(s, 5, pick(200) - 20);
                   bindText(s, 6, "admin");
                 });
  ok = ok && run(u8"INSERT INTO 电话回访 (客户id,先生姓名,小姐姓名,回访工作员,回访内容,客户意见,回访时间,备注) "
                 u8"VALUES (?,?,?,?,?,?,?,?)",
                 customers / 2, [&](sqlite3_stmt* s, int i) {
                   sqlite3_bind_int(s, 1, 1 + pick(customers));
                   bindText(s, 2, husband(i));
                   bindText(s, 3, wife(i));
                   bindText(s, 4, staff[pick(10)]);
                   bindText(s, 5, U8(u8"询问照片满意度"));
                   bindText(s, 6, U8(u8"满意"));
                   bindText(s, 7, dayText[static_cast<long long>(i) * days / (customers / 2)] + " 15:00:00");
                   bindText(s, 8, "");
                 });
  ok = ok && run(u8"INSERT INTO 短信发送队列 (先生,小姐,号码,内容,时间,已失败) VALUES (?,?,?,?,?,?)", customers / 10,
                 [&](sqlite3_stmt* s, int i) {
                   bindText(s, 1, husband(i));
                   bindText(s, 2, wife(i));
                   bindText(s, 3, std::to_string(13800000000LL + i));  // one number a row, as the program stores
                   bindText(s, 4, U8(u8"您的照片已可取件，欢迎光临。"));
                   sqlite3_bind_double(s, 5, 45000.0 + i % 400);
                   sqlite3_bind_int(s, 6, i % 3);
                 });
  if (!ok) {
    *error = sqlite3_errmsg(h);
    return false;
  }
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  return true;
}

// The database of that size and shape for this run: kept in TENYEARS_DIR
// (tenyears-<n>.mdb, or tenyears-<n>-<yyyymmdd>[-desk].mdb for another
// shape; reused by later runs; written there under a name of this process
// and renamed, as another benchmark may be reading the folder), or made in
// TMPDIR and removed at exit.
inline std::string DatabaseOf(int customers, const Shape& shape = {}) {
  struct Made {
    std::map<std::string, std::string> dirs;
    ~Made() {
      for (auto& [n, dir] : dirs) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
      }
    }
  };
  static Made made;
  static std::map<std::string, std::string> paths;
  std::string name = "tenyears-" + std::to_string(customers);
  const Shape plain;
  if (shape.year != plain.year || shape.month != plain.month || shape.day != plain.day || shape.deskNames) {
    char day[16];
    std::snprintf(day, sizeof day, "-%04d%02d%02d", shape.year, shape.month, shape.day);
    name += day;
    if (shape.deskNames) name += "-desk";
  }
  if (auto it = paths.find(name); it != paths.end()) return it->second;
  std::string path;
  if (const char* keep = getenv("TENYEARS_DIR"); keep && *keep) {
    path = std::string(keep) + "/" + name + ".mdb";
  } else {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/tams-tenyears-XXXXXX";
    made.dirs[name] = mkdtemp(tmpl.data());
    path = made.dirs[name] + "/db.mdb";
  }
  if (!std::filesystem::exists(path)) {
    const std::string part = path + ".part." + std::to_string(getpid());
    std::string error;
    if (!MakeTenYearsDb(part, customers, &error, shape)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      abort();
    }
    std::filesystem::rename(part, path);
  }
  return paths.emplace(name, path).first->second;
}

}  // namespace tenyears
