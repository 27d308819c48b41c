// The initialisation thread behind the splash: builds the shared data the
// program works with (SQL buffer, column tables, print layout, database
// seeded, opened, checked and upgraded, settings and lookup data, SMS
// gateway) and reports its progress on the splash.
#pragma once

#include <zthread/Runnable.h>

#include <functional>
#include <memory>

class ThreadVariables;

// Status texts the thread shows.
inline constexpr const char* kStatusEnvironment = "建立软件运行环境";
inline constexpr const char* kStatusDataStructures = "初始化数据结构";
inline constexpr const char* kStatusUpgrade = "自动升级数据库";
inline constexpr const char* kStatusOpenFailed = "打开数据库失败!";
// The same when another program held the database past the busy time-out.
inline constexpr const char* kStatusOpenBusy = "打开数据库失败!另一程序正在使用数据库";
inline constexpr const char* kStatusSettings = "初始化环境变量";
inline constexpr const char* kStatusSms = "初始化短信猫";
// A start made while the program's last run still ends waits for that
// run's end; one still not over after kLastRunWaitMs ends the start.
inline constexpr const char* kStatusAwaitingLastRun = "正在等待上次运行的程序结束";
inline constexpr const char* kStatusLastRunNotOver = "上次运行的程序仍未结束，请稍后再启动本程序";
constexpr unsigned kLastRunWaitMs = 120000;
// How long a failure stays on the splash.
constexpr int kFailureDisplayMs = 3000;
// Seconds between SMS sends when the settings have none.
constexpr int kDefaultSmsInterval = 10;

class TaMS_InitThread : public ZThread::Runnable {
 public:
  explicit TaMS_InitThread(std::shared_ptr<ThreadVariables> vars) : m_pVars(std::move(vars)) {}
  void run() override;

  // For tests: told each percentage a conversion of the database reaches
  // (0 to 100, as the splash is), on the thread that reached it.
  static std::function<void(int percent)> s_conversionWatcher;

 private:
  // The steps; false when the start cannot go on.
  bool Run();
  std::shared_ptr<ThreadVariables> m_pVars;
};

// Copies the template database to the database path when that file does
// not exist yet (an existing database is never overwritten). The database
// appears whole or not at all; a copy left by a killed start is removed.
void SeedDatabase();
