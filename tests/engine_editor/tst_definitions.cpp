// Saving, loading and deleting definitions through the editor's window, and
// what the main program makes of a definition saved here.
#include "editorfixture.h"

#include "addfields.h"
#include "categoriespage.h"
#include "enginedefinition.h"
#include "endpoints.h"
#include "lengine.h"
#include "simplecombo.h"
#include "submissionrequest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// The [FIELDS] keys in the order filledFile writes them; entry i here and entry i of kFieldEdits
// name the same field, so both lists must change together.
const QStringList kFieldKeys = {
    QStringLiteral("URL"),      QStringLiteral("TITLE"), QStringLiteral("DESC"),    QStringLiteral("CATEGORY"),
    QStringLiteral("KEYWORDS"), QStringLiteral("NAME"),  QStringLiteral("EMAIL"),   QStringLiteral("COMPANY"),
    QStringLiteral("FAX"),      QStringLiteral("PHONE"), QStringLiteral("COUNTRY"), QStringLiteral("ZIP"),
    QStringLiteral("STATE"),    QStringLiteral("CITY"),  QStringLiteral("ADDRESS"),
};
// The edits of the keys above.
const QStringList kFieldEdits = {
    QStringLiteral("Edit1"),  QStringLiteral("Edit2"),  QStringLiteral("Edit3"),  QStringLiteral("Edit4"),
    QStringLiteral("Edit5"),  QStringLiteral("Edit6"),  QStringLiteral("Edit7"),  QStringLiteral("Edit8"),
    QStringLiteral("Edit10"), QStringLiteral("Edit11"), QStringLiteral("Edit12"), QStringLiteral("Edit13"),
    QStringLiteral("Edit14"), QStringLiteral("Edit15"), QStringLiteral("Edit16"),
};

QLineEdit *edit(Tmain *w, const QString &name)
{
    return control<QLineEdit>(w, name);
}
// Label178 shows the name of the loaded definition, "None Loaded" while there is none; a save
// leaves it alone, a load sets it and a delete resets it.
QLabel *current(Tmain *w)
{
    return control<QLabel>(w, QStringLiteral("Label178"));
}
// The tests use btn2 to open the load dialog, btn3 to save and btn4 to delete.
void press(Tmain *w, const char *button)
{
    control<QToolButton>(w, QString::fromLatin1(button))->click();
}

QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void addExtra(Tmain *w, const QString &name, const QString &value)
{
    // The driver has to exist before the click, because the click returns only once the modal
    // TExtraFields dialog has closed; the driver's timer fills the dialog from inside its event
    // loop, and BitBtn1 adds the pair as a "name,value" row.
    ModalDriver<TExtraFields> driver([&](TExtraFields *d) {
        control<QLineEdit>(d, QStringLiteral("extraname"))->setText(name);
        control<QLineEdit>(d, QStringLiteral("extravalue"))->setText(value);
        control<QPushButton>(d, QStringLiteral("BitBtn1"))->click();
    });
    control<QPushButton>(w, QStringLiteral("Button4"))->click();
}

void deleteExtra(Tmain *w, int row)
{
    auto *list = control<QListWidget>(w, QStringLiteral("extralist"));
    // Clearing first leaves just the given row selected, so Button5 removes that row alone.
    list->clearSelection();
    list->item(row)->setSelected(true);
    control<QPushButton>(w, QStringLiteral("Button5"))->click();
}

