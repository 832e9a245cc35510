// GUI services: message boxes, file dialogs, the URL opener, the sound player
// and help, in their recording modes and, where it can run headless, for real.
#include "apperror.h"
#include "filechooser.h"
#include "help.h"
#include "messages.h"
#include "soundplayer.h"
#include "testfiles.h"
#include "urlopener.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// Waits (from inside the modal loop that is about to start) for a top-level
// widget of type T to show up, then hands it to `act`. Gives up after a while
// and closes whatever modal box is open, so a fault never hangs the test.
template <typename T> void whenShown(std::function<void(T *)> act)
{
    // The timer has no parent and frees itself with deleteLater once it finds the widget or gives
    // up; it ticks from the modal event loop of the call made right after whenShown returns, so
    // the check runs while the dialog is up.
    auto *timer = new QTimer;
    // Kept in a shared pointer because the connected lambda is a copy and cannot change its own
    // captures; 1000 tries at 10 ms bound the wait at about ten seconds.
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Only a visible widget counts, so a hidden one of the same type left over from an
            // earlier call is skipped.
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                // Stopped before act runs, since act may close the dialog and process further
                // events; the same widget must not be handed over a second time.
                timer->stop();
                timer->deleteLater();
                act(t);
                return;
            }
        }
        // Past the limit the active modal widget is closed, so the blocking call returns and the
        // test fails on its comparisons instead of waiting forever.
        if (++*tries > 1000) {
            timer->stop();
            timer->deleteLater();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start();
}

// Describes a PCM WAV file for writeWav; the defaults give 800 one-byte frames at 8000 Hz, that is
// 100 ms, the duration the first wavDuration row expects.
struct WavSpec
{
    int rate = 8000;
    int channels = 1;
    int bits = 8;
    int frames = 800;
    bool extraChunk = false;
    qint64 claimedExtra = 0;  // data size the header claims beyond what is written
};

// Writes a RIFF header, a 16-byte fmt chunk, an optional LIST chunk and then the data chunk, all
// little-endian.
void writeWav(const QString &path, const WavSpec &w)
{
    // Bytes per frame and per second: 16-bit stereo gives 2*16/8 = 4, and at 44100 Hz a byte rate
    // of 176400.
    const quint32 blockAlign = quint32(w.channels * w.bits / 8);
    const quint32 byteRate = quint32(w.rate) * blockAlign;
    const quint32 dataBytes = quint32(w.frames) * blockAlign;
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds.setByteOrder(QDataStream::LittleEndian);
    // The length is passed explicitly so the embedded zero bytes stay in the array instead of
    // ending it.
    const QByteArray list("LIST\x0b\x00\x00\x00"
                          "INFOabcdefg"
                          "\x00",
                          20);  // odd size, padded
    ds.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 4 for the form type, 24 for the fmt chunk
    // (8 header plus 16 body), the LIST chunk when present, 8 for the data header and the samples;
    // the defaults give 4+24+8+800 = 836.
    ds << quint32(4 + 24 + (w.extraChunk ? list.size() : 0) + 8 + dataBytes);
    ds.writeRawData("WAVE", 4);
    ds.writeRawData("fmt ", 4);
    ds << quint32(16) << quint16(1) << quint16(w.channels) << quint32(w.rate) << byteRate << quint16(blockAlign)
       << quint16(w.bits);
    if (w.extraChunk)
        ds.writeRawData(list.constData(), int(list.size()));
    ds.writeRawData("data", 4);
    // The declared data size may exceed the bytes written; the last wavDuration row expects the
    // duration of the 800 bytes actually present, not of the claimed size.
    ds << quint32(dataBytes + w.claimedExtra);
    // For 8-bit samples a square wave around the unsigned midpoint 128, alternating between 108
    // and 148 every four bytes; other widths get zero bytes.
    for (quint32 i = 0; i < dataBytes; ++i)
        ds << quint8(w.bits == 8 ? 128 + ((i / 4) % 2 ? 20 : -20) : 0);
    writeBytes(path, out);
}

}  // namespace

