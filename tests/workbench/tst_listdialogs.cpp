// The named-list dialogs (site profiles, engine lists, batch lists), driven the
// way a user does: open, type or pick a name, press OK, Cancel or Delete.
#include "namedlistloaddialog.h"
#include "namedlistsavedialog.h"
#include "lprofile.h"
#include "messages.h"
#include "namedlists.h"
#include "names.h"
#include "profilestore.h"
#include "simplecombo.h"
#include "sprofile.h"
#include "basefolder.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The message for a refused name, with the name in place of %1.
const QString kRefused =
    QStringLiteral("\"%1\" cannot be used as a name.  Names may not be empty, \".\" or \"..\", hold / or \\ or control "
                   "characters, or name one of Lumaro's own files.");

// Tests the named-list dialogs for engine lists, batch lists and site profiles the way a user
// works them: the mouse clicks buttons and list rows, and keystrokes type names. A fresh Sites
// fixture per test gives an empty base folder with a sites folder, a ProfileStore on it, and a
// factory that turns a Kind into one of the six dialogs, all used through NamedListDialog. Dialogs
// are shown with open() rather than exec(), so the test keeps control while they are on screen.
// Most tests take a snapshot of the folder tree before acting and compare it afterwards, so any
// write they do not expect shows up. Messages are recorded once and cleared before each test, so
// shownTexts holds only that test's messages.
enum Kind { SaveEng, LoadEng, SaveBatch, LoadBatch, SaveSite, LoadSite };

// Fills every field, with keys at index 0 and index 17, so comparing a whole record after a save
// and load covers all of it. The title and description come from page, so records made from
// different pages compare unequal.
SiteRecord sampleSite(const QString &page)
{
    SiteRecord r;
    r.forward = "http://";
    r.page = page;
    r.title = "Title of " + page;
    r.desc = QStringList{"About " + page};
    r.category = "Miscellaneous";
    r.keys[0] = "first";
    r.keys[17] = "last";
    r.name = "Ann";
    r.email = "ann@example.test";
    r.company = "Co";
    r.address = "1 Road";
    r.city = "Town";
    r.state = "ST";
    r.zip = "12345";
    r.country = "Land";
    r.phone = "1";
    r.fax = "2";
    return r;
}

// A sites folder, the profile store on it, and every dialog kind made on it.
struct Sites
{
    // dir and profiles are built from base, so they must be declared after it: members are
    // initialised in declaration order.
    BaseFolder base{BaseLayout::empty().withSitesFolder()};
    QString dir = base.sites();
    ProfileStore profiles{dir};

    // Only the save kinds use items, as the entries they write. The site-save dialog always writes
    // the fixed x.test/ sample, and tests compare saved records against that. The result converts
    // to a NamedListDialog pointer, so the site dialogs are used through the same interface.
    std::unique_ptr<NamedListDialog> make(Kind kind, const QStringList &items = {"a", "b"})
    {
        switch (kind) {
        case SaveEng:
            return std::make_unique<NamedListSaveDialog>(NamedListUse::engineLists(dir), items);
        case LoadEng:
            return std::make_unique<NamedListLoadDialog>(NamedListUse::engineLists(dir));
        case SaveBatch:
            return std::make_unique<NamedListSaveDialog>(NamedListUse::batchLists(dir), items);
        case LoadBatch:
            return std::make_unique<NamedListLoadDialog>(NamedListUse::batchLists(dir));
        case SaveSite:
            return std::make_unique<Tsitesave>(profiles, sampleSite("x.test/"));
        case LoadSite:
            return std::make_unique<Tsiteload>(profiles);
        }
        // Reached only for a value outside Kind.
        return nullptr;
    }
    // Every kind except the two engine kinds maps to batch lists. Tests call this only with engine
    // or batch kinds.
    NamedListStore lists(Kind kind) const
    {
        return kind == SaveEng || kind == LoadEng ? NamedListStore::engineLists(dir) : NamedListStore::batchLists(dir);
    }
};

// open() shows the modal dialog without a nested event loop, so the test keeps running; the result
// says whether the window was really exposed before any input is sent.
bool open(NamedListDialog &d)
{
    d.open();
    return QTest::qWaitForWindowExposed(&d);
}

// A real mouse click, so the dialog reacts through the button's own clicked path, just as it would
// for a user.
void pressOk(NamedListDialog &d)
{
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
}
void pressDelete(NamedListDialog &d)
{
    QTest::mouseClick(d.deleteButton(), Qt::LeftButton);
}

