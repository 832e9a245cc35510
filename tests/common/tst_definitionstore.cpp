// The editor's keeping of definitions: the custom engine list and the
// definition file change together or not at all.
#include "apperror.h"
#include "definitionstore.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a minimal definition under the given name, with a fixed action and a single extra line,
// so that a load can be compared with what was saved.
EngineDefinition named(const QString &name)
{
    EngineDefinition def;
    def.siteName = name;
    def.method = QStringLiteral("POST");
    def.action = QStringLiteral("http://engine.test/add");
    def.extras = QStringList{QStringLiteral("sid,12")};
    return def;
}

// Runs body and returns the message of any AppError it throws, or an empty string if it returns
// normally. Exceptions of other types are not caught here.
QString failure(const std::function<void()> &body)
{
    try {
        body();
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

}  // namespace

class TestDefinitionStore : public QObject
{
    Q_OBJECT
private slots:
    void saveAppendsNewNameOnce();
    void saveCreatesDataFolder();
    void failedDefinitionPutsListBack_data();
    void failedDefinitionPutsListBack();
    void loadNeedsTheFile();
    void removeTakesLastEqualLine();
    void removeWithoutList();
    void failedRemovePutsListBack();
};

// The list starts as "B", "a". Saving "A" twice adds it only once, saving "B" adds nothing, and
// "a" does not stop "A" from being added, so names are compared with case mattering. New names go
// at the end.
void TestDefinitionStore::saveAppendsNewNameOnce()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    writeBytes(data + QStringLiteral("/custeng.lmx"), crlf({QStringLiteral("B"), QStringLiteral("a")}));
    DefinitionStore::save(data, named(QStringLiteral("A")));
    DefinitionStore::save(data, named(QStringLiteral("A")));
    DefinitionStore::save(data, named(QStringLiteral("B")));
    QCOMPARE(readBytes(data + QStringLiteral("/custeng.lmx")),
             crlf({QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("A")}));
    const EngineDefinition back = DefinitionStore::load(data, QStringLiteral("A"));
    QCOMPARE(back.action, QStringLiteral("http://engine.test/add"));
    QCOMPARE(back.extras, QStringList{QStringLiteral("sid,12")});
}

// Saving into a missing folder creates the folder, a one-line CRLF list and the definition file.
void TestDefinitionStore::saveCreatesDataFolder()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    DefinitionStore::save(data, named(QStringLiteral("New")));
    QCOMPARE(readBytes(data + QStringLiteral("/custeng.lmx")), QByteArray("New\r\n"));
    QVERIFY(QFileInfo(data + QStringLiteral("/New.lmx")).isFile());
}

void TestDefinitionStore::failedDefinitionPutsListBack_data()
{
    QTest::addColumn<bool>("listExisted");
    QTest::newRow("list existed") << true;
    QTest::newRow("no list before") << false;
}

// Within the braces the size limit is active, and saving Big.lmx fails. The braces end the limit
// object's lifetime before the snapshot is compared. Equal snapshots mean that the list is
// restored, or not created when there was none, and that the earlier Big.lmx is unchanged.
void TestDefinitionStore::failedDefinitionPutsListBack()
{
    QFETCH(bool, listExisted);
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    QDir().mkpath(data);
    if (listExisted)
        writeBytes(data + QStringLiteral("/custeng.lmx"), crlf({QStringLiteral("Old")}));
    writeBytes(data + QStringLiteral("/Big.lmx"), QByteArray("[SITE]\r\nSITENAME=Big\r\n"));
    const auto before = snapshot(dir.path());
    QString message;
    {
        FileSizeLimit limit(400);
        QVERIFY(limit.active());
        message = failure([&] { DefinitionStore::save(data, named(QStringLiteral("Big"))); });
    }
    QCOMPARE(message, QStringLiteral("Unable to write to ") + data + QStringLiteral("/Big.lmx"));
    QCOMPARE(snapshot(dir.path()), before);
}

// A missing file and a folder with the definition's name both give the same "Cannot open file"
// message with the full path.
void TestDefinitionStore::loadNeedsTheFile()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    QCOMPARE(failure([&] { DefinitionStore::load(data, QStringLiteral("None")); }),
             QStringLiteral("Cannot open file ") + data + QStringLiteral("/None.lmx"));
    QDir().mkpath(data + QStringLiteral("/Folder.lmx"));
    QCOMPARE(failure([&] { DefinitionStore::load(data, QStringLiteral("Folder")); }),
             QStringLiteral("Cannot open file ") + data + QStringLiteral("/Folder.lmx"));
}

// Of the two lines equal to "X", only the later one is removed. The first "X" and the lowercase
// "x" stay, and X.lmx is deleted.
void TestDefinitionStore::removeTakesLastEqualLine()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    writeBytes(data + QStringLiteral("/custeng.lmx"),
               crlf({QStringLiteral("X"), QStringLiteral("x"), QStringLiteral("Y"), QStringLiteral("X"),
                     QStringLiteral("Z")}));
    writeBytes(data + QStringLiteral("/X.lmx"), QByteArray("[SITE]\r\n"));
    DefinitionStore::remove(data, QStringLiteral("X"));
    QCOMPARE(readBytes(data + QStringLiteral("/custeng.lmx")),
             crlf({QStringLiteral("X"), QStringLiteral("x"), QStringLiteral("Y"), QStringLiteral("Z")}));
    QVERIFY(!QFile::exists(data + QStringLiteral("/X.lmx")));
}

// Without a list, remove still deletes the definition and does not create a list.
void TestDefinitionStore::removeWithoutList()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    writeBytes(data + QStringLiteral("/X.lmx"), QByteArray("[SITE]\r\n"));
    DefinitionStore::remove(data, QStringLiteral("X"));
    QVERIFY(!QFile::exists(data + QStringLiteral("/X.lmx")));
    QVERIFY(!QFile::exists(data + QStringLiteral("/custeng.lmx")));
}

// X.lmx is a folder with content, so deleting it fails. The list must still read "X", "Y"
// afterwards, matching the snapshot taken before.
void TestDefinitionStore::failedRemovePutsListBack()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    writeBytes(data + QStringLiteral("/custeng.lmx"), crlf({QStringLiteral("X"), QStringLiteral("Y")}));
    writeBytes(data + QStringLiteral("/X.lmx/inside"), QByteArray("x"));
    const auto before = snapshot(dir.path());
    QCOMPARE(failure([&] { DefinitionStore::remove(data, QStringLiteral("X")); }),
             QStringLiteral("Cannot delete file ") + data + QStringLiteral("/X.lmx"));
    QCOMPARE(snapshot(dir.path()), before);
}

QTEST_GUILESS_MAIN(TestDefinitionStore)
#include "tst_definitionstore.moc"