// Each slot is one test; init puts every service back into recording mode before each test, so a
// test that needs a real dialog, browser window or playback turns recording off itself.
class TestServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void messagesRecordAndAnswer_data();
    void messagesRecordAndAnswer();
    void messagesQueueServesEveryBox();
    void messagesHook();
    void guardedShowsTheError();
    void messageBoxIsPlainText();

    void fileFilters_data();
    void fileFilters();
    void fileChooserQueue();
    void fileChooserRealDialog();

    void urlOpenerRecords();
    void urlOpenerRefuses_data();
    void urlOpenerRefuses();

    void wavDuration_data();
    void wavDuration();
    void soundRecording();
    void soundPlaysAndReturns();

    void helpPageFor_data();
    void helpPageFor();
    void helpMapPointsAtPages_data();
    void helpMapPointsAtPages();
    void helpPagesStayInside_data();
    void helpPagesStayInside();
    void helpF1_data();
    void helpF1();
    void helpF1InDialogDoesNotBorrow();
    void helpWindow();
    void helpWindowFollowsOnlyItsOwnLinks();

private:
    // Holds every file the tests write; QTemporaryDir removes it with its contents when the test
    // object is destroyed.
    QTemporaryDir m_tmp;
};

void TestServices::initTestCase()
{
    // The default caption the message tests expect, and the start of the help window title, is
    // this application name.
    QApplication::setApplicationName("Lumaro");
    QVERIFY(m_tmp.isValid());
}

void TestServices::init()
{
    // Each service drops whatever the previous test recorded or queued and returns to recording,
    // so no test sees another's leftovers.
    Messages::clear();
    Messages::setRecording(true);
    FileChooser::clear();
    FileChooser::setRecording(true);
    UrlOpener::clear();
    UrlOpener::setRecording(true);
    SoundPlayer::clear();
    SoundPlayer::setRecording(true);
    // Reinstalled for the main program before each test because several help tests switch to the
    // other program.
    Help::install("lumaro");
    Help::clear();
    Help::setRecording(true);
}

void TestServices::cleanup()
{
    // The help window outlives a test; hiding it leaves later tests with only their own windows
    // visible.
    if (QDialog *w = Help::window())
        w->hide();
}

// --- Messages -------------------------------------------------------------

void TestServices::messagesRecordAndAnswer_data()
{
    // Each row calls one Messages function and checks the single record it leaves: caption, icon
    // and, for questions, the returned button.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("queued");  // 0 = nothing queued
    QTest::addColumn<QString>("expectCaption");
    QTest::addColumn<int>("expectIcon");
    QTest::addColumn<int>("expectAnswer");

    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    // An empty caption is expected to fall back to the application name.
    QTest::newRow("show, application caption") << "show"
                                               << "" << 0 << 0 << "Lumaro" << int(QMessageBox::Information) << 0;
    QTest::newRow("show, own caption") << "show"
                                       << "Lumaro Forgewright" << 0 << 0 << "Lumaro Forgewright"
                                       << int(QMessageBox::Information) << 0;
    QTest::newRow("error") << "error"
                           << "" << 0 << 0 << "Lumaro" << int(QMessageBox::Critical) << 0;
    // With nothing queued a question answers Yes if offered, else OK, else the offered button with
    // the lowest flag value: for Retry|Cancel that is Retry.
    QTest::newRow("question, Yes by default")
        << "question"
        << "" << yesNo << 0 << "Lumaro" << int(QMessageBox::Question) << int(QMessageBox::Yes);
    QTest::newRow("question, OK by default") << "question"
                                             << "Confirm" << int(QMessageBox::Ok | QMessageBox::Cancel) << 0
                                             << "Confirm" << int(QMessageBox::Question) << int(QMessageBox::Ok);
    QTest::newRow("question, first standard button otherwise")
        << "question"
        << "" << int(QMessageBox::Retry | QMessageBox::Cancel) << 0 << "Lumaro" << int(QMessageBox::Question)
        << int(QMessageBox::Retry);
    QTest::newRow("question, queued No") << "question"
                                         << "" << yesNo << int(QMessageBox::No) << "Lumaro"
                                         << int(QMessageBox::Question) << int(QMessageBox::No);
}

