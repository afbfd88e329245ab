#pragma once

#include "PanelNumber.h"

#include <QString>
#include <QtGlobal>

// The frame's buttons as the wizard and the hosting of editors set them.
// States are those of QxButton: 0 usable, 1 disabled, 2 shown pressed.
class FrameControls
{
public:
    virtual ~FrameControls() = default;

    virtual void setSectionState(Section section, qint32 state) = 0;
    virtual void setBackState(qint32 state) = 0;
    virtual void setNextCaption(const QString &caption) = 0;
    virtual void setSaveState(qint32 state) = 0;
    virtual void setPopUpSaveState(qint32 state) = 0;
    virtual void setTestState(qint32 state) = 0;
    // With true hides Back, Next and Exit and shows "Ok" and "Annulla" (an
    // editor is hosted); false the reverse.
    virtual void ShowPopupButtons(bool show) = 0;
    // Locks (true) or unlocks the frame's bars; not counted: any false unlocks.
    virtual void AppLock(bool lock) = 0;
};