// Every control of the definition with its own value; five extra fields of
// which the second and the fourth are deleted again.
void fillAll(Tmain *w, const QString &name)
{
    edit(w, QStringLiteral("aeenginename"))->setText(name);
    edit(w, QStringLiteral("aeurl"))->setText(QStringLiteral("http://add.example.test/add.html"));
    control<QComboBox>(w, QStringLiteral("aemethod"))->setCurrentText(QStringLiteral("GET"));
    edit(w, QStringLiteral("aeaction"))->setText(QStringLiteral("http://add.example.test/cgi-bin/add.cgi?a=1&b=2"));
    for (int i = 0; i < kFieldEdits.size(); ++i)
        edit(w, kFieldEdits.at(i))->setText(QStringLiteral("f_") + kFieldKeys.at(i));
    // All 143 category edits get distinct values, so a swapped or dropped category shows up both
    // in the file and on reload.
    for (int k = 0; k < 143; ++k)
        edit(w, CategoriesPage::editName(k))->setText(QStringLiteral("c%1").arg(k));
    for (int n = 1; n <= 5; ++n)
        addExtra(w, QStringLiteral("e%1").arg(n), QStringLiteral("v%1").arg(n));
    // Rows go from the end first: deleting row 3 of e1..e5 takes e4, then row 1 of e1,e2,e3,e5
    // takes e2, leaving e1,e3,e5; the other order would take e2 and then e5.
    deleteExtra(w, 3);
    deleteExtra(w, 1);
}

// The file the filled controls give, line by line.
QStringList filledFile(const QString &name)
{
    // Sections come in the order SITE, FIELDS, Categories, ExtraFields, and the remaining extras
    // are renumbered from 1 under a count of 3.
    QStringList lines{QStringLiteral("[SITE]"),
                      QStringLiteral("SITENAME=") + name,
                      QStringLiteral("URL=http://add.example.test/add.html"),
                      QStringLiteral("METHOD=GET"),
                      QStringLiteral("ACTION=http://add.example.test/cgi-bin/add.cgi?a=1&b=2"),
                      QStringLiteral("[FIELDS]")};
    for (const QString &key : kFieldKeys)
        lines << key + QStringLiteral("=f_") + key;
    lines << QStringLiteral("[Categories]");
    // Category keys are the bare numbers 0 to 142, each with the value fillAll gave its edit.
    for (int k = 0; k < 143; ++k)
        lines << QStringLiteral("%1=c%1").arg(k);
    lines << QStringLiteral("[ExtraFields]") << QStringLiteral("extrafields=3") << QStringLiteral("extra1=e1,v1")
          << QStringLiteral("extra2=e3,v3") << QStringLiteral("extra3=e5,v5");
    return lines;
}

// The file's non-empty lines.
QStringList fileLines(const QByteArray &bytes)
{
    // Splitting on CRLF leaves an empty piece after the final line ending and for any blank line
    // between sections; removing them compares the content lines only.
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

void loadByDialog(Tmain *w, const QString &name, bool doubleClick = false)
{
    // The driver types the name into the list's edit line and confirms it either through the
    // list's double-click signal or through BitBtn1.
    ModalDriver<Tengineload> driver([&](Tengineload *d) {
        d->toloadlist()->setText(name);
        if (doubleClick)
            emit d->toloadlist()->itemDoubleClicked();
        else
            control<QPushButton>(d, QStringLiteral("BitBtn1"))->click();
    });
    press(w, "btn2");
    QVERIFY(driver.seen());
    // leftOpen would mean the dialog ignored the confirmation and the driver had to reject it.
    QVERIFY(!driver.leftOpen());
}

QString refused(const QString &shown)
{
    // The message for a refused name; shown is the name as the message prints it, which can differ
    // from the name typed.
    return QStringLiteral("\"%1\" cannot be used as a name.  Names may not be empty, \".\" or \"..\", "
                          "hold / or \\ or control characters, or name one of Lumaro's own files.")
        .arg(shown);
}

}  // namespace

class TestDefinitions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareEditor(); }
    // Clears the recordings before every test, so each test checks only its own message boxes.
    void init() { forgetShown(); }

    void saveLoadRoundTrip();
    void savedDefinitionIsSubmittedAlike();
    void resaveKeepsListLineAndHigherExtras();
    void refusedNamesWriteNothing_data();
    void refusedNamesWriteNothing();
    void failedSaveKeepsOldFiles_data();
    void failedSaveKeepsOldFiles();
    void loadDialogOffersList();
    void failedLoadLeavesControls_data();
    void failedLoadLeavesControls();
    void loadReplacesExtras();
    void deleteAnsweredYes();
    void deleteAnsweredNo();
    void deleteNameNotListed();
    void deleteWithNoneLoaded();
    void failedDeleteIsReported();
};

