// The main window's start-up, settings, shutdown and proxy options, and the
// splash window. Every case works on its own temporary base folder and an INI
// file in place of the user's settings.
#include "workbenchfixture.h"
#include "ui_submitUnit.h"

#include "help.h"
#include "httpclient.h"
#include "httpserverfixture.h"
#include "messages.h"
#include "plainlist.h"
#include "settingsstore.h"
#include "splash.h"
#include "submitUnit.h"
#include "urlopener.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The exact texts start-up shows when a data list is missing; missingDataList compares
// Messages::shownTexts() against them, so any wording change must be made here as well.
const char *kMissingCategories = "Category Data Missing - Please Re-Install Lumaro";
const char *kMissingEngines = "Search Engine Index Missing - Please Re-Install or update datafiles.";

// Builds the one-time outdated-version notice for a given version text. With an empty version, as
// in the "no file" row of versionNotice_data, the sentence reads "... to get version .  This
// message ...", so the empty case is still a full, exact string.
QString noticeFor(const QString &version)
{
    return QStringLiteral("You are running an outdated version of Lumaro.  Please visit Quillmark HQ at http://")
        + QLatin1String(kMaker) + QStringLiteral(" to get version ") + version
        + QStringLiteral(".  This message will display only once.");
}

// The value a control shows, as text: check boxes "1" / "0".
QString valueOf(const QObject *window, const QString &name)
{
    // findChild searches the whole window tree by object name, so the names used here are the .ui
    // object names such as "embername" or "key18", not labels.
    QObject *o = window->findChild<QObject *>(name);
    if (auto *e = qobject_cast<QLineEdit *>(o))
        return e->text();
    // A combo box is read through currentText(), which covers both a chosen item and text typed
    // into an editable box; the time-out and scheme boxes are read this way.
    if (auto *c = qobject_cast<QComboBox *>(o))
        return c->currentText();
    if (auto *b = qobject_cast<QCheckBox *>(o))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *m = qobject_cast<QPlainTextEdit *>(o))
        return m->toPlainText();
    // qFatal ends the run, so a misspelled or unsupported control name stops the test instead of
    // passing by comparing against an empty string.
    qFatal("control %s not found or of an unexpected kind", qPrintable(name));
    return QString();
}

void setValue(const QObject *window, const QString &name, const QString &value)
{
    // This mirrors valueOf: the same four control kinds, and check boxes take "1" as ticked and
    // any other text as unticked.
    QObject *o = window->findChild<QObject *>(name);
    if (auto *e = qobject_cast<QLineEdit *>(o))
        e->setText(value);
    else if (auto *c = qobject_cast<QComboBox *>(o))
        c->setEditText(value);
    else if (auto *b = qobject_cast<QCheckBox *>(o))
        b->setChecked(value == QLatin1String("1"));
    else if (auto *m = qobject_cast<QPlainTextEdit *>(o))
        m->setPlainText(value);
    else
        qFatal("control %s not found or of an unexpected kind", qPrintable(name));
}

// The exact bytes expected in sites/last.lmx after fillKnownSite and exit: CRLF line ends, all 18
// KEY lines present even when empty, and the letter case of each key as written. The two-line
// description "Fine goods\nsince 1999" is saved as one line with a trailing space.
const QByteArray kKnownLastSite =
    "[LastSaved]\r\n"
    "FORWARD=https://\r\n"
    "URL=example.org/shop\r\n"
    "TITLE=Example Shop\r\n"
    "desc=Fine goods since 1999 \r\n"
    "CATEGORY=Shopping\r\n"
    "KEY1=shop\r\nKEY2=goods\r\nKEY3=\r\nKEY4=\r\nKEY5=\r\nKEY6=\r\nKEY7=\r\nKEY8=\r\nKEY9=\r\n"
    "KEY10=\r\nKEY11=\r\nKEY12=\r\nKEY13=\r\nKEY14=\r\nKEY15=\r\nKEY16=\r\nKEY17=\r\nKEY18=last word\r\n"
    "NAME=Ann Smith\r\n"
    "COMPANY=Example Ltd\r\n"
    "CITY=Leeds\r\n"
    "COUNTRY=UK\r\n"
    "email=ann@example.org\r\n"
    "address=1 High St\r\n"
    "state=WY\r\n"
    "zip=LS1 1AA\r\n"
    "phone=0113 000\r\n"
    "fax=0113 001\r\n";

// Fills every site-record control with known values so the saved file can be compared byte for
// byte with kKnownLastSite.
void fillKnownSite(const QObject *w)
{
    control<QComboBox>(w, "url1")->setEditText(QStringLiteral("https://"));
    QList<QPair<QString, QString>> values = {{"url2", "example.org/shop"},
                                             {"title", "Example Shop"},
                                             {"desc", "Fine goods\nsince 1999"},
                                             {"category", "Shopping"}};
    // All 18 keyword edits are cleared first, then key1, key2 and key18 are filled by the later
    // entries. Because the list is applied in order, the later values win, and no keyword keeps
    // text left from start-up.
    for (int i = 1; i <= 18; ++i)
        values.append({QStringLiteral("key%1").arg(i), QString()});
    values += {{"key1", "shop"},           {"key2", "goods"}, {"key18", "last word"}, {"name", "Ann Smith"},
               {"company", "Example Ltd"}, {"city", "Leeds"}, {"country", "UK"},      {"email", "ann@example.org"},
               {"address", "1 High St"},   {"state", "WY"},   {"zip", "LS1 1AA"},     {"phone", "0113 000"},
               {"fax", "0113 001"}};
    for (const auto &v : values)
        setValue(w, v.first, v.second);
}

