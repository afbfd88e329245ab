/*
 * Builds the script expression that applies the function read from disk to a page and a request.
 * Both arguments go in as string literals, so the request is encoded twice: into JSON, then as a
 * literal.
 */
#include "TypedTextScript.h"

#include "AppFolders.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// text as a string of the script's language.
QString quoted(const QString &text)
{
    // QJsonDocument holds only an array or an object at its top, so the text travels in an array
    // whose brackets are then cut off.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

namespace TypedTextScript {

QString function()
{
    // Read once, at the first call; a failed read is kept too, as an empty string.
    static const QString source = [] {
        QFile file(AppFolders::programFolder() + QStringLiteral("/measuring/typed-text.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

QString requestText(const QJsonObject &request)
{
    return QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
}

QString call(const QString &page, const QJsonObject &request)
{
    return QLatin1Char('(') + function() + QStringLiteral(")(") + quoted(page) + QStringLiteral(", ")
           + quoted(requestText(request)) + QLatin1Char(')');
}

} // namespace TypedTextScript
