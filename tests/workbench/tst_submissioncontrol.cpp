// Controlling a submission run while a request is under way: Skip, Cancel,
// Pause and Resume, the time-out, closing the window, a second start, and a
// proxy change between two requests. The server holds requests open (or
// answers when released) so that each action lands inside the request.
// The form first: the fixture reads the run's controls through it.
#include "ui_pause.h"
#include "ui_submitUnit.h"
#include "submissionrunfixture.h"

#include "clock.h"
#include "httpclient.h"
#include "pause.h"
#include "profilestore.h"
#include "proxyfixture.h"
#include "soundplayer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// The site as listed in the run; twoEngines also fills the scheme and page boxes with the same
// address, so that site has a full URL to send.
const QString kSite = QStringLiteral("http://www.example.com/");
// Texts matched against Messages::shownTexts(): the connection reminder comes before any request,
// the completion text after a run that ends normally, the cancelling text when Cancel is taken; kA
// and kB are the engine names, which also appear inside failure entries such as "Skipped: Alpha".
const QString kConnect = QStringLiteral("Make sure you have an internet connection established and then hit OK");
const QString kComplete = QStringLiteral("Submission Complete.");
const QString kCancelling = QStringLiteral("Current submission run is being cancelled.  This may take a moment.");
const QString kA = QStringLiteral("Alpha");
const QString kB = QStringLiteral("Beta");

// Runs `action` once the server has received its request number `index`,
// from the event loop the run waits in.
void onRequest(RunBench &b, int index, std::function<void()> action)
{
    // Request indices start at 0, so index 0 is the first engine's request. The window is the
    // connection's context, so the lambda goes with the bench's window, and the zero-delay single
    // shot runs the action on the next pass of the event loop rather than inside the server's
    // signal, while a hung request is still open.
    QObject::connect(&b.server, &HttpServerFixture::requestReceived, b.w.get(), [index, action](int i) {
        if (i == index)
            QTimer::singleShot(0, action);
    });
}

// Two engines on the server, one site with an address.
void twoEngines(RunBench &b)
{
    // Alpha is listed first, so request 0 is Alpha's and request 1 is Beta's.
    b.definition(kA, QStringLiteral("POST"), b.server.url("/a"));
    b.definition(kB, QStringLiteral("POST"), b.server.url("/b"));
    b.setEngines({kA, kB});
    b.setSites({kSite});
    b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));
    // Emptying error.log first lets each test compare it with the header plus only the entries of
    // its own run.
    b.clearErrorLog();
}

}  // namespace

// Each test builds its own RunBench, works one control from inside the run's event loop and checks
// the panel, lists, log and messages once submit() has returned.
class TestSubmissionControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareRunTests(); }
    void init() { clearRunRecords(); }

    void skipDuringRequest();
    void skipAfterReplyBeforeOutcome();
    void cancelDuringRequest();
    void cancelAfterLastRequest();
    void pauseAndResume();
    void timeOutThenFastEngine();
    void pauseLongerThanTimeOut();
    void closeDuringRun();
    void closeBeforeRunStarts();
    void secondStartWhileRunning();
    void proxyChangeDuringRun();
    void siteLabelHintRepeatsText();
};