// Clears first so the line holds exactly name, then sends each character as a key event. Tests
// that need text typing cannot easily produce, such as control-free long names or backslashes, use
// setText instead.
void typeName(NamedListDialog &d, const QString &name)
{
    d.nameBox()->lineEdit()->clear();
    QTest::keyClicks(d.nameBox()->lineEdit(), name);
}

// Returns -1 when text is not among the items.
int rowOf(const SimpleCombo *box, const QString &text)
{
    return box->items().indexOf(text);
}

// Clicks the middle of the item's visual rectangle in the viewport. With twice, a double click
// follows the single click, which is how the tests ask for "double click is OK".
void clickItem(SimpleCombo *box, const QString &text, bool twice)
{
    QListWidget *list = box->listWidget();
    const QRect r = list->visualItemRect(list->item(rowOf(box, text)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Every named-list dialog reports through its outcome.
bool saved(NamedListDialog &d)
{
    // saved and loaded read the same done flag; the two names only show which kind of dialog a
    // test means.
    return d.outcome().done;
}
bool loaded(NamedListDialog &d)
{
    return d.outcome().done;
}
// The entries a load dialog read back; empty when nothing was loaded.
QStringList loadedItems(NamedListDialog &d)
{
    return d.outcome().items;
}

}  // namespace

class TestListDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Turned on once so every message is recorded and not shown on screen.
    void initTestCase() { Messages::setRecording(true); }
    // Cleared before each test so shownTexts holds only what that test caused.
    void init() { Messages::clear(); }

    void shape_data();
    void shape();
    void cancelWritesNothing_data();
    void cancelWritesNothing();

    void saveList_data();
    void saveList();
    void saveRefusedNameStaysOpen_data();
    void saveRefusedNameStaysOpen();
    void longestNameSaved_data();
    void longestNameSaved();
    void saveWriteFailureCloses_data();
    void saveWriteFailureCloses();

    void loadList_data();
    void loadList();
    void doubleClickIsOk_data();
    void doubleClickIsOk();

    void deleteList_data();
    void deleteList();

    void saveProfile();
    void saveProfileEmptyNameStaysOpen();
    void loadProfile();
    void deleteProfileByTypedName();
    void deleteProfileKeepsUrlOfLaterProfile();
    void deleteProfileNothingStored_data();
    void deleteProfileNothingStored();
};

// ---------------------------------------------------------------- shape

void TestListDialogs::shape_data()
{
    // The help columns hold the expected helpContext property values, with 0 where a dialog sets
    // none or has no Delete button.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<bool>("hasDelete");
    QTest::addColumn<int>("boxHelp");
    QTest::addColumn<int>("buttonHelp");
    QTest::addColumn<int>("deleteHelp");

    QTest::newRow("save engine list") << int(SaveEng) << "Save Engine List"
                                      << "Enter a name for the engine list you wish to save:"
                                      << "savelist" << false << 1041 << 1041 << 0;
    QTest::newRow("load engine list") << int(LoadEng) << "Load Engine List"
                                      << "Please select an engine list to load:"
                                      << "loadlist" << true << 1041 << 1027 << 1027;
    QTest::newRow("save batch list") << int(SaveBatch) << "Save Batch List"
                                     << "Please select a name for this batch list:"
                                     << "profiles" << false << 1042 << 1042 << 0;
    QTest::newRow("load batch list") << int(LoadBatch) << "Load Batch List"
                                     << "Please select a batch list to load:"
                                     << "toloadlist" << true << 1028 << 1028 << 1027;
    QTest::newRow("Tsitesave") << int(SaveSite) << "Save Site Profile"
                               << "Enter a name for this site profile"
                               << "profiles" << false << 0 << 0 << 0;
    QTest::newRow("Tsiteload") << int(LoadSite) << "Load Site Profile"
                               << "Please select a site to load:"
                               << "toloadlist" << true << 0 << 0 << 0;
}

void TestListDialogs::shape()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QFETCH(QString, boxName);
    QFETCH(bool, hasDelete);
    QFETCH(int, boxHelp);
    QFETCH(int, buttonHelp);
    QFETCH(int, deleteHelp);

    // Each kind reads its own names file: englist.lmx for engine lists, lmxbatch.lmx for batch
    // lists and lmxplist.lmx for site profiles. Save dialogs list the existing names just as load
    // dialogs do.
    Sites s;
    // Names files of every kind, so each dialog shows its own.
    writeBytes(s.dir + "/englist.lmx", "eng one\r\neng two\r\n");
    writeBytes(s.dir + "/lmxbatch.lmx", "batch one\r\n");
    writeBytes(s.dir + "/lmxplist.lmx", "site one\r\nsite two\r\nsite three\r\n");
    const QMap<int, QStringList> shown = {{SaveEng, {"eng one", "eng two"}},
                                          {LoadEng, {"eng one", "eng two"}},
                                          {SaveBatch, {"batch one"}},
                                          {LoadBatch, {"batch one"}},
                                          {SaveSite, {"site one", "site two", "site three"}},
                                          {LoadSite, {"site one", "site two", "site three"}}};

    auto d = s.make(Kind(kind));
    QVERIFY(open(*d));
    QCOMPARE(d->windowTitle(), caption);
    QVERIFY(d->isModal());
    // The title bar has no close button, so the dialog ends only through its own buttons.
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));

    // The box is found by the object name in the row and must be the same object nameBox()
    // returns, which the helpers rely on.
    auto *box = d->findChild<SimpleCombo *>(boxName);
    QVERIFY(box);
    QCOMPARE(box, d->nameBox());
    QCOMPARE(box->items(), shown.value(kind));
    // The edit line starts empty even when items are listed, so nothing is chosen until the user
    // acts.
    QCOMPARE(box->text(), QString());

    auto *lbl = d->findChild<QLabel *>("Label1");
    QVERIFY(lbl);
    QCOMPARE(lbl->text(), label);
    // The label's buddy is the box, so its shortcut moves focus there.
    QCOMPARE(lbl->buddy(), static_cast<QWidget *>(box));

    auto *ok = d->findChild<QPushButton *>("BitBtn1");
    auto *cancel = d->findChild<QPushButton *>("BitBtn2");
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(cancel->text(), QString("Cancel"));
    // OK is the default button, so Enter in the edit line presses it.
    QVERIFY(ok->isDefault());
    auto *del = d->findChild<QPushButton *>("deletesite");
    // Only the three load kinds have a Delete button.
    QCOMPARE(bool(del), hasDelete);
    if (del)
        QCOMPARE(del->text(), QString("Delete"));

    // Fixed size.
    QCOMPARE(d->minimumSize(), d->maximumSize());

    // Cancel shares the OK button's help value in every row.
    QCOMPARE(box->property("helpContext").toInt(), boxHelp);
    QCOMPARE(ok->property("helpContext").toInt(), buttonHelp);
    QCOMPARE(cancel->property("helpContext").toInt(), buttonHelp);
    if (del)
        QCOMPARE(del->property("helpContext").toInt(), deleteHelp);

    // Clicking an item puts its text into the edit line.
    clickItem(box, shown.value(kind).last(), false);
    QCOMPARE(box->text(), shown.value(kind).last());
}

