/*
 * Turns the JSON each browser returned for a page into readings kept by box id, and answers
 * questions about a box by combining them. Construction is all or nothing: one box missing from
 * one browser's reading leaves the object empty and invalid. The queries take the largest value or
 * the union over the browsers, and give 0 or an empty list for a box they don't know.
 */
#include "PageReadings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace {

// A box's part of one browser's reading, or nothing where it misses a
// height.
std::optional<QJsonObject> boxIn(const QJsonArray &boxes, const QString &id)
{
    // The first entry with the id decides, even if a later one has the height.
    for (const QJsonValue &value : boxes) {
        const QJsonObject box = value.toObject();
        if (box.value(QStringLiteral("id")).toString() != id)
            continue;
        if (!box.value(QStringLiteral("box")).isDouble())
            return std::nullopt;
        return box;
    }
    return std::nullopt;
}

// Clamped before the cast, since converting a double outside qint32's range is undefined: -5 gives
// 0, and 12.7 is cut to 12.
qint32 number(const QJsonObject &box, const QString &name, qint32 otherwise)
{
    const QJsonValue value = box.value(name);
    return value.isDouble() ? qint32(std::clamp(value.toDouble(), 0.0, double(std::numeric_limits<qint32>::max())))
                            : otherwise;
}

} // namespace

PageReadings::PageReadings(const QStringList &browsersReadings, const QStringList &boxes)
{
    if (browsersReadings.isEmpty())
        return;
    for (const QString &readings : browsersReadings) {
        // Text that isn't JSON ends up as an empty array here, so the first id looked for is
        // missed.
        const QJsonArray read =
            QJsonDocument::fromJson(readings.toUtf8()).object().value(QStringLiteral("boxes")).toArray();
        for (const QString &id : boxes) {
            const std::optional<QJsonObject> box = boxIn(read, id);
            if (!box) {
                // Also drops what earlier browsers gave, so no half-filled map remains.
                m_boxes.clear();
                return;
            }
            Reading reading;
            reading.box = number(*box, QStringLiteral("box"), 0);
            // Without this value the box's own height stands in, which makes its growth 0.
            reading.boxWithout = number(*box, QStringLiteral("boxWithout"), reading.box);
            for (const QJsonValue &selector : box->value(QStringLiteral("reach")).toArray())
                reading.reach << selector.toString();
            m_boxes[id].push_back(reading);
        }
    }
    m_valid = true;
}

std::vector<PageReadings::Reading> PageReadings::readingsOf(const QString &box) const
{
    const auto found = m_boxes.find(box);
    return found == m_boxes.end() ? std::vector<Reading>() : found->second;
}

qint32 PageReadings::heightOf(const QString &box) const
{
    qint32 height = 0;
    for (const Reading &reading : readingsOf(box))
        height = std::max(height, reading.box);
    return height;
}

qint32 PageReadings::growthOf(const QString &box) const
{
    // Starts unset rather than at 0, as growth can be negative: -30 and -10 give -10. It may come
    // from another browser than the height does: 300 against 280 and 290 against 250 give height
    // 300, growth 40.
    std::optional<qint32> growth;
    for (const Reading &reading : readingsOf(box)) {
        const qint32 grown = reading.box - reading.boxWithout;
        growth = std::max(growth.value_or(grown), grown);
    }
    return growth.value_or(0);
}

QStringList PageReadings::reachingOut(const QString &box) const
{
    QStringList selectors;
    for (const Reading &reading : readingsOf(box)) {
        for (const QString &selector : reading.reach) {
            if (!selectors.contains(selector))
                selectors << selector;
        }
    }
    return selectors;
}
