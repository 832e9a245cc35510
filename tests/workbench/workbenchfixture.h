#pragma once
// The main window's tests: a base folder in a temporary folder, the window on
// it, the window's controls by name, and a driver for the modal dialogs its
// handlers open.
//
//   InstalledBase base;                      // data/, sites/ and the settings
//   MainWindow w(base);
//   QVERIFY(w.showActive());
//   DialogDriver driver(pressOkWith("Mine"));   // acts on the next list dialog
//   w.ui()->TransparentButton4->click();        // returns when it has closed
//   QVERIFY(driver.seen());
//   QCOMPARE(readBytes(base.path("sites/englist.lmx")), crlf({"Mine"}));
#include "httpserverfixture.h"
#include "messages.h"
#include "namedlistdialog.h"
#include "settingsstore.h"
#include "simplecombo.h"
#include "enginestab.h"
#include "optionstab.h"
#include "runpanel.h"
#include "searchtab.h"
#include "sitedatatab.h"
#include "submitUnit.h"
#include "submittab.h"
#include "testfiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QListWidget>
#include <QMap>
#include <QPair>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The maker's host in the endpoints a base folder is given.
inline const char *const kMaker = "maker.test.invalid";

// For initTestCase: closing the last window quits nothing (a quit would end
// every event loop, the ones of modal dialogs too), the settings know the
// program's name, and message boxes are recorded instead of shown.
inline void prepareApplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    Messages::setRecording(true);
}

// A control of a window by its object name; a missing one ends the program
// with its name, since nothing after it could be checked.
template <typename T>
T *control(const QObject *window, const QString &name)
{
    T *w = window->findChild<T *>(name);
    if (!w)
        qFatal("control %s (%s) not found", qPrintable(name), T::staticMetaObject.className());
    return w;
}

// The texts of a list's items, in order.
inline QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The program's base folder in a temporary folder, with an empty data/ folder.
// The subclasses below fill it for the kinds of start the tests need.
class BaseFolder
{
public:
    using Settings = QList<QPair<QString, QString>>;

    BaseFolder() { QDir().mkpath(path(QStringLiteral("data"))); }
    BaseFolder(const BaseFolder &) = delete;
    BaseFolder &operator=(const BaseFolder &) = delete;

    QString root() const { return m_dir.path(); }
    QString path(const QString &rel) const { return m_dir.path() + QLatin1Char('/') + rel; }
    QString sites() const { return path(QStringLiteral("sites")); }
    QString iniPath() const { return path(QStringLiteral("settings/lumaro.ini")); }

    void write(const QString &rel, const QByteArray &bytes) const { writeBytes(path(rel), bytes); }
    // The bytes of a file; empty when it cannot be read.
    QByteArray read(const QString &rel) const { return readBytesOrEmpty(path(rel)); }
    bool exists(const QString &rel) const { return QFileInfo::exists(path(rel)); }
    void remove(const QString &rel) const { QFile::remove(path(rel)); }

    // data/<name> copied from the installation's data, over any copy there.
    void copyData(const QStringList &names) const
    {
        for (const QString &name : names) {
            const QString target = path(QStringLiteral("data/") + name);
            QFile::remove(target);
            if (!QFile::copy(QStringLiteral(LUMARO_DATA_DIR "/") + name, target))
                qFatal("cannot copy %s from the installation data", qPrintable(name));
        }
    }

    // data/endpoints.lmx: the lines given ("<engine>=<host>\r\n"), then the
    // maker's test host.
    void writeEndpoints(const QByteArray &engineLines = QByteArray()) const
    {
        write(QStringLiteral("data/endpoints.lmx"),
              "[Endpoints]\r\n" + engineLines + "MakerWeb=" + QByteArray(kMaker) + "\r\n");
    }

    // data/lmversion.lmx naming the version this program is.
    void writeCurrentVersion() const
    {
        write(QStringLiteral("data/lmversion.lmx"), "[VERSION]\r\nversion=2.35\r\n");
    }

    // Settings written as the program writes them, in the order given.
    void storeSettings(const Settings &values) const
    {
        SettingsStore store(iniPath());
        for (const auto &v : values)
            store.writeString(v.first, v.second);
        store.sync();
    }