// Alpha's reply hangs, so the run would wait on it; Skip is pressed once the server holds that
// request. The run moves on: Beta is still requested and succeeds, and Alpha is listed as a
// skipped failure and logged as skipped.
void TestSubmissionControl::skipDuringRequest()
{
    RunBench b;
    twoEngines(b);
    b.server.enqueue(ScriptedReply::hang());
    QList<RecordingForm::Snapshot> atFailure;
    // Each row added to the failed list takes a snapshot of the panel at that moment; exactly one
    // row is expected, showing the skip status on a blinking label.
    QObject::connect(b.ui()->failedlist->model(), &QAbstractItemModel::rowsInserted, b.w.get(),
                     [&] { atFailure.append(b.w->snapshot(QStringLiteral("failed"))); });
    onRequest(b, 0, [&] { b.ui()->skipbtn->click(); });
    b.submit();

    QCOMPARE(b.server.requestCount(), 2);
    QCOMPARE(b.failures(), QStringList{QStringLiteral("Skipped: Alpha")});
    QCOMPARE(b.successes(), QStringList{kB});
    QCOMPARE(b.errorLog(), LogBytes::header() + LogBytes::skipped(kA));
    QCOMPARE(atFailure.size(), 1);
    QCOMPARE(atFailure.at(0).status, QStringLiteral("Site Skipped"));
    QVERIFY(atFailure.at(0).statusBlinking);
    QCOMPARE(atFailure.at(0).lampColor, QColor(0xFF, 0x00, 0x00));
    // Only the reminder and the completion text are shown: a skip raises no message of its own.
    QCOMPARE(Messages::shownTexts(), (QStringList{kConnect, kComplete}));
    // ledn3 counts failures and ledn2 successes, one each.
    QCOMPARE(b.ui()->ledn3->value(), 1);
    QCOMPARE(b.ui()->ledn2->value(), 1);
}

void TestSubmissionControl::skipAfterReplyBeforeOutcome()
{
    // The request has come back successfully, but Skip is pressed before the
    // run has decided: the engine is skipped.
    RunBench b;
    twoEngines(b);
    // Alpha's reply here is an ordinary one; Skip is called directly from the client's
    // endTransfer, between the reply and the run's decision on it, and first limits this to
    // Alpha's transfer so Beta's passes untouched.
    bool first = true;
    QObject::connect(b.w->HTTP1, &HttpClient::endTransfer, b.w.get(), [&] {
        if (first)
            b.w->runPanel()->skipbtnClick();
        first = false;
    });
    b.submit();

    // The outcome is the same as a skip during the request: the finished reply does not make Alpha
    // a success.
    QCOMPARE(b.server.requestCount(), 2);
    QCOMPARE(b.failures(), QStringList{QStringLiteral("Skipped: Alpha")});
    QCOMPARE(b.successes(), QStringList{kB});
    QCOMPARE(b.errorLog(), LogBytes::header() + LogBytes::skipped(kA));
}

void TestSubmissionControl::cancelDuringRequest()
{
    // A second site, a saved profile for the first and a ticked HTML report give the run work it
    // would do after Alpha; Cancel is pressed while Alpha's request hangs, and none of that work
    // may happen.
    RunBench b;
    twoEngines(b);
    ProfileStore store(b.path(QStringLiteral("sites")));
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("www.example.com/");
    store.save(QStringLiteral("Mine"), r);
    // Taken before the run, to show later that the cancelled site was not stamped.
    const QString lastRunBefore = store.load(QStringLiteral("Mine")).lastRun;
    b.setSites({kSite, QStringLiteral("http://zzz.example/")});
    b.ui()->htmlcheck->setChecked(true);
    b.server.enqueue(ScriptedReply::hang());

    // Records, at the moment the cancelling message is shown, that the run is still running and
    // nothing is listed as failed yet: the message comes before the run unwinds.
    bool heldDuringMessage = false;
    Messages::setOnShown([&](const Messages::Shown &m) {
        if (m.text == kCancelling)
            heldDuringMessage = b.w->runPanel()->isRunning() && b.ui()->failedlist->count() == 0;
    });
    onRequest(b, 0, [&] { b.ui()->BitBtn2->click(); });
    b.submit();
    // Clearing the hook keeps it from firing in later tests.
    Messages::setOnShown(nullptr);

    const Ui::Form1 *u = b.ui();
    QVERIFY(heldDuringMessage);
    QCOMPARE(Messages::shownTexts(), (QStringList{kConnect, kCancelling}));
    // Only Alpha's request reached the server; Beta and the second site were never tried.
    QCOMPARE(b.server.requestCount(), 1);
    QVERIFY(b.failures().isEmpty());
    QVERIFY(b.successes().isEmpty());
    // The cancelled request is logged as skipped although it appears in neither list.
    QCOMPARE(b.errorLog(), LogBytes::header() + LogBytes::skipped(kA));
    QCOMPARE(u->statusl->text(), QStringLiteral("Cancelled"));
    QVERIFY(!u->statusl->isBlinking());
    // Cancelling resets the site and engine labels to a row of 50 dots, and the gauges and the
    // remaining-engines counter to 0.
    QCOMPARE(u->beingsubmittedl->text(), QString(50, QLatin1Char('.')));
    QCOMPARE(u->currentenginel->text(), QString(50, QLatin1Char('.')));
    QVERIFY(!u->Led->isOn());
    QCOMPARE(u->ProgressBar1->value(), 0);
    QCOMPARE(u->ProgressBar2->value(), 0);
    QCOMPARE(u->ledn7->value(), 0);
    // No report and no stamp for the cancelled site; the engines left to do stay.
    QVERIFY(b.w->reports.isEmpty());
    QCOMPARE(store.load(QStringLiteral("Mine")).lastRun, lastRunBefore);
    // Guards the comparison above: had the profile already carried today's stamp, an unchanged
    // lastRun would prove nothing.
    QVERIFY(!lastRunBefore.contains(Clock::shortDate()));
    QCOMPARE(SortedList::items(u->ListBox3), (QStringList{kA, kB}));
    // An empty mismatch string means every run button is back in its idle state.
    QCOMPARE(buttonStateMismatch(u, false), QString());
    QVERIFY(!b.w->runPanel()->isRunning());
}

