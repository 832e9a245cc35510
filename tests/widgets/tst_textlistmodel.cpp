// The read-only text list behind a list view: the rows it shows, that no row
// can be edited, and that new texts drop the view's selection.
#include "textlistmodel.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

// Each private slot runs as one test function, in the order declared, when QTEST_MAIN starts the
// test.
class TestTextListModel : public QObject
{
    Q_OBJECT

private slots:
    void rowsAsGiven();
    void nothingEditable();
    void newTextsDropSelection();
};

void TestTextListModel::rowsAsGiven()
{
    TextListModel model;
    // The input is deliberately unsorted and holds a duplicate and an empty text, so the checks
    // below show that rows keep the given order and that neither duplicates nor empty texts are
    // dropped.
    model.setItems({"Zeta", "alpha", "alpha", ""});
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Zeta"));
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("alpha"));
    // An empty text reads back as an empty string. QString compares by contents, so a null and an
    // empty QString are equal here.
    QCOMPARE(model.index(3, 0).data().toString(), QString());
    // Row 4 is one past the last of the four rows, so index() must return an invalid index.
    QVERIFY(!model.index(4, 0).isValid());
    // Asking for the children of a valid row must give zero, or the view would treat rows as
    // expandable parents.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);  // a flat list
}

void TestTextListModel::nothingEditable()
{
    TextListModel model;
    model.setItems({"one", "two"});
    QListView view;
    view.setModel(&model);
    // With every edit trigger on, only the model's flags can keep an editor from opening.
    view.setEditTriggers(QAbstractItemView::AllEditTriggers);
    const QModelIndex first = model.index(0, 0);
    QVERIFY(model.flags(first) & Qt::ItemIsSelectable);
    QVERIFY(!(model.flags(first) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(first, QStringLiteral("changed")));
    // The item editor would be a QLineEdit created as a child of the view, so the findChild check
    // below sees whether edit() opened one.
    view.edit(first);
    QVERIFY(!view.findChild<QLineEdit *>());  // no editor opened
    // Neither the refused setData nor the attempted edit may change the stored texts.
    QCOMPARE(model.items(), (QStringList{"one", "two"}));
}

void TestTextListModel::newTextsDropSelection()
{
    TextListModel model;
    model.setItems({"one", "two", "three"});
    QListView view;
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setModel(&model);
    // Row 1 is selected directly. The next call makes row 2 current and also selects it, which
    // gives two selected indexes and a valid current index.
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
    view.selectionModel()->setCurrentIndex(model.index(2, 0), QItemSelectionModel::Select);
    QCOMPARE(view.selectionModel()->selectedIndexes().size(), 2);

    // The view keeps the same selection model, so the checks below show that both the selection
    // and the current index are cleared by the new texts.
    model.setItems({"four"});
    QCOMPARE(model.count(), 1);
    QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(!view.selectionModel()->currentIndex().isValid());
}

QTEST_MAIN(TestTextListModel)
#include "tst_textlistmodel.moc"
