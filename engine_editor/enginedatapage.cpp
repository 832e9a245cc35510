/*
 * Holds the engine's name, add URL, method and action in four controls and copies them to and from
 * the site fields of a definition. The accessors hand the controls themselves to callers.
 */
#include "enginedatapage.h"
#include "ui_enginedatapage.h"

#include "help.h"

EngineDataPage::EngineDataPage(QWidget *parent) : QWidget(parent), ui(new Ui::EngineDataPage)
{
    ui->setupUi(this);
    // With no completer, typing in the method box is not filled out to a matching list item. The
    // box starts at POST.
    ui->aemethod->setCompleter(nullptr);
    ui->aemethod->setCurrentText(QStringLiteral("POST"));
    Help::setHelpContext(ui->aeenginename, 1007);
    Help::setHelpContext(ui->aeurl, 1026);
    Help::setHelpContext(ui->aemethod, 1012);
    Help::setHelpContext(ui->aeaction, 1027);
}

EngineDataPage::~EngineDataPage()
{
    delete ui;
}

QLineEdit *EngineDataPage::engineName() const
{
    return ui->aeenginename;
}
QLineEdit *EngineDataPage::addUrl() const
{
    return ui->aeurl;
}
QComboBox *EngineDataPage::method() const
{
    return ui->aemethod;
}
QLineEdit *EngineDataPage::action() const
{
    return ui->aeaction;
}

void EngineDataPage::readInto(EngineDefinition &def) const
{
    def.siteName = ui->aeenginename->text();
    def.url = ui->aeurl->text();
    def.method = ui->aemethod->currentText();
    def.action = ui->aeaction->text();
}

void EngineDataPage::show(const EngineDefinition &def)
{
    ui->aeenginename->setText(def.siteName);
    ui->aeurl->setText(def.url);
    ui->aemethod->setCurrentText(def.method);
    ui->aeaction->setText(def.action);
}

void EngineDataPage::clear()
{
    ui->aeenginename->clear();
    ui->aeurl->clear();
    // Unlike a newly built page, a cleared one leaves the method empty rather than POST.
    ui->aemethod->setCurrentText(QString());
    ui->aeaction->clear();
}