void TestSubmissionControl::cancelAfterLastRequest()
{
    // Cancel is taken while the completion message is shown, after the last request; the run still
    // ends as cancelled.
    RunBench b;
    twoEngines(b);
    Messages::setOnShown([&](const Messages::Shown &m) {
        if (m.text == kComplete)
            b.w->runPanel()->BitBtn2Click();
    });
    b.submit();
    Messages::setOnShown(nullptr);

    QCOMPARE(b.successes(), (QStringList{kA, kB}));
    // The cancelling text follows the completion text, and the status label ends on Cancelled, not
    // Complete.
    QCOMPARE(Messages::shownTexts(), (QStringList{kConnect, kComplete, kCancelling}));
    QCOMPARE(b.ui()->statusl->text(), QStringLiteral("Cancelled"));
    QCOMPARE(buttonStateMismatch(b.ui(), false), QString());
}

void TestSubmissionControl::pauseAndResume()
{
    // Pause is pressed during Alpha's request, whose answer is held back. Everything seen inside
    // the pause dialog is stored in seen, because the dialog is modal and the checks can only run
    // after submit() returns.
    RunBench b;
    twoEngines(b);
    // Alpha's answer waits until the test lets it go.
    b.server.enqueue(ScriptedReply::status(200, "OK").chunk("done", -1));

    struct Seen
    {
        bool found = false;
        QString title, text, status, statusAfter;
        Qt::WindowFlags flags;
        QColor lamp, lampAfter;
        bool isDefault = false, stillOpenAfterEscape = false, heldAfterReply = false, blinkingAfter = false;
    } seen;

    // ModalDriver hands the shown TPause to this callback, which plays the user: it reads the
    // dialog, presses Escape, releases the reply, waits, then clicks Resume.
    ModalDriver<TPause> driver([&](TPause *pause) {
        seen.found = true;
        seen.title = pause->windowTitle();
        seen.text = pause->form()->Label1->text();
        seen.flags = pause->windowFlags();
        seen.status = b.ui()->statusl->text();
        seen.lamp = b.ui()->Led->onColor();
        QPushButton *resume = pause->form()->BitBtn1;
        // Resume must be the default button; the ampersand marking its shortcut key is removed
        // before the caption is compared.
        seen.isDefault = resume->isDefault() && resume->text().remove(QLatin1Char('&')) == "Resume";
        // Escape must leave the dialog open; with no close button in its title bar (checked
        // below), Resume is the only way out.
        QTest::keyClick(pause, Qt::Key_Escape);
        seen.stillOpenAfterEscape = pause->isVisible();
        // The answer arrives while paused: the run stays held.
        b.server.releaseChunk();
        // 300 ms gives the released answer time to reach the client; the run must still have no
        // success and still be running, so a paused run does not act on a reply.
        QTest::qWait(300);
        seen.heldAfterReply = b.successes().isEmpty() && b.w->runPanel()->isRunning();
        if (resume)
            QTest::mouseClick(resume, Qt::LeftButton);
        // After Resume the status returns to the posting text, blinking, and the lamp to its
        // running colour.
        seen.statusAfter = b.ui()->statusl->text();
        seen.blinkingAfter = b.ui()->statusl->isBlinking();
        seen.lampAfter = b.ui()->Led->onColor();
    });
    onRequest(b, 0, [&] { b.ui()->pausebtn->click(); });
    b.submit();

    QVERIFY(seen.found);
    QCOMPARE(seen.title, QStringLiteral("Lumaro Paused"));
    QCOMPARE(seen.text, QStringLiteral("The current submission run is paused.  Press 'Resume' to continue."));
    QVERIFY(!(seen.flags & Qt::WindowCloseButtonHint));
    QVERIFY(seen.isDefault);
    QVERIFY(seen.stillOpenAfterEscape);
    QCOMPARE(seen.status, QStringLiteral("Paused"));
    QCOMPARE(seen.lamp, QColor(0xFF, 0x80, 0x40));
    QVERIFY(seen.heldAfterReply);
    QCOMPARE(seen.statusAfter, QStringLiteral("Attempting to Post Site"));
    QVERIFY(seen.blinkingAfter);
    QCOMPARE(seen.lampAfter, QColor(0x00, 0xFF, 0x00));
    // No modal widget is left once Resume has been clicked.
    QVERIFY(!QApplication::activeModalWidget());

    // Both engines succeed and error.log holds only its header: the pause lost nothing.
    QCOMPARE(b.successes(), (QStringList{kA, kB}));
    QVERIFY(b.failures().isEmpty());
    QCOMPARE(b.errorLog(), LogBytes::header());
}

