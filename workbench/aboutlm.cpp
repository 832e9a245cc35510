/*
 * Builds the about dialog from its form and fixes its size. It then places the picture, or a large
 * bold title when the picture is missing, sizes the framed label, and sets the button icons and
 * click handlers. Finally it centres the dialog on a screen. The web button passes the stored home
 * page to UrlOpener, and the debug button calls the stored switch; each handler runs inside
 * guarded with the dialog.
 */
#include "aboutlm.h"

#include "messages.h"
#include "ui_aboutlm.h"
#include "urlopener.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// Outside any namespace, as the resource macro requires.
static void initAboutResources()
{
    // Must run before the ":/images/splash.png" resource is loaded below.
    Q_INIT_RESOURCE(images);
}

TAbout::TAbout(const QString &makerHomePage, DebugSwitch debugSwitch, QWidget *parent)
    : QDialog(parent), m_makerHomePage(makerHomePage), m_debugSwitch(std::move(debugSwitch)),
      m_form(std::make_unique<Ui::About>())
{
    initAboutResources();
    m_form->setupUi(this);
    // A dialog border without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Locks the size the form gave the dialog after setupUi.
    setFixedSize(size());

    QLabel *image = m_form->Image1;
    const QPixmap picture(QStringLiteral(":/images/splash.png"));
    // For example, a 200x150 label gives a 196x146 target, and KeepAspectRatio fits the picture
    // inside it.
    const QSize inner = image->size() - QSize(4, 4);  // inside the 2-pixel frame
    if (!picture.isNull()) {
        image->setPixmap(picture.scaled(inner, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        image->setAccessibleName(QStringLiteral("Lumaro"));
    } else {
        // No picture installed: the product name stands in for it.
        QFont big = image->font();
        big.setPointSizeF(big.pointSizeF() * 2.5);
        big.setBold(true);
        image->setFont(big);
        image->setText(QStringLiteral("Lumaro"));
    }

    QLabel *label = m_form->Label1;
    QFont labelFont = label->font();
    labelFont.setBold(true);
    labelFont.setPointSizeF(labelFont.pointSizeF() * 1.4);
    label->setFont(labelFont);
    // The label fills the panel's contents less 6 pixels on each side.
    label->setGeometry(m_form->Panel1->contentsRect().adjusted(6, 6, -6, -6));

    m_form->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_form->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // "&Debug" lies wholly beneath "Close".
    m_form->BitBtn1->raise();

    connect(m_form->BitBtn1, &QPushButton::clicked, this, &TAbout::BitBtn1Click);
    connect(m_form->BitBtn2, &QPushButton::clicked, this, &TAbout::BitBtn2Click);
    connect(m_form->Button1, &QPushButton::clicked, this, &TAbout::Button1Click);

    // Uses the parent's screen when there is a parent, otherwise the dialog's own; with no screen
    // the dialog is not moved.
    if (QScreen *scr = parent ? parent->screen() : screen())
        move(scr->availableGeometry().center() - rect().center());
}

TAbout::~TAbout() = default;

QPushButton *TAbout::webButton() const
{
    return m_form->BitBtn2;
}

QPushButton *TAbout::closeButton() const
{
    return m_form->BitBtn1;
}

QPushButton *TAbout::debugButton() const
{
    return m_form->Button1;
}

void TAbout::BitBtn1Click()
{
    reject();  // Esc does the same
}

void TAbout::BitBtn2Click()
{
    // A home page that is not an http or https address with a host makes open throw.
    guarded(this, [&] { UrlOpener::open(m_makerHomePage); });
}

void TAbout::Button1Click()
{
    guarded(this, [&] {
        // An empty switch makes the button do nothing.
        if (m_debugSwitch)
            m_debugSwitch(this);
    });
}
