/*
 * Keeps one help state per process: the installed program, its context-to-page map read lazily
 * from map.txt, the F1 filter flag, recording data and a single reusable help window. F1 presses
 * reach an application-wide filter, which finds the context with contextFor and calls showContext;
 * that builds or reuses the window and points its browser at the page's resource URL. The browser
 * resolves every link and resource itself and refuses anything outside the program's resource
 * folder. install must run first for F1 to work, and it reloads the map when the program changes.
 */
#include "help.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

// The pages are compiled into this static library; a library's resources
// must be registered by hand or the linker may drop them.
static void registerHelpResources()
{
    // The lambda runs only once, on the first call, however often the map is reloaded.
    static const bool done = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

const char kContextProperty[] = "helpContext";
const char kContents[] = "index.html";

// Shows pages of one program's help set and nothing else: links that lead
// out of it (web addresses, local files) are not followed, and no resource
// is loaded from anywhere but the set itself.
class HelpBrowser : public QTextBrowser
{
public:
    HelpBrowser(const QString &root, QWidget *parent) : QTextBrowser(parent), m_root(root)
    {
        setObjectName(QStringLiteral("helpBrowser"));
        setOpenExternalLinks(false);
        setOpenLinks(true);
        setSearchPaths({QLatin1Char(':') + m_root});
    }

    // Every image, style sheet or page the document asks for is resolved and checked first; pages
    // and style sheets come back as text, anything else as raw bytes.
    QVariant loadResource(int type, const QUrl &name) override
    {
        const QUrl url = resolved(name);
        if (!inHelpSet(url))
            return QVariant();
        QFile f(QLatin1Char(':') + url.path());
        if (!f.open(QIODevice::ReadOnly))
            return QVariant();
        const QByteArray bytes = f.readAll();
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(bytes);
        return bytes;
    }

protected:
    // A link leading out of the set is dropped, so the page shown stays as it was.
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override
    {
        const QUrl url = resolved(name);
        if (inHelpSet(url))
            QTextBrowser::doSetSource(url, type);
    }

private:
    // Relative names resolve against the page on show, or against the root before any page is
    // shown, e.g. "tips.html" from "qrc:/help/x/index.html" gives "qrc:/help/x/tips.html".
    QUrl resolved(const QUrl &name) const
    {
        if (name.isRelative()) {
            const QUrl base = source().isEmpty() ? QUrl(QStringLiteral("qrc:") + m_root) : source();
            return base.resolved(name);
        }
        return name;
    }

    bool inHelpSet(const QUrl &url) const
    {
        // A path under the root that climbs out again with "/../" is refused as well.
        return url.scheme() == QLatin1String("qrc") && url.host().isEmpty() && url.path().startsWith(m_root)
            && !url.path().contains(QLatin1String("/../"));
    }

    QString m_root;  // "/help/<program>/"
};

struct State
{
    QString program = QStringLiteral("lumaro");
    QMap<int, QString> map;
    // Set before the file is read, so a missing map stays empty instead of being read again on
    // every lookup.
    bool mapLoaded = false;
    bool filterInstalled = false;
    bool recording = false;
    QList<int> shown;
    QPointer<QDialog> window;
};

State &state()
{
    static State s;
    return s;
}

QString helpRoot()
{
    return QStringLiteral("/help/%1/").arg(state().program);
}

void loadMap()
{
    registerHelpResources();
    State &s = state();
    s.map.clear();
    s.mapLoaded = true;
    QFile f(QLatin1Char(':') + helpRoot() + QStringLiteral("map.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines that start with it.
        if (eq <= 0)
            continue;
        bool ok = false;
        const int context = line.left(eq).trimmed().toInt(&ok);
        const QString page = line.mid(eq + 1).trimmed();
        // Context 0 stands for the contents page and is never mapped; for example "12 =
        // tools.html#grid" maps 12 to "tools.html#grid".
        if (ok && context != 0 && !page.isEmpty())
            s.map.insert(context, page);
    }
}

const QMap<int, QString> &contextMap()
{
    State &s = state();
    if (!s.mapLoaded)
        loadMap();
    return s.map;
}

QString windowTitle()
{
    const QString program = state().program;
    if (program == QLatin1String("forgewright"))
        return QStringLiteral("Lumaro Forgewright Help");
    if (program == QLatin1String("lumaro"))
        return QStringLiteral("Lumaro Help");
    return program + QStringLiteral(" Help");
}

QDialog *makeWindow(QWidget *owner)
{
    // A separate top-level window that stays open beside its owner without blocking it.
    auto *dlg = new QDialog(owner, Qt::Window);
    dlg->setObjectName(QStringLiteral("helpWindow"));
    dlg->setWindowTitle(windowTitle());
    dlg->setModal(false);
    auto *layout = new QVBoxLayout(dlg);
    auto *browser = new HelpBrowser(helpRoot(), dlg);
    layout->addWidget(browser, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dlg);
    // Close only hides the window, so showContext can reuse it with its browser.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::hide);
    layout->addWidget(buttons);
    dlg->resize(640, 520);
    return dlg;
}

// F1 anywhere in the application: the topic of the focused widget or of the
// nearest enclosing one inside its window that carries a context.
class F1Filter : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // F1 with any modifier other than the keypad one is left to the widgets.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // Held-down F1 repeats are swallowed without reloading the page.
        if (key->isAutoRepeat())
            return true;
        // Falls back to the watched object, and then to the active window, when nothing has focus.
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = qobject_cast<QWidget *>(watched);
        if (!target)
            target = QApplication::activeWindow();
        Help::showContext(target, Help::contextFor(target));
        return true;
    }
};

}  // namespace