void TestSubmissionControl::timeOutThenFastEngine()
{
    // A time-out of "1" becomes a client limit of 1000 ms during the run. Alpha's request hangs
    // past it and times out, while Beta's late answer succeeds, so the limit starts again with
    // each request instead of running from the start of the run.
    RunBench b;
    twoEngines(b);
    b.setTimeout(QStringLiteral("1"));
    b.server.enqueue(ScriptedReply::hang());
    // The second engine answers after a while, yet well within its own second.
    b.server.enqueue(ScriptedReply::status(200, "OK").chunk("late", 200));
    QList<RecordingForm::Snapshot> atFailure;
    QObject::connect(b.ui()->failedlist->model(), &QAbstractItemModel::rowsInserted, b.w.get(),
                     [&] { atFailure.append(b.w->snapshot(QStringLiteral("failed"))); });
    int limitDuringRun = -1;
    // Read while Alpha's request is held, so it is the limit the run set.
    onRequest(b, 0, [&] { limitDuringRun = b.w->HTTP1->timeout(); });
    b.submit();

    QCOMPARE(limitDuringRun, 1000);
    // The client's own limit served the run and is back as it was.
    QCOMPARE(b.w->HTTP1->timeout(), 0);
    QCOMPARE(b.server.requestCount(), 2);
    QCOMPARE(b.failures(), QStringList{QStringLiteral("Timed Out: Alpha")});
    QCOMPARE(b.successes(), QStringList{kB});
    QCOMPARE(b.errorLog(), LogBytes::header() + LogBytes::timedOut(kA));
    // One failed row with the time-out status blinking, like a skip but with its own text.
    QCOMPARE(atFailure.size(), 1);
    QCOMPARE(atFailure.at(0).status, QStringLiteral("Site Timed Out"));
    QVERIFY(atFailure.at(0).statusBlinking);
}

