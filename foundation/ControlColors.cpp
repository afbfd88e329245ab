#include "ControlColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr Colour SystemColourFlag = 0x80000000u;

// The palette role of each system colour number the programs use.
QPalette::ColorRole roleOf(quint32 number)
{
    switch (number) {
    case 5: return QPalette::Base;         // window background
    case 8: return QPalette::WindowText;   // window text
    case 13: return QPalette::Highlight;   // selection
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;      // button face
    case 16: return QPalette::Mid;         // button shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;       // button highlight
    case 21: return QPalette::Shadow;      // dark shadow
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

} // namespace

QColor ControlColor(Colour colour)
{
    if (colour & SystemColourFlag)
        return QGuiApplication::palette().color(roleOf(colour & 0xFFu));
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}
