// The Submit tab's reports on the real main window: "Text" and "HTML" through
// the save dialog (titles, filters, names, the "saved" messages, the
// multi-site warning, a cancel, a failed write), "E-Mail" (its checks in order
// and the report window), and the automatic reports of a run to a loopback
// engine: files in reports/, a failed write shown while the run goes on, the
// e-mail to a real SMTP server, the red notice when settings are missing, and
// a failed e-mail ending the run. The Ranking tab's "EMAIL Report" opens the
// same window with the rank report.
#include "ui_submitUnit.h"
#include "submissionrunfixture.h"

#include "emailreport.h"
#include "filechooser.h"
#include "runpanel.h"
#include "smtpfixture.h"
#include "ui_emailreport.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kSite = QStringLiteral("http://www.example.com/");
// Compared word for word with the shown messages, including the double space between the
// sentences. Tests expect it only when more than one site is listed. It comes after the "saved"
// message for file reports and before the e-mail window opens.
const QString kWarning =
    QStringLiteral("If you submitted multiple websites the report will only show the last submitted site.  "
                   "To have multiple submission reports, use the auto-report feature on the options tab.");
// The notice a run shows when it starts. The helpers below drop it so that run tests can compare
// only the messages the reports produce.
const QString kConnectNotice = QStringLiteral("Make sure you have an internet connection established and then hit OK");

// Builds a whole report line from a padded label and its value. For example, "Success Count
// : " and "1" give the exact line that the report's CRLF-split lines must contain.
QString dataLine(const char *label, const QString &value)
{
    return QString::fromLatin1(label) + value;
}

// The messages shown, without the run's own notice at its start.
QStringList shownWithoutRunNotice()
{
    // removeAll drops every copy of the notice, so the result holds only the messages shown after
    // the run began reporting.
    QStringList texts = Messages::shownTexts();
    texts.removeAll(kConnectNotice);
    return texts;
}

// Icons of the shown messages, filtered by the same text test as shownWithoutRunNotice. Index i in
// both lists refers to the same message.
QList<QMessageBox::Icon> shownIcons()
{
    QList<QMessageBox::Icon> icons;
    for (const Messages::Shown &s : Messages::shown()) {
        if (s.text != kConnectNotice)
            icons << s.icon;
    }
    return icons;
}

}  // namespace

// A main window whose engine "Alpha" answers from a loopback server.
class ReportBench : public LoopbackServer, public BaseFolder
{
public:
    // LoopbackServer is the first base, so `server` already exists when the body asks it for a
    // URL. The folder is signed up, has no engine endpoints and has a 60 second HTTP timeout. The
    // window `w` is built last, over this folder.
    ReportBench()
        : BaseFolder(BaseLayout::signedUp()
                         .withEngineEndpoints(QByteArray())
                         .withSettings({{QStringLiteral("HTTPTimeOut"), QStringLiteral("60")}})),
          w(*this)
    {
        // Engine "Alpha" POSTs to the loopback server's /a. With it as the only entry below, each
        // listed site gives one request, as the request counts in the tests show.
        definition(QStringLiteral("Alpha"), QStringLiteral("POST"), server.url("/a"));
        // ListBox2 and ListBox3 both hold only Alpha.
        SortedList::setItems(ui()->ListBox2, {QStringLiteral("Alpha")});
        SortedList::setItems(ui()->ListBox3, {QStringLiteral("Alpha")});
        // The title "Boats" appears in the text report as "Title                : Boats". The
        // e-mail address is the one recipient the automatic mails are checked against.
        SiteRecord r;
        r.forward = QStringLiteral("http://");
        r.page = QStringLiteral("www.example.com/");
        r.title = QStringLiteral("Boats");
        r.email = QStringLiteral("owner@example.org");
        r.keys[0] = QStringLiteral("boats");
        w->siteData()->setSiteRecord(r);
        // "Acme" heads every report ("Acme Submission Report", "Site Submissions by Acme"). The
        // URL is the last line of each e-mail body.
        ui()->embername->setText(QStringLiteral("Acme"));
        ui()->emberurl->setText(QStringLiteral("https://acme.invalid/"));
        setSites({kSite});
        // The report buttons as a finished run leaves them (they start disabled).
        for (QAbstractButton *button : {ui()->BitBtn13, ui()->BitBtn14, ui()->BitBtn3})
            button->setEnabled(true);
    }

