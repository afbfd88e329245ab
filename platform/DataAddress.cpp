#include "DataAddress.h"

#include <algorithm>

namespace {

const QLatin1String Scheme("data:");
// The longest head a reader is shown: longer than any media type with its
// parameters that a picture carries.
constexpr qsizetype LongestHead = 60;

} // namespace

namespace DataAddress {

std::optional<QByteArray> bytes(const QString &address)
{
    if (!address.startsWith(Scheme, Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QByteArray();
    const QString header = address.mid(Scheme.size(), comma - Scheme.size()).trimmed();
    const QByteArray payload = QByteArray::fromPercentEncoding(address.mid(comma + 1).toUtf8());
    return header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive) ? QByteArray::fromBase64(payload) : payload;
}

QString head(const QString &address)
{
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    return address.left(comma < 0 ? LongestHead : std::min(comma + 1, LongestHead));
}

} // namespace DataAddress