void TestServices::messagesRecordAndAnswer()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, buttons);
    QFETCH(int, queued);
    QFETCH(QString, expectCaption);
    QFETCH(int, expectIcon);
    QFETCH(int, expectAnswer);

    // Zero is NoButton, so nothing is queued and the default answer is checked.
    if (queued)
        Messages::queueAnswer(QMessageBox::StandardButton(queued));
    // The text holds markup and is compared unchanged with the record, so recording must not alter
    // it.
    const QString text = "Are you sure you want to delete <b>this</b>?";
    if (kind == "show") {
        Messages::show(nullptr, text, caption);
    } else if (kind == "error") {
        Messages::error(nullptr, text);
    } else {
        // The buttons column holds int flags and is turned back into StandardButtons; for show and
        // error rows it stays 0 and is unused.
        const auto answer = Messages::question(nullptr, text, QMessageBox::StandardButtons(buttons), caption);
        QCOMPARE(int(answer), expectAnswer);
    }
    const QList<Messages::Shown> shown = Messages::shown();
    // Exactly one record per call, whether the answer came from the queue or by default.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().caption, expectCaption);
    QCOMPARE(shown.first().text, text);
    QCOMPARE(int(shown.first().icon), expectIcon);
    QCOMPARE(Messages::shownTexts(), QStringList{text});
}

void TestServices::messagesQueueServesEveryBox()
{
    // The queue is first in, first out and each box takes from it, not only questions: show
    // consumes No, so the first question gets Yes.
    Messages::queueAnswer(QMessageBox::No);
    Messages::queueAnswer(QMessageBox::Yes);
    Messages::show(nullptr, "first");  // takes the No
    QCOMPARE(Messages::question(nullptr, "second"), QMessageBox::Yes);
    QCOMPARE(Messages::question(nullptr, "third"), QMessageBox::Yes);  // queue empty: default
    QCOMPARE(Messages::shownTexts(), (QStringList{"first", "second", "third"}));
    // clear empties both the record and the queue.
    Messages::clear();
    QVERIFY(Messages::shown().isEmpty());
    // Neither Yes nor OK is offered, so the default is No, whose flag value is below Cancel's.
    QCOMPARE(Messages::question(nullptr, "after clear", QMessageBox::No | QMessageBox::Cancel), QMessageBox::No);
}

void TestServices::messagesHook()
{
    // The hook runs synchronously inside show and question, so capturing these locals by reference
    // is enough.
    QStringList seenWhileUp;
    int recordedWhenCalled = -1;
    Messages::setOnShown([&](const Messages::Shown &box) {
        seenWhileUp.append(box.text);
        // A count of 2 while the second box is up shows each box is recorded before the hook runs.
        recordedWhenCalled = int(Messages::shown().size());
        if (box.text == "Continue?")
            Messages::queueAnswer(QMessageBox::Cancel);  // answers this very box
    });
    Messages::show(nullptr, "Posted Site");
    QCOMPARE(Messages::question(nullptr, "Continue?", QMessageBox::Ok | QMessageBox::Cancel), QMessageBox::Cancel);
    QCOMPARE(seenWhileUp, (QStringList{"Posted Site", "Continue?"}));
    QCOMPARE(recordedWhenCalled, 2);

    Messages::clear();  // forgets the hook too
    Messages::show(nullptr, "quiet");
    // After clear the hook is no longer called, so the list stays at its two entries.
    QCOMPARE(seenWhileUp.size(), 2);
}

