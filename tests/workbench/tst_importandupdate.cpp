// The engine-data update and Import and AutoRun through the real main window:
// "Update Engine Data" and File > "Update Data Files" against a loopback
// server, the engine list read again afterwards; File > "Import and AutoRun"
// with Submit Selected running unattended against loopback engines.
#include "ui_submitUnit.h"
#include "submissionrunfixture.h"

#include "batchrun.h"
#include "enginestab.h"
#include "geteng.h"
#include "importandupdate.h"
#include "profilestore.h"
#include "runpanel.h"
#include "ui_batchrun.h"
#include "ui_geteng.h"
#include "ziptestarchive.h"

#include <QAction>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Checks the engine-data update and the Import and AutoRun window through a real main window on a
// RunBench, which provides a loopback HTTP server that answers with queued scripted replies. The
// update tests queue a reply, add the server's address to the bench's endpoints file, then build a
// window and let a ModalDriver press Button1 in the update dialog. The batch tests write three
// profile files, open the Autobatch window from the BatchRun1 action, select every file and press
// its buttons. A single-shot hook on the server's first request looks at the window and run state
// in the middle of a run. kMajor holds the engines the major-engines choice is expected to submit
// to.
const QStringList kMajor = {"AOL NetFind",   "Excite",     "HotBot",     "Infoseek", "Lycos",
                            "Lumaro Search", "Webcrawler", "Alta Vista", "Yahoo"};

// The names file lists three engines in mixed case and unsorted order, and only Zeta gets a
// definition file; the update test expects the list read back as alpha, Beta, Zeta.
QByteArray engineArchive(const QString &scratch)
{
    return ZipTestArchive()
        .file("lmeng/sites.lmx", "Zeta\r\nalpha\r\nBeta\r\n")
        .file("Zeta.lmx", "[SITE]\r\nSITENAME=Zeta\r\n")
        .bytes(scratch);
}

}  // namespace

class TestImportAndUpdate : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

    // Appends an UpdateArchive line to the endpoints file and leaves the other lines as they were;
    // only windows built after this call see it.
    void pointUpdateAt(RunBench &b, const QString &url)
    {
        QByteArray endpoints = b.read(QStringLiteral("data/endpoints.lmx"));
        endpoints += "UpdateArchive=" + url.toUtf8() + "\r\n";
        b.write(QStringLiteral("data/endpoints.lmx"), endpoints);
    }

    // Files 1 and 3 carry PROFILE names, One and Two, and file 2 has none; file 3 writes its
    // section and keys in lower case. The tests expect only One and Two to be saved or queued, so
    // headers and keys match whatever their case, and a file without a name is left out.
    void writeBatch(RunBench &b)
    {
        b.write(QStringLiteral("batch/1.txt"),
                crlf({"[Lumaro Profile]", "PROFILE=One", "FORWARD=http://", "URL=one.example/", "TITLE=First"}));
        b.write(QStringLiteral("batch/2.txt"), crlf({"[Lumaro Profile]", "FORWARD=http://", "URL=skipped.example/"}));
        b.write(QStringLiteral("batch/3.txt"),
                crlf({"[lumaro profile]", "profile=Two", "forward=http://", "url=two.example/", "title=Second"}));
    }

    // Returns null if the action made no window; callers check the result with QVERIFY before they
    // use it.
    Tautobatch *openAutobatch(RunBench &b)
    {
        b.ui()->BatchRun1->trigger();
        Tautobatch *w = b.w->importAndUpdate()->lastAutobatch();
        if (w)
            w->form()->files->selectAll();
        return w;
    }

