#pragma once
// The editor's tests: a base folder in a temporary folder, the main window on
// it, its controls by name, and a driver for the modal dialogs its handlers
// open.
//
//   EditorBase base;
//   auto w = base.open();                         // shown, as at start-up
//   control<QLineEdit>(w.get(), "aeenginename")->setText("Probe");
//   ModalDriver<Tengineload> driver([](Tengineload *d) { ... });
//   control<QToolButton>(w.get(), "btn2")->click();   // returns when it has closed
#include "help.h"
#include "lmpro.h"
#include "messages.h"
#include "testfiles.h"
#include "urlopener.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// For initTestCase: closing the last window quits nothing, message boxes,
// opened addresses and help topics are recorded instead of shown.
inline void prepareEditor()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Lumaro Forgewright"));
    Messages::setRecording(true);
    UrlOpener::setRecording(true);
    Help::install(QStringLiteral("forgewright"));
    Help::setRecording(true);
}

inline void forgetShown()
{
    Messages::clear();
    UrlOpener::clear();
    Help::clear();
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

// The base folder of one test: empty until the test puts files into it.
class EditorBase
{
public:
    EditorBase() { forgetShown(); }
    QString path() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    void write(const QString &relative, const QByteArray &bytes) const { writeBytes(path(relative), bytes); }
    QByteArray read(const QString &relative) const { return readBytes(path(relative)); }

    // The main window on this folder, shown as at start-up.
    std::unique_ptr<Tmain> open() const
    {
        auto w = std::make_unique<Tmain>(path());
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        return w;
    }

private:
    QTemporaryDir m_dir;
};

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
    bool leftOpen() const { return m_leftOpen; }

private:
    Steps m_steps;
    QTimer m_timer;
    bool m_seen = false;
    bool m_leftOpen = false;
};
