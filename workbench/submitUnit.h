#pragma once
// The main window of Lumaro: every tab, menu and shared component of the
// submission workbench. One class, implemented over several files:
//   submitUnit.cpp          construction, start-up, settings, shutdown, proxy, menus
//   submitUnit_site.cpp     Site Data tab (site record, profiles)
//   submitUnit_engines.cpp  Engines tab (engine choice, engine lists)
//   submitUnit_sites.cpp    Sites to Submit (batch lists)
//   submitUnit_run.cpp      the submission run
//   submitUnit_options.cpp  error log, sounds, HTTP response window, debug
//
// Handlers keep their historical names (BitBtn1Click) as slots; each runs its
// body inside guarded(), so an error ends that handler with a message box.
#include "endpoints.h"
#include "siterecord.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

class HttpClient;
class QTimer;
class QPlainTextEdit;
class SettingsStore;
class QCloseEvent;
class QShowEvent;

namespace Ui { class Form1; }

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // baseDir: the base folder (the current directory at program start);
    // settings: where the settings are read at start-up and written at exit
    // (not owned; must outlive the window).
    TForm1(const QString &baseDir, SettingsStore *settings, QWidget *parent = nullptr);
    ~TForm1() override;

    // The window's controls, by the names of the form.
    Ui::Form1 *form() const { return ui; }

    HttpClient *HTTP1 = nullptr;   // submission run
    HttpClient *HTTP2 = nullptr;   // ranking check
    QTimer *Timer1 = nullptr;      // per-request time-out of the run (single-shot, idle)

    // How far start-up got. Shutdown writes back only what start-up read.
    enum StartupStep {
        StartNotRun = 0,
        StartSettings,        // settings read into the controls
        StartCategories,      // category list loaded
        StartEngines,         // available engines loaded and sorted
        StartLastSite,        // last site restored
        StartVersion,         // data-version notice handled
        StartFirstUse,        // first-use sign-up handled
        StartCustomMessage,   // custom e-mail message read (or found missing)
        StartCustomEngines,   // custom engines added: start-up complete
    };
    StartupStep startupStep() const { return m_startupStep; }
    bool startupComplete() const { return m_startupStep == StartCustomEngines; }

    // Shared state of the window.
    QString progdir() const { return m_progdir; }   // base folder followed by "/"
    bool timedout() const { return m_timedout; }
    void setTimedout(bool v) { m_timedout = v; }
    bool cancelrun() const { return m_cancelrun; }
    void setCancelrun(bool v) { m_cancelrun = v; }
    bool skipengine() const { return m_skipengine; }
    void setSkipengine(bool v) { m_skipengine = v; }
    bool autorunflag() const { return m_autorunflag; }
    void setAutorunflag(bool v) { m_autorunflag = v; }
    bool debugmode() const { return m_debugmode; }
    void setDebugmode(bool v) { m_debugmode = v; }
    bool autoreport() const { return m_autoreport; }
    void setAutoreport(bool v) { m_autoreport = v; }
    bool emailsubmit() const { return m_emailsubmit; }
    void setEmailsubmit(bool v) { m_emailsubmit = v; }
    bool emailrank() const { return m_emailrank; }
    void setEmailrank(bool v) { m_emailrank = v; }
    QString runstarted() const { return m_runstarted; }
    void setRunstarted(const QString &v) { m_runstarted = v; }
    QString runcompleted() const { return m_runcompleted; }
    void setRuncompleted(const QString &v) { m_runcompleted = v; }
    QString descline() const { return m_descline; }
    void setDescline(const QString &v) { m_descline = v; }
    QString curengine() const { return m_curengine; }
    void setCurengine(const QString &v) { m_curengine = v; }

    // Hosts of the installation (data/endpoints.lmx), read once at creation.
    Endpoints endpoints() const { return m_endpoints; }
    QString dataDir() const { return m_progdir + QStringLiteral("data"); }
    QString sitesDir() const { return m_progdir + QStringLiteral("sites"); }
    // "http://" + maker's host + "/home.htm" and + "/lumaro/home.htm".
    QString makerHomePage() const;
    QString productHomePage() const;

    // FirstTime as read at start-up (true on a first start).
    bool firstTime() const { return m_firstTime; }
    // The port now in force for both HTTP clients.
    quint16 proxyPortValue() const { return m_proxyPort; }

    // The site record as the Site Data controls hold it (its full URL is the
    // text of the hidden `url`), and the reverse: setSiteRecord fills every
    // control of the record, `url` with the record's fullUrl(). Neither
    // rebuilds `url` from `url1` and `url2`: recomputeUrl() does.
    SiteRecord siteRecord() const;
    void setSiteRecord(const SiteRecord &record);
    // Lines of a memo (an empty memo has none) and the reverse.
    static QStringList memoLines(const QPlainTextEdit *memo);
    static void setMemoLines(QPlainTextEdit *memo, const QStringList &lines);

