#include "aboutlm.h"

#include "messages.h"
#include "urlopener.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// Outside any namespace, as the resource macro requires.
static void initAboutResources()
{
    Q_INIT_RESOURCE(images);
}

namespace {

// Fixed layout of the box (client area 280 by 345).
const QSize kClientSize(280, 345);
const QRect kPicture(6, 6, 269, 93);      // 265 by 89 inside a 2-pixel raised frame
const QRect kFramedArea(6, 108, 269, 186);
const QRect kWebButton(10, 306, 132, 30);
const QRect kCloseButton(174, 306, 96, 30);
const QRect kDebugButton(186, 311, 64, 20);   // wholly beneath "Close"

} // namespace

TAbout::TAbout(const QString &makerHomePage, DebugSwitch debugSwitch, QWidget *parent)
    : QDialog(parent), m_makerHomePage(makerHomePage), m_debugSwitch(std::move(debugSwitch))
{
    initAboutResources();
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About Lumaro"));
    // A dialog border without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientSize);

    m_Image1 = new QLabel(this);
    m_Image1->setObjectName(QStringLiteral("Image1"));
    m_Image1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_Image1->setLineWidth(2);
    m_Image1->setAlignment(Qt::AlignCenter);
    m_Image1->setGeometry(kPicture);
    const QPixmap picture(QStringLiteral(":/images/splash.png"));
    const QSize inner = kPicture.size() - QSize(4, 4);
    if (!picture.isNull()) {
        m_Image1->setPixmap(picture.scaled(inner, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_Image1->setAccessibleName(QStringLiteral("Lumaro"));
    } else {
        // No picture installed: the product name stands in for it.
        QFont big = m_Image1->font();
        big.setPointSizeF(big.pointSizeF() * 2.5);
        big.setBold(true);
        m_Image1->setFont(big);
        m_Image1->setText(QStringLiteral("Lumaro"));
    }

    m_Panel1 = new QFrame(this);
    m_Panel1->setObjectName(QStringLiteral("Panel1"));
    m_Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_Panel1->setGeometry(kFramedArea);

    m_Label1 = new QLabel(QString(), m_Panel1);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    QFont labelFont = m_Label1->font();
    labelFont.setBold(true);
    labelFont.setPointSizeF(labelFont.pointSizeF() * 1.4);
    m_Label1->setFont(labelFont);
    m_Label1->setStyleSheet(QStringLiteral("color: navy;"));
    m_Label1->setAlignment(Qt::AlignCenter);
    m_Label1->setWordWrap(true);
    m_Label1->setGeometry(m_Panel1->contentsRect().adjusted(6, 6, -6, -6));

    m_BitBtn2 = new QPushButton(QStringLiteral("Quillmark HQ Web"), this);
    m_BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    m_BitBtn2->setToolTip(QStringLiteral("Visit the Quillmark HQ home page"));
    m_BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_BitBtn2->setAutoDefault(false);
    m_BitBtn2->setGeometry(kWebButton);

    // Created before "Close" so that "Close" lies above it.
    m_Button1 = new QPushButton(QStringLiteral("&Debug"), this);
    m_Button1->setObjectName(QStringLiteral("Button1"));
    m_Button1->setFocusPolicy(Qt::NoFocus);   // not a Tab stop: it cannot be seen
    m_Button1->setAutoDefault(false);
    m_Button1->setGeometry(kDebugButton);

    m_BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    m_BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    m_BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_BitBtn1->setAutoDefault(false);
    m_BitBtn1->setGeometry(kCloseButton);
    m_BitBtn1->raise();

    connect(m_BitBtn1, &QPushButton::clicked, this, &TAbout::BitBtn1Click);
    connect(m_BitBtn2, &QPushButton::clicked, this, &TAbout::BitBtn2Click);
    connect(m_Button1, &QPushButton::clicked, this, &TAbout::Button1Click);

    setTabOrder(m_BitBtn2, m_BitBtn1);

    if (QScreen *scr = parent ? parent->screen() : screen())
        move(scr->availableGeometry().center() - rect().center());
}

void TAbout::BitBtn1Click()
{
    reject();   // Esc does the same
}

void TAbout::BitBtn2Click()
{
    guarded(this, [&] { UrlOpener::open(m_makerHomePage); });
}

void TAbout::Button1Click()
{
    guarded(this, [&] {
        if (m_debugSwitch)
            m_debugSwitch(this);
    });
}