// Saves a fully filled definition, checks both files, then loads it back through the dialog and
// checks every control.
void TestDefinitions::saveLoadRoundTrip()
{
    EditorBase base;
    auto w = base.open();
    fillAll(w.get(), QStringLiteral("MyEngine"));
    press(w.get(), "btn3");
    // Exactly one message box, the confirmation, whose caption is the application name set by
    // prepareEditor.
    QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("MyEngine Saved")});
    QCOMPARE(Messages::shown().at(0).caption, QStringLiteral("Lumaro Forgewright"));
    // The name is added to the custom engine list, and the definition goes to a file named after
    // it in the data folder.
    QCOMPARE(base.read(QStringLiteral("data/custeng.lmx")), QByteArray("MyEngine\r\n"));
    QCOMPARE(fileLines(base.read(QStringLiteral("data/MyEngine.lmx"))), filledFile(QStringLiteral("MyEngine")));
    // A save changes neither the label nor a field.
    QCOMPARE(current(w.get())->text(), QStringLiteral("None Loaded"));

    // The window is still driven after Exit1, which relies on prepareEditor having turned off
    // quitting when the last window closes.
    w->findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
    // Emptied by hand so that the three extras checked below can only come from the loaded file.
    control<QListWidget>(w.get(), QStringLiteral("extralist"))->clear();
    loadByDialog(w.get(), QStringLiteral("MyEngine"));
    // Still one message: a successful load shows none.
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(current(w.get())->text(), QStringLiteral("MyEngine"));
    QCOMPARE(edit(w.get(), QStringLiteral("aeenginename"))->text(), QStringLiteral("MyEngine"));
    QCOMPARE(edit(w.get(), QStringLiteral("aeurl"))->text(), QStringLiteral("http://add.example.test/add.html"));
    QCOMPARE(control<QComboBox>(w.get(), QStringLiteral("aemethod"))->currentText(), QStringLiteral("GET"));
    QCOMPARE(edit(w.get(), QStringLiteral("aeaction"))->text(),
             QStringLiteral("http://add.example.test/cgi-bin/add.cgi?a=1&b=2"));
    for (int i = 0; i < kFieldEdits.size(); ++i)
        QCOMPARE(edit(w.get(), kFieldEdits.at(i))->text(), QStringLiteral("f_") + kFieldKeys.at(i));
    for (int k = 0; k < 143; ++k)
        QCOMPARE(edit(w.get(), CategoriesPage::editName(k))->text(), QStringLiteral("c%1").arg(k));
    // The renumbered extras come back in their saved order.
    QCOMPARE(listItems(control<QListWidget>(w.get(), QStringLiteral("extralist"))),
             (QStringList{QStringLiteral("e1,v1"), QStringLiteral("e3,v3"), QStringLiteral("e5,v5")}));
}