public slots:
    void FormCreate();
    void FormShow();
    void FormClose();

    // Proxy: used only while "Proxy Server" is ticked and a server is set;
    // both clients get it.
    void applyProxy();
    void proxycheckClick();
    void proxyserverChange();
    void proxyportChange();   // on editingFinished: a port outside 1..65535 is refused

    void Exit1Click();
    void Help2Click();
    void LumaroHomePage1Click();
    void QuillmarkHQHomePage1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // First-use sign-up (shown at start-up while FirstTime is yes).
    virtual void showFirstUseSignUp();

private:
    void connectHandlers();
    void readSettings();
    void writeSettings();
    void readVersionNotice();

    Ui::Form1 *ui = nullptr;
    SettingsStore *m_settings = nullptr;
    Endpoints m_endpoints;
    StartupStep m_startupStep = StartNotRun;
    bool m_firstTime = false;
    bool m_settingsRead = false;        // settings read: written back at exit
    bool m_lastSiteRead = false;        // last.lmx read: written back at exit
    bool m_customMessageRead = false;   // custmsg.lmx read (or found missing): written back
    bool m_shown = false;
    quint16 m_proxyPort = 80;
    QString m_proxyPortText = QStringLiteral("80");   // last accepted text of `proxyport`
    bool m_checkingPort = false;

    QString m_progdir;
    bool m_timedout = false;
    bool m_cancelrun = false;
    bool m_skipengine = false;
    bool m_autorunflag = false;
    bool m_debugmode = false;
    bool m_autoreport = false;
    bool m_emailsubmit = false;
    bool m_emailrank = false;
    QString m_runstarted;
    QString m_runcompleted;
    QString m_descline;
    QString m_curengine;

    // Hooks the tab files fill: each connects its own handlers.
    void connectSiteData();
    void connectEngines();
    void connectSitesToSubmit();
    void connectRun();
    void connectOptions();

    // --- Site data (submitUnit_site.cpp)
public:
    // `url` := text of `url1` followed by the text of `url2`.
    void recomputeUrl();
    // What the profile loader leaves on the tab: `lastruntext`, every field of
    // the record and the rebuilt `url`.
    void showLoadedProfile(const SiteRecord &record, const QString &lastRun);
    static constexpr int DescMaxLength = 256;   // characters the description holds

public slots:
    void url2Exit();              // the focus leaves `url2`
    void savedbbClick();          // "Save Current Site"
    void loaddbbClick();          // "Load Saved Site"
    void cleardbbClick();         // "Clear All Fields"
    void sitestosubmitcbEnter();  // the focus enters `sitestosubmitcb`
    void TabSheet6Enter();        // the focus enters the Search tab
private:
    void limitDescription(int position, int added);
    bool m_fillingRecord = false;            // setSiteRecord() is filling the controls

    // --- Engines (submitUnit_engines.cpp)
public:
    // `ListBox3` := the items of `ListBox2` in order; `Label3` := their count
    // followed by " Engines to be submitted".
    void refreshEngineCopy();