// The 23 setting names exit writes, in the letter case it writes them. settingsWrittenAtExit
// expects exactly this set, with no extra copies under other cases.
const QStringList kWrittenSettings = {"EmberName",     "EmberURL",    "Proxy",       "ProxyServer", "ProxyPort",
                                      "HTTPTimeOut",   "FirstTime",   "AutoMail",    "AutoHTML",    "AutoText",
                                      "PBForward",     "SMTPServer",  "EMAILaddr",   "EMAILFrom",   "EMAILSubject",
                                      "WAVSubmission", "WAVSiteRun",  "WAVComplete", "WAVFailure",  "SubmissionWAV",
                                      "SiteRunWAV",    "CompleteWAV", "FailureWAV"};

}  // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all cases. URL opening and help are switched to recording so menuItems can
    // read back what was opened instead of launching anything.
    void initTestCase()
    {
        prepareApplication();
        UrlOpener::setRecording(true);
        Help::setRecording(true);
    }
    // Runs before each case, so every case sees only its own messages, opened URLs and help
    // contexts.
    void init()
    {
        Messages::clear();
        UrlOpener::clear();
        Help::clear();
    }

    void windowFrame();

    void freshStartDefaults_data();
    void freshStartDefaults();
    void freshStartAndRestart();

    void storedSettings_data();
    void storedSettings();
    void badStoredProxyPort_data();
    void badStoredProxyPort();

    void missingDataList_data();
    void missingDataList();

    void versionNotice_data();
    void versionNotice();

    void settingsWrittenAtExit();
    void lastSiteAndMessageAtExit();
    void descriptionStableAcrossRestarts();
    void schemeShownOnFirstShow_data();
    void schemeShownOnFirstShow();
    void failedWriteAtExit();

    void engineListWithCustomEngines();

    void storedProxy_data();
    void storedProxy();
    void proxyCheckAndServer();
    void proxyPortEdit_data();
    void proxyPortEdit();
    void proxyReachesTheWire();

    void menuItems();

    void splashWindow();
};

// Checks the fixed window frame and the state right after construction, with no settings stored.
void TestStartup::windowFrame()
{
    BaseFolder base(BaseLayout::firstUse());
    MainWindow s(base);
    TForm1 *w = s.get();
    // Equal minimum and maximum sizes mean the window cannot be resized, which matches the absent
    // maximize button.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w->windowIcon().isNull());
    QCOMPARE(w->windowTitle(), QStringLiteral("Lumaro(tm) 2.40"));

    // The program folder is the base folder's root with a trailing slash, so relative data paths
    // can be appended to it directly.
    QCOMPARE(w->progdir(), base.root() + QLatin1Char('/'));
    QCOMPARE(w->HTTP1->userAgent(), QStringLiteral("Lumaro"));
    QCOMPARE(w->HTTP2->userAgent(), QStringLiteral("Lumaro"));
    // HTTP1 and HTTP2 are two separate client objects; the proxy cases below check that each one
    // receives the proxy settings.
    QVERIFY(w->HTTP1 != w->HTTP2);
    // HTTP1 reports a time-out of 0 here, even though the time-out box shows 60 on a fresh start
    // (see freshStartDefaults).
    QCOMPARE(w->HTTP1->timeout(), 0);
    QVERIFY(!w->state().autorunflag);
    QVERIFY(w->startupComplete());
}

// A first start: no settings, no last site, no custom message, both lists.
void TestStartup::freshStartDefaults_data()
{
    // One row per control: its object name and the text valueOf should read on a first start, with
    // no settings and no saved site.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // On a fresh start the report name and URL are filled, the mail sender name and subject have
    // defaults, every check box is unticked, and every other text is empty.
    QTest::newRow("name on reports") << "embername"
                                     << "Lumaro";
    QTest::newRow("url on reports") << "emberurl" << QStringLiteral("http://%1/home.htm").arg(kMaker);
    QTest::newRow("proxy box") << "proxycheck"
                               << "0";
    QTest::newRow("proxy server") << "proxyserver"
                                  << "";
    QTest::newRow("proxy port") << "proxyport"
                                << "80";
    QTest::newRow("time-out") << "timeoutcb"
                              << "60";
    QTest::newRow("auto e-mail") << "emailcheck"
                                 << "0";
    QTest::newRow("auto html") << "htmlcheck"
                               << "0";
    QTest::newRow("auto text") << "textcheck"
                               << "0";
    QTest::newRow("auto-forward") << "forwardcheck"
                                  << "0";
    QTest::newRow("smtp server") << "smtpserv"
                                 << "";
    QTest::newRow("mail from address") << "fromaddr"
                                       << "";
    QTest::newRow("mail from name") << "emailfrom"
                                    << "Lumaro by Quillmark HQ";
    QTest::newRow("subject") << "emailsubj"
                             << "Lumaro Report";
    QTest::newRow("wav submission box") << "subwavchk"
                                        << "0";
    QTest::newRow("wav site run box") << "sitewavchk"
                                      << "0";
    QTest::newRow("wav complete box") << "completewavchk"
                                      << "0";
    QTest::newRow("wav failure box") << "failwavchk"
                                     << "0";
    QTest::newRow("wav submission") << "subwav"
                                    << "";
    QTest::newRow("wav site run") << "sitewav"
                                  << "";
    QTest::newRow("wav complete") << "completewav"
                                  << "";
    QTest::newRow("wav failure") << "failwav"
                                 << "";
    // The site record: empty everywhere; the scheme box gets its text only
    // once the window is shown.
    QTest::newRow("scheme before show") << "url1"
                                        << "";
    QTest::newRow("page") << "url2"
                          << "";
    QTest::newRow("full url") << "url"
                              << "";
    QTest::newRow("title") << "title"
                           << "";
    QTest::newRow("description") << "desc"
                                 << "";
    QTest::newRow("category text") << "category"
                                   << "";
    // addRow formats the row name, so this adds 18 rows "key 1" to "key 18", each expecting an
    // empty edit.
    for (int i = 1; i <= 18; ++i)
        QTest::addRow("key %d", i) << QStringLiteral("key%1").arg(i) << "";
    // The contact edits use their object names as row names.
    for (const char *edit : {"name", "email", "company", "address", "city", "state", "zip", "country", "phone", "fax"})
        QTest::newRow(edit) << edit << "";
    QTest::newRow("custom message") << "custmemo"
                                    << "";
}

// Builds a fresh window for each row, so every value is read straight after start-up and before
// the window is ever shown.
void TestStartup::freshStartDefaults()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    BaseFolder base(BaseLayout::firstUse());
    MainWindow s(base);
    QCOMPARE(valueOf(s.get(), name), expected);
}