    // The generated form of the window; every widget the tests touch is reached through it.
    Ui::Form1 *ui() const { return w.ui(); }
    // The number of entries decides both the multi-site warning and how many requests a run sends.
    void setSites(const QStringList &sites) const { SortedList::setItems(ui()->ListBox4, sites); }
    void setTitle(const QString &title) const { ui()->title->setText(title); }
    // Calls the run panel's start handler directly. Tests check results right after it, and one
    // test reads the restored label, so they rely on the run having ended when this returns.
    void submit() const { w->runPanel()->BitBtn1Click(); }
    // Same order as the emailButtonChecks_data column: server, return address, sender name,
    // subject.
    void mailSettings(const QString &server, const QString &address, const QString &name, const QString &subject) const
    {
        ui()->smtpserv->setText(server);
        ui()->fromaddr->setText(address);
        ui()->emailfrom->setText(name);
        ui()->emailsubj->setText(subject);
    }
    // The result lists and times of a run, without running one.
    void pretendRun() const
    {
        SortedList::setItems(ui()->successlist, {QStringLiteral("Alpha"), QStringLiteral("Beta")});
        SortedList::setItems(ui()->failedlist, {QStringLiteral("Timed Out: Gamma")});
        w->state().runstarted = QStringLiteral("10:00:00");
        w->state().runcompleted = QStringLiteral("10:05:00");
        w->state().descline = QStringLiteral("About boats. ");
    }

    // `w->` reaches the TForm1 window, and `w.get()` gives the pointer used for control lookup and
    // as the connect context.
    WindowOn<TForm1> w;
};

class TestSubmitReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void manualReport_data();
    void manualReport();
    void cancelledChooserWritesNothing_data();
    void cancelledChooserWritesNothing();
    void manualWriteFailure();
    void automaticFiles();
    void automaticWriteFailureRunGoesOn();
    void emailButtonChecks_data();
    void emailButtonChecks();
    void emailButtonOpensReport_data();
    void emailButtonOpensReport();
    void automaticMailAfterEachSite();
    void automaticMailSettingsMissing();
    void failedAutomaticMailEndsRun();
    void rankEmailChecks();
    void rankEmailOpensReport();
};

// Runs once. With recording on, the save dialog records each request and returns queued answers
// instead of opening.
void TestSubmitReports::initTestCase()
{
    prepareRunTests();
    FileChooser::setRecording(true);
}

// Clearing the chooser before each test means requests().size() counts only this test's dialogs,
// and no stale answer is left queued.
void TestSubmitReports::init()
{
    clearRunRecords();
    FileChooser::clear();
}

// Removes the SMTP routing and restores the default mailer timeouts. A test that skipped or failed
// midway then leaves neither for the next one.
void TestSubmitReports::cleanup()
{
    SmtpFixture::unroute();
    Mailer::setDefaultTimeouts(Mailer::DefaultConnectSeconds, Mailer::DefaultReplySeconds);
}