    // The settings as written: group "init", name -> value.
    QMap<QString, QString> storedSettings() const
    {
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("init"));
        QMap<QString, QString> values;
        const QStringList keys = ini.childKeys();
        for (const QString &k : keys)
            values.insert(k, ini.value(k).toString());
        return values;
    }

    // data/<name>.lmx with the given SITE values and the raw lines of its
    // Fields section (and of further sections after it).
    void definition(const QString &name, const QString &method, const QString &action,
                    const QByteArray &fields = "URL=u\r\n", const QByteArray &more = QByteArray(),
                    const QString &addUrl = QStringLiteral("http://add.example/addurl.html")) const
    {
        write(QStringLiteral("data/") + name + QStringLiteral(".lmx"),
              "[SITE]\r\nSITENAME=" + name.toUtf8() + "\r\nURL=" + addUrl.toUtf8() + "\r\nMETHOD=" + method.toUtf8()
                  + "\r\nACTION=" + action.toUtf8() + "\r\n[FIELDS]\r\n" + fields + more);
    }

private:
    QTemporaryDir m_dir;
};

// The installation's category and engine lists, and endpoints naming the
// maker's test host after the given engine lines. No settings: a first start.
class MakerBase : public BaseFolder
{
public:
    explicit MakerBase(const QByteArray &engineLines = QByteArray())
    {
        copyData({QStringLiteral("categories.lmx"), QStringLiteral("sites.lmx")});
        writeEndpoints(engineLines);
    }
};

// A MakerBase with the current data version, and settings that say the
// sign-up was done, followed by those given.
class SignedUpBase : public MakerBase
{
public:
    explicit SignedUpBase(const QByteArray &engineLines = QByteArray(), const Settings &settings = Settings())
        : MakerBase(engineLines)
    {
        writeCurrentVersion();
        storeSettings(Settings{{QStringLiteral("FirstTime"), QStringLiteral("0")}} + settings);
    }
};

// The installation's categories, engines, endpoints and data version, an
// empty sites folder, and settings that are past the first use.
class InstalledBase : public BaseFolder
{
public:
    InstalledBase()
    {
        QDir().mkpath(sites());
        copyData({QStringLiteral("categories.lmx"), QStringLiteral("sites.lmx"), QStringLiteral("endpoints.lmx"),
                  QStringLiteral("lmversion.lmx")});
        write(QStringLiteral("settings/lumaro.ini"), "[init]\r\nFirstTime=0\r\n");
    }
};

// One program start on a base folder: the settings store and the main window
// (a TForm1, or a subclass of it). The window is hidden before it goes.
template <typename Form>
class WindowOn
{
public:
    explicit WindowOn(const BaseFolder &base)
        : m_settings(std::make_unique<SettingsStore>(base.iniPath())),
          m_form(std::make_unique<Form>(base.root(), m_settings.get()))
    {
    }
    ~WindowOn()
    {
        if (m_form)
            m_form->hide();
        m_form.reset();
        m_settings.reset();
    }
    WindowOn(const WindowOn &) = delete;
    WindowOn &operator=(const WindowOn &) = delete;

    Form *operator->() const { return m_form.get(); }
    Form *get() const { return m_form.get(); }
    Ui::Form1 *ui() const { return m_form->form(); }

    // Shown and active, as the user meets it.
    bool showActive()
    {
        m_form->show();
        m_form->activateWindow();
        return QTest::qWaitForWindowActive(m_form.get());
    }

    // Closes the window as the user does; the store is released afterwards.
    void exit()
    {
        m_form->close();
        m_form.reset();
        m_settings.reset();
    }

private:
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Form> m_form;
};

using MainWindow = WindowOn<TForm1>;

// Acts on the next application-modal dialog of type T from inside its event
// loop: runs the steps once, then closes it if the steps left it open.
template <typename T>
class ModalDriver
{
public:
    using Steps = std::function<void(T *)>;

    explicit ModalDriver(Steps steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            m_timer.stop();
            m_seen = true;
            m_title = d->windowTitle();
            m_steps(d);
            if (d->isVisible()) {
                m_leftOpen = true;
                d->reject();
            }
        });
        m_timer.start();
    }
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

    bool seen() const { return m_seen; }
    bool leftOpen() const { return m_leftOpen; }   // the steps did not close it
    QString title() const { return m_title; }