void TestStartup::freshStartAndRestart()
{
    BaseFolder base(BaseLayout::firstUse());
    // A version file naming 2.40 makes this first start show the outdated-version notice for 2.40;
    // the second start checks that it does not appear again.
    base.write(QStringLiteral("data/lmversion.lmx"), "[VERSION]\r\nversion=2.40\r\n");
    {
        MainWindow s(base);
        QVERIFY(s->startupComplete());
        QCOMPARE(Messages::shownTexts(), QStringList{noticeFor(QStringLiteral("2.40"))});
        // With no stored settings the window treats the run as a first use.
        QVERIFY(s->firstTime());
        // The proxy server and port edits stay disabled while the proxy box is unticked, which is
        // its default.
        QVERIFY(!s.ui()->proxyserver->isEnabled());
        QVERIFY(!s.ui()->proxyport->isEnabled());
        // isradio is checked only once the search engine choice, which follows the lists, has run;
        // missingDataList checks the opposite when start-up stops early.
        QVERIFY(s.ui()->isradio->isChecked());

        // The category combo holds one entry per line of data/categories.lmx, and ListBox1 one per
        // line of data/sites.lmx.
        const QStringList categories = PlainList::read(base.path(QStringLiteral("data/categories.lmx")));
        QCOMPARE(s.ui()->category->count(), categories.size());
        QCOMPARE(listItems(s.ui()->ListBox1).size(),
                 PlainList::read(base.path(QStringLiteral("data/sites.lmx"))).size());

        s->show();
        QCOMPARE(s.ui()->url1->currentText(), QStringLiteral("http://"));
        // exit runs the shutdown. The checks after the block show that it creates both site files
        // and stores FirstTime as "0".
        s.exit();
    }
    QVERIFY(base.exists(QStringLiteral("sites/custmsg.lmx")));
    QVERIFY(base.exists(QStringLiteral("sites/last.lmx")));
    QCOMPARE(base.storedSettings().value(QStringLiteral("FirstTime")), QStringLiteral("0"));

    // Messages are cleared so that the second start's check covers that start alone.
    Messages::clear();
    MainWindow again(base);
    QVERIFY(again->startupComplete());
    QVERIFY(!again->firstTime());
    // No notice this time: the first start rewrote the version file, and FirstTime is now "0".
    QCOMPARE(Messages::shownTexts(), QStringList());
}

// Stored values under names in other letter case; whole numbers in hex.
void TestStartup::storedSettings_data()
{
    // Each row stores one setting under a name in a letter case other than the one exit writes,
    // and names the control that must show it.
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedValue");
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name on reports") << "EMBERNAME"
                                     << "Acme Reports"
                                     << "embername"
                                     << "Acme Reports";
    QTest::newRow("url on reports") << "EmberUrl"
                                    << "http://acme.test/"
                                    << "emberurl"
                                    << "http://acme.test/";
    // Whole numbers may be written in hex: "0x1" ticks the box just as "1" does.
    QTest::newRow("proxy 0x1") << "proxy"
                               << "0x1"
                               << "proxycheck"
                               << "1";
    QTest::newRow("proxy 1") << "PROXY"
                             << "1"
                             << "proxycheck"
                             << "1";
    // Only the value 1 ticks a box. "2", "yes" here and "-1" in the wav-complete row all leave it
    // unticked.
    QTest::newRow("proxy 2") << "Proxy"
                             << "2"
                             << "proxycheck"
                             << "0";
    QTest::newRow("proxy no number") << "Proxy"
                                     << "yes"
                                     << "proxycheck"
                                     << "0";
    QTest::newRow("proxy server") << "proxyserver"
                                  << "gate.test"
                                  << "proxyserver"
                                  << "gate.test";
    QTest::newRow("proxy port") << "PROXYPORT"
                                << "3128"
                                << "proxyport"
                                << "3128";
    // Both time-out rows expect the stored text back unchanged in the combo box.
    QTest::newRow("time-out listed") << "httptimeout"
                                     << "25"
                                     << "timeoutcb"
                                     << "25";
    QTest::newRow("time-out typed") << "HTTPTIMEOUT"
                                    << "33"
                                    << "timeoutcb"
                                    << "33";
    QTest::newRow("auto e-mail 0x1") << "automail"
                                     << "0x1"
                                     << "emailcheck"
                                     << "1";
    QTest::newRow("auto html 1") << "AUTOHTML"
                                 << "1"
                                 << "htmlcheck"
                                 << "1";
    QTest::newRow("auto text 0") << "autotext"
                                 << "0"
                                 << "textcheck"
                                 << "0";
    QTest::newRow("auto-forward 0x1") << "pbforward"
                                      << "0x1"
                                      << "forwardcheck"
                                      << "1";
    QTest::newRow("smtp server") << "smtpserver"
                                 << "mail.test"
                                 << "smtpserv"
                                 << "mail.test";
    QTest::newRow("mail address") << "emailADDR"
                                  << "me@acme.test"
                                  << "fromaddr"
                                  << "me@acme.test";
    QTest::newRow("mail from") << "emailfrom"
                               << "Acme"
                               << "emailfrom"
                               << "Acme";
    // An empty stored sender name stays empty rather than falling back to the fresh-start default.
    QTest::newRow("mail from empty") << "EMAILFROM"
                                     << ""
                                     << "emailfrom"
                                     << "";
    QTest::newRow("subject") << "EmailSubject"
                             << "Weekly"
                             << "emailsubj"
                             << "Weekly";
    QTest::newRow("wav submission box") << "wavsubmission"
                                        << "0x1"
                                        << "subwavchk"
                                        << "1";
    QTest::newRow("wav site run box") << "WAVSITERUN"
                                      << "1"
                                      << "sitewavchk"
                                      << "1";
    QTest::newRow("wav complete box") << "wavcomplete"
                                      << "-1"
                                      << "completewavchk"
                                      << "0";
    QTest::newRow("wav failure box") << "WavFailure"
                                     << "1"
                                     << "failwavchk"
                                     << "1";
    QTest::newRow("wav submission") << "submissionwav"
                                    << "/snd/a.wav"
                                    << "subwav"
                                    << "/snd/a.wav";
    QTest::newRow("wav site run") << "SITERUNWAV"
                                  << "/snd/b.wav"
                                  << "sitewav"
                                  << "/snd/b.wav";
    QTest::newRow("wav complete") << "completeWAV"
                                  << "/snd/c.wav"
                                  << "completewav"
                                  << "/snd/c.wav";
    QTest::newRow("wav failure") << "failurewav"
                                 << "/snd/d.wav"
                                 << "failwav"
                                 << "/snd/d.wav";
}

void TestStartup::storedSettings()
{
    QFETCH(QString, storedName);
    QFETCH(QString, storedValue);
    QFETCH(QString, controlName);
    QFETCH(QString, expected);
    BaseFolder base(BaseLayout::firstUse());
    // FirstTime is stored as "0x0", upper case and in hex, so this start is not a first use and
    // the notice for it does not run.
    base.storeSettings({{storedName, storedValue}, {QStringLiteral("FIRSTTIME"), QStringLiteral("0x0")}});
    MainWindow s(base);
    QVERIFY(s->startupComplete());
    QCOMPARE(valueOf(s.get(), controlName), expected);
    QVERIFY(!s->firstTime());
    // The proxy edits follow the stored box.
    const bool proxyOn = valueOf(s.get(), QStringLiteral("proxycheck")) == QLatin1String("1");
    QCOMPARE(s.ui()->proxyport->isEnabled(), proxyOn);
}

