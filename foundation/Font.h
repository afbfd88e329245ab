#pragma once

#include <QFont>
#include <QString>

// A font as the styles keep it: the owned value that editors change in place.
struct Font
{
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25;        // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int weight = 400;          // 100..900, 700 bold
    int charset = 0;

    bool operator==(const Font &) const = default;

    // The Qt font for drawing and measuring.
    QFont toQFont() const;
};

// Copies every field of source into target.
void CopyFont(const Font &source, Font &target);
