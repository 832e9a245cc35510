#pragma once
// The editor's main window: four pages that hold one engine definition in
// their controls, the menus, and the handlers that save, load, delete and
// test the definition. Implemented over lmpro.cpp (window, menus, storing)
// and lmpro_test.cpp (the live test).
#include "enginedefinition.h"

#include <QMainWindow>
#include <QPointer>
#include <optional>

namespace Ui {
class Tmain;
}
class CategoriesPage;
class EngineDataPage;
class FieldsPage;
class HttpClient;
class QCloseEvent;
class QShowEvent;
class Tengineload;
class TestPage;
class Tform1;
class Tsiteload;

class Tmain : public QMainWindow
{
    Q_OBJECT
public:
    // baseDir: the base folder (the current directory at start-up).
    explicit Tmain(const QString &baseDir, QWidget *parent = nullptr);
    ~Tmain() override;

    static QString title();       // "Lumaro Forgewright"
    static QString noneLoaded();  // "None Loaded"
    QString progdir() const { return m_progdir; }
    QString dataDir() const;
    QString sitesDir() const;

    EngineDataPage *engineDataPage() const;
    FieldsPage *fieldsPage() const;
    CategoriesPage *categoriesPage() const;
    TestPage *testPage() const;
    Tengineload *engineLoad() const { return m_engineload; }
    Tform1 *testSite() const { return m_form1; }
    Tsiteload *siteLoad() const { return m_siteload; }
    HttpClient *http() const { return m_http; }

    // The definition as the controls hold it.
    EngineDefinition definition() const;
    // The maker's home page.
    QString makerHomePage() const;

public slots:
    void btn2Click();             // "Load Engine"
    void btn3Click();             // "Save Engine"
    void btn4Click();             // "Delete Engine"
    void btn1Click();             // "Test Engine"
    void ExplorerButton1Click();  // "Cancel Test"
    void ComboBox1Change(const QString &text);
    void TabSheet13Enter();
    void Exit1Click();  // "Clear all Fields"
    void Exit2Click();  // "Exit"
    void Help2Click();
    void ConnecttoQuillmarkHQ1Click();
    void About1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    // Loads a definition into the controls; a failure leaves them as they were.
    void loadEngine(const QString &name);
    // Saves list and definition; false (the error already shown) on failure.
    bool saveEngine();
    void showDefinition(const EngineDefinition &def);
    void HTTP1Transfer(qint64 bytes, const QByteArray &text);
    void HTTP1EndTransfer();
    void HTTP1Header(const QString &field, const QString &value);
    void runTest();
    void sendTest(const QString &url, const QString &method, const QByteArray &body);

    Ui::Tmain *ui;
    QString m_progdir;
    bool m_quietsave = false;
    // The engine "Delete Engine" acts on: the name shown under "Engine:", or
    // none while that shows "None Loaded" for want of an engine.
    std::optional<QString> m_current;
    Tengineload *m_engineload = nullptr;
    Tsiteload *m_siteload = nullptr;
    Tform1 *m_form1 = nullptr;
    HttpClient *m_http = nullptr;
    QByteArray m_reply;   // the reply body of the running test
    QString m_replyType;  // its Content-Type
    bool m_shown = false;
};