void TestServices::guardedShowsTheError()
{
    bool after = false;
    // guarded runs the lambda and turns an escaping exception into an error box; the assignment
    // after the throw never runs.
    guarded(nullptr, [&] {
        throw AppError::cannotOpen("/base/sites/x.lmx");
        after = true;
    });
    QVERIFY(!after);
    // A standard exception is expected to show its what() text; the empty lambda that follows
    // shows nothing, hence two records.
    guarded(nullptr, [] { throw std::runtime_error("disk full"); });
    guarded(nullptr, [] {});
    const QList<Messages::Shown> shown = Messages::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, QString("Cannot open file /base/sites/x.lmx"));
    QCOMPARE(shown.at(0).icon, QMessageBox::Critical);
    QCOMPARE(shown.at(0).caption, QString("Lumaro"));
    QCOMPARE(shown.at(1).text, QString("disk full"));
}

void TestServices::messageBoxIsPlainText()
{
    // Shows a real QMessageBox; whenShown must be set up before show, which blocks in the modal
    // loop until the box is clicked.
    Messages::setRecording(false);
    // Starts as RichText so the check fails if the callback never ran.
    Qt::TextFormat format = Qt::RichText;
    QString text, caption;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        format = box->textFormat();
        text = box->text();
        caption = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    // Markup and the ampersand must reach the box literally.
    Messages::show(nullptr, "<b>Site</b> & <i>name</i>");
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, QString("<b>Site</b> & <i>name</i>"));
    QCOMPARE(caption, QString("Lumaro"));

    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
    whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
    // With no buttons argument the box is expected to offer No, which the callback clicks.
    pressed = Messages::question(nullptr, "Delete?");
    QCOMPARE(pressed, QMessageBox::No);
}

// --- FileChooser ------------------------------------------------------------

void TestServices::fileFilters_data()
{
    // Filters come as "description|patterns" pairs with ';' between patterns and become Qt's
    // "description (patterns)"; "*.*" turns into "*", Qt's own ";;" form is split as given, and an
    // empty string yields no filters.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one pattern") << "WAV files|*.WAV" << QStringList{"WAV files (*.WAV)"};
    QTest::newRow("two patterns") << "HTML files|*.HTM;*.HTML" << QStringList{"HTML files (*.HTM *.HTML)"};
    QTest::newRow("two filters") << "Text files|*.txt|All files|*.*"
                                 << QStringList{"Text files (*.txt)", "All files (*)"};
    QTest::newRow("Qt style kept") << "Images (*.png *.jpg);;All (*)" << QStringList{"Images (*.png *.jpg)", "All (*)"};
    QTest::newRow("empty") << "" << QStringList();
}

void TestServices::fileFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(FileChooser::qtFilters(filter), expected);
}

void TestServices::fileChooserQueue()
{
    // Answers are taken in order; an empty string stands for a cancelled dialog.
    FileChooser::queueAnswer("/home/user/sound.wav");
    FileChooser::queueAnswer(QString());
    FileChooser::Request wav;
    wav.title = "Select a WAV Sound";
    wav.filter = "WAV files|*.WAV";
    wav.defaultSuffix = "WAV";
    QCOMPARE(FileChooser::open(nullptr, wav), QString("/home/user/sound.wav"));
    FileChooser::Request report;
    report.filter = "HTML files|*.HTM;*.HTML";
    report.fileName = "siteindex.htm";
    QCOMPARE(FileChooser::save(nullptr, report), QString());  // cancelled
    QCOMPARE(FileChooser::save(nullptr, report), QString());  // nothing queued: cancelled
    // Every call is recorded, including the third one that found the queue empty.
    const QList<FileChooser::Request> asked = FileChooser::requests();
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked.at(0).save, false);
    QCOMPARE(asked.at(0).title, QString("Select a WAV Sound"));
    QCOMPARE(asked.at(0).defaultSuffix, QString("WAV"));
    QCOMPARE(asked.at(1).save, true);
    QCOMPARE(asked.at(1).fileName, QString("siteindex.htm"));
}

