// The application object: the start-up sequence of the whole program (COM
// server switches, single instance, drawing library and fonts, application
// root, splash with the initialisation thread, skin, login, frame) and the
// exit that releases what start-up made.
#pragma once

#include "app/singleton.h"
#include "app/startup/single_instance.h"
#include "app/startup/skin_loader.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/atl_module.h"

class RQ_Root;

inline constexpr const char* kProductTitle = "Lumora-Velvetline";
inline constexpr const char* kInstanceMutexName = "QUILLBERRYMOSSA3-2007-04-25";
inline constexpr const char* kMsgAlreadyRunning = "程序已经在运行!";
inline constexpr const char* kProfileKey = "Local AppWizard-Generated Applications";
constexpr UINT kRegistryScriptId = 103;
constexpr UINT kDocTemplateId = 134;

class CTAMSModule : public ATL::CComModule {};

class CTAMSApp : public CWinApp, public ZV_Common::Singleton<CTAMSApp> {
 public:
  CTAMSApp();

  BOOL InitInstance() override;
  int ExitInstance() override;
  // The first moment without messages once the main window is up and drawn
  // hands the heap's free pages back (heap_warmup.h), once the timers its
  // pages set as they were made have come.
  BOOL OnIdle(LONG lCount) override;
  // The card poll's ticks, twenty a second, that read no card lead to no
  // idle work: they changed nothing the bars' states would show, and the
  // program at rest would otherwise look them all over at every tick.
  BOOL IsIdleMessage(MSG* pMsg) override;
  // Initialises the COM module and handles "RegServer" / "UnregServer";
  // FALSE ends the run.
  BOOL InitATL();
  // Splash, skin, login and the frame. False: the run ends with a failed
  // initialisation; true: it goes on, with a main window only after a
  // successful login.
  bool RunStartupDialogs();

  RQ_Root* m_pRoot = nullptr;
  // The single-instance guard (single_instance.h), held to the run's very
  // end. Null while the start waits for the last run's end
  // (m_bLastRunEnding): the initialisation thread takes it then, before
  // its work.
  HANDLE m_hMutex = nullptr;
  bool m_bLastRunEnding = false;
  skinManager m_skinManager;
  int m_bATLInited = 0;
  bool m_bHeapReturned = false;

 protected:
  // 32776: closes the frame. 32851: compacts the database. 40002: the About
  // box, then the main panel repaints. 32848: the SMS send interval, then
  // the main panel repaints.
  afx_msg void OnMenuExit();
  afx_msg void OnMenuCompactDatabase();
  afx_msg void OnMenuAbout();
  // 32808: the column chooser, then the customer page's newest records.
  afx_msg void OnMenuColumns();
  afx_msg void OnSmsSendSpeed();
  afx_msg void OnMenuCardLevels();
  afx_msg void OnMenuPointsRate();
  afx_msg void OnSmsTemplates();
  // 32854: the main panel's SMS queue window, on its sending tab.
  afx_msg void OnSmsQueue();
  // 32807: the user management, greyed without the right to manage logins.
  // 40001 and 32853: the help window on readme.htm and qyhc.htm. Each then
  // repaints the main panel. 32827: the arrived-products query.
  afx_msg void OnMenuUsers();
  afx_msg void OnUpdateMenuUsers(CCmdUI* pCmdUI);
  afx_msg void OnMenuHelpTopics();
  afx_msg void OnMenuHelpQyhc();
  afx_msg void OnMenuArrivedProducts();
  // The catalogue editors (tams_app_catalogue.cpp), each followed by a
  // repaint of the main panel: the ten staff commands open the staff tabs
  // at their own tab; 32793 the packages; 32830 the costume manager;
  // 32823 and 32842 the customer sources and other services; 32846 the
  // scenic spots.
  afx_msg BOOL OnMenuStaff(UINT id);
  afx_msg void OnMenuPackages();
  afx_msg void OnMenuCostumes();
  afx_msg void OnMenuSources();
  afx_msg void OnMenuServices();
  afx_msg void OnMenuScenicSpots();
  DECLARE_MESSAGE_MAP()
};

extern CTAMSApp theApp;
extern CTAMSModule _Module;

// "Lumora-VelvetlineV7.0.2.2": the frame's title, by which a second start
// finds the first.
CString GetAppTitle();

// Which switch the command line (past the program's name) holds: at each
// '-' or '/', the rest of the line compared to its end, ignoring case.
enum class ServerSwitch { None, Register, Unregister };
ServerSwitch FindServerSwitch(const char* commandLine);