void TestListDialogs::cancelWritesNothing_data()
{
    QTest::addColumn<int>("kind");
    // addRow formats the row name from the Kind number.
    for (int k : {SaveEng, LoadEng, SaveBatch, LoadBatch, SaveSite, LoadSite})
        QTest::addRow("%d", k) << k;
}

// One entry is stored in each of the three stores first, so cancelling must leave files that
// already exist untouched, not just avoid creating new ones. After a name is typed and Cancel is
// pressed, the dialog must be rejected, report nothing done, write nothing and show no message.
void TestListDialogs::cancelWritesNothing()
{
    QFETCH(int, kind);
    Sites s;
    s.lists(SaveEng).save("e", {"1"});
    s.lists(SaveBatch).save("b", {"2"});
    s.profiles.save("p", sampleSite("p.test/"));
    const auto before = snapshot(s.base.root());

    auto d = s.make(Kind(kind));
    QVERIFY(open(*d));
    typeName(*d, "new name");
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(!saved(*d));
    QVERIFY(!loaded(*d));
    QCOMPARE(snapshot(s.base.root()), before);
    QCOMPARE(Messages::shownTexts(), QStringList());
}

// ---------------------------------------------------------------- saving lists

void TestListDialogs::saveList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("listFile");
    QTest::addColumn<QString>("namesFile");
    // Engine lists keep their entries in a .lmx file and batch lists in a .lmb file, each with its
    // own names file.
    QTest::newRow("engine list") << int(SaveEng) << "Weekly.lmx"
                                 << "englist.lmx";
    QTest::newRow("batch list") << int(SaveBatch) << "Weekly.lmb"
                                << "lmxbatch.lmx";
}