// A stored port that is no port is reported once; start-up completes with 80.
void TestStartup::badStoredProxyPort_data()
{
    // Rows include texts that are not numbers and numbers outside 1 to 65535; both kinds are
    // refused the same way.
    QTest::addColumn<QString>("stored");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
    QTest::newRow("above 65535") << "70000";
    QTest::newRow("negative") << "-8080";
}

void TestStartup::badStoredProxyPort()
{
    QFETCH(QString, stored);
    BaseFolder base(BaseLayout::firstUse());
    // The current version file keeps the outdated-version notice out of the messages, so the only
    // message expected is the port error.
    base.writeCurrentVersion();
    base.write(QStringLiteral("sites/last.lmx"), "[LastSaved]\r\nTITLE=Kept\r\n");
    // The other stored values check that start-up goes on past the bad port: the time-out of 90
    // and the saved title still load.
    base.storeSettings({{QStringLiteral("Proxy"), QStringLiteral("1")},
                        {QStringLiteral("ProxyServer"), QStringLiteral("127.0.0.1")},
                        {QStringLiteral("ProxyPort"), stored},
                        {QStringLiteral("HTTPTimeOut"), QStringLiteral("90")},
                        {QStringLiteral("FirstTime"), QStringLiteral("0")}});
    MainWindow s(base);
    // The message text is the same for "0", "70000" and "-8080" even though they are whole
    // numbers, so only the quoted text tells the cases apart.
    QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("'%1' is not a valid integer value").arg(stored)});
    QVERIFY(s->startupComplete());
    QCOMPARE(valueOf(s.get(), QStringLiteral("proxyport")), QStringLiteral("80"));
    QCOMPARE(valueOf(s.get(), QStringLiteral("timeoutcb")), QStringLiteral("90"));
    QCOMPARE(valueOf(s.get(), QStringLiteral("title")), QStringLiteral("Kept"));
    // The proxy stays on with the stored server, and both clients use port 80 in place of the
    // refused value.
    QCOMPARE(s->HTTP1->proxyHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(s->HTTP1->proxyPort(), quint16(80));
    QCOMPARE(s->HTTP2->proxyPort(), quint16(80));
    s.exit();
    // Exit stores the port in force, 80, so the bad text does not come back on the next start.
    QCOMPARE(base.storedSettings().value(QStringLiteral("ProxyPort")), QStringLiteral("80"));
}

// A missing data list ends start-up after one message; exit writes the
// settings but leaves the files start-up did not read alone, and FirstTime as
// it was read: the first-use step is still to come.
void TestStartup::missingDataList_data()
{
    // Each row names the data file removed, the one message expected, the start-up step where
    // start-up stops, the stored FirstTime and the FirstTime exit must write.
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("storedFirstTime");  // empty: no settings at all
    QTest::addColumn<QString>("firstTimeAfter");
    // Three stored states times two missing files gives six rows. A fresh start (no settings) and
    // "1" both write "1" at exit, and only "0" writes "0". For example, the row "engine index,
    // fresh start" removes sites.lmx, stops at StartCategories and expects FirstTime "1".
    for (const char *stored : {"", "1", "0"}) {
        const QString after = QLatin1String(stored) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
        // *stored is false only for the empty text, which this file uses to mean "store no
        // settings at all".
        const QString start = *stored ? QStringLiteral("FirstTime %1").arg(stored) : QStringLiteral("fresh start");
        QTest::addRow("categories, %s", qPrintable(start))
            << "categories.lmx" << kMissingCategories << int(WorkbenchSession::StartSettings) << stored << after;
        QTest::addRow("engine index, %s", qPrintable(start))
            << "sites.lmx" << kMissingEngines << int(WorkbenchSession::StartCategories) << stored << after;
    }
}

void TestStartup::missingDataList()
{
    QFETCH(QString, missing);
    QFETCH(QString, message);
    QFETCH(int, step);
    QFETCH(QString, storedFirstTime);
    QFETCH(QString, firstTimeAfter);
    // This relies on the step values being ordered, with StartCategories after StartSettings. When
    // sites.lmx is missing, categories are already loaded; when categories.lmx is missing they are
    // not.
    const bool categoriesLoaded = step >= WorkbenchSession::StartCategories;

    BaseFolder base(BaseLayout::firstUse());
    base.remove(QStringLiteral("data/") + missing);
    if (!storedFirstTime.isEmpty())
        base.storeSettings({{QStringLiteral("FirstTime"), storedFirstTime}});
    const QByteArray version = "[VERSION]\r\nversion=2.40\r\n";
    const QByteArray last = "[LastSaved]\r\nFORWARD=http://\r\nURL=kept.example\r\nTITLE=Kept\r\n";
    const QByteArray custmsg = "Kept message\r\n";
    // Known contents are written so the test can show that start-up stopped before reading them
    // and that exit left them byte for byte unchanged.
    base.write(QStringLiteral("data/lmversion.lmx"), version);
    base.write(QStringLiteral("data/custeng.lmx"), "My Engine\r\n");
    base.write(QStringLiteral("sites/last.lmx"), last);
    base.write(QStringLiteral("sites/custmsg.lmx"), custmsg);

    MainWindow s(base);
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    QVERIFY(!s->startupComplete());
    QCOMPARE(int(s->startupStep()), step);
    // FirstTime is read before the lists, so an empty or "1" setting gives a first use and only
    // "0" does not.
    QCOMPARE(s->firstTime(), storedFirstTime != QLatin1String("0"));
    // The version file is unchanged: the version check comes after the lists, or it would rewrite
    // a 2.40 file.
    QCOMPARE(base.read(QStringLiteral("data/lmversion.lmx")), version);
    QVERIFY(listItems(s.ui()->ListBox1).isEmpty());
    QCOMPARE(s.ui()->category->count() > 0, categoriesLoaded);
    // The search engine is chosen after the lists: none is.
    QVERIFY(!s.ui()->isradio->isChecked());
    // Neither the saved title nor the custom message was loaded, so both edits are empty.
    QCOMPARE(valueOf(s.get(), QStringLiteral("title")), QString());
    QCOMPARE(valueOf(s.get(), QStringLiteral("custmemo")), QString());
    // The settings were read before the lists.
    QCOMPARE(valueOf(s.get(), QStringLiteral("embername")), QStringLiteral("Lumaro"));

    // Typing into all three controls shows that exit saves settings but does not write the site
    // record or the message when start-up did not load them.
    setValue(s.get(), QStringLiteral("title"), QStringLiteral("Typed meanwhile"));
    setValue(s.get(), QStringLiteral("custmemo"), QStringLiteral("Typed message"));
    setValue(s.get(), QStringLiteral("embername"), QStringLiteral("Acme"));
    s.exit();

    QCOMPARE(base.read(QStringLiteral("sites/last.lmx")), last);
    QCOMPARE(base.read(QStringLiteral("sites/custmsg.lmx")), custmsg);
    QCOMPARE(base.storedSettings().value(QStringLiteral("EmberName")), QStringLiteral("Acme"));
    // Start-up ended before the first-use step: it is still to come.
    QCOMPARE(base.storedSettings().value(QStringLiteral("FirstTime")), firstTimeAfter);
    // Exit adds no message of its own in this state.
    QCOMPARE(Messages::shownTexts(), QStringList{message});
}

