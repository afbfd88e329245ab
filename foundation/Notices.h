#pragma once

class QWidget;

// Notices the user can turn off for good.  A notice turned off is kept in the
// settings file, section "MsgBox", key "Msg_" and the text number, value "1".

// Whether the user turned the notice of that text number off.  Only "1" turns
// it off; a value that is not a number shows the notice.
[[nodiscard]] bool IsNoticeTurnedOff(int textNumber);
void TurnNoticeOff(int textNumber);

// Shows UI text textNumber in the notice box, modal over owner, unless the
// user turned it off; a tick in the box turns it off.  helpTopic below 1
// means no help button.
void ShowMsgBoxEx(QWidget *owner, int textNumber, int helpTopic);
