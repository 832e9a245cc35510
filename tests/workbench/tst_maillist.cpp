// "First Time Use": the sign-up window against a form handler on loopback
// (and through tinyproxy): what it shows, what it sends, how it answers each
// outcome, and closing it while it waits.
#include "workbenchfixture.h"

#include "httpclient.h"
#include "httpserverfixture.h"
#include "maillistform.h"
#include "messages.h"
#include "proxyfixture.h"
#include "signup.h"
#include "ui_maillistform.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

// The message text expected after an accepted sign-up; outcome() and hiddenServerIsStillTheProxy()
// require it to be the only message shown.
const char *const kThanks = "Thank you for using Lumaro";

// Returns a loopback port with nothing listening on it: listening on port 0 lets the system pick a
// free port, which is read and then released, so a connection to it right afterwards is refused.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The shape of the override cursor now; -1 when none is set.
int overrideShape()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    // Qt::CursorShape values start at 0, so -1 cannot be confused with a real shape.
    return c ? int(c->shape()) : -1;
}

}  // namespace

// Each private slot is one test. initTestCase runs once before all of them, and init runs before
// each one, so every test starts with an empty list of shown messages.
class TestMaillist : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void layout();
    void revealProxyFields();
    void sentBody_data();
    void sentBody();
    void outcome_data();
    void outcome();
    void hiddenServerIsStillTheProxy();
    void badPortSendsNothing_data();
    void badPortSendsNothing();
    void closingWhileWaitingAborts_data();
    void closingWhileWaitingAborts();
    void oneRequestAtATime();
    void shownModallyUntilClosed();
    void recordingShowsNothing();
};

void TestMaillist::initTestCase()
{
    prepareApplication();
    Tmaillist::setRecording(false);  // the window itself is under test here
}

void TestMaillist::init()
{
    // Clears the recorded message boxes so that shownTexts() holds only what the current test
    // produced.
    Messages::clear();
}

void TestMaillist::layout()
{
    // Port 1 on loopback is only a placeholder target here; layout() never presses Button1, so
    // nothing is sent.
    Tmaillist w(QStringLiteral("http://127.0.0.1:1/qmannounce"));
    w.show();
    Ui::maillist *ui = w.form();
    QCOMPARE(w.windowTitle(), QStringLiteral("First Time Use"));
    QCOMPARE(w.objectName(), QStringLiteral("maillist"));
    QCOMPARE(ui->Label1->text(), QStringLiteral("Thank you for trying Lumaro."));
    QVERIFY(ui->Label1->font().bold());
    QCOMPARE(ui->Label2->text(),
             QStringLiteral("Please enter your name and e-mail in the spaces provided below.  This information will "
                            "be kept by Quillmark HQ for internal use only, and will not be released."));
    QCOMPARE(ui->Label3->text(),
             QStringLiteral("You will not receive any e-mail from us except for a confirmation mail unless you "
                            "select one of the e-mail notification options below."));
    const QList<QPair<QLabel *, QLineEdit *>> buddies = {{ui->Label4, ui->Edit1},
                                                         {ui->Label5, ui->Edit2},
                                                         {ui->Label6, ui->Edit3},
                                                         {ui->Label7, ui->Edit4},
                                                         {ui->Label8, ui->Edit5}};
    const QStringList captions = {"First Name:", "Last Name:", "E-Mail:", "Server:", "Port:"};
    for (int i = 0; i < buddies.size(); ++i) {
        // Removing '&' drops the mnemonic marker, so a label text of "&First Name:" compares equal
        // to "First Name:".
        QCOMPARE(buddies[i].first->text().remove(QLatin1Char('&')), captions[i]);
        // The buddy link is what lets the label's mnemonic move focus to its edit.
        QCOMPARE(buddies[i].first->buddy(), buddies[i].second);
    }
    for (QLineEdit *e : {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4})
        QVERIFY(e->text().isEmpty());
    // The proxy port already holds its default of "80" before the user types anything.
    QCOMPARE(ui->Edit5->text(), QStringLiteral("80"));
    QCOMPARE(ui->CheckBox1->text(), QStringLiteral("I would like to receive Lumaro announcements via e-mail."));
    QCOMPARE(ui->CheckBox2->text(),
             QStringLiteral("I would like to receive other Quillmark HQ announcements via E-Mail."));
    QVERIFY(ui->CheckBox1->isChecked());
    QVERIFY(ui->CheckBox2->isChecked());
    QCOMPARE(ui->Button2->text(), QStringLiteral("Click here if you connect to the Internet thorugh a Proxy Server"));
    QCOMPARE(ui->Button1->text(), QStringLiteral("Make sure you are connected to the Internet and click to continue"));
    // isVisible() only reports true for shown widgets, which is why w.show() comes first; before
    // Button2 is pressed the proxy fields are hidden.
    QVERIFY(ui->Button2->isVisible());
    for (QWidget *hidden : {static_cast<QWidget *>(ui->Label7), static_cast<QWidget *>(ui->Edit4),
                            static_cast<QWidget *>(ui->Label8), static_cast<QWidget *>(ui->Edit5)})
        QVERIFY(!hidden->isVisible());
    // The close button must stay available, because closingWhileWaitingAborts() closes the window
    // this way in the middle of a request.
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w.signUpSender()->timeout(), 60000);
}

