/*
 * Sizes itself from twips, fetches a picture to fit and paints it beneath a child label that holds
 * the version.
 */
#include "SplashWindow.h"

#include "FramePictures.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QLabel>
#include <QPainter>

namespace {

const QSize SplashDesignSize(7065, 4440);
const QPoint versionPlace(180, 3480);

} // namespace

SplashWindow::SplashWindow(const QString &version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_version(new QLabel(QStringLiteral("Version: ") + version, this))
{
    setObjectName(QStringLiteral("frmSplash"));
    // Closing the splash must not count for Qt as closing the last window, which could end the
    // program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(TwipsToPixel(SplashDesignSize));
    // The size is fixed first, because paintEvent draws the picture unscaled.
    m_picture = FramePictures::Splash(size());
    m_version->setObjectName(QStringLiteral("lblVersion"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    m_version->setFont(font);
    QPalette white = m_version->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_version->setPalette(white);
    m_version->move(TwipsToPixel(versionPlace));
    m_version->adjustSize();
    CenterForm(*this);
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, m_picture);
}