namespace Help {

void setHelpContext(QWidget *w, int context)
{
    if (w)
        w->setProperty(kContextProperty, context);
}

int helpContext(const QWidget *w)
{
    return w ? w->property(kContextProperty).toInt() : 0;
}

int contextFor(const QWidget *w)
{
    // Up through the parents, but not past the widget's own window: a dialog
    // does not borrow the topic of the window that opened it.
    for (; w; w = w->parentWidget()) {
        const int context = helpContext(w);
        if (context != 0)
            return context;
        if (w->isWindow())
            break;
    }
    return 0;
}

void install(const QString &program)
{
    State &s = state();
    const QString name = program.trimmed().toLower();
    // Switching programs reloads the map and discards the window, whose browser is bound to the
    // old program's root. An empty name falls back to the default program.
    if (name != s.program || !s.mapLoaded) {
        s.program = name.isEmpty() ? QStringLiteral("lumaro") : name;
        loadMap();
        if (s.window) {
            s.window->hide();
            s.window->deleteLater();
            s.window = nullptr;
        }
    }
    // The filter is made once and owned by the application object; without an application object,
    // F1 stays unhandled until a later call.
    if (!s.filterInstalled && qApp) {
        auto *filter = new F1Filter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
        s.filterInstalled = true;
    }
}

QString program()
{
    return state().program;
}

QMap<int, QString> map()
{
    return contextMap();
}

QString pageFor(int context)
{
    if (context == 0)
        return QString::fromLatin1(kContents);
    // Numbers missing from the map fall back to the contents page too.
    return contextMap().value(context, QString::fromLatin1(kContents));
}

QUrl urlFor(int context)
{
    return QUrl(QStringLiteral("qrc:") + helpRoot() + pageFor(context));
}

void showContext(QWidget *parent, int context)
{
    State &s = state();
    if (s.recording) {
        s.shown.append(context);
        return;
    }
    // While a modal dialog is up, only a window that it owns takes input.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner && parent)
        owner = parent->window();
    // The window's parent is fixed when it is made, so a change of owner means a new window under
    // the current owner.
    if (s.window && s.window->parentWidget() != owner) {
        s.window->hide();
        s.window->deleteLater();
        s.window = nullptr;
    }
    if (!s.window)
        s.window = makeWindow(owner);
    // Looked up by the object name set in HelpBrowser's constructor.
    if (auto *browser = s.window->findChild<QTextBrowser *>(QStringLiteral("helpBrowser")))
        browser->setSource(urlFor(context));
    s.window->show();
    s.window->raise();
    s.window->activateWindow();
}

void showContents(QWidget *parent)
{
    showContext(parent, 0);
}

QDialog *window()
{
    return state().window.data();
}

void setRecording(bool on)
{
    state().recording = on;
}

QList<int> shownContexts()
{
    return state().shown;
}

void clear()
{
    state().shown.clear();
}

}  // namespace Help
