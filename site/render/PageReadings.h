#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <optional>
#include <vector>

// What the browsers read of the boxes of a built page that holds typed
// HTML (the measuring script's JSON, one reading a browser): each box's
// height as the page has it and as it would be without the style sheets of
// the typed texts, and the rules of each typed text that reach outside its
// box.  Where the browsers differ, the box takes what the taller needs.
class PageReadings
{
public:
    PageReadings() = default;
    // Empty (false from valid()) where a reading is not the script's, or
    // misses a box.
    PageReadings(const QStringList &browsersReadings, const QStringList &boxes);

    [[nodiscard]] bool valid() const { return m_valid; }

    // The height box needs, whole.
    [[nodiscard]] qint32 heightOf(const QString &box) const;
    // How much the typed texts' style sheets make box taller (less than 0:
    // lower).
    [[nodiscard]] qint32 growthOf(const QString &box) const;
    // The selectors of the rules of box's typed text that pick something
    // outside it; empty for none.
    [[nodiscard]] QStringList reachingOut(const QString &box) const;

private:
    struct Reading
    {
        qint32 box = 0;
        qint32 boxWithout = 0;
        QStringList reach;
    };

    // Each browser's reading of box.
    [[nodiscard]] std::vector<Reading> readingsOf(const QString &box) const;

    bool m_valid = false;
    std::map<QString, std::vector<Reading>> m_boxes;
};