// Each row gives the button's object name, the number of sites, what the save request must carry,
// the messages in order, and one line the saved file must contain exactly.
void TestSubmitReports::manualReport_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("sites");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("line");  // a line the file holds

    const QString textSaved = QStringLiteral("Your Text report has been saved");
    const QString htmlSaved = QStringLiteral("Your HTML report has been saved");
    // One site: only the "saved" message, no warning.
    QTest::newRow("Text, one site") << "BitBtn13" << 1 << "Save Lumaro Report as TEXT"
                                    << "Text files|*.TXT"
                                    << "TXT"
                                    << "report.txt" << QStringList{textSaved} << "Acme Submission Report";
    QTest::newRow("Text, two sites: warning after the message")
        << "BitBtn13" << 2 << "Save Lumaro Report as TEXT"
        << "Text files|*.TXT"
        << "TXT"
        << "report.txt" << QStringList{textSaved, kWarning} << "Title                : Boats";
    // The filter lists two patterns joined by ';', while the default suffix is HTM alone.
    QTest::newRow("HTML, one site") << "BitBtn14" << 1 << "Save Lumaro Report as HTML"
                                    << "HTML files|*.HTM;*.HTML"
                                    << "HTM"
                                    << "report.htm" << QStringList{htmlSaved}
                                    << "<title>Acme Submission Report</title>";
    // Three sites still give one warning. The row checks that the failed list becomes a coloured
    // table row.
    QTest::newRow("HTML, three sites") << "BitBtn14" << 3 << "Save Lumaro Report as HTML"
                                       << "HTML files|*.HTM;*.HTML"
                                       << "HTM"
                                       << "report.htm" << QStringList{htmlSaved, kWarning}
                                       << "<tr><td colspan=\"2\" bgcolor=\"#400080\"><font face=\"Arial\" "
                                          "color=\"#FFFFFF\">Timed Out: Gamma</font></td></tr>";
}

void TestSubmitReports::manualReport()
{
    QFETCH(QString, button);
    QFETCH(int, sites);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QFETCH(QString, fileName);
    QFETCH(QStringList, messages);
    QFETCH(QString, line);
    ReportBench b;
    b.pretendRun();
    QStringList list;
    for (int i = 0; i < sites; ++i)
        list << QStringLiteral("http://site%1.example/").arg(i);
    b.setSites(list);
    // Set beforehand so that the check after the click shows a manual report clears it.
    b.w->state().autoreport = true;  // left over from a run
    // The folder is made first so the write can succeed. The queued path is what the save dialog
    // returns.
    const QString path = b.path(QStringLiteral("chosen/") + fileName);
    QDir().mkpath(b.path(QStringLiteral("chosen")));
    FileChooser::queueAnswer(path);

    // The button is looked up by object name, so both Text and HTML rows share this body.
    control<QAbstractButton>(b.w.get(), button)->click();

    // Exactly one save request, carrying the row's title, filter, default suffix and proposed
    // name.
    QCOMPARE(FileChooser::requests().size(), 1);
    const FileChooser::Request r = FileChooser::requests().first();
    QVERIFY(r.save);
    QCOMPARE(r.title, title);
    QCOMPARE(r.filter, filter);
    QCOMPARE(r.defaultSuffix, suffix);
    QCOMPARE(r.fileName, fileName);
    QCOMPARE(Messages::shownTexts(), messages);
    QVERIFY(!b.w->state().autoreport);
    // Split on CRLF so that `contains` matches only whole lines; a report written with other line
    // ends would fail here.
    const QStringList fileLines =
        QString::fromUtf8(b.read(QStringLiteral("chosen/") + fileName)).split(QStringLiteral("\r\n"));
    QVERIFY2(fileLines.contains(line), qPrintable(fileLines.join(QLatin1Char('\n'))));
    // The manual path writes only the chosen file and creates no reports folder.
    QVERIFY(!b.exists(QStringLiteral("reports")));
}

void TestSubmitReports::cancelledChooserWritesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Text") << "BitBtn13";
    QTest::newRow("HTML") << "BitBtn14";
}

// Two sites are listed, so a warning would appear if the cancel were not honoured.
void TestSubmitReports::cancelledChooserWritesNothing()
{
    QFETCH(QString, button);
    ReportBench b;
    b.pretendRun();
    b.setSites({QStringLiteral("http://a.example/"), QStringLiteral("http://b.example/")});
    // Snapshot of everything outside settings and data. Comparing it after the click catches any
    // file written or removed by a cancelled save.
    const auto before = outsideSettingsAndData(snapshot(b.root()));
    // The queued answer is empty; the test expects no message and no change to the snapshot.
    FileChooser::queueAnswer(QString());
    control<QAbstractButton>(b.w.get(), button)->click();
    QCOMPARE(FileChooser::requests().size(), 1);
    QVERIFY(Messages::shownTexts().isEmpty());
    QCOMPARE(outsideSettingsAndData(snapshot(b.root())), before);
}