public slots:
    void Button1Click();             // "Move Selected"
    void ListBox1DblClick();         // the same as Move Selected
    void Button2Click();             // "Select All Engines"
    void BitBtn5Click();             // "Major Engines"
    void Button3Click();             // "Clear All"
    void ListBox2DblClick();         // removes the engine double-clicked
    void ListBox1Click();            // the user changed the selection: count text
    void PageControl1Enter();        // the focus moves into the tabs: count text
    void TransparentButton4Click();  // "Save" an engine list
    void TransparentButton3Click();  // "Load" an engine list
private:
    // Is `name` an item of `ListBox2` (whole text, case-sensitive)?
    bool inenglist(const QString &name) const;
    // The run reads the engine and site lists by position: while it is in
    // progress nothing here changes them.
    bool listsLocked() const;
    // Calls `handler` when this window's focus moves into `area` from outside it.
    void watchFocusEntry(QWidget *area, void (TForm1::*handler)());

    // --- Sites to submit (submitUnit_sites.cpp)
public slots:
    void TabSheet3Enter();              // the focus moves into the Submit tab: adds `url`
    void siestosubmitaddbClick();       // "Add"
    void sitestosubmitRemovebClick();   // "Remove"
    void PageControl1Change();          // another tab was chosen
    void BitBtn10Click();               // "Save List"
    void BitBtn9Click();                // "Load List"
private:
    bool m_switchingPage = false;         // the program, not the user, changes the page
    // Is `text` an item of `ListBox4` (whole text, case-sensitive)?
    bool insitelist(const QString &text) const;

    // --- Submission run (submitUnit_run.cpp)
public:
    // Whether a submission run is in progress (one at a time).
    bool isRunning() const { return m_running; }
    // Called first when the window is asked to close: during a run, cancels it,
    // remembers to close once it has ended and returns false (keep the window
    // open for now); otherwise returns true.
    bool prepareClose();
    // The automatic reports written after each site, in this order, each while
    // its Options box is ticked (HTML, text, e-mail). Nothing yet: the report
    // writers fill them in.
    virtual void savehtm() {}
    virtual void savetext() {}
    virtual void sendmail() {}

public slots:
    void BitBtn1Click();              // "Submit!": the run
    void BitBtn2Click();              // "Cancel"
    void skipbtnClick();              // "Skip"
    void pausebtnClick();             // "Pause": holds the run in the pause dialog
    void Timer1Timer();               // ends an overdue request
    void beingsubmittedlMouseMove();  // the label's tool tip repeats its text
    void deleteindex();               // removes the first entry of `ListBox3`

private:
    class Run;                        // one run's steps (submitUnit_run.cpp)
    class RunLock;                    // running state and button states of one run
    void interruptRequest();          // aborts HTTP1's request, if one runs

    bool m_running = false;
    bool m_closeAfterRun = false;     // the window asked to close during the run
    bool m_interrupted = false;       // this request was aborted by Cancel, Skip, time-out or close

    // --- Error log, sounds, response window, debug (submitUnit_options.cpp)
public:
    // The log window opened last; none before the first "View Error Log".
    class Tlogview *lastLogview() const;
    // The response window that receives the capture; none before "Debug".
    class Tdebugfrm *debugWindow() const;
    // The about box's Debug switch: debug mode on, and a new response window
    // (without a parent; deleted with this window) shown beside `beside`.
    void startDebugCapture(QWidget *beside);

public slots:
    void BitBtn4Click();        // "View Error Log"
    void BitBtn8Click();        // "Clear Error Log"
    void BitBtn12Click();       // sound after each submission
    void BitBtn15Click();       // sound after each site run (`TransparentButton2`)
    void BitBtn16Click();       // sound after completion
    void BitBtn17Click();       // sound after each failure
    void AboutLumaro1Click();   // the about box, modal
    // HTTP1's transfer events: the capture of debug mode.
    void HTTP1StartTransfer();
    void HTTP1Transfer(qint64 bytes, const QByteArray &text);
    void HTTP1EndTransfer();

private:
    void chooseWav(class QLineEdit *edit);
    // The windows of this section; a child of this window, it deletes the
    // response windows (which have no parent) when this window goes.
    class OptionsWindows *m_optionsWindows = nullptr;
};
