// The Import and AutoRun window with a stand-in for the main window: the file
// list, Save Selected, Submit Selected (what it asks the main window to run),
// refusal during a run, a failed save, Delete Selected.
#include "batchrun.h"
#include "help.h"
#include "messages.h"
#include "profilestore.h"
#include "testfiles.h"
#include "ui_batchrun.h"

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Tests drive the window through an AutobatchHost built from lambdas in place of the main window;
// the lambdas record every call into the members below.
class TestBatchRun : public QObject
{
    Q_OBJECT

private:
    // One temporary directory serves the whole test run. init() gives each test function its own
    // fresh base folder inside it.
    QTemporaryDir m_tmp;
    QString m_base;
    // Counts the calls to init(), so the base folders are base1, base2, and so on, and no test
    // sees files left behind by an earlier one.
    int m_runs = 0;
    // The value the host's isRunning reports; a test sets it to true to act as if a submission run
    // were under way.
    bool m_running = false;
    // Every record the window passed to showRecord, in call order.
    QList<SiteRecord> m_shown;
    // One entry per startRun call: the queued URLs and the all-engines flag.
    QList<QPair<QStringList, bool>> m_started;

    // With no name this gives the batch folder itself; batch("a.txt") gives <base>/batch/a.txt.
    QString batch(const QString &name = QString()) const
    {
        return m_base + QStringLiteral("/batch") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }
    void host(Tautobatch &w)
    {
        // The lambdas capture this, so they only stay usable while the test object lives; each
        // window here is local to one test function.
        AutobatchHost h;
        h.isRunning = [this] { return m_running; };
        h.showRecord = [this](const SiteRecord &r) { m_shown.append(r); };
        h.startRun = [this](const QStringList &urls, bool all) { m_started.append({urls, all}); };
        w.setHost(h);
    }
    void selectAll(Tautobatch &w) { w.form()->files->selectAll(); }
    void writeThree()
    {
        writeBytes(batch("a.txt"),
                   crlf({"[Lumaro Profile]", "PROFILE=Alpha", "FORWARD=http://", "URL=alpha.example", "TITLE=A"}));
        writeBytes(batch("B.txt"),
                   crlf({"[Lumaro Profile]", "PROFILE=Beta", "FORWARD=http://", "URL=beta.example", "TITLE=B"}));
        writeBytes(batch("c.txt"),
                   crlf({"[Lumaro Profile]", "PROFILE=Gamma", "FORWARD=https://", "URL=gamma.example", "TITLE=C"}));
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        // Records the messages instead of showing them, so the tests can read them through
        // Messages::shownTexts() without a user to close a box.
        Messages::setRecording(true);
    }
    void init()
    {
        Messages::clear();
        m_running = false;
        m_shown.clear();
        m_started.clear();
        m_base = m_tmp.path() + QStringLiteral("/base") + QString::number(++m_runs);
        // The base folder is created, but its batch subfolder is not; controls() checks that
        // constructing the window does not create it.
        QDir().mkpath(m_base);
    }

