/*
 * Builds the Create / Test page from its generated form. It sets up the site box, the help
 * contexts, the blinking lamp and the button icons. The accessors hand each widget out so the main
 * window can connect and fill them. setRequestRunning switches the four action buttons together.
 * It leaves the cancel button as it is.
 */
#include "testpage.h"
#include "ui_testpage.h"

#include "definitiontest.h"
#include "help.h"

#include <QLineEdit>
#include <QStyle>

TestPage::TestPage(QWidget *parent) : QWidget(parent), ui(new Ui::TestPage)
{
    ui->setupUi(this);
    // With no completer, typed site text is not completed against the entries of the list, so the
    // no-site text set next stays exactly as written.
    ui->ComboBox1->setCompleter(nullptr);
    ui->ComboBox1->setCurrentText(DefinitionTest::noSiteText());
    Help::setHelpContext(ui->ComboBox1, 1019);
    Help::setHelpContext(ui->viewer, 1017);

    // The lamp is set to blink at a 1000 ms interval but starts off; whatever switches it on gets
    // the blinking.
    ui->Led->setOnColor(QColor(0, 255, 0));
    ui->Led->setInterval(1000);
    ui->Led->setBlinking(true);
    ui->Led->setOn(false);

    // Pairs each tool button with a standard style icon so all five are set in one loop.
    const struct
    {
        QToolButton *button;
        QStyle::StandardPixmap icon;
    } glyphs[] = {
        {ui->btn2, QStyle::SP_DialogOpenButton},
        {ui->btn3, QStyle::SP_DialogSaveButton},
        {ui->btn4, QStyle::SP_TrashIcon},
        {ui->btn1, QStyle::SP_MediaPlay},
        {ui->ExplorerButton1, QStyle::SP_BrowserStop},
    };
    for (const auto &g : glyphs) {
        g.button->setIcon(style()->standardIcon(g.icon));
        // The button's text is kept as its accessible name once an icon stands in for it on
        // screen.
        g.button->setAccessibleName(g.button->text());
    }
}

// ui is created with new in the constructor and owned only by the page, so it is deleted here.
TestPage::~TestPage()
{
    delete ui;
}

QLabel *TestPage::currentEngine() const
{
    return ui->Label178;
}
QComboBox *TestPage::siteChoice() const
{
    return ui->ComboBox1;
}
Lamp *TestPage::lamp() const
{
    return ui->Led;
}
AnswerViewer *TestPage::viewer() const
{
    return ui->viewer;
}
QPlainTextEdit *TestPage::replyLines() const
{
    return ui->Memo1;
}
QToolButton *TestPage::loadButton() const
{
    return ui->btn2;
}
QToolButton *TestPage::saveButton() const
{
    return ui->btn3;
}
QToolButton *TestPage::deleteButton() const
{
    return ui->btn4;
}
QToolButton *TestPage::testButton() const
{
    return ui->btn1;
}
QToolButton *TestPage::cancelButton() const
{
    return ui->ExplorerButton1;
}

// Only test, load, save and delete follow the flag; the cancel button keeps its state, so it is
// the one control left to act on during a request.
void TestPage::setRequestRunning(bool running)
{
    ui->btn1->setEnabled(!running);
    ui->btn2->setEnabled(!running);
    ui->btn3->setEnabled(!running);
    ui->btn4->setEnabled(!running);
}