void TestServices::fileChooserRealDialog()
{
    // A real dialog; Qt's own widget dialog is required (checked below) so whenShown can find and
    // drive it.
    FileChooser::setRecording(false);
    QStringList filters;
    QString suffix;
    // Starts true so the check fails if the callback never ran.
    bool native = true;
    const QString target = m_tmp.filePath("report");
    whenShown<QFileDialog>([&](QFileDialog *dlg) {
        filters = dlg->nameFilters();
        suffix = dlg->defaultSuffix();
        native = !dlg->testOption(QFileDialog::DontUseNativeDialog);
        // The chosen path has no suffix; the result is expected to carry ".htm" added from
        // defaultSuffix.
        dlg->selectFile(target);
        static_cast<QDialog *>(dlg)->accept();
    });
    FileChooser::Request req;
    req.title = "Save Report";
    req.filter = "HTML files|*.HTM;*.HTML";
    req.defaultSuffix = "htm";
    req.fileName = m_tmp.filePath("proposed.htm");
    const QString chosen = FileChooser::save(nullptr, req);
    QCOMPARE(filters, QStringList{"HTML files (*.HTM *.HTML)"});
    QCOMPARE(suffix, QString("htm"));
    QVERIFY(!native);
    QCOMPARE(chosen, target + ".htm");

    // Rejecting the dialog yields an empty string, here for an open request.
    whenShown<QFileDialog>([](QFileDialog *dlg) { dlg->reject(); });
    QCOMPARE(FileChooser::open(nullptr, req), QString());
}

// --- UrlOpener ----------------------------------------------------------------

void TestServices::urlOpenerRecords()
{
    // In recording mode nothing is launched; URLs are kept verbatim, even with a space in the
    // query.
    UrlOpener::open("http://127.0.0.1/lumaro/home.htm");
    UrlOpener::open("https://127.0.0.1/search?q=my site");
    QCOMPARE(UrlOpener::opened(),
             (QStringList{"http://127.0.0.1/lumaro/home.htm", "https://127.0.0.1/search?q=my site"}));
    UrlOpener::clear();
    QVERIFY(UrlOpener::opened().isEmpty());
}

void TestServices::urlOpenerRefuses_data()
{
    QTest::addColumn<QString>("url");
    // Each row lacks an http or https scheme with a host; open must throw AppError with one fixed
    // message and record nothing.
    QTest::newRow("empty") << "";
    QTest::newRow("local file") << "file:///etc/passwd";
    QTest::newRow("bare path") << "/usr/bin/xterm";
    QTest::newRow("script") << "javascript:alert(1)";
    QTest::newRow("no host") << "http://";
    QTest::newRow("other scheme") << "ftp://127.0.0.1/x";
}

void TestServices::urlOpenerRefuses()
{
    QFETCH(QString, url);
    try {
        UrlOpener::open(url);
        // Reached only if open returned normally.
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QString("Couldn't launch default browser"));
    }
    QVERIFY(UrlOpener::opened().isEmpty());
}

// --- SoundPlayer --------------------------------------------------------------

void TestServices::wavDuration_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("extraChunk");
    QTest::addColumn<int>("claimedExtra");
    QTest::addColumn<int>("expected");
    // Duration is frames over rate: 800/8000 = 100 ms, 44100/44100 = 1000 ms, 4000/8000 = 500 ms
    // with a LIST chunk to step over before the data, and 100 ms despite the inflated header.
    QTest::newRow("8 kHz mono, 800 frames") << 8000 << 1 << 8 << 800 << false << 0 << 100;
    QTest::newRow("44.1 kHz stereo 16 bit, 1 s") << 44100 << 2 << 16 << 44100 << false << 0 << 1000;
    QTest::newRow("chunk before the data") << 8000 << 1 << 8 << 4000 << true << 0 << 500;
    QTest::newRow("header claims more than the file holds") << 8000 << 1 << 8 << 800 << false << 100000000 << 100;
}

void TestServices::wavDuration()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, frames);
    QFETCH(bool, extraChunk);
    QFETCH(int, claimedExtra);
    QFETCH(int, expected);
    // One file per row, named from the data tag without spaces, so rows never overwrite each
    // other.
    const QString path = m_tmp.filePath(QString("d%1.wav").arg(QTest::currentDataTag()).remove(' '));
    writeWav(path, {rate, channels, bits, frames, extraChunk, claimedExtra});
    QCOMPARE(SoundPlayer::wavDurationMs(path), expected);
}