    void controls()
    {
        Tautobatch w(m_base);
        QCOMPARE(w.objectName(), QStringLiteral("autobatch"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Import and AutoRun"));
        QVERIFY(!w.isModal());
        QVERIFY(w.form()->majorengines->isChecked());
        QVERIFY(!w.form()->allengines->isChecked());
        QCOMPARE(w.form()->files->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(w.form()->Button1->text(), QStringLiteral("Submit Selected"));
        QCOMPARE(w.form()->Button2->text(), QStringLiteral("Save Selected"));
        QCOMPARE(w.form()->Button4->text(), QStringLiteral("Delete Selected"));
        QCOMPARE(w.form()->Button3->text(), QStringLiteral("Cancel"));
        QCOMPARE(Help::contextFor(w.form()->files), 2003);
        QVERIFY(w.fileNames().isEmpty());
        QVERIFY(!QFileInfo::exists(batch()));
    }

    void listIsReadAgainWhenShown()
    {
        // "b" exists before the window is built and "A" only after, so listing "A" proves the
        // folder is read again on show(). The hidden file and the subfolder must stay out of the
        // list.
        writeBytes(batch("b"), "");
        Tautobatch w(m_base);
        writeBytes(batch("A"), "");
        writeBytes(batch(".hidden"), "");
        QDir().mkpath(batch("folder"));
        w.show();
        QCOMPARE(w.fileNames(), (QStringList{"A", "b"}));
        w.form()->Button3->click();  // Cancel hides
        QVERIFY(!w.isVisible());
    }

    void saveSelectedSavesEachProfile()
    {
        writeThree();
        // d.txt has no PROFILE line. It sorts last and is not among the rows selected below.
        writeBytes(batch("d.txt"), crlf({"[Lumaro Profile]", "URL=noprofile.example"}));
        Tautobatch w(m_base);
        host(w);
        w.show();
        // After sorting, rows 0 to 2 are a.txt, B.txt and c.txt.
        for (int row : {0, 1, 2})
            w.form()->files->item(row)->setSelected(true);
        w.form()->Button2->click();
        QCOMPARE(Messages::shownTexts(),
                 QStringList{QStringLiteral("Batch Diretcory profiles have been saved as Lumaro Profiles.")});
        ProfileStore store(m_base + QStringLiteral("/sites"));
        // Each profile is stored under the name given by its PROFILE line.
        QCOMPARE(store.names(), (QStringList{"Alpha", "Beta", "Gamma"}));
        QCOMPARE(m_shown.size(), 3);
        // The last record shown and importedprofile() both come from c.txt, the last file saved.
        QCOMPARE(m_shown.last().title, QStringLiteral("C"));
        QCOMPARE(w.importedprofile(), QStringLiteral("Gamma"));
        QVERIFY(m_started.isEmpty());
    }

    void submitSelectedQueuesSitesWithProfiles_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("major engines") << false;
        QTest::newRow("all engines") << true;
    }
    void submitSelectedQueuesSitesWithProfiles()
    {
        QFETCH(bool, all);
        writeThree();
        // a0.txt has no PROFILE line. e.txt writes its section and keys in lower case and repeats
        // the address of a.txt.
        writeBytes(batch("a0.txt"), crlf({"[Lumaro Profile]", "FORWARD=http://", "URL=noprofile.example"}));
        writeBytes(batch("e.txt"), crlf({"[lumaro profile]", "profile=Again", "forward=http://", "url=alpha.example"}));
        Tautobatch w(m_base);
        host(w);
        w.show();
        QCOMPARE(w.fileNames(), (QStringList{"a.txt", "a0.txt", "B.txt", "c.txt", "e.txt"}));
        (all ? w.form()->allengines : w.form()->majorengines)->setChecked(true);
        selectAll(w);
        w.form()->Button1->click();
        QVERIFY(Messages::shownTexts().isEmpty());
        QCOMPARE(m_started.size(), 1);
        // Each URL is FORWARD followed by URL, in list order. a0.txt is left out for lacking a
        // profile, e.txt is read despite its lower-case keys, and its duplicate address is kept.
        QCOMPARE(m_started.at(0).first,
                 (QStringList{"http://alpha.example", "http://beta.example", "https://gamma.example",
                              "http://alpha.example"}));
        // The flag follows whichever engine radio button was checked.
        QCOMPARE(m_started.at(0).second, all);
        // All five selected files are shown, even though only four of them are queued.
        QCOMPARE(m_shown.size(), 5);
    }

    void refusedDuringARun()
    {
        writeThree();
        Tautobatch w(m_base);
        host(w);
        w.show();
        selectAll(w);
        m_running = true;
        // A listing of the base folder's contents, compared afterwards to prove that neither
        // refused button wrote anything.
        const auto before = snapshot(m_base);
        w.form()->Button1->click();
        w.form()->Button2->click();
        // Both buttons are refused, each with the same message.
        QCOMPARE(Messages::shownTexts(),
                 (QStringList{QStringLiteral("A submission run is already in progress."),
                              QStringLiteral("A submission run is already in progress.")}));
        QCOMPARE(snapshot(m_base), before);
        QVERIFY(m_shown.isEmpty());
        QVERIFY(m_started.isEmpty());
    }

    // A save that fails: its message, the profiles before it stay, no run.
    void failedSaveStartsNoRun()
    {
        writeThree();
        ProfileStore store(m_base + QStringLiteral("/sites"));
        // The test relies on this folder inside the profile store making the save fail.
        QDir().mkpath(store.profilesPath() + QStringLiteral("/in-the-way"));
        Tautobatch w(m_base);
        host(w);
        w.show();
        selectAll(w);
        w.form()->Button1->click();
        QCOMPARE(Messages::shownTexts().size(), 1);
        // Only the start of the message is fixed, because the rest depends on the system's error
        // text.
        QVERIFY(Messages::shownTexts().at(0).startsWith(QStringLiteral("Cannot ")));
        QVERIFY(m_started.isEmpty());
    }

    void deleteSelected()
    {
        writeThree();
        Tautobatch w(m_base);
        host(w);
        w.show();
        // Even with nothing selected, Delete reports "Files Deleted" and removes no file.
        w.form()->Button4->click();  // nothing selected
        QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Files Deleted")});
        QCOMPARE(w.fileNames().size(), 3);

        Messages::clear();
        // Rows 0 and 2 are a.txt and c.txt, so only B.txt should remain.
        w.form()->files->item(0)->setSelected(true);
        w.form()->files->item(2)->setSelected(true);
        w.form()->Button4->click();
        QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Files Deleted")});
        QCOMPARE(w.fileNames(), QStringList{"B.txt"});
    }

    // A read-only batch folder whose file has become a folder meanwhile: the
    // file that could not be deleted is named (for root as for anyone).
    void deleteThatFails()
    {
        writeThree();
        Tautobatch w(m_base);
        host(w);
        w.show();
        w.form()->files->item(1)->setSelected(true);
        QFile::remove(batch("B.txt"));
        // B.txt becomes a folder that is not empty, so removing it as a file fails.
        QDir().mkpath(batch("B.txt/inner"));
        QFile::setPermissions(batch(), QFile::ReadOwner | QFile::ExeOwner);
        w.form()->Button4->click();
        // Write permission is restored before the comparison, because a failed QCOMPARE returns at
        // once and the temporary directory must still be removable afterwards.
        QFile::setPermissions(batch(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("These files could not be deleted: B.txt")});
    }
};

QTEST_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