// The first save writes the entries CRLF-terminated, in the order given, and adds one line to the
// names file. Saving again under a name picked from the list replaces the entries with the new
// ones and adds no second names line.
void TestListDialogs::saveList()
{
    QFETCH(int, kind);
    QFETCH(QString, listFile);
    QFETCH(QString, namesFile);
    Sites s;

    auto first = s.make(Kind(kind), {"Yahoo", "Excite"});
    QVERIFY(open(*first));
    typeName(*first, "Weekly");
    pressOk(*first);
    QVERIFY(!first->isVisible());
    QCOMPARE(first->result(), int(QDialog::Accepted));
    QVERIFY(saved(*first));
    QCOMPARE(readBytes(s.dir + "/" + listFile), QByteArray("Yahoo\r\nExcite\r\n"));
    QCOMPARE(readBytes(s.dir + "/" + namesFile), QByteArray("Weekly\r\n"));

    // Saved again under the name picked from the list: one names line, new content.
    auto second = s.make(Kind(kind), {"Lycos"});
    QVERIFY(open(*second));
    QCOMPARE(second->nameBox()->items(), QStringList({"Weekly"}));
    clickItem(second->nameBox(), "Weekly", false);
    pressOk(*second);
    QVERIFY(saved(*second));
    QCOMPARE(readBytes(s.dir + "/" + listFile), QByteArray("Lycos\r\n"));
    QCOMPARE(readBytes(s.dir + "/" + namesFile), QByteArray("Weekly\r\n"));
    QCOMPARE(Messages::shownTexts(), QStringList());
}

void TestListDialogs::saveRefusedNameStaysOpen_data()
{
    // The limit is counted in UTF-8 bytes, not characters: 201 single-byte characters are refused,
    // and so are 101 characters of two bytes each, which make 202 bytes. longestNameSaved shows
    // that 200 bytes are accepted.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    for (int k : {int(SaveEng), int(SaveBatch)}) {
        const char *n = k == SaveEng ? "engine" : "batch";
        // An empty name gets a prompt for its own kind instead of the refused-name message.
        QTest::addRow("%s empty", n) << k << ""
                                     << (k == SaveEng ? "Please enter a name for the engine list."
                                                      : "Please enter a name for the batch list.");
        QTest::addRow("%s folder part", n) << k << "../sites/x" << kRefused.arg("../sites/x");
        QTest::addRow("%s backslash", n) << k << "a\\b" << kRefused.arg("a\\b");
        QTest::addRow("%s dot dot", n) << k << ".." << kRefused.arg("..");
        // One byte over the longest name a file can take with its extension.
        const QString bytes201(201, QLatin1Char('n'));
        // U+00E9 takes two bytes in UTF-8.
        const QString twoByte101(101, QChar(0x00E9));
        const QString chars300(300, QLatin1Char('x'));
        QTest::addRow("%s 201 bytes", n) << k << bytes201 << kRefused.arg(bytes201);
        QTest::addRow("%s 101 two-byte characters", n) << k << twoByte101 << kRefused.arg(twoByte101);
        QTest::addRow("%s 300 characters", n) << k << chars300 << kRefused.arg(chars300);
    }
    // "EngList" differs from englist.lmx only in case and is refused. "lmxprofiles" matches a
    // profile-store file that the engine-list store does not own, and it is refused too. The batch
    // row refuses the names file's full file name.
    QTest::newRow("engine own file") << int(SaveEng) << "EngList" << kRefused.arg("EngList");
    QTest::newRow("engine profile store") << int(SaveEng) << "lmxprofiles" << kRefused.arg("lmxprofiles");
    QTest::newRow("batch own file") << int(SaveBatch) << "lmxbatch.lmx" << kRefused.arg("lmxbatch.lmx");
}

// The three own files are filled with content, so a save that overwrote one of them would change
// the snapshot. A refused name must leave the dialog open with nothing written and exactly one
// message, and the same dialog must then accept a corrected name and store the entries under it.
void TestListDialogs::saveRefusedNameStaysOpen()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Sites s;
    for (const char *own : {"englist.lmx", "lmxbatch.lmx", "lmxprofiles.lmx"})
        writeBytes(s.dir + "/" + own, QByteArray("kept ") + own + "\r\n");
    const auto before = snapshot(s.base.root());

    auto d = s.make(Kind(kind), {"one"});
    QVERIFY(open(*d));
    // setText puts in the raw name, which can hold characters that typing would not reliably
    // produce.
    d->nameBox()->setText(name);
    pressOk(*d);

    QCOMPARE(Messages::shownTexts(), QStringList{message});
    QVERIFY(d->isVisible());
    QVERIFY(!saved(*d));
    QCOMPARE(snapshot(s.base.root()), before);

    // The user corrects the name in the same dialog.
    typeName(*d, "Fixed");
    pressOk(*d);
    QVERIFY(!d->isVisible());
    QVERIFY(saved(*d));
    QCOMPARE(s.lists(Kind(kind)).load("Fixed"), QStringList({"one"}));
}

