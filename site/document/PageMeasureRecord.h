#pragma once

#include "BuildContext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <map>

// What the last measure of a page that holds typed HTML gave (PageLayout):
// the page it laid out, by a digest of its markup, the heights of its typed
// texts, what the typed style sheets added to its other boxes, and the rows
// of the build's report it gave.  A Test that builds none of the page's
// objects again and lays out the same markup takes it as it is, rather than
// laying the page out in the browsers again.
struct PageMeasureRecord
{
    QByteArray digest;
    std::map<QString, qint32> typedHeights;
    std::map<QString, qint64> grownBy;
    QList<BuildContext::Warning> rows;

    // The digest of a page's markup, measured in folder.
    [[nodiscard]] static QByteArray digestOf(const QString &page, const QString &folder);
};