void TestStartup::versionNotice_data()
{
    // An empty file means no version file is written. "after" is the file start-up must leave
    // behind, checked before any exit.
    QTest::addColumn<QByteArray>("file");  // empty: no file
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("after");
    // Any version other than exactly "2.35" gives the notice with that version's text, and
    // start-up then writes 2.35 into the file.
    QTest::newRow("2.40 announced") << QByteArray("[VERSION]\r\nversion=2.40\r\n")
                                    << QStringList{noticeFor(QStringLiteral("2.40"))}
                                    << QByteArray("[VERSION]\r\nversion=2.35\r\n");
    QTest::newRow("current") << QByteArray("[VERSION]\r\nversion=2.35\r\n") << QStringList()
                             << QByteArray("[VERSION]\r\nversion=2.35\r\n");
    // The section and key are found in any letter case, are written back in the case found, and
    // the other keys in the section are kept.
    QTest::newRow("other case, other keys kept")
        << QByteArray("[version]\r\nVERSION=3.0\r\nbuild=7\r\n") << QStringList{noticeFor(QStringLiteral("3.0"))}
        << QByteArray("[version]\r\nVERSION=2.35\r\nbuild=7\r\n");
    // Text is compared as it stands: "2.35 " with a trailing space is not "2.35", so the notice
    // quotes "2.35 ".
    QTest::newRow("near miss compared exactly")
        << QByteArray("[VERSION]\r\nversion=2.35 \r\n") << QStringList{noticeFor(QStringLiteral("2.35 "))}
        << QByteArray("[VERSION]\r\nversion=2.35\r\n");
    // With no file at all, the notice is shown with an empty version and the file is created with
    // 2.35.
    QTest::newRow("no file") << QByteArray() << QStringList{noticeFor(QString())}
                             << QByteArray("[VERSION]\r\nversion=2.35\r\n");
}

void TestStartup::versionNotice()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, after);
    BaseFolder base(BaseLayout::firstUse());
    if (!file.isEmpty())
        base.write(QStringLiteral("data/lmversion.lmx"), file);
    // FirstTime "0" keeps any first-use messages out of the comparison, so only the version notice
    // is counted.
    base.storeSettings({{QStringLiteral("FirstTime"), QStringLiteral("0")}});
    {
        MainWindow s(base);
        QVERIFY(s->startupComplete());
        QCOMPARE(Messages::shownTexts(), messages);
        QCOMPARE(base.read(QStringLiteral("data/lmversion.lmx")), after);
    }
    // Shown only once.
    Messages::clear();
    // The file now holds 2.35, so a second start shows nothing.
    MainWindow again(base);
    QCOMPARE(Messages::shownTexts(), QStringList());
}