void TestSubmissionControl::pauseLongerThanTimeOut()
{
    // The reply is held back for good and the dialog stays open for 1500 ms, past the 1000 ms
    // limit; after Resume, Alpha is listed as timed out and the run goes on to Beta.
    RunBench b;
    twoEngines(b);
    b.setTimeout(QStringLiteral("1"));
    b.server.enqueue(ScriptedReply::status(200, "OK").chunk("done", -1));
    bool paused = false;
    ModalDriver<TPause> driver([&](TPause *pause) {
        paused = true;
        QTest::qWait(1500);  // the time-out runs on while paused
        QTest::mouseClick(pause->resumeButton(), Qt::LeftButton);
    });
    onRequest(b, 0, [&] { b.ui()->pausebtn->click(); });
    b.submit();

    QVERIFY(paused);
    QCOMPARE(b.failures(), QStringList{QStringLiteral("Timed Out: Alpha")});
    QCOMPARE(b.successes(), QStringList{kB});
    QCOMPARE(b.errorLog(), LogBytes::header() + LogBytes::timedOut(kA));
}

void TestSubmissionControl::closeDuringRun()
{
    // The window is shown and exposed first so close() acts on a real window. Closing while
    // Alpha's request hangs is refused at once: close() returns false and the window stays
    // visible; the run is cancelled instead, and once it has ended the window closes by itself.
    RunBench b;
    twoEngines(b);
    b.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.w.get()));
    b.server.enqueue(ScriptedReply::hang());
    bool closedAtOnce = true;
    bool visibleAfterClose = false;
    onRequest(b, 0, [&] {
        closedAtOnce = b.w->close();
        visibleAfterClose = b.w->isVisible();
    });
    b.submit();

    QVERIFY(!closedAtOnce);
    QVERIFY(visibleAfterClose);
    // The run ended by cancelling: the request in progress was given up.
    QCOMPARE(b.server.requestCount(), 1);
    QCOMPARE(b.errorLog(), LogBytes::header() + LogBytes::skipped(kA));
    // No completion text: the run ended by cancelling.
    QVERIFY(!Messages::shownTexts().contains(kComplete));
    QCOMPARE(b.ui()->statusl->text(), QStringLiteral("Cancelled"));
    QVERIFY(!b.w->runPanel()->isRunning());
    // Then the window closes as asked, with its shutdown.
    QTRY_VERIFY(!b.w->isVisible());
    // The shutdown that runs on closing writes sites/last.lmx.
    QVERIFY(b.exists(QStringLiteral("sites/last.lmx")));
    QCOMPARE(buttonStateMismatch(b.ui(), false), QString());
}

// Closing while the connection reminder is up: the run does not start, and
// the window closes once the reminder has been answered.
void TestSubmissionControl::closeBeforeRunStarts()
{
    RunBench b;
    twoEngines(b);
    b.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.w.get()));
    bool closedAtOnce = true;
    Messages::setOnShown([&](const Messages::Shown &m) {
        if (m.text == kConnect)
            closedAtOnce = b.w->close();
    });
    b.submit();
    Messages::setOnShown(nullptr);

    // close() is refused while the reminder is up; the window goes later.
    QVERIFY(!closedAtOnce);
    // No request and no message after the reminder: the run never started.
    QCOMPARE(b.server.requestCount(), 0);
    QCOMPARE(Messages::shownTexts(), QStringList{kConnect});
    QVERIFY(!b.w->runPanel()->isRunning());
    // Start enabled and Cancel disabled, the idle pair.
    QVERIFY(b.ui()->BitBtn1->isEnabled());
    QVERIFY(!b.ui()->BitBtn2->isEnabled());
    QTRY_VERIFY(!b.w->isVisible());
}