void TestServices::soundRecording()
{
    // Default spec: 800 frames at 8000 Hz.
    const QString wav = m_tmp.filePath("done.wav");
    writeWav(wav, {});
    QFile text(m_tmp.filePath("not-a-sound.wav"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    text.close();

    // A missing file, a folder and an empty path leave no record; only the valid WAV appears in
    // played().
    SoundPlayer::play(m_tmp.filePath("missing.wav"));
    SoundPlayer::play(m_tmp.path());  // a folder
    SoundPlayer::play(QString());
    SoundPlayer::play(wav);
    QCOMPARE(SoundPlayer::played(), QStringList{wav});
    // Files that are not readable WAVs give -1.
    QCOMPARE(SoundPlayer::wavDurationMs(text.fileName()), -1);
    QCOMPARE(SoundPlayer::wavDurationMs(m_tmp.filePath("missing.wav")), -1);
}

void TestServices::soundPlaysAndReturns()
{
    SoundPlayer::setRecording(false);
    const QString wav = m_tmp.filePath("tiny.wav");
    // 400 frames at 8000 Hz is 50 ms, keeping real playback short.
    writeWav(wav, {8000, 1, 8, 400, false, 0});
    QFile junk(m_tmp.filePath("junk.wav"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // 2000 bytes with no RIFF header.
    junk.write(QByteArray(2000, 'x'));
    junk.close();

    // Each returns: the missing file at once, the others when played, on an
    // error, or at once without a sound device.
    SoundPlayer::play(m_tmp.filePath("missing.wav"));
    SoundPlayer::play(wav);
    SoundPlayer::play(junk.fileName());
    // Nothing is recorded once recording is off.
    QVERIFY(SoundPlayer::played().isEmpty());
}

// --- Help ---------------------------------------------------------------------

void TestServices::helpPageFor_data()
{
    // Maps a help context number to a page of the installed program; 0 and unknown numbers give
    // index.html, and the URL is qrc:/help/<program>/<page>.
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("page");
    QTest::newRow("contents") << "lumaro" << 0 << "index.html";
    QTest::newRow("unknown number") << "lumaro" << 4242 << "index.html";
    QTest::newRow("available engines") << "lumaro" << 1015 << "engines.html#choosing";
    QTest::newRow("sites to submit") << "lumaro" << 1045 << "submit.html#sites";
    QTest::newRow("page builder forward") << "lumaro" << 2000 << "pagebuilder.html#forward";
    QTest::newRow("search") << "lumaro" << 1006 << "search.html";
    QTest::newRow("ranking") << "lumaro" << 2004 << "ranking.html";
    QTest::newRow("import") << "lumaro" << 2003 << "import.html";
    QTest::newRow("editor action") << "forgewright" << 1027 << "engine.html#action";
    QTest::newRow("editor viewer") << "forgewright" << 1017 << "testing.html#viewer";
    QTest::newRow("editor contents") << "forgewright" << 0 << "index.html";
}

void TestServices::helpPageFor()
{
    QFETCH(QString, program);
    QFETCH(int, context);
    QFETCH(QString, page);
    Help::install(program);
    QCOMPARE(Help::program(), program);
    QCOMPARE(Help::pageFor(context), page);
    QCOMPARE(Help::urlFor(context), QUrl("qrc:/help/" + program + "/" + page));
}

void TestServices::helpMapPointsAtPages_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QList<int>>("required");
    // Every context number the controls of each program carry.
    QTest::newRow("lumaro") << "lumaro" << QList<int>{1006, 1012, 1013, 1015, 1016, 1025, 1027, 1028,
                                                      1041, 1042, 1044, 1045, 1054, 2000, 2003, 2004};
    QTest::newRow("forgewright") << "forgewright" << QList<int>{1000, 1003, 1007, 1010, 1012, 1017, 1019, 1026, 1027};
}

void TestServices::helpMapPointsAtPages()
{
    QFETCH(QString, program);
    QFETCH(QList<int>, required);
    Help::install(program);
    const QMap<int, QString> map = Help::map();
    // Every number the controls carry must be mapped.
    for (int context : required)
        QVERIFY2(map.contains(context), qPrintable(QString::number(context)));
    // Each mapped page must exist in the resources and, when it has an anchor, contain a matching
    // name attribute.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The part before the first '#' is the page; section('#', 1) takes everything after it, or
        // nothing when there is no '#'.
        const QString page = it.value().section('#', 0, 0);
        const QString anchor = it.value().section('#', 1);
        QFile f(":/help/" + program + "/" + page);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(it.value()));
        if (!anchor.isEmpty())
            QVERIFY2(f.readAll().contains("name=\"" + anchor.toUtf8() + "\""), qPrintable(it.value()));
    }
}

void TestServices::helpPagesStayInside_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("lumaro") << "lumaro";
    QTest::newRow("forgewright") << "forgewright";
}