void TestStartup::settingsWrittenAtExit()
{
    BaseFolder base(BaseLayout::firstUse());
    // Settings are stored under other letter cases, "EMBERNAME" and "automail", to show that exit
    // replaces them rather than adding a second copy in the written case.
    base.storeSettings(
        {{QStringLiteral("EMBERNAME"), QStringLiteral("Old")}, {QStringLiteral("automail"), QStringLiteral("0x1")}});
    MainWindow s(base);
    const QList<QPair<QString, QString>> typed = {{"embername", "Acme Reports"},
                                                  {"emberurl", "http://acme.test/"},
                                                  {"proxycheck", "1"},
                                                  {"proxyserver", "gate.test"},
                                                  {"timeoutcb", "45"},
                                                  {"emailcheck", "0"},
                                                  {"htmlcheck", "1"},
                                                  {"textcheck", "1"},
                                                  {"forwardcheck", "1"},
                                                  {"smtpserv", "mail.test"},
                                                  {"fromaddr", "me@acme.test"},
                                                  {"emailfrom", "Acme"},
                                                  {"emailsubj", "Weekly"},
                                                  {"subwavchk", "1"},
                                                  {"sitewavchk", "0"},
                                                  {"completewavchk", "1"},
                                                  {"failwavchk", "1"},
                                                  {"subwav", "/snd/a.wav"},
                                                  {"sitewav", ""},
                                                  {"completewav", "/snd/c.wav"},
                                                  {"failwav", "/snd/d d.wav"}};
    for (const auto &t : typed)
        setValue(s.get(), t.first, t.second);
    // The port is set by text and Return because, unlike the other controls, it is checked and
    // applied only when its edit is finished.
    QLineEdit *port = s.ui()->proxyport;
    port->setText(QStringLiteral("3128"));
    QTest::keyClick(port, Qt::Key_Return);
    s.exit();

    // storedSettings() returns the stored pairs, so comparing sorted names checks that the set of
    // names is exact.
    const QMap<QString, QString> stored = base.storedSettings();
    QStringList names = stored.keys();
    QStringList expectedNames = kWrittenSettings;
    names.sort();
    expectedNames.sort();
    QCOMPARE(names, expectedNames);  // one copy each, in the written letter case

    // FirstTime is "0" although it was never stored here: exit after a completed start always
    // writes it as done. The stored "0x1" for AutoMail is replaced by the unticked box, "0".
    const QMap<QString, QString> expected = {{"EmberName", "Acme Reports"},
                                             {"EmberURL", "http://acme.test/"},
                                             {"Proxy", "1"},
                                             {"ProxyServer", "gate.test"},
                                             {"ProxyPort", "3128"},
                                             {"HTTPTimeOut", "45"},
                                             {"FirstTime", "0"},
                                             {"AutoMail", "0"},
                                             {"AutoHTML", "1"},
                                             {"AutoText", "1"},
                                             {"PBForward", "1"},
                                             {"SMTPServer", "mail.test"},
                                             {"EMAILaddr", "me@acme.test"},
                                             {"EMAILFrom", "Acme"},
                                             {"EMAILSubject", "Weekly"},
                                             {"WAVSubmission", "1"},
                                             {"WAVSiteRun", "0"},
                                             {"WAVComplete", "1"},
                                             {"WAVFailure", "1"},
                                             {"SubmissionWAV", "/snd/a.wav"},
                                             {"SiteRunWAV", ""},
                                             {"CompleteWAV", "/snd/c.wav"},
                                             {"FailureWAV", "/snd/d d.wav"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(stored.value(it.key()), it.value());

    // What was written is what the next start shows.
    MainWindow again(base);
    for (const auto &t : typed)
        QCOMPARE(valueOf(again.get(), t.first), t.second);
    QCOMPARE(valueOf(again.get(), QStringLiteral("proxyport")), QStringLiteral("3128"));
}

void TestStartup::lastSiteAndMessageAtExit()
{
    // The inner block ends the first window before the files are read and before a second window
    // opens on the same folder.
    BaseFolder base(BaseLayout::firstUse());
    {
        MainWindow s(base);
        fillKnownSite(s.get());
        // The message's LF line ends are written to disk as CRLF, with a final CRLF added.
        setValue(s.get(), QStringLiteral("custmemo"), QStringLiteral("Dear editor,\nplease list us.\n\nThanks"));
        s.exit();
    }
    QCOMPARE(base.read(QStringLiteral("sites/last.lmx")), kKnownLastSite);
    QCOMPARE(base.read(QStringLiteral("sites/custmsg.lmx")),
             QByteArray("Dear editor,\r\nplease list us.\r\n\r\nThanks\r\n"));

    MainWindow again(base);
    const QObject *w = again.get();
    QCOMPARE(valueOf(w, QStringLiteral("url1")), QStringLiteral("https://"));
    QCOMPARE(valueOf(w, QStringLiteral("url2")), QStringLiteral("example.org/shop"));
    QCOMPARE(valueOf(w, QStringLiteral("url")), QStringLiteral("https://example.org/shop"));
    QCOMPARE(valueOf(w, QStringLiteral("title")), QStringLiteral("Example Shop"));
    // The saved description "Fine goods since 1999 " loads without its trailing space, and the
    // newline typed earlier has become a space.
    QCOMPARE(valueOf(w, QStringLiteral("desc")), QStringLiteral("Fine goods since 1999"));
    QCOMPARE(valueOf(w, QStringLiteral("category")), QStringLiteral("Shopping"));
    QCOMPARE(valueOf(w, QStringLiteral("key1")), QStringLiteral("shop"));
    QCOMPARE(valueOf(w, QStringLiteral("key18")), QStringLiteral("last word"));
    QCOMPARE(valueOf(w, QStringLiteral("email")), QStringLiteral("ann@example.org"));
    QCOMPARE(valueOf(w, QStringLiteral("fax")), QStringLiteral("0113 001"));
    QCOMPARE(valueOf(w, QStringLiteral("custmemo")), QStringLiteral("Dear editor,\nplease list us.\n\nThanks"));

    // Unchanged, the same bytes are written again.
    again.exit();
    QCOMPARE(base.read(QStringLiteral("sites/last.lmx")), kKnownLastSite);
}

// A description of two lines comes back as one line and stays the same
// through further restarts.
void TestStartup::descriptionStableAcrossRestarts()
{
    BaseFolder base(BaseLayout::firstUse());
    {
        MainWindow s(base);
        // One newline in the description checks the collapse to a single line.
        setValue(s.get(), QStringLiteral("desc"), QStringLiteral("First line\nsecond line"));
        s.exit();
    }
    const QByteArray once = base.read(QStringLiteral("sites/last.lmx"));
    // On disk the line break is a space and the line ends with a trailing space, as in
    // kKnownLastSite.
    QVERIFY(once.contains("\r\ndesc=First line second line \r\n"));
    // Two further load-and-save rounds must reproduce the same bytes. Loading drops the trailing
    // space and saving adds it back, so the text neither grows nor shrinks.
    for (int restart = 0; restart < 2; ++restart) {
        MainWindow s(base);
        QCOMPARE(valueOf(s.get(), QStringLiteral("desc")), QStringLiteral("First line second line"));
        s.exit();
        QCOMPARE(base.read(QStringLiteral("sites/last.lmx")), once);
    }
}

void TestStartup::schemeShownOnFirstShow_data()
{
    // Each row is a saved site record, or none, with the scheme expected once the window is shown
    // and the full URL expected after loading.
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("url");
    QTest::newRow("empty scheme") << QByteArray("[LastSaved]\r\nFORWARD=\r\nURL=page.example\r\n") << "http://"
                                  << "page.example";
    // A saved scheme is kept as it is, and the full URL joins it to the page.
    QTest::newRow("typed scheme") << QByteArray("[LastSaved]\r\nFORWARD=ftp://\r\nURL=page.example\r\n") << "ftp://"
                                  << "ftp://page.example";
    QTest::newRow("no file") << QByteArray() << "http://"
                             << "";
}

void TestStartup::schemeShownOnFirstShow()
{
    QFETCH(QByteArray, last);
    QFETCH(QString, scheme);
    QFETCH(QString, url);
    BaseFolder base(BaseLayout::firstUse());
    if (!last.isEmpty())
        base.write(QStringLiteral("sites/last.lmx"), last);
    MainWindow s(base);
    s->show();
    QCOMPARE(valueOf(s.get(), QStringLiteral("url1")), scheme);
    // The full URL is not rebuilt by showing the window.
    QCOMPARE(valueOf(s.get(), QStringLiteral("url")), url);
}

// A file that cannot be written is reported; the others are still written and
// the window closes.
void TestStartup::failedWriteAtExit()
{
    BaseFolder base(BaseLayout::firstUse());
    // A plain file named "sites" means the sites folder cannot hold files, so both site files fail
    // to save.
    base.write(QStringLiteral("sites"), "a file where the folder should be");
    MainWindow s(base);
    QVERIFY(s->startupComplete());
    setValue(s.get(), QStringLiteral("embername"), QStringLiteral("Still saved"));
    s->show();
    // Messages from start-up are cleared so that only the shutdown errors are counted.
    Messages::clear();
    // close() runs the shutdown, and the window still closes after both errors.
    QVERIFY(s->close());
    QVERIFY(!s->isVisible());
    const QStringList errors = Messages::shownTexts();
    // Two errors in a set order: custmsg.lmx first, then last.lmx. The settings are saved anyway,
    // and the blocking file is left untouched.
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.at(0).startsWith(QStringLiteral("Cannot create file ")), qPrintable(errors.at(0)));
    QVERIFY2(errors.at(0).contains(QStringLiteral("custmsg.lmx")), qPrintable(errors.at(0)));
    QVERIFY2(errors.at(1).startsWith(QStringLiteral("Cannot create file ")), qPrintable(errors.at(1)));
    QVERIFY2(errors.at(1).contains(QStringLiteral("last.lmx")), qPrintable(errors.at(1)));
    QCOMPARE(base.storedSettings().value(QStringLiteral("EmberName")), QStringLiteral("Still saved"));
    QCOMPARE(base.read(QStringLiteral("sites")), QByteArray("a file where the folder should be"));
}

// Custom engines take their sorted places among the available ones; a name in
// both lists is listed twice.
void TestStartup::engineListWithCustomEngines()
{
    BaseFolder base(BaseLayout::firstUse());
    // The available engines are unsorted and in mixed case, and the custom list shares two names
    // with them ignoring case: "delta" and "Gamma".
    base.write(QStringLiteral("data/sites.lmx"), "Gamma\r\nbeta\r\nAlpha\r\nDelta\r\n");
    base.write(QStringLiteral("data/custeng.lmx"), "delta\r\nAardvark\r\nGamma\r\nBeta2\r\n");
    MainWindow s(base);
    QVERIFY(s->startupComplete());
    // The merged list is in case-insensitive order ("beta" comes before "Beta2"). Duplicates are
    // kept: "Delta" and "delta", and "Gamma" twice.
    QCOMPARE(listItems(s.ui()->ListBox1),
             (QStringList{"Aardvark", "Alpha", "beta", "Beta2", "Delta", "delta", "Gamma", "Gamma"}));
}

// The stored proxy reaches both clients only while the box is ticked and a
// server is set.
void TestStartup::storedProxy_data()
{
    // Each row stores the proxy box, server and port, and gives the host and port both clients
    // should report.
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("usedPort");
    QTest::newRow("ticked with server") << "1"
                                        << "127.0.0.1"
                                        << "3128"
                                        << "127.0.0.1" << 3128;
    // The port may be hex: 0x1F90 is 8080.
    QTest::newRow("ticked, hex port") << "1"
                                      << "127.0.0.1"
                                      << "0x1F90"
                                      << "127.0.0.1" << 8080;
    // With the box unticked, or with no usable server, the host is empty, but the stored port
    // still reaches the clients.
    QTest::newRow("unticked with server") << "0"
                                          << "127.0.0.1"
                                          << "3128"
                                          << "" << 3128;
    QTest::newRow("ticked without server") << "1"
                                           << ""
                                           << "3128"
                                           << "" << 3128;
    // A server of only spaces counts as no server.
    QTest::newRow("ticked, blank server") << "1"
                                          << "  "
                                          << "3128"
                                          << "" << 3128;
}

void TestStartup::storedProxy()
{
    QFETCH(QString, proxy);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, host);
    QFETCH(int, usedPort);
    BaseFolder base(BaseLayout::firstUse());
    base.storeSettings({{QStringLiteral("Proxy"), proxy},
                        {QStringLiteral("ProxyServer"), server},
                        {QStringLiteral("ProxyPort"), port}});
    MainWindow s(base);
    for (HttpClient *c : {s->HTTP1, s->HTTP2}) {
        QCOMPARE(c->proxyHost(), host);
        QCOMPARE(int(c->proxyPort()), usedPort);
    }
    // The port edit shows the stored text as it was, so "0x1F90" stays "0x1F90" even though 8080
    // is in use.
    QCOMPARE(valueOf(s.get(), QStringLiteral("proxyport")), port);
    // The server edit is enabled only when the stored box value is exactly "1".
    QCOMPARE(s.ui()->proxyserver->isEnabled(), proxy == QLatin1String("1"));
}

