// The Page Builder tab: the refill from the site record when the tab is
// entered, "Generate" with its checks, the file choice, the page written and
// the messages, and the forwarding box tied to its setting.
#include "workbenchfixture.h"

#include "filechooser.h"
#include "pagebuildertab.h"
#include "sitedatatab.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The two warnings that Generate can show. The "no title, home page given" row expects kNoTitle,
// so the title is checked before the home page.
const char *const kNoTitle = "You Must Enter a Site Title.";
const char *const kNoHomePage = "You Must Enter your home page, or a page this file will link to.";

// The text must match to the character, including the two spaces after "created." and the full
// path that the chooser returned.
QString createdMessage(const QString &path)
{
    return QStringLiteral("An HTML file named: ") + path
        + QStringLiteral(" has been created.  Make sure this is in a directory with your web documents and add "
                         "it to your site database for submission.");
}

// Golden pages are read from the source tree and compared byte for byte, so their line endings
// count as much as their text.
QByteArray golden(const QString &name)
{
    return readBytes(QStringLiteral(LUMARO_SOURCE_DIR "/tests/common/golden/keywordpage/") + name);
}

// Keyword edits are named pbkey1edit to pbkey16edit, so callers pass i from 1 to 16; fillGolden
// passes i + 1 for that reason.
QLineEdit *keyEdit(const MainWindow &w, int i)
{
    return control<QLineEdit>(w.get(), QStringLiteral("pbkey%1edit").arg(i));
}

// The installation's data (its maker host is the one in the golden pages) on
// a start past the first use.
struct Window
{
    // base is declared before w, so it is built first; MainWindow is constructed from it, and
    // swapping these two members would hand w an unbuilt folder.
    BaseFolder base{BaseLayout::installed()};
    MainWindow w{base};

    QLineEdit *edit(const char *name) const { return control<QLineEdit>(w.get(), QLatin1String(name)); }
    QCheckBox *forward() const { return control<QCheckBox>(w.get(), QStringLiteral("forwardcheck")); }

    // The focus moves into the Page Builder tab from the Site Data tab.
    void enterTab()
    {
        // Focus first goes into the Site Data tab's title field, so that the later focus on
        // pburledit is a move from that tab into Page Builder. QTRY_VERIFY waits until the focus
        // change has really arrived before the next step.
        auto *tabs = control<QTabWidget>(w.get(), QStringLiteral("PageControl1"));
        tabs->setCurrentWidget(control<QWidget>(w.get(), QStringLiteral("TabSheet1")));
        QLineEdit *title = edit("title");
        title->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(title->hasFocus());
        // TabSheet4 is the Page Builder page; the refill test also scans its children.
        tabs->setCurrentWidget(control<QWidget>(w.get(), QStringLiteral("TabSheet4")));
        edit("pburledit")->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(edit("pburledit")->hasFocus());
    }

    // The fields of the golden pages, typed into the tab.
    void fillGolden(bool forwarding, const QString &image)
    {
        edit("pbtitleedit")->setText(QStringLiteral("Acme Widgets"));
        edit("pbdescedit")->setText(QStringLiteral("Widgets for every purpose"));
        // There are sixteen entries, one per keyword edit. The empty strings leave gaps at
        // keywords 4, 7 to 15 and the last entry holds a space, so the golden pages cover blank
        // and spaced keywords.
        const QStringList keys = {"widgets", "gadgets", "tools", "", "parts", "spares", "", "",
                                  "",        "",        "",      "", "",      "",       "", "last one"};
        for (int i = 0; i < 16; ++i)
            keyEdit(w, i + 1)->setText(keys.at(i));
        edit("pburledit")->setText(QStringLiteral("http://www.acme.example/"));
        edit("pnimage")->setText(image);
        forward()->setChecked(forwarding);
    }

    // BitBtn7 is the Generate button. One click runs the checks, then the file chooser, then the
    // write and the message.
    void generate() { control<QAbstractButton>(w.get(), QStringLiteral("BitBtn7"))->click(); }
};

}  // namespace

class TestPageBuilder : public QObject
{
    Q_OBJECT

private slots:
    // Recording is turned on once, so chooser calls are logged in requests() and answered from
    // queueAnswer instead of a real dialog.
    void initTestCase()
    {
        prepareApplication();
        FileChooser::setRecording(true);
    }
    // Clearing here makes every test and every data row start with no leftover messages, requests
    // or queued answers.
    void init()
    {
        Messages::clear();
        FileChooser::clear();
    }

    void refillOnEnteringTheTab();
    void generate_data();
    void generate();
    void checksBeforeTheChooser_data();
    void checksBeforeTheChooser();
    void cancelWritesNothing();
    void failedWriteShowsTheError_data();
    void failedWriteShowsTheError();
    void forwardingFromTheSetting();
};

