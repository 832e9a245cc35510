/*
 * Lets the user pick a custom engine by name and hands that name to the loader callback. Each time
 * the dialog shows, showEvent centres it and FormShow refills the list from the custom engine list
 * file when that file exists. OK and a double click both pass the edit text to the callback and
 * accept the dialog; Cancel and Esc reject it.
 */
#include "lengine.h"
#include "ui_lengine.h"

#include "enginedefinition.h"
#include "help.h"
#include "messages.h"
#include "plainlist.h"
#include "simplecombo.h"

#include <QScreen>

Tengineload::Tengineload(const QString &dataDir, Loader load, QWidget *parent)
    : QDialog(parent), ui(new Ui::Tengineload), m_dataDir(dataDir), m_load(std::move(load))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Help::setHelpContext(this, 1027);
    ui->toloadlist->setAccessibleName(QStringLiteral("Please select an engine to load:"));
    // Esc presses Cancel, which is connected to reject.
    ui->BitBtn2->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(ui->BitBtn1, &QPushButton::clicked, this, &Tengineload::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->toloadlist, &SimpleCombo::itemDoubleClicked, this, &Tengineload::toloadlistDblClick);
}

Tengineload::~Tengineload()
{
    delete ui;
}

SimpleCombo *Tengineload::toloadlist() const
{
    return ui->toloadlist;
}

void Tengineload::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());
    FormShow();
}

void Tengineload::FormShow()
{
    guarded(this, [&] {
        const QString list = CustomEngineList::path(m_dataDir);
        // A missing list file leaves the list as it was.
        if (PlainList::exists(list))
            ui->toloadlist->setItems(PlainList::read(list));  // the edit line keeps its text
    });
}

void Tengineload::BitBtn1Click()
{
    // The loader shows its own failure; the dialog closes either way.
    if (m_load)
        m_load(ui->toloadlist->text());
    accept();
}

void Tengineload::toloadlistDblClick()
{
    BitBtn1Click();
}