// Ticking the box and editing the server reach both clients at once.
void TestStartup::proxyCheckAndServer()
{
    BaseFolder base(BaseLayout::firstUse());
    MainWindow s(base);
    Messages::clear();
    auto *box = s.ui()->proxycheck;
    auto *server = s.ui()->proxyserver;
    auto *port = s.ui()->proxyport;
    // Reads both clients' proxy hosts together, so every step checks that they agree.
    auto hosts = [&] { return QStringList{s->HTTP1->proxyHost(), s->HTTP2->proxyHost()}; };

    // A server typed while the box is unticked does not reach the clients.
    server->setText(QStringLiteral("127.0.0.1"));
    QCOMPARE(hosts(), (QStringList{"", ""}));  // not ticked
    // click() ticks the box through its signal, so the edits are enabled and the typed server is
    // sent to both clients straight away.
    box->click();
    QVERIFY(server->isEnabled());
    QVERIFY(port->isEnabled());
    QCOMPARE(hosts(), (QStringList{"127.0.0.1", "127.0.0.1"}));
    // Every later change to the server text is applied at once, without waiting for the edit to be
    // finished.
    server->setText(QStringLiteral("localhost"));
    QCOMPARE(hosts(), (QStringList{"localhost", "localhost"}));
    // An emptied server turns the proxy off in the clients even though the box is still ticked.
    server->clear();
    QCOMPARE(hosts(), (QStringList{"", ""}));
    server->setText(QStringLiteral("127.0.0.1"));
    // Unticking disables both edits and clears the host, even with a server typed.
    box->click();
    QVERIFY(!server->isEnabled());
    QVERIFY(!port->isEnabled());
    QCOMPARE(hosts(), (QStringList{"", ""}));
    QCOMPARE(Messages::shownTexts(), QStringList());
}

