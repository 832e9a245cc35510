#pragma once
// The main window of Lumaro. It builds the tabs (each page of the form is its
// own class, see README.md) and connects them; the tabs hold the behaviour,
// WorkbenchSession start-up and shutdown, MainMenu the menu items.
#include "endpoints.h"
#include "options.h"
#include "workbenchcontext.h"
#include "workbenchsession.h"

#include <QMainWindow>
#include <QString>

class HttpClient;
class SettingsStore;
class QCloseEvent;
class QShowEvent;
class SiteDataTab;
class EnginesTab;
class SubmitTab;
class PageBuilderTab;
class SearchTab;
class RankingTab;
class OptionsTab;
class RunPanel;
class ImportAndUpdate;
class MainMenu;

namespace Ui {
class Form1;
}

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

    // The tabs.
    SiteDataTab *siteData() const;
    EnginesTab *engines() const;
    SubmitTab *submit() const;
    PageBuilderTab *pageBuilder() const;
    SearchTab *search() const;
    RankingTab *ranking() const;
    OptionsTab *optionsTab() const;
    RunPanel *runPanel() const;
    // The engine-data update and Import and AutoRun.
    ImportAndUpdate *importAndUpdate() const { return m_importAndUpdate; }

    HttpClient *HTTP1 = nullptr;  // submission run
    HttpClient *HTTP2 = nullptr;  // ranking check

    // Start-up and shutdown.
    WorkbenchSession *session() const { return m_session; }
    // How far start-up got. Shutdown writes back only what start-up read.
    WorkbenchSession::StartupStep startupStep() const { return m_session->step(); }
    bool startupComplete() const { return m_session->complete(); }
    // The menu items.
    MainMenu *mainMenu() const { return m_menu; }

    // What the tabs share.
    const WorkbenchContext &context() const { return m_ctx; }
    WorkbenchState &state() { return m_state; }
    const WorkbenchState &state() const { return m_state; }
    const Options &options() const { return m_options; }
    QString progdir() const { return m_ctx.progdir; }  // base folder followed by "/"
    QString sitesDir() const { return m_ctx.sitesDir(); }

    // FirstTime as read at start-up (true on a first start).
    bool firstTime() const { return m_session->firstTime(); }

public slots:
    void FormShow();
    void PageControl1Change();  // another tab was chosen

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // First-use sign-up (shown at start-up while FirstTime is yes): the
    // session's sign-up window.
    virtual void showFirstUseSignUp();
    // The automatic reports written after each site (HTML, text, e-mail).
    virtual void savehtm();
    virtual void savetext();
    virtual void sendmail();

private:
    void connectTabs();

    Ui::Form1 *ui = nullptr;
    Options m_options;
    WorkbenchState m_state;
    WorkbenchContext m_ctx;
    bool m_shown = false;
    bool m_switchingPage = false;  // the program, not the user, changes the page
    ImportAndUpdate *m_importAndUpdate = nullptr;
    WorkbenchSession *m_session = nullptr;
    MainMenu *m_menu = nullptr;
};