void TestDefinitions::savedDefinitionIsSubmittedAlike()
{
    EditorBase base;
    auto w = base.open();
    fillAll(w.get(), QStringLiteral("MyEngine"));
    press(w.get(), "btn3");

    // The main program's reader and request building take it as written.
    const EngineDefinition def = EngineDefinition::load(base.path(QStringLiteral("data/MyEngine.lmx")));
    QCOMPARE(def.siteName, QStringLiteral("MyEngine"));
    QCOMPARE(def.method, QStringLiteral("GET"));
    QCOMPARE(def.extras, (QStringList{QStringLiteral("e1,v1"), QStringLiteral("e3,v3"), QStringLiteral("e5,v5")}));
    // CustomEngineList reads the list the editor wrote, one name per line.
    QCOMPARE(CustomEngineList::read(base.path(QStringLiteral("data"))), QStringList{QStringLiteral("MyEngine")});

    // A site with every value the body uses; forward and page together make the URL value.
    SiteRecord site;
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("www.site.test/x");
    site.title = QStringLiteral("T & U");
    site.name = QStringLiteral("Ann");
    site.email = QStringLiteral("a@b.test");
    site.company = QStringLiteral("Co");
    site.address = QStringLiteral("1 Road");
    site.city = QStringLiteral("Town");
    site.state = QStringLiteral("ST");
    site.zip = QStringLiteral("12345");
    site.country = QStringLiteral("Land");
    site.phone = QStringLiteral("1");
    site.fax = QStringLiteral("2");
    site.desc = QStringList{QStringLiteral("Line")};
    site.category = QStringLiteral("Business => Law");
    site.keys[0] = QStringLiteral("kw");
    SubmissionRequest request;
    QCOMPARE(RequestBuilder::build(base.path(QStringLiteral("data")), QStringLiteral("MyEngine"), site, Endpoints(),
                                   request),
             RequestBuilder::Outcome::Built);
    // Built with default Endpoints, the request goes to the ACTION address with the METHOD from
    // the file.
    QCOMPARE(request.url, QStringLiteral("http://add.example.test/cgi-bin/add.cgi?a=1&b=2"));
    QCOMPARE(request.method, QStringLiteral("GET"));
    // Each site value is sent under its field's name from the definition, form-encoded (/ as %2F,
    // & as %26, a space as +), in an order that differs from the file's; the description line
    // gains a trailing space, the empty keywords after kw still leave seventeen ", " separators,
    // the category goes out as c26, the value of Categories entry 26, and each extra follows as
    // name=value with a closing &.
    QCOMPARE(request.body,
             QByteArray("f_URL=http%3A%2F%2Fwww.site.test%2Fx&f_TITLE=T+%26+U&f_NAME=Ann&f_EMAIL=a%40b.test&"
                        "f_COMPANY=Co&f_ADDRESS=1+Road&f_CITY=Town&f_STATE=ST&f_ZIP=12345&f_COUNTRY=Land&"
                        "f_PHONE=1&f_FAX=2&f_DESC=Line+&f_KEYWORDS=kw")
                 + QByteArray("%2C+").repeated(17) + QByteArray("&f_CATEGORY=c26&e1=v1&e3=v3&e5=v5&"));
}

void TestDefinitions::resaveKeepsListLineAndHigherExtras()
{
    EditorBase base;
    // Mine and mine are both listed; saving under a name already listed must leave every line as
    // it is and add no duplicate.
    base.write(QStringLiteral("data/custeng.lmx"),
               crlf({QStringLiteral("A"), QStringLiteral("Mine"), QStringLiteral("mine")}));
    auto w = base.open();
    edit(w.get(), QStringLiteral("aeenginename"))->setText(QStringLiteral("Mine"));
    for (int n = 1; n <= 5; ++n)
        addExtra(w.get(), QStringLiteral("x%1").arg(n), QString());
    // The first save writes five extras numbered 1 to 5; the three deletes then leave x4 and x5.
    press(w.get(), "btn3");
    for (int n = 0; n < 3; ++n)
        deleteExtra(w.get(), 0);
    press(w.get(), "btn3");
    QCOMPARE(Messages::shownTexts(), (QStringList{QStringLiteral("Mine Saved"), QStringLiteral("Mine Saved")}));
    QCOMPARE(base.read(QStringLiteral("data/custeng.lmx")),
             crlf({QStringLiteral("A"), QStringLiteral("Mine"), QStringLiteral("mine")}));
    const QStringList lines = fileLines(base.read(QStringLiteral("data/Mine.lmx")));
    QVERIFY(lines.contains(QStringLiteral("extrafields=2")));
    // An empty value is written as the name followed by a bare comma.
    QVERIFY(lines.contains(QStringLiteral("extra1=x4,")));
    // The second save writes the count 2 and renumbers from 1, yet extra5 from the first save
    // stays in the file; the reader goes by the count and ignores it.
    QVERIFY(lines.contains(QStringLiteral("extra5=x5,")));
    QCOMPARE(EngineDefinition::load(base.path(QStringLiteral("data/Mine.lmx"))).extras,
             (QStringList{QStringLiteral("x4,"), QStringLiteral("x5,")}));
}

