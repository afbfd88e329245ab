#pragma once

#include "ColorValues.h"

#include <QString>
#include <array>

// The colour picker's eight most recent colours, kept in the settings file:
// section "Recent Colors", keys "Color_0" to "Color_7" (the colour value in
// decimal; white, 16777215, marks a free slot) and "LastIndex", the slot that
// the next colour overwrites once no slot is free.
class RecentColors
{
public:
    static constexpr int Count = 8;
    static constexpr Colour FreeSlot = 16777215;

    // Reads the slots from the settings file; a value that is no colour
    // counts as a free slot.
    explicit RecentColors(QString settingsFile);

    Colour at(int slot) const { return m_slots.at(slot); }

    // Adds a colour: nothing changes when a slot holds it already (a free
    // slot holds white); otherwise it takes the first free slot or, when none
    // is free, slot "LastIndex", which then moves on (after 7 comes 0).  The
    // eight slots are written back.
    void AddRecentColor(Colour colour);

private:
    int lastIndex() const;

    QString m_file;
    std::array<Colour, Count> m_slots;
};