// The longest name taken: 200 bytes of UTF-8, saved, listed and loaded back.
void TestListDialogs::longestNameSaved_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    for (int k : {int(SaveEng), int(SaveBatch)}) {
        const char *n = k == SaveEng ? "engine" : "batch";
        const QString ext = k == SaveEng ? QStringLiteral(".lmx") : QStringLiteral(".lmb");
        QTest::addRow("%s 200 bytes", n) << k << QString(200, QLatin1Char('n')) << ext;
        QTest::addRow("%s 100 two-byte characters", n) << k << QString(100, QChar(0x00E9)) << ext;
    }
}

void TestListDialogs::longestNameSaved()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    // Confirms the row's name really is 200 bytes: 200 × 1 in one row, 100 × 2 in the other.
    QCOMPARE(name.toUtf8().size(), 200);
    Sites s;
    auto d = s.make(Kind(kind), {"one", "two"});
    QVERIFY(open(*d));
    d->nameBox()->setText(name);
    pressOk(*d);
    QCOMPARE(Messages::shownTexts(), QStringList());
    QVERIFY(saved(*d));
    // The file name is the name plus the kind's extension, and the entries are written
    // CRLF-terminated in order.
    QCOMPARE(readBytes(s.dir + "/" + name + extension), QByteArray("one\r\ntwo\r\n"));
    QCOMPARE(s.lists(Kind(kind)).names(), QStringList{name});
    QCOMPARE(s.lists(Kind(kind)).load(name), (QStringList{"one", "two"}));
}

void TestListDialogs::saveWriteFailureCloses_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("failingFile");
    // The message names the first file the save fails to create: the entries file for engine
    // lists, the names file for batch lists.
    QTest::newRow("engine list") << int(SaveEng) << "L.lmx";
    QTest::newRow("batch list") << int(SaveBatch) << "lmxbatch.lmx";
}

void TestListDialogs::saveWriteFailureCloses()
{
    QFETCH(int, kind);
    QFETCH(QString, failingFile);
    Sites s;
    // With the sites folder gone, creating any file in it fails.
    QVERIFY(QDir(s.dir).removeRecursively());

    auto d = s.make(Kind(kind), {"one"});
    QVERIFY(open(*d));
    typeName(*d, "L");
    pressOk(*d);
    QCOMPARE(Messages::shownTexts(), QStringList{"Cannot create file " + s.dir + "/" + failingFile});
    QVERIFY(!d->isVisible());
    QVERIFY(!saved(*d));
    // The dialog still closes, reports nothing saved, and does not create the folder again.
    QVERIFY(!QFileInfo::exists(s.dir));
}

// ---------------------------------------------------------------- loading lists

void TestListDialogs::loadList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expectLoaded");
    QTest::addColumn<QStringList>("expectItems");
    // {sites} is replaced with the fixture's sites folder before the message is compared.
    QTest::addColumn<QString>("expectMessage");  // placeholders: {sites}
    QTest::addColumn<bool>("staysOpen");

    const QStringList items = {"one", "two"};
    // A name is loaded when its entries file exists, whether or not the names file lists it. An
    // entry whose file is gone, or an unknown name, gets the engine-list message for engines and a
    // file-open error for batches. An empty engine name closes the dialog without a message, while
    // an empty batch name tries to open ".lmb". Refused names keep the dialog open.
    QTest::newRow("engine listed") << int(LoadEng) << "Listed" << true << items << "" << false;
    QTest::newRow("engine file without entry") << int(LoadEng) << "Unlisted" << true << QStringList{"u"} << "" << false;
    QTest::newRow("engine entry without file")
        << int(LoadEng) << "Gone" << false << QStringList() << "There is no engine list by that name" << false;
    QTest::newRow("engine typed unknown")
        << int(LoadEng) << "Nope" << false << QStringList() << "There is no engine list by that name" << false;
    QTest::newRow("engine empty") << int(LoadEng) << "" << false << QStringList() << "" << false;
    QTest::newRow("engine own file") << int(LoadEng) << "englist" << false << QStringList() << kRefused.arg("englist")
                                     << true;
    QTest::newRow("engine folder part") << int(LoadEng) << "../Listed" << false << QStringList()
                                        << kRefused.arg("../Listed") << true;

    QTest::newRow("batch listed") << int(LoadBatch) << "Listed" << true << items << "" << false;
    QTest::newRow("batch file without entry")
        << int(LoadBatch) << "Unlisted" << true << QStringList{"u"} << "" << false;
    QTest::newRow("batch entry without file")
        << int(LoadBatch) << "Gone" << false << QStringList() << "Cannot open file {sites}/Gone.lmb" << false;
    QTest::newRow("batch empty") << int(LoadBatch) << "" << false << QStringList() << "Cannot open file {sites}/.lmb"
                                 << false;
    QTest::newRow("batch own file") << int(LoadBatch) << "lmxplist.lmx" << false << QStringList()
                                    << kRefused.arg("lmxplist.lmx") << true;
}