void TestDefinitions::refusedNamesWriteNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("dot") << "."
                         << ".";
    QTest::newRow("dot dot") << ".."
                             << "..";
    QTest::newRow("slash") << "a/b"
                           << "a/b";
    QTest::newRow("backslash") << "a\\b"
                               << "a\\b";
    // The tab is printed as a space in the message.
    QTest::newRow("control") << "a\tb"
                             << "a b";
    // sites and CustEng name the program's own files; CustEng shows that this match ignores case.
    QTest::newRow("engine list") << "sites"
                                 << "sites";
    QTest::newRow("custom list any case") << "CustEng"
                                          << "CustEng";
}

void TestDefinitions::refusedNamesWriteNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    EditorBase base;
    base.write(QStringLiteral("data/custeng.lmx"), crlf({QStringLiteral("Old")}));
    // Taken before the window opens, so the check below also catches anything written at start-up
    // or on save.
    const auto before = snapshot(base.path());
    auto w = base.open();
    edit(w.get(), QStringLiteral("aeenginename"))->setText(name);
    press(w.get(), "btn3");
    QCOMPARE(Messages::shownTexts(), QStringList{refused(shown)});
    QCOMPARE(snapshot(base.path()), before);
}

void TestDefinitions::failedSaveKeepsOldFiles_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("message");
    // custeng.lmx is a folder holding a file, so it cannot be created as a file.
    QTest::newRow("list is a folder") << "list"
                                      << "Cannot create file %1/data/custeng.lmx";
    QTest::newRow("definition too large") << "size"
                                          << "Unable to write to %1/data/New.lmx";
    // data itself is a file, so nothing can be created under it.
    QTest::newRow("data is a file") << "data"
                                    << "Cannot create file %1/data/custeng.lmx";
}

void TestDefinitions::failedSaveKeepsOldFiles()
{
    QFETCH(QString, blocker);
    QFETCH(QString, message);
    EditorBase base;
    // Every row except data starts with an older New.lmx; the list row makes custeng.lmx a folder,
    // and the size row gives it one line.
    if (blocker == QLatin1String("data"))
        base.write(QStringLiteral("data"), QByteArray("not a folder"));
    else
        base.write(QStringLiteral("data/New.lmx"), crlf({QStringLiteral("[SITE]"), QStringLiteral("SITENAME=New")}));
    if (blocker == QLatin1String("list"))
        base.write(QStringLiteral("data/custeng.lmx/keep"), QByteArray("x"));
    else if (blocker == QLatin1String("size"))
        base.write(QStringLiteral("data/custeng.lmx"), crlf({QStringLiteral("Old")}));
    const auto before = snapshot(base.path());
    auto w = base.open();
    edit(w.get(), QStringLiteral("aeenginename"))->setText(QStringLiteral("New"));
    {
        // Room for the list but not for a whole definition.
        FileSizeLimit limit(blocker == QLatin1String("size") ? 600 : RLIM_INFINITY);
        // Checked so that a size row run without the limit fails here rather than at the message.
        QVERIFY(limit.active());
        press(w.get(), "btn3");
    }
    QCOMPARE(Messages::shownTexts(), QStringList{message.arg(base.path())});
    // In each row the old definition and the list both stay as they were, whichever write failed.
    QCOMPARE(snapshot(base.path()), before);
}

