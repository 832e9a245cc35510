#include "namedlistdialog.h"

#include "simplecombo.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

NamedListDialog::NamedListDialog(const Setup &setup, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(setup.caption);
    setModal(true);

    m_label = new QLabel(setup.label, this);
    m_label->setObjectName(QStringLiteral("Label1"));

    m_box = new SimpleCombo(this);
    m_box->setObjectName(setup.boxName);
    m_box->setMinimumSize(300, 180);
    m_label->setBuddy(m_box);
    m_box->setAccessibleName(setup.label);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    m_cancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    if (setup.withDelete) {
        m_delete = new QPushButton(QStringLiteral("Delete"), this);
        m_delete->setObjectName(QStringLiteral("deletesite"));
        m_delete->setAutoDefault(false);
        buttons->addWidget(m_delete);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_box, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK closes only when its handler says so; Cancel closes without doing anything.
    connect(m_ok, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_delete)
        connect(m_delete, &QPushButton::clicked, this, [this] { deletesiteClick(); });
    if (setup.doubleClickIsOk)
        connect(m_box, &SimpleCombo::itemDoubleClicked, this, [this] { BitBtn1Click(); });

    m_box->setFocus();
}

QString NamedListDialog::nameText() const
{
    return m_box->text();
}

void NamedListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    adjustSize();
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_box->setFocus();
}

void NamedListDialog::removeListedName(const QString &name)
{
    const QStringList items = m_box->items();
    for (int row = items.size() - 1; row >= 0; --row) {
        if (items.at(row) == name)
            m_box->removeItem(row);
    }
}

void NamedListDialog::setHelpContext(QWidget *w, int context)
{
    if (w)
        w->setProperty("helpContext", context);
}

void NamedListDialog::setHelpContextAll(int context)
{
    setHelpContext(this, context);
    for (QWidget *w : findChildren<QWidget *>())
        setHelpContext(w, context);
}