void TestMaillist::revealProxyFields()
{
    Tmaillist w(QStringLiteral("http://127.0.0.1:1/qmannounce"));
    w.show();
    Ui::maillist *ui = w.form();
    // Pressing Button2 hides it and puts the proxy server and port fields in its place.
    QTest::mouseClick(ui->Button2, Qt::LeftButton);
    QVERIFY(!ui->Button2->isVisible());
    QVERIFY(ui->Label7->isVisible());
    QVERIFY(ui->Edit4->isVisible());
    QVERIFY(ui->Label8->isVisible());
    QVERIFY(ui->Edit5->isVisible());
    QCOMPARE(ui->Edit5->text(), QStringLiteral("80"));
    // The fields share the button's row.
    QCOMPARE(ui->Edit4->geometry().center().y() / 4, ui->Button2->geometry().center().y() / 4);
}

void TestMaillist::sentBody_data()
{
    // Each row gives the three typed fields, the two check box states, and the exact
    // form-urlencoded body expected.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("lumaro");
    QTest::addColumn<bool>("other");
    QTest::addColumn<QByteArray>("body");
    // Fields keep the order First, Last, E-Mail. A check box adds its field only when ticked, the
    // first box before the second.
    QTest::newRow("boxes ticked") << "Ann"
                                  << "Lee"
                                  << "ann@x.org" << true << true
                                  << QByteArray("First=Ann&Last=Lee&E-Mail=ann%40x.org&Lumaro=Lumaro+Announcements"
                                                "&QmHQ=Other+Quillmark+HQ+Announcements");
    QTest::newRow("boxes cleared") << "Ann"
                                   << "Lee"
                                   << "ann@x.org" << false << false
                                   << QByteArray("First=Ann&Last=Lee&E-Mail=ann%40x.org");
    // Empty edits are still sent, as "First=" with no value, while a cleared box sends nothing at
    // all.
    QTest::newRow("empty fields") << ""
                                  << ""
                                  << "" << true << false
                                  << QByteArray("First=&Last=&E-Mail=&Lumaro=Lumaro+Announcements");
    // Encoding trace: the space becomes '+', '&' becomes %26 and a literal '+' becomes %2B, so "Bo
    // & Al" is sent as "Bo+%26+Al" and '@' as %40.
    QTest::newRow("ampersand and plus") << "Bo & Al"
                                        << "X+Y"
                                        << "a+b@c.d" << false << true
                                        << QByteArray("First=Bo+%26+Al&Last=X%2BY&E-Mail=a%2Bb%40c.d"
                                                      "&QmHQ=Other+Quillmark+HQ+Announcements");
}

void TestMaillist::sentBody()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, email);
    QFETCH(bool, lumaro);
    QFETCH(bool, other);
    QFETCH(QByteArray, body);

    // The fixture records every request it receives. Because the count is checked right after the
    // click, the test requires the request to have reached the server by the time mouseClick
    // returns.
    HttpServerFixture server;
    Tmaillist w(server.url("/cgi-bin/qmannounce"));
    w.show();
    Ui::maillist *ui = w.form();
    ui->Edit1->setText(first);
    ui->Edit2->setText(last);
    ui->Edit3->setText(email);
    ui->CheckBox1->setChecked(lumaro);
    ui->CheckBox2->setChecked(other);
    QTest::mouseClick(ui->Button1, Qt::LeftButton);

    QCOMPARE(server.requestCount(), 1);
    const RecordedRequest req = server.requests().at(0);
    QCOMPARE(req.method, QByteArray("POST"));
    QCOMPARE(req.path, QByteArray("/cgi-bin/qmannounce"));
    QCOMPARE(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(req.body, body);
    // With the proxy edits left empty the request goes straight to the server, so no proxy adds a
    // Via header.
    QVERIFY(!req.hasHeader("Via"));
}