// The record holds 18 keys and two description lines. Entering the tab must copy the title, keys 1
// to 16 and the description over the stale values. It must leave the URL, image and forwarding box
// as the user set them.
void TestPageBuilder::refillOnEnteringTheTab()
{
    Window win;
    QVERIFY(win.w.showActive());
    SiteRecord site;
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("site.example/");
    site.title = QStringLiteral("Site Title");
    for (int i = 0; i < 18; ++i)
        site.keys[size_t(i)] = QStringLiteral("k%1").arg(i + 1);
    site.desc = QStringList{QStringLiteral("line one"), QStringLiteral("line two")};
    win.w->siteData()->setSiteRecord(site);

    win.edit("pbtitleedit")->setText(QStringLiteral("stale"));
    keyEdit(win.w, 1)->setText(QStringLiteral("stale"));
    win.edit("pburledit")->setText(QStringLiteral("http://home.example/"));
    win.edit("pnimage")->setText(QStringLiteral("pic.gif"));
    win.forward()->setChecked(true);

    win.enterTab();
    QCOMPARE(win.edit("pbtitleedit")->text(), QStringLiteral("Site Title"));
    for (int i = 1; i <= 16; ++i)
        QCOMPARE(keyEdit(win.w, i)->text(), QStringLiteral("k%1").arg(i));
    // The two description lines come back joined by a single space: "line one" + " " + "line two".
    QCOMPARE(win.edit("pbdescedit")->text(), QStringLiteral("line one line two"));
    QCOMPARE(win.edit("pburledit")->text(), QStringLiteral("http://home.example/"));
    QCOMPARE(win.edit("pnimage")->text(), QStringLiteral("pic.gif"));
    QVERIFY(win.forward()->isChecked());
    // Keywords 17 and 18 are not used.
    const auto edits = control<QWidget>(win.w.get(), QStringLiteral("TabSheet4"))->findChildren<QLineEdit *>();
    for (const QLineEdit *e : edits)
        QVERIFY(e->text() != QLatin1String("k17") && e->text() != QLatin1String("k18"));

    // Edits made on the tab go when it is entered again; the others stay.
    win.edit("pbtitleedit")->setText(QStringLiteral("changed here"));
    win.edit("pburledit")->setText(QStringLiteral("http://other.example/"));
    win.enterTab();
    QCOMPARE(win.edit("pbtitleedit")->text(), QStringLiteral("Site Title"));
    QCOMPARE(win.edit("pburledit")->text(), QStringLiteral("http://other.example/"));
    // The refill itself must never raise a message box.
    QVERIFY(Messages::shownTexts().isEmpty());
}

// The four rows cover both forwarding settings with and without an image. Each row is compared
// with its own golden file.
void TestPageBuilder::generate_data()
{
    QTest::addColumn<bool>("forwarding");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("file");
    QTest::newRow("forward, image") << true << "logo.gif"
                                    << "forward_image.htm";
    QTest::newRow("forward, no image") << true << ""
                                       << "forward_noimage.htm";
    QTest::newRow("no forward, image") << false << "logo.gif"
                                       << "noforward_image.htm";
    QTest::newRow("no forward, no image") << false << ""
                                          << "noforward_noimage.htm";
}

void TestPageBuilder::generate()
{
    QFETCH(bool, forwarding);
    QFETCH(QString, image);
    QFETCH(QString, file);

    Window win;
    win.fillGolden(forwarding, image);
    // The pages folder is created first so that the older page can be written at the path the
    // chooser will return.
    const QString path = win.base.path(QStringLiteral("pages/siteindex.htm"));
    QDir().mkpath(win.base.path(QStringLiteral("pages")));
    // The old file is 10000 bytes of 'x'. The exact comparison below fails if any of those bytes
    // survive, so the write must replace the file rather than overwrite only its start.
    writeBytes(path, QByteArray(10000, 'x'));  // an older, longer page
    FileChooser::queueAnswer(path);
    win.generate();

    // Exactly one save dialog is expected, with this title, filter, default suffix and suggested
    // name.
    const QList<FileChooser::Request> asked = FileChooser::requests();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.at(0).save);
    QCOMPARE(asked.at(0).title, QStringLiteral("Save Page to your Web Server"));
    QCOMPARE(asked.at(0).filter, QStringLiteral("HTML files|*.HTM;*.HTML"));
    QCOMPARE(asked.at(0).defaultSuffix, QStringLiteral("HTM"));
    QCOMPARE(asked.at(0).fileName, QStringLiteral("siteindex.htm"));

    QCOMPARE(readBytes(path), golden(file));
    // There is one Information box, and its text names the path that was chosen.
    QCOMPARE(Messages::shownTexts(), QStringList{createdMessage(path)});
    QCOMPARE(Messages::shown().at(0).icon, QMessageBox::Information);
}

