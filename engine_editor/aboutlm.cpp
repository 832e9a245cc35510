/*
 * Shows the about box with the splash picture or, when that resource is missing, the product name
 * in large bold text. Close rejects the dialog. The home button only calls the callback the main
 * window gave, so the box stays open.
 */
#include "aboutlm.h"
#include "ui_aboutlm.h"

#include <QPixmap>
#include <QScreen>
#include <QStyle>

// Outside any namespace, as the resource macro requires.
static void initEditorImages()
{
    Q_INIT_RESOURCE(images);
}

TAbout::TAbout(std::function<void()> openHome, QWidget *parent)
    : QDialog(parent), ui(new Ui::TAbout), m_openHome(std::move(openHome))
{
    initEditorImages();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The picture is scaled to fit inside 265 by 89, keeping its proportions.
    const QPixmap picture(QStringLiteral(":/images/splash.png"));
    if (!picture.isNull()) {
        ui->Image1->setPixmap(picture.scaled(QSize(265, 89), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        QFont big = ui->Image1->font();
        big.setPointSizeF(big.pointSizeF() * 2);
        big.setBold(true);
        ui->Image1->setFont(big);
        ui->Image1->setText(QStringLiteral("Lumaro Forgewright"));
    }
    // The box's line of text is empty in this program.
    ui->Label1->setText(QString());
    ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ui->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));

    connect(ui->BitBtn1, &QPushButton::clicked, this, &TAbout::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TAbout::BitBtn2Click);

    // The size is fixed once the layout has chosen it. The box is then centred on the parent's
    // screen, or on its own screen when it has no parent.
    adjustSize();
    setFixedSize(size());
    if (QScreen *scr = parent ? parent->screen() : screen())
        move(scr->availableGeometry().center() - rect().center());
}

TAbout::~TAbout()
{
    delete ui;
}

void TAbout::BitBtn1Click()
{
    reject();  // Esc does the same
}

void TAbout::BitBtn2Click()
{
    // An empty callback makes the button do nothing.
    if (m_openHome)
        m_openHome();
}
