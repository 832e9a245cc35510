/*
 * Shared base of the named-list dialogs. The constructor builds the form, keeps pointers to its
 * widgets and removes the Delete button when it is unused. OK, Delete and an optional double click
 * are routed to the subclass's virtual handlers. Each non-spontaneous show calls FormShow(), sizes
 * the dialog to its contents and centres it.
 */
#include "namedlistdialog.h"

#include "simplecombo.h"
#include "ui_namedlistdialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

NamedListDialog::NamedListDialog(const Setup &setup, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_form(std::make_unique<Ui::NamedListDialog>())
{
    m_form->setupUi(this);
    setWindowTitle(setup.caption);

    m_label = m_form->Label1;
    m_label->setText(setup.label);
    m_box = m_form->nameBox;
    m_box->setObjectName(setup.boxName);
    m_label->setBuddy(m_box);
    m_box->setAccessibleName(setup.label);

    m_ok = m_form->BitBtn1;
    m_cancel = m_form->BitBtn2;
    if (setup.withDelete) {
        m_delete = m_form->deletesite;
    } else {
        // Deleting the unused button takes it off the dialog; nulling the form's member avoids a
        // dangling pointer. m_delete stays null, which setHelpContext() ignores.
        delete m_form->deletesite;
        m_form->deletesite = nullptr;
    }

    // OK closes only when its handler says so; Cancel closes without doing anything.
    connect(m_ok, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_delete)
        connect(m_delete, &QPushButton::clicked, this, [this] { deletesiteClick(); });
    if (setup.doubleClickIsOk)
        connect(m_box, &SimpleCombo::itemDoubleClicked, this, [this] { BitBtn1Click(); });

    m_box->setFocus();
}

NamedListDialog::~NamedListDialog() = default;

QString NamedListDialog::nameText() const
{
    return m_box->text();
}

void NamedListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows from the window system, such as a restore, skip the refill, so the list and the edit
    // line keep what the user left.
    if (event->spontaneous())
        return;
    FormShow();
    // Sized after FormShow() so the filled list fits, then the frame is centred on the parent's
    // screen, or on the primary one without a parent.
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
    // Walks backwards so a removal does not shift rows still to be checked. For example, in [a, b,
    // a] with name a, row 2 is removed, then row 0.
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
    // findChildren() is recursive, so nested controls get the topic too. A later setHelpContext()
    // on one widget overrides it.
    for (QWidget *w : findChildren<QWidget *>())
        setHelpContext(w, context);
}
