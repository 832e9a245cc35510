#include "simplecombo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Up and Down in the edit line walk through the list, as in a combo box of
// the simple style; the item reached becomes the edit line's text.
class EditKeys : public QObject
{
public:
    EditKeys(QListWidget *list, QLineEdit *edit, QObject *parent) : QObject(parent), m_list(list), m_edit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        int step = 0;
        if (key->key() == Qt::Key_Down)
            step = 1;
        else if (key->key() == Qt::Key_Up)
            step = -1;
        else
            return false;
        const int count = m_list->count();
        if (count == 0)
            return true;
        const QListWidgetItem *current = m_list->currentItem();
        int row = (current && current->isSelected()) ? m_list->currentRow() + step : (step > 0 ? 0 : count - 1);
        row = qBound(0, row, count - 1);
        m_list->setCurrentRow(row);
        m_edit->setText(m_list->item(row)->text());
        m_edit->selectAll();
        return true;
    }

private:
    QListWidget *m_list;
    QLineEdit *m_edit;
};

}  // namespace

SimpleCombo::SimpleCombo(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this)), m_list(new QListWidget(this))
{
    m_edit->setObjectName(QStringLiteral("edit"));
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_list, 1);

    // A label's buddy and the Tab key reach the edit line.
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);  // so a label buddy can hand it the focus
    m_edit->installEventFilter(new EditKeys(m_list, m_edit, this));

    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item)
            m_edit->setText(item->text());
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (!item)
            return;
        m_edit->setText(item->text());
        emit itemDoubleClicked();
    });
    // Walking the list with the keys while it has the focus copies as well;
    // changes made in code (removing, refilling) leave the edit line alone.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item && m_list->hasFocus() && item->isSelected())
            m_edit->setText(item->text());
    });
    connect(m_edit, &QLineEdit::textChanged, this, &SimpleCombo::textChanged);
}

QString SimpleCombo::text() const
{
    return m_edit->text();
}

void SimpleCombo::setText(const QString &text)
{
    m_edit->setText(text);
}

QStringList SimpleCombo::items() const
{
    QStringList result;
    result.reserve(m_list->count());
    for (int i = 0; i < m_list->count(); ++i)
        result.append(m_list->item(i)->text());
    return result;
}

void SimpleCombo::setItems(const QStringList &items)
{
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItems(items);
    m_list->setCurrentRow(-1);
}

void SimpleCombo::addItem(const QString &text)
{
    m_list->addItem(text);
}

void SimpleCombo::removeItem(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    const QSignalBlocker quiet(m_list);
    delete m_list->takeItem(row);
    // Nothing is selected after a removal; the edit line keeps its text.
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
}

int SimpleCombo::count() const
{
    return m_list->count();
}

int SimpleCombo::currentRow() const
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return -1;
    return m_list->currentRow();
}

void SimpleCombo::setCurrentRow(int row)
{
    // Selects in code only: the edit line keeps its text.
    const QSignalBlocker quiet(m_list);
    if (row < 0 || row >= m_list->count()) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        return;
    }
    m_list->setCurrentRow(row);
}

bool SimpleCombo::contains(const QString &text) const
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->text() == text)
            return true;
    }
    return false;
}

QLineEdit *SimpleCombo::lineEdit() const
{
    return m_edit;
}

QListWidget *SimpleCombo::listWidget() const
{
    return m_list;
}