void TestMaillist::outcome_data()
{
    QTest::addColumn<int>("code");  // 0: nothing listens
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<bool>("thanked");

    // A 302 counts as success only with the reason phrases in these rows; "302 Redirect" and 301
    // do not. The window therefore judges by the status line's text as well as its code.
    QTest::newRow("200") << 200 << QByteArray("OK") << true;
    QTest::newRow("302 Found") << 302 << QByteArray("Found") << true;
    QTest::newRow("302 Moved Temporarily") << 302 << QByteArray("Moved Temporarily") << true;
    QTest::newRow("302 Document Found") << 302 << QByteArray("Document Found") << true;
    QTest::newRow("302 Redirect") << 302 << QByteArray("Redirect") << false;
    QTest::newRow("301") << 301 << QByteArray("Moved Permanently") << false;
    QTest::newRow("500") << 500 << QByteArray("Internal Server Error") << false;
    QTest::newRow("refused connection") << 0 << QByteArray() << false;
}

void TestMaillist::outcome()
{
    QFETCH(int, code);
    QFETCH(QByteArray, reason);
    QFETCH(bool, thanked);

    HttpServerFixture server;
    QString url = server.url("/qmannounce");
    // Code 0 aims at a closed port so the connection is refused. Otherwise the server queues one
    // reply, and its Location header gives the redirect rows a target.
    if (code == 0)
        url = QStringLiteral("http://127.0.0.1:%1/qmannounce").arg(closedPort());
    else
        server.enqueue(ScriptedReply::status(code, reason, "<html>answer</html>").header("Location", "/thanks.htm"));

    Tmaillist w(url);
    w.show();
    // Waits until the window is really on screen, so the click and the cursor reads happen on a
    // mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // -2 is a sentinel meaning "no request arrived", kept apart from -1, which means "no override
    // cursor".
    int shapeDuring = -2;
    // Runs while the server handles the request, that is while the window waits for the answer, so
    // it captures the cursor at that moment. Using &w as the context drops the connection once w
    // is destroyed.
    connect(&server, &HttpServerFixture::requestReceived, &w, [&] { shapeDuring = overrideShape(); });
    QTest::mouseClick(w.form()->Button1, Qt::LeftButton);

    // A refused connection never raises requestReceived, so shapeDuring stays -2 and is not
    // checked for that row.
    if (code != 0)
        QCOMPARE(shapeDuring, int(Qt::WaitCursor));
    // Whatever the outcome, the wait cursor must have been removed by the time the click returns.
    QCOMPARE(overrideShape(), -1);  // the normal cursor again
    if (thanked) {
        QCOMPARE(Messages::shownTexts(), QStringList{kThanks});
        QCOMPARE(Messages::shown().at(0).icon, QMessageBox::Information);
        // On success the dialog closes itself with the Accepted result.
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    } else {
        // Failures show no message. The window stays open with Button1 enabled again so the user
        // can retry.
        QVERIFY(Messages::shownTexts().isEmpty());
        QVERIFY(w.isVisible());
        QVERIFY(w.form()->Button1->isEnabled());
    }
}

void TestMaillist::hiddenServerIsStillTheProxy()
{
    // The proxy tool is an external program, so this test is skipped where it is missing.
    if (!ProxyFixture::available())
        QSKIP("tinyproxy is not installed");
    ProxyFixture proxy;
    QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
    HttpServerFixture server;
    Tmaillist w(server.url("/qmannounce"));
    w.show();
    // Typed in while hidden (the fields were never revealed).
    w.form()->Edit4->setText(proxy.host());
    w.form()->Edit5->setText(QString::number(proxy.port()));
    QVERIFY(!w.form()->Edit4->isVisible());
    QTest::mouseClick(w.form()->Button1, Qt::LeftButton);
    QCOMPARE(server.requestCount(), 1);
    // The proxy adds its own Via header, which proves the request went through it. The window
    // reads the proxy edits even when they were never revealed.
    QVERIFY(server.requests().at(0).header("Via").contains("tinyproxy"));
    QCOMPARE(Messages::shownTexts(), QStringList{kThanks});
}

void TestMaillist::badPortSendsNothing_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    // "8o" is not numeric and 70000 is above the 16-bit port maximum of 65535; both rows expect
    // the same wording.
    QTest::newRow("8o") << "8o"
                        << "'8o' is not a valid integer value";
    QTest::newRow("70000") << "70000"
                           << "'70000' is not a valid integer value";
}

void TestMaillist::badPortSendsNothing()
{
    QFETCH(QString, port);
    QFETCH(QString, message);
    HttpServerFixture server;
    Tmaillist w(server.url("/qmannounce"));
    w.show();
    w.form()->Edit5->setText(port);
    QTest::mouseClick(w.form()->Button1, Qt::LeftButton);
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    QCOMPARE(Messages::shown().at(0).icon, QMessageBox::Critical);
    // Neither a request nor a connection reaches the server, so the port is validated before any
    // connection is opened.
    QCOMPARE(server.requestCount(), 0);
    QCOMPARE(server.connectionCount(), 0);
    QVERIFY(w.isVisible());
    // The wait cursor was never set, or was removed, on this early exit.
    QCOMPARE(overrideShape(), -1);
}