void TestDefinitions::loadDialogOffersList()
{
    EditorBase base;
    base.write(QStringLiteral("data/custeng.lmx"), crlf({QStringLiteral("Zed"), QStringLiteral("alpha")}));
    base.write(QStringLiteral("data/alpha.lmx"),
               crlf({QStringLiteral("[SITE]"), QStringLiteral("SITENAME=alpha"), QStringLiteral("[ExtraFields]"),
                     QStringLiteral("extrafields=0")}));
    auto w = base.open();
    QStringList offered;
    QString keptText;
    {
        ModalDriver<Tengineload> driver([&](Tengineload *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Load Engine Data"));
            offered = d->toloadlist()->items();
            d->toloadlist()->setText(QStringLiteral("alpha"));
            emit d->toloadlist()->itemDoubleClicked();
        });
        press(w.get(), "btn2");
        QVERIFY(!driver.leftOpen());
    }
    // The dialog offers the list's lines in file order, unsorted.
    QCOMPARE(offered, (QStringList{QStringLiteral("Zed"), QStringLiteral("alpha")}));
    QCOMPARE(current(w.get())->text(), QStringLiteral("alpha"));
    // The edit line keeps its text for the next showing; Cancel loads nothing.
    edit(w.get(), QStringLiteral("aeenginename"))->setText(QStringLiteral("typed"));
    {
        ModalDriver<Tengineload> driver([&](Tengineload *d) {
            keptText = d->toloadlist()->text();
            control<QPushButton>(d, QStringLiteral("BitBtn2"))->click();
        });
        press(w.get(), "btn2");
    }
    QCOMPARE(keptText, QStringLiteral("alpha"));
    QCOMPARE(edit(w.get(), QStringLiteral("aeenginename"))->text(), QStringLiteral("typed"));
    QCOMPARE(Messages::shown().size(), 0);
}

void TestDefinitions::failedLoadLeavesControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // A count that is not a number fails the whole load, even though extra1 is well formed.
    const QByteArray badCount =
        crlf({QStringLiteral("[SITE]"), QStringLiteral("SITENAME=Bad"), QStringLiteral("URL=http://bad.test/"),
              QStringLiteral("[ExtraFields]"), QStringLiteral("extrafields=x"), QStringLiteral("extra1=a,b")});
    const QByteArray emptyCount = crlf({QStringLiteral("[SITE]"), QStringLiteral("SITENAME=Bad"),
                                        QStringLiteral("[ExtraFields]"), QStringLiteral("extrafields=")});
    QTest::newRow("count no number") << "Bad" << badCount << "'x' is not a valid integer value";
    QTest::newRow("count empty") << "Bad" << emptyCount << "'' is not a valid integer value";
    QTest::newRow("missing file") << "Nowhere" << QByteArray() << "Cannot open file %1/data/Nowhere.lmx";
    // A name with a slash is refused on load with the same message as on save.
    QTest::newRow("refused name") << "../x" << QByteArray() << refused(QStringLiteral("../x"));
}

void TestDefinitions::failedLoadLeavesControls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    EditorBase base;
    if (!file.isEmpty())
        base.write(QStringLiteral("data/") + name + QStringLiteral(".lmx"), file);
    auto w = base.open();
    fillAll(w.get(), QStringLiteral("Shown"));
    // Taken from the window after fillAll, so the comparison covers values that no file ever held.
    const EngineDefinition before = w->definition();
    loadByDialog(w.get(), name);
    QCOMPARE(Messages::shownTexts(),
             QStringList{message.contains(QLatin1String("%1")) ? message.arg(base.path()) : message});
    const EngineDefinition after = w->definition();
    QCOMPARE(after.siteName, before.siteName);
    QCOMPARE(after.url, before.url);
    QCOMPARE(after.fields, before.fields);
    QCOMPARE(after.categories, before.categories);
    QCOMPARE(after.extras, before.extras);
    // The label stays None Loaded because nothing was loaded before the failed attempt.
    QCOMPARE(current(w.get())->text(), QStringLiteral("None Loaded"));
}