void TestListDialogs::loadList()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(bool, expectLoaded);
    QFETCH(QStringList, expectItems);
    QFETCH(QString, expectMessage);
    QFETCH(bool, staysOpen);

    // Gone is saved and then has its entries file deleted, so only its names line is left.
    // Unlisted gets an entries file with no names line, and its LF-only line end must still give
    // the single entry "u".
    Sites s;
    NamedListStore store = s.lists(Kind(kind));
    store.save("Listed", {"one", "two"});
    store.save("Gone", {"g"});
    QVERIFY(QFile::remove(store.itemsPath("Gone")));
    writeBytes(s.dir + (kind == LoadEng ? "/Unlisted.lmx" : "/Unlisted.lmb"), "u\n");
    writeBytes(s.dir + "/lmxplist.lmx", "a profile\r\n");
    const auto before = snapshot(s.base.root());

    auto d = s.make(Kind(kind));
    QVERIFY(open(*d));
    // The box lists only what the names file holds, so Unlisted is not shown even though its file
    // exists.
    QCOMPARE(d->nameBox()->items(), QStringList({"Listed", "Gone"}));
    typeName(*d, name);
    pressOk(*d);

    expectMessage.replace("{sites}", s.dir);
    QCOMPARE(Messages::shownTexts(), expectMessage.isEmpty() ? QStringList() : QStringList{expectMessage});
    QCOMPARE(loaded(*d), expectLoaded);
    QCOMPARE(loadedItems(*d), expectItems);
    QCOMPARE(d->isVisible(), staysOpen);
    // result is checked only when the dialog closed: Accepted when something was loaded, Rejected
    // otherwise.
    if (!staysOpen)
        QCOMPARE(d->result(), int(expectLoaded ? QDialog::Accepted : QDialog::Rejected));
    // Loading, whatever the outcome, writes nothing.
    QCOMPARE(snapshot(s.base.root()), before);
}

void TestListDialogs::doubleClickIsOk_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("load batch list") << int(LoadBatch);
    QTest::newRow("Tsitesave") << int(SaveSite);
    QTest::newRow("Tsiteload") << int(LoadSite);
}

// A double click on an item acts as OK. On the site-save dialog it overwrites the profile named
// "second" with the x.test/ sample and leaves "first" as it was.
void TestListDialogs::doubleClickIsOk()
{
    QFETCH(int, kind);
    Sites s;
    s.lists(LoadBatch).save("first", {"http://1.test/"});
    s.lists(LoadBatch).save("second", {"http://2.test/"});
    s.profiles.save("first", sampleSite("1.test/"));
    s.profiles.save("second", sampleSite("2.test/"));

    auto d = s.make(Kind(kind));
    QVERIFY(open(*d));
    clickItem(d->nameBox(), "second", true);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    switch (kind) {
    case LoadBatch:
        QCOMPARE(loadedItems(*d), QStringList({"http://2.test/"}));
        break;
    case SaveSite:
        QVERIFY(saved(*d));
        QCOMPARE(s.profiles.load("second").record, sampleSite("x.test/"));
        QCOMPARE(s.profiles.load("first").record, sampleSite("1.test/"));
        break;
    case LoadSite:
        QCOMPARE(static_cast<Tsiteload *>(d.get())->result().record, sampleSite("2.test/"));
        break;
    }
}

// ---------------------------------------------------------------- deleting lists

void TestListDialogs::deleteList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("selected");  // item selected in the list, or empty
    QTest::addColumn<QString>("typed");     // then the edit line's text
    QTest::addColumn<QStringList>("namesAfter");
    // filesGone lists the names whose entries files must no longer exist afterwards.
    QTest::addColumn<QStringList>("filesGone");
    QTest::addColumn<QString>("message");

    const QStringList all = {"keep", "target", "orphan entry"};
    for (int k : {int(LoadEng), int(LoadBatch)}) {
        const bool eng = k == LoadEng;
        const char *n = eng ? "engine" : "batch";
        const QString none = eng ? "There is no engine list by that name" : "There is no batch list by that name";
        // Deletion follows the edit line's text, not the selected row: an entry without a file
        // loses only its names line, and a file without an entry is deleted while the names stay
        // as they were. An unknown or empty name changes nothing and shows a message.
        QTest::addRow("%s typed, nothing selected", n)
            << k << ""
            << "target" << QStringList{"keep", "orphan entry"} << QStringList{"target"} << "";
        QTest::addRow("%s other item selected", n)
            << k << "keep"
            << "target" << QStringList{"keep", "orphan entry"} << QStringList{"target"} << "";
        QTest::addRow("%s picked from list", n)
            << k << "target"
            << "target" << QStringList{"keep", "orphan entry"} << QStringList{"target"} << "";
        QTest::addRow("%s entry without file", n)
            << k << ""
            << "orphan entry" << QStringList{"keep", "target"} << QStringList() << "";
        QTest::addRow("%s file without entry", n) << k << ""
                                                  << "stray" << all << QStringList{"stray"} << "";
        QTest::addRow("%s nothing stored", n) << k << ""
                                              << "unknown" << all << QStringList() << none;
        QTest::addRow("%s empty", n) << k << ""
                                     << "" << all << QStringList()
                                     << (eng ? "Please select an engine list to delete."
                                             : "Please select a batch list to delete.");
        // Both rows aim at lmxurls.lmx, which the fixture writes and every row expects to stay
        // unchanged.
        QTest::addRow("%s own file", n) << k << "" << (eng ? "lmxurls" : "lmxurls.lmx") << all << QStringList()
                                        << kRefused.arg(eng ? "lmxurls" : "lmxurls.lmx");
    }
}