// "plain" is a file, so nothing can be created beneath it, and the report write must fail.
void TestSubmitReports::manualWriteFailure()
{
    ReportBench b;
    b.pretendRun();
    b.setSites({QStringLiteral("http://a.example/"), QStringLiteral("http://b.example/")});
    b.write(QStringLiteral("plain"), "a file, not a folder");
    const QString path = b.path(QStringLiteral("plain/report.txt"));
    FileChooser::queueAnswer(path);
    b.ui()->BitBtn13->click();
    // The error alone: no "saved" message, no warning.
    QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Cannot create file ") + path});
    QCOMPARE(Messages::shown().first().icon, QMessageBox::Critical);
}

// The title holds a slash. The file name turns it into an underscore ("Boats_Oars"), while the
// report's title line keeps "Boats/Oars".
void TestSubmitReports::automaticFiles()
{
    ReportBench b;
    b.setTitle(QStringLiteral("Boats/Oars"));
    b.ui()->htmlcheck->setChecked(true);
    b.ui()->textcheck->setChecked(true);
    b.submit();

    // One site and one engine give one request.
    QCOMPARE(b.server.requests().size(), 1);
    const QString text = QString::fromUtf8(b.read(QStringLiteral("reports/Boats_Oars.txt")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QVERIFY2(lines.contains(QStringLiteral("Acme Submission Report")), qPrintable(text));
    QVERIFY(lines.contains(dataLine("Success Count        : ", QStringLiteral("1"))));
    QVERIFY(lines.contains(dataLine("Title                : ", QStringLiteral("Boats/Oars"))));
    // Matched against Clock::longTime() at check time.
    QVERIFY(lines.contains(dataLine("Submission Completed : ", Clock::longTime())));
    QVERIFY(lines.contains(QStringLiteral("Alpha")));
    const QString html = QString::fromUtf8(b.read(QStringLiteral("reports/Boats_Oars.htm")));
    QVERIFY2(html.contains(QStringLiteral("<title>Acme Submission Report</title>")), qPrintable(html));
    // Hidden files are listed too, so exactly these two files may exist in reports/.
    QCOMPARE(QDir(b.path(QStringLiteral("reports"))).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("Boats_Oars.htm"), QStringLiteral("Boats_Oars.txt")}));
    // No "saved" message on the automatic path.
    QVERIFY2(shownWithoutRunNotice().filter(QStringLiteral("has been saved")).isEmpty(),
             qPrintable(Messages::shownTexts().join(QLatin1Char('\n'))));
}

// An empty title names the files "None Entered". "reports" is made a file, so every report write
// fails.
void TestSubmitReports::automaticWriteFailureRunGoesOn()
{
    ReportBench b;
    b.setTitle(QString());
    b.setSites({QStringLiteral("http://a.example/"), QStringLiteral("http://b.example/")});
    b.write(QStringLiteral("reports"), "a file where the folder belongs");
    b.ui()->htmlcheck->setChecked(true);
    b.ui()->textcheck->setChecked(true);
    b.submit();

    // Both sites were submitted; each failed write was shown once.
    QCOMPARE(b.server.requests().size(), 2);
    const QString htm = QStringLiteral("Cannot create file ") + b.path(QStringLiteral("reports/None Entered.htm"));
    const QString txt = QStringLiteral("Cannot create file ") + b.path(QStringLiteral("reports/None Entered.txt"));
    const QStringList shown = shownWithoutRunNotice();
    QCOMPARE(shown.mid(0, 4), (QStringList{htm, txt, htm, txt}));
    QCOMPARE(shownIcons().mid(0, 4), QList<QMessageBox::Icon>(4, QMessageBox::Critical));
    // The failed writes leave the blocking file's content unchanged.
    QCOMPARE(b.read(QStringLiteral("reports")), QByteArray("a file where the folder belongs"));
    // An empty mismatch for `false` is what a finished run leaves on the buttons.
    QCOMPARE(buttonStateMismatch(b.ui(), false), QString());
}