void TestDefinitions::loadReplacesExtras()
{
    EditorBase base;
    // The file counts three extras but holds four; only the counted ones are read.
    base.write(QStringLiteral("data/Three.lmx"),
               crlf({QStringLiteral("[SITE]"), QStringLiteral("SITENAME=Three"), QStringLiteral("[ExtraFields]"),
                     QStringLiteral("extrafields=3"), QStringLiteral("extra1=a,1"), QStringLiteral("extra2=b,2"),
                     QStringLiteral("extra3=c,3"), QStringLiteral("extra4=d,4")}));
    auto w = base.open();
    for (int n = 1; n <= 5; ++n)
        addExtra(w.get(), QStringLiteral("x%1").arg(n), QStringLiteral("y"));
    loadByDialog(w.get(), QStringLiteral("Three"));
    // The five extras added beforehand are dropped rather than kept ahead of the loaded ones.
    QCOMPARE(listItems(control<QListWidget>(w.get(), QStringLiteral("extralist"))),
             (QStringList{QStringLiteral("a,1"), QStringLiteral("b,2"), QStringLiteral("c,3")}));
    // Keys the file lacks come back empty, the start values included.
    QCOMPARE(edit(w.get(), QStringLiteral("aeurl"))->text(), QString());
    QCOMPARE(control<QComboBox>(w.get(), QStringLiteral("aemethod"))->currentText(), QString());
}

void TestDefinitions::deleteAnsweredYes()
{
    EditorBase base;
    base.write(QStringLiteral("data/custeng.lmx"),
               crlf({QStringLiteral("A"), QStringLiteral("Gone"), QStringLiteral("B"), QStringLiteral("Gone")}));
    base.write(QStringLiteral("data/Gone.lmx"),
               crlf({QStringLiteral("[SITE]"), QStringLiteral("SITENAME=Gone"), QStringLiteral("URL=kept")}));
    base.write(QStringLiteral("data/A.lmx"), QByteArray("[SITE]\r\n"));
    auto w = base.open();
    loadByDialog(w.get(), QStringLiteral("Gone"));
    // Queued before the press, so the confirmation box takes Yes as soon as it opens.
    Messages::queueAnswer(QMessageBox::Yes);
    press(w.get(), "btn4");
    QCOMPARE(Messages::shownTexts(),
             (QStringList{QStringLiteral("Are you sure you wish to delete Gone?"), QStringLiteral("Gone Deleted.")}));
    // The last line of the name goes; every other line stays in its place.
    QCOMPARE(base.read(QStringLiteral("data/custeng.lmx")),
             crlf({QStringLiteral("A"), QStringLiteral("Gone"), QStringLiteral("B")}));
    QVERIFY(!QFile::exists(base.path(QStringLiteral("data/Gone.lmx"))));
    // Only the named definition file is removed.
    QVERIFY(QFile::exists(base.path(QStringLiteral("data/A.lmx"))));
    QCOMPARE(current(w.get())->text(), QStringLiteral("None Loaded"));
    // The controls keep the deleted definition's values; only the label is reset.
    QCOMPARE(edit(w.get(), QStringLiteral("aeurl"))->text(), QStringLiteral("kept"));
}

void TestDefinitions::deleteAnsweredNo()
{
    EditorBase base;
    base.write(QStringLiteral("data/custeng.lmx"), crlf({QStringLiteral("Gone")}));
    base.write(QStringLiteral("data/Gone.lmx"), crlf({QStringLiteral("[SITE]"), QStringLiteral("SITENAME=Gone")}));
    auto w = base.open();
    loadByDialog(w.get(), QStringLiteral("Gone"));
    const auto before = snapshot(base.path());
    // No leaves the files and the label untouched.
    Messages::queueAnswer(QMessageBox::No);
    press(w.get(), "btn4");
    QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Are you sure you wish to delete Gone?")});
    QCOMPARE(snapshot(base.path()), before);
    QCOMPARE(current(w.get())->text(), QStringLiteral("Gone"));
}