private:
    Steps m_steps;
    QTimer m_timer;
    bool m_seen = false;
    bool m_leftOpen = false;
    QString m_title;
};

// The named-list dialogs (engine lists, batch lists, site profiles).
using DialogDriver = ModalDriver<NamedListDialog>;

inline void typeAndPress(NamedListDialog *d, const QString &name, QPushButton *button)
{
    d->nameBox()->setText(name);
    QTest::mouseClick(button, Qt::LeftButton);
}

inline DialogDriver::Steps pressOkWith(const QString &name)
{
    return [name](NamedListDialog *d) { typeAndPress(d, name, d->okButton()); };
}

inline DialogDriver::Steps pressDeleteWith(const QString &name)
{
    return [name](NamedListDialog *d) { typeAndPress(d, name, d->deleteButton()); };
}

// A folder snapshot without what the window itself reads and writes (its
// settings and data), for checking that nothing else changed.
inline QMap<QString, QByteArray> outsideSettingsAndData(QMap<QString, QByteArray> files)
{
    for (auto it = files.begin(); it != files.end();) {
        if (it.key().startsWith(QLatin1String("settings")) || it.key().startsWith(QLatin1String("data")))
            it = files.erase(it);
        else
            ++it;
    }
    return files;
}

// Names one byte too long for a file name (Names::MaxNameBytes is 200 UTF-8
// bytes): in single-byte and in two-byte characters.
inline QStringList tooLongNames()
{
    return {QString(201, QLatin1Char('n')), QString(101, QChar(0x00E9))};
}

// For a _data function: columns "action" (save, load, delete) and "name", a
// row for each action with each name, and one saving an empty name.
inline void refusedNameRows(const QStringList &names)
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    for (const char *action : {"save", "load", "delete"}) {
        for (const QString &name : names) {
            QString tag = name;
            tag.replace(QChar(0), QStringLiteral("<NUL>")).replace(QLatin1Char('\t'), QStringLiteral("<TAB>"));
            if (tag.size() > 40)
                tag = QStringLiteral("<%1 characters, %2 bytes>").arg(name.size()).arg(name.toUtf8().size());
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(action), tag)))
                << QString::fromLatin1(action) << name;
        }
    }
    QTest::newRow("save <empty>") << "save" << "";
}

// One engine, "Alpha", whose server on loopback takes the request and never
// answers: a run that waits for as long as the test likes.
class HangingEngine
{
public:
    // Its definition in the base folder, before the window starts.
    explicit HangingEngine(const BaseFolder &base)
    {
        server.enqueue(ScriptedReply::hang());
        base.definition(QStringLiteral("Alpha"), QStringLiteral("GET"), server.url("/add"), "URL=u\r\n", QByteArray(),
                        QStringLiteral("http://add.example/"));
    }

    // Chosen as the engine to submit, with its copy on the Submit tab.
    void choose(const MainWindow &w) const
    {
        control<QListWidget>(w.get(), "ListBox2")->addItem(QStringLiteral("Alpha"));
        w->engines()->refreshEngineCopy();
    }

    // Presses "Submit!" and, from inside the run once the request is in, runs
    // `whileWaiting` and cancels. Returns when the run has ended.
    void submit(const MainWindow &w, const std::function<void()> &whileWaiting)
    {
        TForm1 *form = w.get();
        const auto connection =
            QObject::connect(&server, &HttpServerFixture::requestReceived, form, [this, form, whileWaiting] {
                if (reached)
                    return;
                reached = true;
                running = form->runPanel()->isRunning();
                whileWaiting();
                form->runPanel()->BitBtn2Click();   // Cancel
            });
        // Should the run not notice the cancel, end the wait all the same.
        QTimer::singleShot(20000, form, [form] { form->runPanel()->BitBtn2Click(); });
        control<QAbstractButton>(form, "BitBtn1")->click();
        QObject::disconnect(connection);
    }

    HttpServerFixture server;
    bool reached = false;   // the request came in
    bool running = false;   // with the run under way
};