// Settings order: server, return address, sender name, subject. The second row lacks both name and
// address yet gets the name message, so the name is checked before the address. The subject is
// never checked here.
void TestSubmitReports::emailButtonChecks_data()
{
    QTest::addColumn<QStringList>("settings");  // server, address, name, subject
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing set") << QStringList{
        "", "", "", ""} << "You must specify an SMTP server on the options tab before you can use EMAIL reports";
    QTest::newRow("no sender name") << QStringList{
        "mail", "", "", "S"} << "You must specify a FROM NAME on the options tab before you can use EMAIL reports";
    QTest::newRow("no return address") << QStringList{"mail", "", "Me", "S"}
                                       << "You must specify a return address on the options tab before you can use "
                                          "EMAIL reports";
}

// emailrank starts true. After the click emailsubmit is true and emailrank is false, even though
// the checks stop the report.
void TestSubmitReports::emailButtonChecks()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, message);
    ReportBench b;
    b.setSites({QStringLiteral("http://a.example/"), QStringLiteral("http://b.example/")});
    b.mailSettings(settings.at(0), settings.at(1), settings.at(2), settings.at(3));
    b.w->state().emailrank = true;
    // The callback does nothing; seen() staying false shows the window never opened.
    ModalDriver<Temailreport> driver([](Temailreport *) {});
    b.ui()->BitBtn3->click();
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    QVERIFY(!driver.seen());
    QVERIFY(b.w->state().emailsubmit);
    QVERIFY(!b.w->state().emailrank);
}

void TestSubmitReports::emailButtonOpensReport_data()
{
    QTest::addColumn<int>("sites");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("one site") << 1 << QStringList{};
    QTest::newRow("two sites: the warning first") << 2 << QStringList{kWarning};
}

// The subject is left empty, and the window still opens.
void TestSubmitReports::emailButtonOpensReport()
{
    QFETCH(int, sites);
    QFETCH(QStringList, messages);
    ReportBench b;
    b.pretendRun();
    QStringList list;
    for (int i = 0; i < sites; ++i)
        list << QStringLiteral("http://site%1.example/").arg(i);
    b.setSites(list);
    // No subject: opening by hand does not need one.
    b.mailSettings(QStringLiteral("mail.example.com"), QStringLiteral("me@example.com"), QStringLiteral("Me"),
                   QString());
    b.ui()->custmemo->setPlainText(QStringLiteral("Dear owner,\nhere is your report."));

    QStringList body;
    QString subject;
    QStringList shownBefore;
    // The callback runs while the window is modal. It records the messages shown so far, the body
    // and the subject, then clicks Close.
    ModalDriver<Temailreport> driver([&](Temailreport *d) {
        shownBefore = Messages::shownTexts();
        body = d->bodyLines();
        subject = d->form()->subject->text();
        QTest::mouseClick(d->form()->BitBtn2, Qt::LeftButton);  // Close
    });
    b.ui()->BitBtn3->click();
    QVERIFY(driver.seen());
    // Close left nothing open.
    QVERIFY(!driver.leftOpen());
    QCOMPARE(driver.title(), QStringLiteral("Lumaro E-Mail Report"));
    // Equal before and after the window, so any warning was shown before it opened and nothing
    // followed.
    QCOMPARE(shownBefore, messages);
    QCOMPARE(Messages::shownTexts(), messages);
    QCOMPARE(subject, QString());
    // The memo's two lines come first, then two blank lines, then the heading.
    QCOMPARE(body.mid(0, 5),
             (QStringList{QStringLiteral("Dear owner,"), QStringLiteral("here is your report."), QString(), QString(),
                          QStringLiteral("Acme Site Submission Report")}));
    QVERIFY(body.contains(QStringLiteral("Timed Out: Gamma")));
    QCOMPARE(body.last(), QStringLiteral("https://acme.invalid/"));
    QCOMPARE(body.at(body.size() - 2), QStringLiteral("Site Submissions by Acme"));
}

