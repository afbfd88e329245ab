#pragma once

#include <QList>
#include <QString>

// A message the site library leaves for the person, with nothing to answer
// but OK.  The library never shows one itself: the load, the save and the
// build hand theirs back in the order they came, and the window that ran
// the work shows them before anything else it does.
struct SiteNotice
{
    enum class Kind { Information, Warning };

    Kind kind;
    QString text;

    bool operator==(const SiteNotice &) const = default;
};

using SiteNotices = QList<SiteNotice>;