void TestSubmissionControl::secondStartWhileRunning()
{
    // While Alpha's request hangs, a second start is tried two ways: through BitBtn1Click with
    // autorunflag set, and by clicking the start button, disabled during the run. Neither may show
    // a message, send a request or clear autorunflag; Skip then lets the first run finish.
    RunBench b;
    twoEngines(b);
    b.server.enqueue(ScriptedReply::hang());
    QString statesDuringRun = QStringLiteral("not checked");
    bool runningDuringRun = false;
    int messagesAfterSecondStart = -1;
    int requestsAfterSecondStart = -1;
    bool autorunKept = false;
    onRequest(b, 0, [&] {
        runningDuringRun = b.w->runPanel()->isRunning();
        // true asks for the buttons' running state.
        statesDuringRun = buttonStateMismatch(b.ui(), true);
        b.w->state().autorunflag = true;
        b.w->runPanel()->BitBtn1Click();  // as the unattended run would start one
        b.ui()->BitBtn1->click();         // the disabled button does nothing either
        autorunKept = b.w->state().autorunflag;
        messagesAfterSecondStart = Messages::shown().size();
        requestsAfterSecondStart = b.server.requestCount();
        b.w->runPanel()->skipbtnClick();
    });
    b.submit();

    QVERIFY(runningDuringRun);
    QCOMPARE(statesDuringRun, QString());
    // The one message is the first start's reminder; a second start would have shown another.
    QCOMPARE(messagesAfterSecondStart, 1);
    QCOMPARE(requestsAfterSecondStart, 1);
    QVERIFY(autorunKept);
    QCOMPARE(b.server.requestCount(), 2);
    QCOMPARE(b.failures(), QStringList{QStringLiteral("Skipped: Alpha")});
    QCOMPARE(b.successes(), QStringList{kB});
    QCOMPARE(buttonStateMismatch(b.ui(), false), QString());
}

void TestSubmissionControl::proxyChangeDuringRun()
{
    // Skipped when the proxy program is not installed. The proxy adds a Via header naming itself,
    // which tells a proxied request from a direct one at the server.
    if (!ProxyFixture::available())
        QSKIP("tinyproxy is not installed");
    ProxyFixture proxy;
    QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));

    RunBench b;
    twoEngines(b);
    const Ui::Form1 *u = b.ui();
    u->proxycheck->setChecked(true);
    u->proxyserver->setText(proxy.host());
    u->proxyport->setText(QString::number(proxy.port()));
    // Pushes the typed port into HTTP1 as editing the field would; the next line confirms the
    // client took it.
    b.w->optionsTab()->proxyportChange();
    QCOMPARE(b.w->HTTP1->proxyPort(), proxy.port());

    // Unticking "Proxy Server" during the first request: the second goes direct.
    onRequest(b, 0, [&] { u->proxycheck->setChecked(false); });
    b.submit();

    QCOMPARE(b.successes(), (QStringList{kA, kB}));
    const QList<RecordedRequest> reqs = b.server.requests();
    QCOMPARE(reqs.size(), 2);
    // The raw request is printed when the check fails.
    QVERIFY2(reqs.at(0).header("Via").contains("tinyproxy"), reqs.at(0).raw.constData());
    QVERIFY2(!reqs.at(1).hasHeader("Via"), reqs.at(1).raw.constData());
    // The same body both times: the proxy change altered only the route.
    QCOMPARE(reqs.at(0).body, reqs.at(1).body);
}

void TestSubmissionControl::siteLabelHintRepeatsText()
{
    // A 200-character tail makes the URL longer than the label; moving the mouse over the label
    // sets its tooltip to the whole text.
    RunBench b;
    QLabel *label = b.ui()->beingsubmittedl;
    const QString longUrl = QStringLiteral("http://www.example.com/") + QString(200, QLatin1Char('x'));
    label->setText(longUrl);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QCOMPARE(label->toolTip(), longUrl);
}

QTEST_MAIN(TestSubmissionControl)
#include "tst_submissioncontrol.moc"