void TestListDialogs::deleteList()
{
    QFETCH(int, kind);
    QFETCH(QString, selected);
    QFETCH(QString, typed);
    QFETCH(QStringList, namesAfter);
    QFETCH(QStringList, filesGone);
    QFETCH(QString, message);

    // The layout matches loadList's: one names line has no file, one file has no names line, and
    // an own file holds content.
    Sites s;
    NamedListStore store = s.lists(Kind(kind));
    store.save("keep", {"k"});
    store.save("target", {"t"});
    store.save("orphan entry", {"o"});
    QVERIFY(QFile::remove(store.itemsPath("orphan entry")));
    writeBytes(s.dir + (kind == LoadEng ? "/stray.lmx" : "/stray.lmb"), "s\r\n");
    writeBytes(s.dir + "/lmxurls.lmx", "http://kept.test/\r\n");
    auto before = snapshot(s.base.root());

    auto d = s.make(Kind(kind));
    QVERIFY(open(*d));
    if (!selected.isEmpty())
        clickItem(d->nameBox(), selected, false);
    d->nameBox()->setText(typed);
    pressDelete(*d);

    QCOMPARE(Messages::shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The dialog stays open after Delete, keeps the typed text, and refreshes its list to the
    // names that remain.
    QVERIFY(d->isVisible());
    QCOMPARE(d->nameBox()->text(), typed);
    QCOMPARE(store.names(), namesAfter);
    QCOMPARE(d->nameBox()->items(), namesAfter);
    for (const QString &gone : filesGone)
        QVERIFY(!store.exists(gone));
    // Every other file stays as it was.
    auto after = snapshot(s.base.root());
    // The names file changes in most rows and is checked through names(), so it is left out of
    // both snapshots. The deleted entries files are left out of the earlier snapshot only, because
    // they are gone from the later one.
    after.remove("sites/" + QFileInfo(store.namesPath()).fileName());
    before.remove("sites/" + QFileInfo(store.namesPath()).fileName());
    for (const QString &gone : filesGone)
        before.remove("sites/" + QFileInfo(store.itemsPath(gone)).fileName());
    QCOMPARE(after, before);
}

// ---------------------------------------------------------------- site profiles

void TestListDialogs::saveProfile()
{
    // A profile saved first shows that the names and URL lists keep the order of saving and that
    // the new profile is appended after it.
    Sites s;
    s.profiles.save("older", sampleSite("old.test/"));
    Tsitesave d(s.profiles, sampleSite("x.test/"));
    QVERIFY(open(d));
    QCOMPARE(d.findChild<QListWidget *>("webtext")->count(), 1);
    typeName(d, "Home");
    pressOk(d);
    QVERIFY(!d.isVisible());
    QVERIFY(d.saved());
    QCOMPARE(s.profiles.names(), QStringList({"older", "Home"}));
    QCOMPARE(s.profiles.urls(), QStringList({"http://old.test/", "http://x.test/"}));
    QCOMPARE(s.profiles.load("Home").record, sampleSite("x.test/"));
    // The saved URL, forward and page joined, maps back to the profile's name.
    QCOMPARE(s.profiles.profileForUrl("http://x.test/"), QString("Home"));
    QCOMPARE(Messages::shownTexts(), QStringList());
}

// An empty name shows the store's own empty-name message, writes nothing and keeps the dialog
// open; the same dialog then saves under a typed name.
void TestListDialogs::saveProfileEmptyNameStaysOpen()
{
    Sites s;
    const auto before = snapshot(s.base.root());
    Tsitesave d(s.profiles, sampleSite("x.test/"));
    QVERIFY(open(d));
    pressOk(d);
    QCOMPARE(Messages::shownTexts(), QStringList{ProfileStore::emptyNameMessage()});
    QVERIFY(d.isVisible());
    QVERIFY(!d.saved());
    QCOMPARE(snapshot(s.base.root()), before);

    typeName(d, "Named");
    pressOk(d);
    QVERIFY(!d.isVisible());
    QVERIFY(d.saved());
    QCOMPARE(s.profiles.names(), QStringList{"Named"});
}

void TestListDialogs::loadProfile()
{
    Sites s;
    s.profiles.save("Shop", sampleSite("shop.test/"));
    // The stamp is stored as given, and loading returns it behind the "Last Submission: " prefix.
    s.profiles.stampLastRun("Shop", "01/02/2024");

    Tsiteload d(s.profiles);
    QVERIFY(open(d));
    QCOMPARE(d.nameBox()->items(), QStringList{"Shop"});
    typeName(d, "Shop");
    pressOk(d);
    QVERIFY(!d.isVisible());
    QVERIFY(d.loaded());
    QCOMPARE(d.result().record, sampleSite("shop.test/"));
    QCOMPARE(d.result().lastRun, QString("Last Submission: 01/02/2024"));

    // A typed name that has no profile loads the defaults, without a message.
    Tsiteload other(s.profiles);
    QVERIFY(open(other));
    typeName(other, "Nobody");
    pressOk(other);
    QVERIFY(other.loaded());
    QCOMPARE(other.result().record.title, QString("None Entered"));
    QCOMPARE(other.result().lastRun, QString("Last Submission: Unknown"));
    QCOMPARE(Messages::shownTexts(), QStringList());
}

void TestListDialogs::deleteProfileByTypedName()
{
    Sites s;
    s.profiles.save("A", sampleSite("a.test/"));
    s.profiles.save("B", sampleSite("b.test/"));

    Tsiteload d(s.profiles);
    QVERIFY(open(d));
    // A is selected but B is typed, and B is the profile that must go.
    clickItem(d.nameBox(), "A", false);  // the selection does not decide what is deleted
    d.nameBox()->setText("B");
    pressDelete(d);

    QVERIFY(d.isVisible());
    QCOMPARE(d.nameBox()->text(), QString("B"));
    QCOMPARE(d.nameBox()->items(), QStringList{"A"});
    QCOMPARE(s.profiles.names(), QStringList{"A"});
    QCOMPARE(s.profiles.urls(), QStringList{"http://a.test/"});
    // Deleting removes the profile's URL as well: the store's URL list, the dialog's urls list and
    // the URL-to-name lookup all lose b.test.
    QCOMPARE(d.findChild<QListWidget *>("urls")->count(), 1);
    QCOMPARE(s.profiles.profileForUrl("http://b.test/"), QString());
    QCOMPARE(s.profiles.load("A").record, sampleSite("a.test/"));
    QCOMPARE(Messages::shownTexts(), QStringList());
}

// Two profiles share one URL. Deleting the older must keep the URL and leave it mapped to the
// newer one, so the URL entry is not removed just because it matches.
void TestListDialogs::deleteProfileKeepsUrlOfLaterProfile()
{
    Sites s;
    s.profiles.save("old", sampleSite("same.test/"));
    s.profiles.save("new", sampleSite("same.test/"));

    Tsiteload d(s.profiles);
    QVERIFY(open(d));
    typeName(d, "old");
    pressDelete(d);
    QCOMPARE(s.profiles.names(), QStringList{"new"});
    QCOMPARE(s.profiles.urls(), QStringList{"http://same.test/"});
    QCOMPARE(s.profiles.profileForUrl("http://same.test/"), QString("new"));
}

void TestListDialogs::deleteProfileNothingStored_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << "Ghost"
                             << "There is no site profile by that name.";
    QTest::newRow("empty") << ""
                           << "Please select a site profile to delete.";
}

// An unknown or empty name shows its message, keeps the dialog open, leaves the list showing Real
// and writes nothing.
void TestListDialogs::deleteProfileNothingStored()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Sites s;
    s.profiles.save("Real", sampleSite("real.test/"));
    const auto before = snapshot(s.base.root());

    Tsiteload d(s.profiles);
    QVERIFY(open(d));
    d.nameBox()->setText(name);
    pressDelete(d);
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    QVERIFY(d.isVisible());
    QCOMPARE(d.nameBox()->items(), QStringList{"Real"});
    QCOMPARE(snapshot(s.base.root()), before);
}

QTEST_MAIN(TestListDialogs)
#include "tst_listdialogs.moc"
