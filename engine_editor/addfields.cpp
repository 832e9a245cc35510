/*
 * Asks for one extra field's name and value. OK accepts and Cancel rejects, and the caller reads
 * entry() after an accepted exec().
 */
#include "addfields.h"
#include "ui_addfields.h"

#include "help.h"

#include <QScreen>

TExtraFields::TExtraFields(QWidget *parent) : QDialog(parent), ui(new Ui::TExtraFields)
{
    ui->setupUi(this);
    // A dialog border without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Help::setHelpContext(this, 1000);
    // findChildren is recursive, so every nested control opens the same help topic as the dialog.
    for (QWidget *w : findChildren<QWidget *>())
        Help::setHelpContext(w, 1000);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TExtraFields::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TExtraFields::BitBtn2Click);
    adjustSize();
    setFixedSize(size());
    if (QScreen *scr = parent ? parent->screen() : screen())
        move(scr->availableGeometry().center() - rect().center());
}

TExtraFields::~TExtraFields()
{
    delete ui;
}

QString TExtraFields::entry() const
{
    return ui->extraname->text() + QLatin1Char(',') + ui->extravalue->text();
}

void TExtraFields::BitBtn1Click()
{
    accept();
}

void TExtraFields::BitBtn2Click()
{
    reject();
}
