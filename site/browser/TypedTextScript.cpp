#include "TypedTextScript.h"

#include "AppFolders.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// text as a string of the script's language.
QString quoted(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

namespace TypedTextScript {

QString function()
{
    static const QString source = [] {
        QFile file(AppFolders::programFolder() + QStringLiteral("/measuring/typed-text.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

QString call(const QString &page, const QString &boxId, bool height)
{
    return QLatin1Char('(') + function() + QStringLiteral(")(") + quoted(page) + QStringLiteral(", ") + quoted(boxId)
           + QStringLiteral(", ") + (height ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

} // namespace TypedTextScript