void TestMaillist::closingWhileWaitingAborts_data()
{
    // Chooses how the window is closed: through close() or by the Esc key.
    QTest::addColumn<bool>("escape");
    QTest::newRow("close button") << false;
    QTest::newRow("Esc") << true;
}

void TestMaillist::closingWhileWaitingAborts()
{
    QFETCH(bool, escape);
    HttpServerFixture server;
    // The server never answers, so the window stays waiting until it is closed.
    server.enqueue(ScriptedReply::hang());
    Tmaillist w(server.url("/qmannounce"));
    bool busyWhenClosed = false;
    // Inside this handler the request is in flight. The handler records whether HTTP3 is busy and
    // then closes the window the way the row asks.
    connect(&server, &HttpServerFixture::requestReceived, &w, [&] {
        busyWhenClosed = w.HTTP3->isBusy();
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
    });
    // Shown modally, as start-up shows it; the button pressed from inside.
    QTimer::singleShot(0, &w, [&] { w.form()->Button1->click(); });
    // exec() runs the dialog's own event loop, and the zero-delay timer presses Button1 from
    // inside it, as in a modal showing at start-up.
    const int result = w.exec();

    // Closing by either route ends exec() with Rejected.
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(busyWhenClosed);
    // Closing the window aborted the pending request.
    QVERIFY(!w.HTTP3->isBusy());
    // An aborted request shows no message.
    QVERIFY(Messages::shownTexts().isEmpty());
    QCOMPARE(overrideShape(), -1);
}

void TestMaillist::oneRequestAtATime()
{
    HttpServerFixture server;
    server.enqueue(ScriptedReply::hang());
    Tmaillist w(server.url("/qmannounce"));
    w.show();
    // Starts true, so the check below also fails if the handler never ran.
    bool enabledDuring = true;
    connect(&server, &HttpServerFixture::requestReceived, &w, [&] {
        enabledDuring = w.form()->Button1->isEnabled();
        w.form()->Button1->click();  // a second press while waiting does nothing
        // Aborting the hanging request lets the first click finish and re-enables the button.
        w.signUpSender()->abort();
    });
    QTest::mouseClick(w.form()->Button1, Qt::LeftButton);
    QVERIFY(!enabledDuring);
    // The second press while waiting sent no second request.
    QCOMPARE(server.requestCount(), 1);
    QVERIFY(w.form()->Button1->isEnabled());
    QVERIFY(Messages::shownTexts().isEmpty());
}

void TestMaillist::shownModallyUntilClosed()
{
    QWidget owner;
    QWidget *parentSeen = nullptr;
    bool modal = false;
    // The callback is handed the dialog while it is shown. It records the parent and the modality,
    // then closes the dialog so that showModal returns.
    ModalDriver<Tmaillist> driver([&](Tmaillist *d) {
        parentSeen = d->parentWidget();
        modal = d->isModal();
        d->close();
    });
    Tmaillist::showModal(QStringLiteral("http://127.0.0.1:1/qmannounce"), &owner);
    QVERIFY(driver.seen());
    QVERIFY(!driver.leftOpen());
    QCOMPARE(driver.title(), QStringLiteral("First Time Use"));
    QCOMPARE(parentSeen, &owner);
    QVERIFY(modal);
    // Recording was switched off in initTestCase, so this showing left nothing recorded.
    QVERIFY(Tmaillist::recordedShowings().isEmpty());
    QVERIFY(Messages::shownTexts().isEmpty());
}

void TestMaillist::recordingShowsNothing()
{
    // While recording is on, showModal records the URL instead of showing a window.
    Tmaillist::setRecording(true);
    Tmaillist::showModal(QStringLiteral("http://127.0.0.1:1/qmannounce"), nullptr);
    // The result is read immediately, before the recording state is reset.
    const bool anyShown = QApplication::activeModalWidget() != nullptr;
    const QStringList showings = Tmaillist::recordedShowings();
    // The state is restored before the checks run, so a failing check cannot leave recording on
    // for later code.
    Tmaillist::setRecording(false);
    Tmaillist::clearRecorded();
    QVERIFY(!anyShown);
    QCOMPARE(showings, QStringList{"http://127.0.0.1:1/qmannounce"});
}

QTEST_MAIN(TestMaillist)
#include "tst_maillist.moc"
