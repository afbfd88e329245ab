/*
 * Turns a folder's depth into the "../" steps back to the output folder.
 */
#include "SiteAddress.h"

#include <QStringList>

namespace SiteAddress {

QString From(const QString &folder, const QString &target)
{
    // Empty parts are skipped: "" gives no step, "a/b/" two.
    const QStringList steps = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return QStringLiteral("../").repeated(steps.size()) + target;
}

QString StyleSheetLink(const QString &folder)
{
    return QStringLiteral("<link rel=\"stylesheet\" href=\"") + From(folder, StyleSheet) + QStringLiteral("\">");
}

} // namespace SiteAddress