void TestDefinitions::deleteNameNotListed()
{
    EditorBase base;
    base.write(QStringLiteral("data/custeng.lmx"), crlf({QStringLiteral("A"), QStringLiteral("B")}));
    base.write(QStringLiteral("data/Ghost.lmx"), QByteArray("[SITE]\r\n"));
    auto w = base.open();
    // Ghost is typed, not loaded, and custeng.lmx does not list it.
    edit(w.get(), QStringLiteral("aeenginename"))->setText(QStringLiteral("Ghost"));
    control<QTabWidget>(w.get(), QStringLiteral("PageControl2"))->setCurrentIndex(3);
    press(w.get(), "btn4");
    QCOMPARE(Messages::shownTexts(),
             (QStringList{QStringLiteral("Are you sure you wish to delete Ghost?"), QStringLiteral("Ghost Deleted.")}));
    // The list has no Ghost line, so it stays unchanged while the file is still deleted.
    QCOMPARE(base.read(QStringLiteral("data/custeng.lmx")), crlf({QStringLiteral("A"), QStringLiteral("B")}));
    QVERIFY(!QFile::exists(base.path(QStringLiteral("data/Ghost.lmx"))));
}

void TestDefinitions::deleteWithNoneLoaded()
{
    EditorBase base;
    // A definition literally named None Loaded is both listed and present, yet the press below
    // refuses and touches nothing.
    base.write(QStringLiteral("data/custeng.lmx"), crlf({QStringLiteral("None Loaded")}));
    base.write(QStringLiteral("data/None Loaded.lmx"), QByteArray("[SITE]\r\n"));
    base.write(QStringLiteral("data/Gone.lmx"), QByteArray("[SITE]\r\nSITENAME=Gone\r\n"));
    auto w = base.open();
    const auto before = snapshot(base.path());
    press(w.get(), "btn4");
    QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("There is no engine loaded to delete.")});
    QCOMPARE(snapshot(base.path()), before);

    // Right after a delete, too.
    loadByDialog(w.get(), QStringLiteral("Gone"));
    press(w.get(), "btn4");
    // Drops the messages of that delete, so the check below sees only the second press.
    forgetShown();
    const auto afterDelete = snapshot(base.path());
    press(w.get(), "btn4");
    QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("There is no engine loaded to delete.")});
    QCOMPARE(snapshot(base.path()), afterDelete);
    // The definition named None Loaded survives both refused presses.
    QVERIFY(QFile::exists(base.path(QStringLiteral("data/None Loaded.lmx"))));
}

void TestDefinitions::failedDeleteIsReported()
{
    EditorBase base;
    base.write(QStringLiteral("data/custeng.lmx"), crlf({QStringLiteral("Stuck"), QStringLiteral("B")}));
    // A folder in place of the definition: it cannot be deleted as a file.
    base.write(QStringLiteral("data/Stuck.lmx/inside"), QByteArray("x"));
    const auto before = snapshot(base.path());
    auto w = base.open();
    edit(w.get(), QStringLiteral("aeenginename"))->setText(QStringLiteral("Stuck"));
    control<QTabWidget>(w.get(), QStringLiteral("PageControl2"))->setCurrentIndex(3);
    press(w.get(), "btn4");
    QCOMPARE(Messages::shownTexts(),
             (QStringList{QStringLiteral("Are you sure you wish to delete Stuck?"),
                          QStringLiteral("Cannot delete file %1/data/Stuck.lmx").arg(base.path())}));
    // The failed file delete leaves the list's Stuck line in place as well.
    QCOMPARE(snapshot(base.path()), before);
    QCOMPARE(current(w.get())->text(), QStringLiteral("Stuck"));
}

// Unlike the GUI-less main of the version test, QTEST_MAIN creates the QApplication that the
// windows need.
QTEST_MAIN(TestDefinitions)
#include "tst_definitions.moc"
