/*
 * Gives page objects their common frame for building, copying, saving and loading, and calls
 * virtual methods for what differs between kinds. Build_HTML runs BuildContent and turns an
 * AppError into a log line, a warning and empty content. Copying and file access deal with the
 * common part first and the kind's own fields second, and reading must follow the order of
 * writing. The page, and through it the site and the render host, may be absent: some methods then
 * give an empty result, others throw InvalidCall.
 */
#include "PageObjectBase.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "ErrorLog.h"
#include "HtmlRoutines.h"
#include "Page.h"
#include "ProjectString.h"
#include "RenderHost.h"
#include "Site.h"
#include "StringRoutines.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

namespace {

QString logLabel(const PageObjectBase &object)
{
    return QStringLiteral("PageObject.Build_HTML: ") + object.ObjectName();
}

} // namespace

PageObjectBase::PageObjectBase(qint32 objType)
    : m_objType(objType)
{
}

QString PageObjectBase::ObjectName() const
{
    return Page() ? Page()->Key() + QLatin1Char('/') + Key() : Key();
}

// Tests plain ASCII ranges, as QChar's own letter test would also let accented letters through.
// The key "é1-0_b" gives "10_b"; a key with none of these characters gives an empty string.
QString PageObjectBase::NameKey() const
{
    QString key;
    for (const QChar c : Key())
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_')
            key += c;
    return key;
}

QString PageObjectBase::NamePrefix() const
{
    return NameKey() + QLatin1Char('_');
}

bool PageObjectBase::Build_HTML(BuildContext &context)
{
    // Only AppError is caught; an exception of another type passes through to the caller.
    try {
        return BuildContent(context);
    } catch (const AppError &e) {
        ShowFailure(context, e);
        return false;
    }
}

QString PageObjectBase::PageFile() const
{
    return Page() ? Page()->Key() + QLatin1Char('.') + Page()->GetExt() : QString();
}

void PageObjectBase::ShowFailure(BuildContext &context, const AppError &e)
{
    WriteLog(logLabel(*this), e);
    context.addWarning(BuildContext::WarningKind::ObjectContent, PageFile(), ErrorText(e), ObjectName());
    // Comes last and replaces whatever content was set before the error.
    SetFailedContent();
}

void PageObjectBase::SetFailedContent()
{
    SetBuiltContent(QString(), 0);
}

QString PageObjectBase::ErrorText(const AppError &e)
{
    return e.reason();
}

void PageObjectBase::CopyProperties(const PageObject &source)
{
    // The exact types must match, a derived kind being refused too. The test stands before the
    // first copy, so a mismatch leaves this object as it was, and it makes the cast below valid.
    if (typeid(source) != typeid(*this))
        throw AppError(AppError::TypeMismatch);
    const auto &same = static_cast<const PageObjectBase &>(source);
    CopyCommonProperties(same);
    m_aspect.CopyProperties(same.m_aspect);
    CopyOwnProperties(same);
}

void PageObjectBase::PutInFile(ByteWriter &file) const
{
    PutHead(file);
    PutOwnFields(file);
}

void PageObjectBase::GetFromFile(ByteReader &file)
{
    GetHead(file);
    GetOwnFields(file);
}

void PageObjectBase::GetFromFile_v3(ByteReader &file)
{
    GetHead_v3(file);
    GetOwnFields_v3(file);
}

// What a kind without its own reader for the older layout does: it refuses the record, the head
// having been read by then.
void PageObjectBase::GetOwnFields_v3(ByteReader &)
{
    throw AppError(AppError::BadFileHeader);
}

void PageObjectBase::PutHead(ByteWriter &file) const
{
    file.writeBool16(Filled());
    file.writeInt16(Index());
    // The key lies between Index and Hor, and both head readers expect it there.
    PutString(file, Key());
    file.writeInt16(Hor());
    file.writeInt16(Ver());
    m_aspect.PutInFile(file);
}

void PageObjectBase::GetHead(ByteReader &file)
{
    setFilled(file.readBool16());
    setIndex(file.readInt16());
    QString key;
    GetString(file, key);
    setKey(key);
    setHor(file.readInt16());
    setVer(file.readInt16());
    m_aspect.GetFromFile(file);
}

void PageObjectBase::GetHead_v3(ByteReader &file)
{
    setFilled(file.readBool16());
    setIndex(file.readInt16());
    QString key;
    GetString(file, key);
    setKey(key);
    // That layout kept the content's alignment in the object; the box keeps
    // it now, and its shorter record does not touch it.
    m_aspect.setAlignHorizontal(file.readInt16());
    m_aspect.setAlignVertical(file.readInt16());
    setHor(file.readInt16());
    setVer(file.readInt16());
    m_aspect.GetFromFile_v3(file);
}

qint16 PageObjectBase::ObjectWidth()
{
    if (!Page())
        throw AppError(AppError::InvalidCall);
    return Page()->GetObjectWidth(*this);
}

void PageObjectBase::BuildPulse() const
{
    if (const ::Site *site = Page() ? Page()->Site() : nullptr)
        site->BuildPulse();
}

// Throws when the page, the site or the host is absent, so callers can use the reference without a
// test.
RenderHost &PageObjectBase::PageRenderHost() const
{
    ::Site *site = Page() ? Page()->Site() : nullptr;
    RenderHost *host = site ? site->RenderHost() : nullptr;
    if (!host)
        throw AppError(AppError::InvalidCall);
    return *host;
}

PageObjectBase::Size PageObjectBase::FitToWidth(qint16 width, qint16 height, qint16 available)
{
    // Also keeps the division below from dividing by 0.
    if (width <= 0)
        return {0, 0};
    if (width <= available)
        return {width, height};
    // A box with no room left gives no player rather than a negative one.
    const qint16 fitted = std::max<qint16>(available, 0);
    // Whole numbers throughout: 200 / 300 x 300 is 200, never 199.
    return {fitted, static_cast<qint16>(qint64(fitted) * height / width)};
}

BuildContext::Copy PageObjectBase::CopySourceFile(BuildContext &context, const QString &sourcePath,
                                                  const QString &folder, SourceCheck check) const
{
    BuildContext::Copy copy;
    // The check reads the file too: a refused file that changes on disk may
    // be accepted then.
    context.noteSourceFile(sourcePath);
    try {
        // Runs before the copy, so a file it refuses by throwing is not copied.
        check(sourcePath);
        copy = context.tryCopyIntoSite(sourcePath, folder);
    } catch (const AppError &e) {
        WriteLog(logLabel(*this) + QStringLiteral(": ") + sourcePath, e);
        const QString webName = context.webNameFor(sourcePath);
        // The copy still gets the path the file would have had, such as "media/a.mp3", or just
        // "a.mp3" without a folder, so the caller has a name along with the error.
        copy = {folder.isEmpty() ? webName : folder + QLatin1Char('/') + webName, ErrorText(e)};
    }
    // Errors returned by the copy and errors caught above meet here, so each gets one warning.
    if (copy.error)
        context.addWarning(BuildContext::WarningKind::ObjectFile, sourcePath, *copy.error, ObjectName());
    return copy;
}