// Needs the aiosmtpd server; route() sends mail for kServerName to it.
void TestSubmitReports::automaticMailAfterEachSite()
{
    if (!SmtpFixture::available())
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    ReportBench b;
    b.setSites({QStringLiteral("http://a.example/"), QStringLiteral("http://b.example/")});
    b.mailSettings(QString::fromLatin1(SmtpFixture::kServerName), QStringLiteral("me@example.com"),
                   QStringLiteral("Lumaro by Quillmark HQ"), QStringLiteral("Lumaro Report"));
    b.ui()->custmemo->setPlainText(QStringLiteral("Hello from Acme"));
    b.ui()->emailcheck->setChecked(true);
    b.submit();

    // Two sites give two requests and one mail after each.
    QCOMPARE(b.server.requests().size(), 2);
    const auto mails = smtp.messages();
    QCOMPARE(mails.size(), 2);
    for (const QJsonObject &m : mails) {
        QCOMPARE(m.value("rcpt_tos").toArray(), QJsonArray{QStringLiteral("owner@example.org")});
        QCOMPARE(m.value("subject").toString(), QStringLiteral("Lumaro Report"));
        QCOMPARE(m.value("from_name").toString(), QStringLiteral("Lumaro by Quillmark HQ"));
        const QStringList lines = m.value("body").toString().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 4),
                 (QStringList{QStringLiteral("Hello from Acme"), QString(), QString(),
                              QStringLiteral("Acme Site Submission Report")}));
        QVERIFY(lines.contains(QStringLiteral("Success Count        : 1")));
        // A line of the report's fixed text, matched as the body spells it.
        QVERIFY(lines.contains(QStringLiteral("inclduding a down site, heavy traffic, poor connections,")));
    }
    // No message mentioning "Mail" was shown.
    QCOMPARE(shownWithoutRunNotice().filter(QStringLiteral("Mail")), QStringList{});
    QCOMPARE(buttonStateMismatch(b.ui(), false), QString());
}

// Every setting but the subject is filled in. The manual button does not need a subject; the
// automatic mail is expected to refuse without one.
void TestSubmitReports::automaticMailSettingsMissing()
{
    if (!SmtpFixture::available())
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    ReportBench b;
    b.setSites({QStringLiteral("http://a.example/"), QStringLiteral("http://b.example/")});
    // Everything but the subject.
    b.mailSettings(QString::fromLatin1(SmtpFixture::kServerName), QStringLiteral("me@example.com"),
                   QStringLiteral("Me"), QString());
    b.ui()->emailcheck->setChecked(true);

    // While the second site is being submitted, the first site's e-mail has
    // left its notice on the label.
    QString label;
    QColor colour;
    // Index 1 is the second request, so the label is read while the run is still going, after the
    // first site's mail attempt.
    QObject::connect(&b.server, &HttpServerFixture::requestReceived, b.w.get(), [&](int index) {
        if (index != 1)
            return;
        label = b.ui()->sitestosubmitl->text();
        colour = b.ui()->sitestosubmitl->palette().color(QPalette::WindowText);
    });
    b.submit();

    QCOMPARE(b.server.requests().size(), 2);
    QCOMPARE(label, QStringLiteral("Cannot Auto-Mail - Settings not filled in"));
    QCOMPARE(colour, QColor(0xFF, 0x00, 0x00));
    // No connection at all, so the missing subject stopped the mail before any SMTP exchange.
    QCOMPARE(smtp.connections(), 0);
    QCOMPARE(shownWithoutRunNotice().filter(QStringLiteral("Mail")), QStringList{});
    // The run's end gives the label back.
    QCOMPARE(b.ui()->sitestosubmitl->text(), QStringLiteral("Sites to submit:"));
}

