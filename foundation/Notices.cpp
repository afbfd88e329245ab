/*
 * Shows notices until the user turns them off, remembering each choice in the settings file.
 * ShowMsgBoxEx checks the stored mark first, and writes it only after the box has closed with the
 * tick set.
 */
#include "Notices.h"

#include "AppFolders.h"
#include "IniFile.h"
#include "NoticeDialog.h"
#include "Prompter.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QCoreApplication>

namespace {

const QString section = QStringLiteral("MsgBox");
const QString turnedOff = QStringLiteral("1");
// Two characters, not one: a stored "12" cut to one would read as "1" and turn the notice off.
constexpr int ValueLength = 2;

QString keyOf(int textNumber)
{
    return QStringLiteral("Msg_") + QString::number(textNumber);
}

} // namespace

bool IsNoticeTurnedOff(int textNumber)
{
    bool isNumber = false;
    const int value = ReadIni(section, keyOf(textNumber), QStringLiteral("0"), ValueLength,
                              AppFolders::settingsFilePath())
                          .toInt(&isNumber);
    return isNumber && value == 1;
}

void TurnNoticeOff(int textNumber)
{
    WriteIni(section, keyOf(textNumber), turnedOff, AppFolders::settingsFilePath());
}

void ShowMsgBoxEx(QWidget *owner, int textNumber, int helpTopic)
{
    if (IsNoticeTurnedOff(textNumber))
        return;
    NoticeDialog box(owner, GetResText(textNumber), helpTopic);
    CenterForm(box);
    Prompter::current().showModal(box);
    // Handles pending events, such as repaints, before the settings file is written.
    QCoreApplication::processEvents();
    if (box.turnOffTicked())
        TurnNoticeOff(textNumber);
}
