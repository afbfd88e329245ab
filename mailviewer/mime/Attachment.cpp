#include "Attachment.h"

#include "AppError.h"
#include "MimeCoding.h"

#include <QSaveFile>

namespace {

QByteArray withoutFolder(const QByteArray &name)
{
    const qsizetype separator = qMax(name.lastIndexOf('\\'), name.lastIndexOf(':'));
    return name.mid(separator + 1);
}

} // namespace

Attachment::Attachment(const QByteArray &name)
    : m_fileName(withoutFolder(name))
    , m_pathName(name)
    , m_contentType(GetContentTypeOfFile(name))
{
}

void Attachment::SaveToFile(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(AppError::PathFileAccessError,
                       QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    if (file.write(m_data) != m_data.size() || !file.commit())
        throw AppError(AppError::DeviceIoError,
                       QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}