void TestSubmitReports::failedAutomaticMailEndsRun()
{
    if (!SmtpFixture::available())
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    // Reject mode refuses this recipient, so the first site's mail fails at RCPT.
    QVERIFY2(smtp.start(SmtpFixture::Reject, {QStringLiteral("owner@example.org")}), qPrintable(smtp.errorString()));
    smtp.route();
    ReportBench b;
    b.setSites({QStringLiteral("http://a.example/"), QStringLiteral("http://b.example/")});
    b.mailSettings(QString::fromLatin1(SmtpFixture::kServerName), QStringLiteral("me@example.com"),
                   QStringLiteral("Me"), QStringLiteral("Report"));
    b.ui()->emailcheck->setChecked(true);
    b.submit();

    // The first site's mail failed: its error shown, no second site.
    QCOMPARE(b.server.requests().size(), 1);
    QCOMPARE(smtp.eventsOf(QStringLiteral("rcpt")).size(), 1);
    // The message is the server's reply text, shown with a critical icon.
    QCOMPARE(shownWithoutRunNotice(),
             QStringList{QStringLiteral("550 5.1.1 <owner@example.org>: Recipient address rejected")});
    QCOMPARE(shownIcons(), QList<QMessageBox::Icon>{QMessageBox::Critical});
    QVERIFY(!b.w->runPanel()->isRunning());
    QCOMPARE(buttonStateMismatch(b.ui(), false), QString());
}

// Only the return address is empty, so only its message appears.
void TestSubmitReports::rankEmailChecks()
{
    ReportBench b;
    b.mailSettings(QStringLiteral("mail.example.com"), QString(), QStringLiteral("Me"), QStringLiteral("S"));
    b.w->state().emailsubmit = true;
    ModalDriver<Temailreport> driver([](Temailreport *) {});
    b.ui()->rankemailbtn->click();
    QCOMPARE(Messages::shownTexts(),
             QStringList{QStringLiteral(
                 "You must specify a return address on the options tab before you can use EMAIL reports")});
    QVERIFY(!driver.seen());
    // The rank button flips the flags the other way from the Submit button: emailrank becomes true
    // and emailsubmit false.
    QVERIFY(!b.w->state().emailsubmit);
    QVERIFY(b.w->state().emailrank);
}

// No pretendRun: the rank report needs only the rank fields.
void TestSubmitReports::rankEmailOpensReport()
{
    ReportBench b;
    // Two sites listed: the rank report shows no multi-site warning.
    b.setSites({QStringLiteral("http://a.example/"), QStringLiteral("http://b.example/")});
    b.mailSettings(QStringLiteral("mail.example.com"), QStringLiteral("me@example.com"), QStringLiteral("Me"),
                   QStringLiteral("Ranks"));
    b.ui()->custmemo->setPlainText(QStringLiteral("Rank news"));
    b.ui()->sitetorankedit->setEditText(QStringLiteral("www.example.com"));
    b.ui()->keyphraseedit->setText(QStringLiteral("wooden boats"));

    QStringList body;
    QString subject;
    ModalDriver<Temailreport> driver([&](Temailreport *d) {
        body = d->bodyLines();
        subject = d->form()->subject->text();
        QTest::mouseClick(d->form()->BitBtn2, Qt::LeftButton);
    });
    b.ui()->rankemailbtn->click();
    QVERIFY(driver.seen());
    QVERIFY(Messages::shownTexts().isEmpty());
    QCOMPARE(subject, QStringLiteral("Ranks"));
    // Memo, two blank lines, heading, then a rule of 65 '=' characters.
    QCOMPARE(body.mid(0, 5),
             (QStringList{QStringLiteral("Rank news"), QString(), QString(),
                          QStringLiteral("Acme Website Ranking Report"), QString(65, QLatin1Char('='))}));
    // The site and key phrase fields appear as padded data lines.
    QVERIFY(body.contains(QStringLiteral("Website Searched For : www.example.com")));
    QVERIFY(body.contains(QStringLiteral("Using Keywords       : wooden boats")));
    // The last six lines are the closing rule, three blank lines, then the Acme sign-off and URL.
    QCOMPARE(body.mid(body.size() - 6),
             (QStringList{QString(65, QLatin1Char('=')), QString(), QString(), QString(),
                          QStringLiteral("Site Submissions by Acme"), QStringLiteral("https://acme.invalid/")}));
}

// Expands to the main() that runs every private slot above.
QTEST_MAIN(TestSubmitReports)
#include "tst_submitreports.moc"