void TestServices::helpPagesStayInside()
{
    QFETCH(QString, program);
    // Checks every .html page in the program's resource folder.
    const QDir dir(":/help/" + program);
    const QStringList pages = dir.entryList({"*.html"}, QDir::Files);
    QVERIFY(pages.contains("index.html"));
    QVERIFY(pages.size() >= 2);
    // Captures the quoted value of any href or src attribute, case-insensitively; group 2 is the
    // target.
    const QRegularExpression ref(R"re((href|src)\s*=\s*"([^"]*)")re", QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : pages) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // Pages may carry neither scripts nor images.
        QVERIFY2(!html.contains("<script", Qt::CaseInsensitive), qPrintable(name));
        QVERIFY2(!html.contains("<img", Qt::CaseInsensitive), qPrintable(name));
        for (auto m = ref.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(2);
            const QString where = name + ": " + target;
            QVERIFY2(!target.contains(':'), qPrintable(where));  // no scheme, no host
            // A leading '/' would leave the program's folder.
            QVERIFY2(!target.startsWith('/'), qPrintable(where));
            const QString page = target.section('#', 0, 0);
            const QString anchor = target.section('#', 1);
            // An empty page part, as in "#top", points into the same page, so the anchor is
            // checked there.
            QFile linked(dir.filePath(page.isEmpty() ? name : page));
            QVERIFY2(linked.open(QIODevice::ReadOnly), qPrintable(where));
            if (!anchor.isEmpty())
                QVERIFY2(linked.readAll().contains("name=\"" + anchor.toUtf8() + "\""), qPrintable(where));
        }
    }
}

void TestServices::helpF1_data()
{
    // outer is set on the panel, inner on the focused edit; expected lists the contexts F1
    // records.
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("from the enclosing panel") << 1015 << 0 << 0 << QList<int>{1015};
    QTest::newRow("the focused control's own") << 1015 << 1041 << 0 << QList<int>{1041};
    QTest::newRow("none: contents") << 0 << 0 << 0 << QList<int>{0};
    QTest::newRow("Shift+F1 is not help") << 1015 << 0 << int(Qt::ShiftModifier) << QList<int>();
}

void TestServices::helpF1()
{
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(int, modifiers);
    QFETCH(QList<int>, expected);

    // panel and edit are owned by window and go with it.
    QWidget window;
    auto *panel = new QWidget(&window);
    auto *edit = new QLineEdit(panel);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(edit);
    Help::setHelpContext(panel, outer);
    Help::setHelpContext(edit, inner);
    window.show();
    window.activateWindow();
    // Focus and key delivery need an active window, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Focus changes can arrive through the event loop, so the comparison is retried.
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    QCOMPARE(Help::helpContext(panel), outer);
    // A control with context 0 takes the number of its nearest parent that has one.
    QCOMPARE(Help::contextFor(edit), inner ? inner : outer);
    // Shift+F1 is expected to record nothing.
    QTest::keyClick(edit, Qt::Key_F1, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Help::shownContexts(), expected);
}

void TestServices::helpF1InDialogDoesNotBorrow()
{
    // The main window carries a context; the dialog is its child but a separate window.
    QWidget main;
    Help::setHelpContext(&main, 1015);
    QDialog dialog(&main);
    auto *edit = new QLineEdit(&dialog);
    main.show();
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // The lookup stops at the dialog's window and does not borrow the parent's number.
    QCOMPARE(Help::contextFor(edit), 0);
    QTest::keyClick(edit, Qt::Key_F1);
    QCOMPARE(Help::shownContexts(), QList<int>{0});

    // Once the dialog has its own number F1 uses it; records accumulate, so both appear.
    Help::setHelpContext(&dialog, 1028);
    QTest::keyClick(edit, Qt::Key_F1);
    QCOMPARE(Help::shownContexts(), (QList<int>{0, 1028}));
}

void TestServices::helpWindow()
{
    Help::setRecording(false);
    // 1015 maps to engines.html#choosing, as helpPageFor checks.
    Help::showContext(nullptr, 1015);
    QDialog *w = Help::window();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->objectName(), QString("helpWindow"));
    QCOMPARE(w->windowTitle(), QString("Lumaro Help"));
    auto *browser = w->findChild<QTextBrowser *>();
    QVERIFY(browser);
    // External links must not be handed to the system browser.
    QVERIFY(!browser->openExternalLinks());
    QCOMPARE(browser->source(), QUrl("qrc:/help/lumaro/engines.html#choosing"));
    QVERIFY(browser->toPlainText().contains("Choosing engines"));

    Help::showContents(nullptr);
    QCOMPARE(Help::window(), w);  // the same window shows the next topic
    QCOMPARE(browser->source(), QUrl("qrc:/help/lumaro/index.html"));
    QVERIFY(browser->toPlainText().contains("Contents"));

    // After switching programs the title and page come from the other program's help set.
    Help::install("forgewright");
    Help::showContext(nullptr, 1007);
    QDialog *fw = Help::window();
    QVERIFY(fw);
    QCOMPARE(fw->windowTitle(), QString("Lumaro Forgewright Help"));
    auto *fwBrowser = fw->findChild<QTextBrowser *>();
    QCOMPARE(fwBrowser->source(), QUrl("qrc:/help/forgewright/engine.html#name"));
    QVERIFY(fwBrowser->toPlainText().contains("Engine Name"));
    // With recording off no context is recorded.
    QVERIFY(Help::shownContexts().isEmpty());
}

