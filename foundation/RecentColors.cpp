/*
 * Keeps a fixed set of colour slots in memory, loaded from the settings file on construction and
 * written back whole after each addition. A new colour takes the first free slot; once none is
 * free, the stored index picks the slot to replace.
 */
#include "RecentColors.h"

#include "IniFile.h"

#include <algorithm>

namespace {

const QString section = QStringLiteral("Recent Colors");
const QString lastIndexKey = QStringLiteral("LastIndex");
constexpr int ColourLength = 20;
constexpr Colour LargestColour = 0xFFFFFF;

QString slotKey(int slot)
{
    return QStringLiteral("Color_") + QString::number(slot);
}

} // namespace

RecentColors::RecentColors(QString settingsFile)
    : m_file(std::move(settingsFile))
{
    for (int slot = 0; slot < Count; ++slot) {
        bool isNumber = false;
        const qint64 value =
            ReadIni(section, slotKey(slot), QString::number(FreeSlot), ColourLength, m_file).toLongLong(&isNumber);
        // The range is checked on the 64-bit value before the cast, so 16777216, one past the
        // largest colour, leaves the slot free.
        m_slots[slot] = isNumber && value >= 0 && value <= LargestColour ? Colour(value) : FreeSlot;
    }
}

int RecentColors::lastIndex() const
{
    bool isNumber = false;
    const int value = ReadIni(section, lastIndexKey, QStringLiteral("0"), ColourLength, m_file).toInt(&isNumber);
    return isNumber && value >= 0 && value < Count ? value : 0;
}

void RecentColors::AddRecentColor(Colour colour)
{
    if (std::find(m_slots.begin(), m_slots.end(), colour) != m_slots.end())
        return;
    const auto free = std::find(m_slots.begin(), m_slots.end(), FreeSlot);
    int slot = 0;
    if (free != m_slots.end()) {
        slot = static_cast<int>(free - m_slots.begin());
    } else {
        slot = lastIndex();
        // The index moves on by one and wraps to 0 after the last slot, so full slots are replaced
        // in turn.
        WriteIni(section, lastIndexKey, QString::number((slot + 1) % Count), m_file);
    }
    m_slots[slot] = colour;
    for (int i = 0; i < Count; ++i)
        WriteIni(section, slotKey(i), QString::number(m_slots[i]), m_file);
}
