#include "ProgramWindow.h"

#include "ColorDialog.h"
#include "ErrorLog.h"

#include <QPointer>
#include <QSysInfo>
#include <QWidget>

namespace {

QPointer<QWidget> &frameWindow()
{
    static QPointer<QWidget> frame;
    return frame;
}

bool &themedFlag()
{
    static bool themed = false;
    return themed;
}

} // namespace

void SetMainWindow(QWidget *frame)
{
    frameWindow() = frame;
    GetIsThemedXP();
    LoadCustomColors();
}

QWidget *MainWindow()
{
    return frameWindow();
}

bool IsThemedXP()
{
    return themedFlag();
}

void GetIsThemedXP()
{
    WriteLog(QStringLiteral("System Version: ") + QSysInfo::prettyProductName() + QStringLiteral(" (")
             + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')'));
    // The flag stands for the Windows visual styles, under which the Test
    // first warns of Internet Explorer's information bar.  Linux desktops
    // have neither, so it is never set.
    themedFlag() = false;
    WriteLog(QStringLiteral("GetIsThemedXP: ") + QString::fromLatin1(themedFlag() ? "True" : "False"));
}