// The port is checked when its edit is finished: a refused text keeps the
// port in force and the edit shows it again.
void TestStartup::proxyPortEdit_data()
{
    // Each row is the text typed, whether the port accepts it, and the port both clients then use.
    // Refused text leaves the stored 3128 in force.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("usedPort");
    QTest::newRow("decimal") << "8081" << true << 8081;
    // Hex is accepted here too: 0x50 is 80, but the edit keeps showing "0x50" as typed.
    QTest::newRow("hex") << "0x50" << true << 80;
    QTest::newRow("highest") << "65535" << true << 65535;
    QTest::newRow("letters") << "80a" << false << 3128;
    QTest::newRow("emptied") << "" << false << 3128;
    QTest::newRow("zero") << "0" << false << 3128;
    // 65535 is the highest port accepted; 0 and 65536 are refused just as letters and empty text
    // are.
    QTest::newRow("too large") << "65536" << false << 3128;
}

void TestStartup::proxyPortEdit()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(int, usedPort);
    BaseFolder base(BaseLayout::firstUse());
    base.storeSettings({{QStringLiteral("Proxy"), QStringLiteral("1")},
                        {QStringLiteral("ProxyServer"), QStringLiteral("127.0.0.1")},
                        {QStringLiteral("ProxyPort"), QStringLiteral("3128")},
                        {QStringLiteral("FirstTime"), QStringLiteral("0")}});
    // FirstTime "0" and the current version keep start-up messages away, so an empty list before
    // Return means typing itself showed nothing.
    base.writeCurrentVersion();
    MainWindow s(base);
    auto *port = s.ui()->proxyport;
    // Select all and Delete empty the edit through key events, so the typed text replaces 3128
    // completely.
    port->selectAll();
    QTest::keyClick(port, Qt::Key_Delete);
    QTest::keyClicks(port, typed);
    // No message while typing.
    QCOMPARE(Messages::shownTexts(), QStringList());
    // Return finishes the edit, and only then is the text checked and either applied or refused.
    QTest::keyClick(port, Qt::Key_Return);

    const QStringList expectedMessages =
        accepted ? QStringList() : QStringList{QStringLiteral("'%1' is not a valid integer value").arg(typed)};
    QCOMPARE(Messages::shownTexts(), expectedMessages);
    // On refusal the edit shows the port in force again, "3128"; accepted text stays exactly as
    // typed.
    QCOMPARE(port->text(), accepted ? typed : QStringLiteral("3128"));
    QCOMPARE(int(s->HTTP1->proxyPort()), usedPort);
    QCOMPARE(int(s->HTTP2->proxyPort()), usedPort);
    QCOMPARE(s->HTTP1->proxyHost(), QStringLiteral("127.0.0.1"));
}

// The window's proxy is what both clients send through: a request goes to the
// proxy in absolute form while ticked, straight to the server once unticked.
void TestStartup::proxyReachesTheWire()
{
    // The local server fixture stands in as the proxy: the stored proxy points both clients at its
    // port.
    HttpServerFixture server;
    QVERIFY(server.isListening());
    BaseFolder base(BaseLayout::firstUse());
    base.storeSettings({{QStringLiteral("Proxy"), QStringLiteral("1")},
                        {QStringLiteral("ProxyServer"), QStringLiteral("127.0.0.1")},
                        {QStringLiteral("ProxyPort"), QString::number(server.port())}});
    MainWindow s(base);
    // The .invalid hosts cannot be resolved, so these requests can reach the fixture only through
    // the proxy. Their request lines carry the absolute URL.
    s->HTTP1->get(QStringLiteral("http://engine.test.invalid/add?x=1"));
    s->HTTP2->get(QStringLiteral("http://rank.test.invalid/q"));
    // Unticking turns the proxy off in both clients, so the next request goes straight to the
    // fixture with only its path.
    s.ui()->proxycheck->click();
    s->HTTP2->get(server.url(QStringLiteral("/direct")));

    const QList<RecordedRequest> requests = server.requests();
    // Exactly three requests: the two sent through the proxy, then the direct one, in that order.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(0).path, QByteArray("http://engine.test.invalid/add?x=1"));
    QCOMPARE(requests.at(1).path, QByteArray("http://rank.test.invalid/q"));
    QCOMPARE(requests.at(2).path, QByteArray("/direct"));
}

void TestStartup::menuItems()
{
    BaseFolder base(BaseLayout::firstUse());
    // The current version file keeps the notice from adding to the recorded output.
    base.writeCurrentVersion();
    MainWindow s(base);
    // Both home-page items are recorded by the URL opener in the order they were triggered.
    s.ui()->LumaroHomePage1->trigger();
    s.ui()->QuillmarkHQHomePage1->trigger();
    QCOMPARE(UrlOpener::opened(),
             (QStringList{QStringLiteral("http://%1/lumaro/home.htm").arg(kMaker),
                          QStringLiteral("http://%1/home.htm").arg(kMaker)}));
    s.ui()->Help2->trigger();
    // The help item shows help context 0.
    QCOMPARE(Help::shownContexts(), QList<int>{0});

    // Exit closes the window and runs the shutdown.
    s->show();
    setValue(s.get(), QStringLiteral("embername"), QStringLiteral("By Exit"));
    // The Exit item hides the window and saves like a normal shutdown, storing the typed report
    // name and the last site file.
    s.ui()->Exit1->trigger();
    QVERIFY(!s->isVisible());
    QCOMPARE(base.storedSettings().value(QStringLiteral("EmberName")), QStringLiteral("By Exit"));
    QVERIFY(base.exists(QStringLiteral("sites/last.lmx")));
}

void TestStartup::splashWindow()
{
    // The splash window is built on its own, without a base folder or a main window.
    Tsplashfrm splash;
    QCOMPARE(splash.windowTitle(), QStringLiteral("Lumaro"));
    QCOMPARE(splash.size(), QSize(270, 90));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    // splashwait is set and the timer is running from construction, with an 1800 ms interval.
    QVERIFY(splash.splashwait());
    QCOMPARE(splash.splashtimer()->interval(), 1800);
    QVERIFY(splash.splashtimer()->isActive());
    // Image1 must exist and hold a loaded picture; a missing resource would leave the pixmap null.
    const QLabel *picture = splash.findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(picture);
    QVERIFY(!picture->pixmap().isNull());

    // The first tick clears the flag; the timer goes on.
    QSignalSpy ticks(splash.splashtimer(), &QTimer::timeout);
    // wait allows up to 10 s for one tick of the 1800 ms timer.
    QVERIFY(ticks.wait(10000));
    QVERIFY(!splash.splashwait());
    // The timer is not single-shot: it stays active after clearing the flag.
    QVERIFY(splash.splashtimer()->isActive());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