void TestServices::helpWindowFollowsOnlyItsOwnLinks()
{
    Help::setRecording(false);
    Help::showContents(nullptr);
    auto *browser = Help::window()->findChild<QTextBrowser *>();
    QVERIFY(browser);

    // A relative URL resolves against the current page, inside the program's folder.
    browser->setSource(QUrl("ranking.html"));  // a link inside the set
    QCOMPARE(browser->source(), QUrl("qrc:/help/lumaro/ranking.html"));
    // Kept to prove the refused links below leave the content untouched.
    const QString page = browser->toHtml();

    QFile outside(m_tmp.filePath("outside.html"));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write("<html><body>outside page</body></html>");
    outside.close();
    // A web URL, a local file and the other program's index, by absolute and by relative path, all
    // lie outside this set; each setSource must leave source and content as they were.
    for (const QUrl &url : {QUrl("http://127.0.0.1:9/"), QUrl::fromLocalFile(outside.fileName()),
                            QUrl("qrc:/help/forgewright/index.html"), QUrl("../forgewright/index.html")}) {
        browser->setSource(url);
        QCOMPARE(browser->source(), QUrl("qrc:/help/lumaro/ranking.html"));
        QCOMPARE(browser->toHtml(), page);
    }
    // loadResource must return nothing for a local image or a web page.
    QVERIFY(!browser->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(outside.fileName())).isValid());
    QVERIFY(!browser->loadResource(QTextDocument::HtmlResource, QUrl("http://127.0.0.1:9/x.html")).isValid());
}

// QTEST_MAIN creates the QApplication the widgets need; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestServices)
#include "tst_services.moc"