private slots:
    void initTestCase() { prepareRunTests(); }
    void init() { clearRunRecords(); }

    // The driver presses Button1 as soon as the update dialog opens. The download must close the
    // dialog, show exactly one message, reload the engines case-insensitively sorted, update the
    // count label, ask for the configured path and write update.log.
    void updateEngineDataReloadsTheEngines()
    {
        RunBench b;
        b.server.enqueue(ScriptedReply::ok(engineArchive(m_tmp.path() + QStringLiteral("/a.zip"))));
        // The endpoints are read when the window is created: a second window.
        pointUpdateAt(b, b.server.url(QStringLiteral("/lumaro/engines/lmeng.zip")));
        WindowOn<TForm1> w(b);
        ModalDriver<Tgeteng> driver([](Tgeteng *d) { d->form()->Button1->click(); });
        w.ui()->Updatebtn->click();
        QVERIFY(driver.seen());
        QCOMPARE(driver.title(), QStringLiteral("Update Data Files"));
        QVERIFY(!driver.leftOpen());
        QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Data File Update Complete")});
        QCOMPARE(w->engines()->availableEngines(), (QStringList{"alpha", "Beta", "Zeta"}));
        QCOMPARE(w.ui()->label1->text(), QStringLiteral("3 Search Engines Available"));
        QCOMPARE(b.server.requests().at(0).path, QByteArray("/lumaro/engines/lmeng.zip"));
        QVERIFY(b.exists(QStringLiteral("update.log")));
    }

    // A 404 leaves the dialog open and shows the status as a message. The engine list is still
    // read again from data/sites.lmx, so the "Custom" entry set just before drops out, and no
    // update.log is written.
    void menuUpdateThatFails()
    {
        RunBench b;
        b.server.enqueue(ScriptedReply::status(404, "Not Found"));
        pointUpdateAt(b, b.server.url(QStringLiteral("/lmeng.zip")));
        b.write(QStringLiteral("data/sites.lmx"), "One\r\nTwo\r\n");
        WindowOn<TForm1> w(b);
        w->engines()->setAvailableEngines({"Custom", "One", "Two"});
        ModalDriver<Tgeteng> driver([](Tgeteng *d) { d->form()->Button1->click(); });
        w.ui()->updatefiles->trigger();
        QVERIFY(driver.seen());
        QVERIFY(driver.leftOpen());  // the failed download leaves the window open
        QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("151: 404 Not Found")});
        QCOMPARE(w->engines()->availableEngines(), (QStringList{"One", "Two"}));
        QCOMPARE(w.ui()->label1->text(), QStringLiteral("2 Search Engines Available"));
        QVERIFY(!b.exists(QStringLiteral("update.log")));
    }

    // Triggering twice makes two windows and lastAutobatch returns the newer one. Button3 only
    // hides it; both windows are still children of the main window.
    void importAndAutoRunWindow()
    {
        RunBench b;
        writeBatch(b);
        b.ui()->BatchRun1->trigger();
        b.ui()->BatchRun1->trigger();
        Tautobatch *w = b.w->importAndUpdate()->lastAutobatch();
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("autobatch"));
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(b.w->findChildren<Tautobatch *>().size(), 2);  // one per use of the menu
        QCOMPARE(w->fileNames(), (QStringList{"1.txt", "2.txt", "3.txt"}));
        w->form()->Button3->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(b.w->findChildren<Tautobatch *>().size(), 2);  // hidden, not gone
    }

    // Button2 saves every selected file that has a name. The main form's title and URL fields end
    // up showing the last saved profile, which is Two from 3.txt, and nothing is queued in
    // ListBox4.
    void saveSelectedThroughTheWindow()
    {
        RunBench b;
        writeBatch(b);
        Tautobatch *w = openAutobatch(b);
        w->form()->Button2->click();
        QCOMPARE(Messages::shownTexts(),
                 QStringList{QStringLiteral("Batch Diretcory profiles have been saved as Lumaro Profiles.")});
        QCOMPARE(ProfileStore(b.sites()).names(), (QStringList{"One", "Two"}));
        QCOMPARE(b.ui()->title->text(), QStringLiteral("Second"));
        QCOMPARE(b.ui()->url->text(), QStringLiteral("http://two.example/"));
        QCOMPARE(b.ui()->ListBox4->count(), 0);
    }

    void submitSelectedRunsUnattended_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("major engines") << false;
        QTest::newRow("all engines") << true;
    }
    // The run finishes before the click returns, because the checks after it see the finished
    // state. The window is hidden and autorunflag is clear by the time the first request comes in.
    // Each engine gets three requests, one for each queued URL: the existing one.example entry
    // plus One and Two. Both profiles are stamped with today's date. The window is then removed
    // with a deferred delete, which the QPointer shows by going null.
    void submitSelectedRunsUnattended()
    {
        QFETCH(bool, all);
        RunBench b;
        writeBatch(b);
        const QStringList engines = all ? QStringList{"Alpha", "Beta"} : kMajor;
        for (const QString &e : engines)
            b.definition(e, QStringLiteral("POST"), b.server.url(QStringLiteral("/add")));
        b.w->engines()->showAvailableEngines({"Alpha", "Beta"});
        b.setSites({"http://one.example/"});  // already there: queued again

        QPointer<Tautobatch> w = openAutobatch(b);
        QVERIFY(w);
        (all ? w->form()->allengines : w->form()->majorengines)->setChecked(true);
        bool shownDuringRun = true;
        bool flagDuringRun = true;
        // Using w as the context object ties the hook to the window, and the single-shot flag
        // means only the first request is recorded.
        connect(
            &b.server, &HttpServerFixture::requestReceived, w,
            [&] {
                shownDuringRun = w->isVisible();
                flagDuringRun = b.w->state().autorunflag;
            },
            Qt::SingleShotConnection);
        w->form()->Button1->click();

        QVERIFY(!shownDuringRun);
        QVERIFY(!flagDuringRun);
        QVERIFY(!b.w->runPanel()->isRunning());
        QCOMPARE(b.ui()->PageControl1->currentWidget(), static_cast<QWidget *>(b.ui()->TabSheet3));
        QCOMPARE(SortedList::items(b.ui()->ListBox4),
                 (QStringList{"http://one.example/", "http://one.example/", "http://two.example/"}));
        QCOMPARE(SortedList::items(b.ui()->ListBox2), SortedList::sorted(engines));
        QCOMPARE(b.server.requestCount(), 3 * engines.size());
        const ProfileStore store(b.sites());
        QCOMPARE(store.load(QStringLiteral("One")).lastRun, QStringLiteral("Last Submission: ") + Clock::shortDate());
        QCOMPARE(store.load(QStringLiteral("Two")).lastRun, QStringLiteral("Last Submission: ") + Clock::shortDate());
        QVERIFY(w);  // still there until the handler's event loop turn is over
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    // During a run Submit Selected and Save Selected change nothing.
    void refusedDuringARun()
    {
        // The hook runs inside the bench's own run at its first request. It presses Submit
        // Selected and then Save Selected, and each press must only show the in-progress message.
        // The queued sites and the sites folder must stay unchanged, the window must stay visible,
        // and autorunflag must stay clear.
        RunBench b;
        writeBatch(b);
        b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url(QStringLiteral("/add")));
        b.setEngines({"Alpha"});
        b.setSites({"http://www.example.com/"});
        b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));
        Tautobatch *w = openAutobatch(b);
        QStringList sitesDuring;
        QMap<QString, QByteArray> profilesDuring;
        const auto profilesBefore = snapshot(b.sites());
        connect(
            &b.server, &HttpServerFixture::requestReceived, w,
            [&] {
                w->form()->Button1->click();
                w->form()->Button2->click();
                sitesDuring = SortedList::items(b.ui()->ListBox4);
                profilesDuring = snapshot(b.sites());
            },
            Qt::SingleShotConnection);
        b.submit();
        const QStringList shown = Messages::shownTexts();
        QCOMPARE(shown.count(QStringLiteral("A submission run is already in progress.")), 2);
        QCOMPARE(sitesDuring, QStringList{"http://www.example.com/"});
        QCOMPARE(profilesDuring, profilesBefore);
        QVERIFY(w->isVisible());
        QVERIFY(!b.w->state().autorunflag);
    }
};

QTEST_MAIN(TestImportAndUpdate)
#include "tst_importandupdate.moc"