void TestPageBuilder::checksBeforeTheChooser_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("homeUrl");
    QTest::addColumn<QString>("message");
    QTest::newRow("no title") << ""
                              << "http://" << kNoTitle;
    QTest::newRow("no title, home page given") << ""
                                               << "http://a.example/" << kNoTitle;
    QTest::newRow("home page at its default") << "Title"
                                              << "http://" << kNoHomePage;
    QTest::newRow("empty home page") << "Title"
                                     << "" << kNoHomePage;
}

void TestPageBuilder::checksBeforeTheChooser()
{
    QFETCH(QString, title);
    QFETCH(QString, homeUrl);
    QFETCH(QString, message);

    Window win;
    win.fillGolden(true, QString());
    win.edit("pbtitleedit")->setText(title);
    win.edit("pburledit")->setText(homeUrl);
    // A snapshot of the whole base folder is taken before Generate. The queued answer must stay
    // unused: no chooser request and an unchanged folder prove that the checks stop before the
    // chooser.
    const auto before = snapshot(win.base.root());
    FileChooser::queueAnswer(win.base.path(QStringLiteral("page.htm")));
    win.generate();
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    QVERIFY(FileChooser::requests().isEmpty());
    QCOMPARE(snapshot(win.base.root()), before);
}

// An empty chooser answer stands for Cancel. The chooser is still asked once, but no message
// appears and no file is written.
void TestPageBuilder::cancelWritesNothing()
{
    Window win;
    win.fillGolden(false, QString());
    const auto before = snapshot(win.base.root());
    FileChooser::queueAnswer(QString());
    win.generate();
    QCOMPARE(FileChooser::requests().size(), 1);
    QVERIFY(Messages::shownTexts().isEmpty());
    QCOMPARE(snapshot(win.base.root()), before);
}

void TestPageBuilder::failedWriteShowsTheError_data()
{
    // The write fails in two ways: the target folder is a regular file, or the process file-size
    // limit is 1024 bytes.
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("folder is a file") << false;
    QTest::newRow("disk full") << true;
}

void TestPageBuilder::failedWriteShowsTheError()
{
    QFETCH(bool, diskFull);
    Window win;
    win.fillGolden(true, QStringLiteral("logo.gif"));
    const QByteArray old = "<html>the page as it was</html>\r\n";
    QString path;
    if (diskFull) {
        path = win.base.path(QStringLiteral("siteindex.htm"));
        writeBytes(path, old);
    } else {
        // "afile" is a plain file, so "afile/siteindex.htm" cannot be created.
        win.base.write(QStringLiteral("afile"), "x");
        path = win.base.path(QStringLiteral("afile/siteindex.htm"));
    }
    FileChooser::queueAnswer(path);
    {
        // The limit is scoped to this block, so it is lifted right after Generate and the checks
        // below can read files. RLIM_INFINITY leaves the other row without any limit.
        FileSizeLimit limit(diskFull ? 1024 : RLIM_INFINITY);
        win.generate();
    }
    QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Cannot create file ") + path});
    QCOMPARE(Messages::shown().at(0).icon, QMessageBox::Critical);
    // With the disk full the previous page must survive intact, so the failed write may not leave
    // it truncated.
    if (diskFull)
        QCOMPARE(readBytes(path), old);
    else
        QCOMPARE(win.base.read(QStringLiteral("afile")), QByteArray("x"));
}

// The forwarding box takes its state from PBForward at start-up ("1" ticks it). Unticking it and
// exiting stores "0", which a new window then picks up.
void TestPageBuilder::forwardingFromTheSetting()
{
    BaseFolder base{BaseLayout::installed()};
    base.storeSettings({{QStringLiteral("PBForward"), QStringLiteral("1")}});
    {
        // The window lives in an inner block so that exit() and destruction finish before the
        // stored settings are read.
        MainWindow w(base);
        auto *forward = control<QCheckBox>(w.get(), QStringLiteral("forwardcheck"));
        QVERIFY(forward->isChecked());
        control<QLineEdit>(w.get(), QStringLiteral("pbtitleedit"))->setText(QStringLiteral("T"));
        control<QLineEdit>(w.get(), QStringLiteral("pburledit"))->setText(QStringLiteral("http://a.example/"));
        FileChooser::queueAnswer(base.path(QStringLiteral("p.htm")));
        control<QAbstractButton>(w.get(), QStringLiteral("BitBtn7"))->click();
        // With forwarding on, the page holds a script line sending the browser to the home page,
        // with CRLF on both sides.
        QVERIFY(base.read(QStringLiteral("p.htm")).contains("\r\nwindow.location=\"http://a.example/\";\r\n"));
        forward->setChecked(false);
        w.exit();
    }
    QCOMPARE(base.storedSettings().value(QStringLiteral("PBForward")), QStringLiteral("0"));
    MainWindow again(base);
    QVERIFY(!control<QCheckBox>(again.get(), QStringLiteral("forwardcheck"))->isChecked());
}

QTEST_MAIN(TestPageBuilder)
#include "tst_pagebuilder.moc"
