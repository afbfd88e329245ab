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
    // Every standard control is drawn by the desktop's style: the state that
    // the design calls themed.
    themedFlag() = true;
    WriteLog(QStringLiteral("GetIsThemedXP: ") + QString::fromLatin1(themedFlag() ? "True" : "False"));
}
