#pragma once
// The main window's tests: a base folder in a temporary folder, the window on
// it, the window's controls by name, and a driver for the modal dialogs its
// handlers open.
//
//   BaseFolder base(BaseLayout::installed());  // data/, sites/ and the settings
//   MainWindow w(base);
//   QVERIFY(w.showActive());
//   DialogDriver driver(pressOkWith("Mine"));   // acts on the next list dialog
//   w.ui()->TransparentButton4->click();        // returns when it has closed
//   QVERIFY(driver.seen());
//   QCOMPARE(readBytes(base.path("sites/englist.lmx")), crlf({"Mine"}));
#include "basefolder.h"
#include "httpserverfixture.h"
#include "maillistform.h"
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
#include "ui_submitUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QListView>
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

// For initTestCase: closing the last window quits nothing (a quit would end
// every event loop, the ones of modal dialogs too), the settings know the
// program's name, and message boxes are recorded instead of shown.
inline void prepareApplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    Messages::setRecording(true);
    Tmaillist::setRecording(true);  // the first-use sign-up shows nothing
}

// A control of a window by its object name; a missing one ends the program
// with its name, since nothing after it could be checked.
template <typename T> T *control(const QObject *window, const QString &name)
{
    T *w = window->findChild<T *>(name);
    if (!w)
        qFatal("control %s (%s) not found", qPrintable(name), T::staticMetaObject.className());
    return w;
}

// The texts of a list's rows, in order, as its view shows them (a list
// widget or a list view on a model).
inline QStringList listItems(const QListView *list)
{
    QStringList items;
    const QAbstractItemModel *model = list->model();
    for (int i = 0; i < model->rowCount(list->rootIndex()); ++i)
        items << model->index(i, list->modelColumn(), list->rootIndex()).data(Qt::DisplayRole).toString();
    return items;
}

// One program start on a base folder: the settings store and the main window
// (a TForm1, or a subclass of it). The window is hidden before it goes.
template <typename Form> class WindowOn
{
public:
    explicit WindowOn(const BaseFolder &base)
        : m_settings(std::make_unique<SettingsStore>(base.iniPath())),
          m_form(std::make_unique<Form>(base.root(), m_settings.get()))
    {}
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
template <typename T> class ModalDriver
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
    bool leftOpen() const { return m_leftOpen; }  // the steps did not close it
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
        w.ui()->ListBox2->addItem(QStringLiteral("Alpha"));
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
                form->runPanel()->BitBtn2Click();  // Cancel
            });
        // Should the run not notice the cancel, end the wait all the same.
        QTimer::singleShot(20000, form, [form] { form->runPanel()->BitBtn2Click(); });
        form->form()->BitBtn1->click();
        QObject::disconnect(connection);
    }

    HttpServerFixture server;
    bool reached = false;  // the request came in
    bool running = false;  // with the run under way
};
