/*
 * Names, copies and writes the files of one build and gathers what went wrong. A source path
 * becomes a web name, then outputPath turns that into a path under the root and notes it for the
 * build, the page in build and, in a Test, the recorder. The copying methods share copyFile and
 * differ in whether its error becomes a failure, a warning or just a return value. The scope
 * classes set which page, object or recorder gets the notes made while they live. Names from an
 * earlier build have to be handed in before webNameFor gives out new ones.
 */
#include "BuildContext.h"

#include "AppError.h"
#include "AsciiOutput.h"
#include "Cp1252.h"
#include "CurrentFolder.h"
#include "FileRoutines.h"
#include "PathRoutines.h"
#include "PictureProbe.h"
#include "PictureRoutines.h"
#include "SafePath.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

constexpr int TextDeletedPage = 1154;

} // namespace

BuildContext::BuildContext(const QString &outputRoot, Kind kind)
    : m_outputRoot(outputRoot)
    , m_kind(kind)
{
}

QString BuildContext::outputPath(const QString &relative) const
{
    QString path = SafePath::joinUnder(m_outputRoot, relative);
    // Noted before anything is written, so a name whose copy or write then fails still counts as
    // written; a refused name does not.
    if (!path.isEmpty())
        noteWritten(relative);
    return path;
}

void BuildContext::noteWritten(const QString &relative) const
{
    m_written.insert(relative);
    if (m_recording && isTest())
        m_recording->AddWritten(relative);
    if (!m_pageInBuild.isEmpty())
        m_writtenByPage[m_pageInBuild].insert(relative);
}

QString BuildContext::sourceKey(const QString &sourcePath)
{
    // One file reached by two spellings of its path is still one file.
    const QFileInfo info(CurrentFolder::resolve(sourcePath));
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist, so the absolute one stands in
    // and a missing file still has a steady key.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString BuildContext::sourceId(const QString &sourcePath)
{
    // 32 of the digest's 64 hex digits, that is 128 bits, tell the sources apart.
    return QString::fromLatin1(
        QCryptographicHash::hash(sourceKey(sourcePath).toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

bool BuildContext::nameTaken(const QString &webName) const
{
    // A kept name counts as taken even while its own source has not asked for it in this build.
    return m_takenWebNames.contains(webName) || m_keptFor.contains(webName);
}

void BuildContext::keepWebNames(const QHash<QString, QString> &nameOfSource)
{
    for (auto it = nameOfSource.cbegin(); it != nameOfSource.cend(); ++it) {
        const QString &name = it.value();
        // The taken test also covers names kept earlier in this loop: of two sources listed with
        // one name, only the first met keeps it.
        if (name.isEmpty() || !SafePath::isPlainName(name) || nameTaken(name))
            continue;
        m_keptNames.insert(it.key(), name);
        m_keptFor.insert(name, it.key());
    }
}

QHash<QString, QString> BuildContext::webNamesToKeep(bool keepUnused) const
{
    QHash<QString, QString> names = m_givenById;
    if (keepUnused) {
        for (auto it = m_keptNames.cbegin(); it != m_keptNames.cend(); ++it) {
            // This build's answers win: a source named anew keeps its new name, and a kept name
            // that was given out is not listed a second time.
            if (!names.contains(it.key()) && !m_takenWebNames.contains(it.value()))
                names.insert(it.key(), it.value());
        }
    }
    return names;
}

QString BuildContext::freeWebName(const QString &webName) const
{
    if (!nameTaken(webName))
        return webName;
    // The suffix goes before the last dot: with "logo.gif" taken the tries are "logo_2.gif",
    // "logo_3.gif" and so on; without a dot it goes at the end.
    const int dot = webName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? webName : webName.left(dot);
    const QString ext = dot < 0 ? QString() : webName.mid(dot);
    for (int i = 2;; ++i) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(i) + ext;
        if (!nameTaken(candidate))
            return candidate;
    }
}

QString BuildContext::webNameFor(const QString &sourcePath)
{
    const QString key = sourceKey(sourcePath);
    auto known = m_webNameOfSource.constFind(key);
    if (known == m_webNameOfSource.constEnd()) {
        const QString id = sourceId(sourcePath);
        const QString kept = m_keptNames.value(id);
        // A kept name is used directly, since freeWebName would find it taken by the keeping
        // itself and answer with a "_2" name.
        const QString name =
            !kept.isEmpty() && !m_takenWebNames.contains(kept) ? kept : freeWebName(GetWebFileName(sourcePath));
        m_takenWebNames.insert(name);
        m_givenById.insert(id, name);
        known = m_webNameOfSource.insert(key, name);
    }
    // Repeated answers are listed too, so claimedSince also shows a part the names another part
    // had claimed before it.
    m_namesGiven.append(*known);
    return *known;
}

void BuildContext::addWarning(WarningKind kind, const QString &file, const QString &reason, const QString &object)
{
    const Warning warning{kind, file, reason, object.isEmpty() ? m_objectInBuild : object};
    // Recorded ahead of the duplicate test, so a holder's record has the warning even when another
    // holder gave it first.
    if (m_recording)
        m_recording->AddRow(warning);
    if (!m_warnings.contains(warning))
        m_warnings.append(warning);
}

void BuildContext::addDeletedPageWarning(const QString &page, const QString &instead, const QString &holder)
{
    addWarning(WarningKind::DeletedPage, page, GetResText(TextDeletedPage, instead), holder);
}

BuildContext::ObjectScope::ObjectScope(BuildContext *context, const QString &object)
    : m_context(context)
{
    // Without a context the scope does nothing. The outer object is saved, so scopes can nest.
    if (m_context)
        m_previous = std::exchange(m_context->m_objectInBuild, object);
}

BuildContext::ObjectScope::~ObjectScope()
{
    if (m_context)
        m_context->m_objectInBuild = m_previous;
}

BuildContext::PageScope::PageScope(BuildContext &context, const QString &pageKey)
    : m_context(context)
{
    m_context.m_pageInBuild = pageKey;
}

BuildContext::PageScope::~PageScope()
{
    // Cleared, not restored: page scopes do not nest, and names written between pages belong to no
    // page.
    m_context.m_pageInBuild.clear();
}

BuildContext::Recording::Recording(BuildContext &context, Recorder &recorder)
    : m_context(context)
    , m_previous(std::exchange(context.m_recording, &recorder))
{
    // Start comes before any note can arrive, so the recorder can drop its former record first.
    recorder.Start(context.isTest());
}

BuildContext::Recording::~Recording()
{
    m_context.m_recording = m_previous;
}

void BuildContext::noteSourceFile(const QString &sourcePath) const
{
    if (m_recording && isTest() && !IsBlank(sourcePath))
        m_recording->AddFile(CurrentFolder::resolve(sourcePath));
}

bool BuildContext::loadPicture(ImageSurface &surface, const QString &sourcePath) const
{
    noteSourceFile(sourcePath);
    // copyFile goes by this path to decide whose bytes are kept, so path and bytes have to change
    // together.
    m_lastReadPath = CurrentFolder::resolve(sourcePath);
    return IPPLoadImage(surface, sourcePath, m_lastReadBytes);
}

int BuildContext::pictureReadError(const QString &sourcePath) const
{
    // Noted before the stored answer is looked up, so that each holder's record gets the file, not
    // just that of the first to ask.
    noteSourceFile(sourcePath);
    const QString resolved = CurrentFolder::resolve(sourcePath);
    // A stored answer leaves the last read path and bytes as they are, perhaps those of another
    // picture.
    if (const auto known = m_readErrors.constFind(resolved); known != m_readErrors.cend())
        return *known;
    PictureFileRead read = ReadPictureFile(sourcePath);
    m_readErrors.insert(resolved, read.error);
    m_lastReadPath = resolved;
    m_lastReadBytes = std::move(read.bytes);
    return read.error;
}

std::optional<QString> BuildContext::copyFile(const QString &sourcePath, const QString &relative,
                                              QIODevice *content) const
{
    noteSourceFile(sourcePath);
    // The name the copy gets, which the folder's record lists.
    const QString destination = outputPath(WithLowerCaseFileName(relative));
    // A name refused by outputPath is given back as the reason itself, which keeps the result from
    // reading as success.
    if (destination.isEmpty())
        return relative;
    // Declared outside the branch because content may point to it until the copy is over.
    QBuffer lastRead(&m_lastReadBytes);
    // A device given by the caller goes first; empty kept bytes mean there is nothing to reuse,
    // and the file itself is read.
    if (!content && !m_lastReadBytes.isEmpty() && m_lastReadPath == CurrentFolder::resolve(sourcePath)) {
        lastRead.open(QIODevice::ReadOnly);
        content = &lastRead;
    }
    // FileCopyEx refuses anything but a regular file and logs the refusal.
    QString error;
    const QString source = CurrentFolder::resolve(sourcePath);
    if (!(content ? FileCopyEx(*content, source, destination, error) : FileCopyEx(source, destination, error)))
        return error;
    return std::nullopt;
}

QString BuildContext::copyIntoSite(const QString &sourcePath, const QString &folder, WarningKind kind)
{
    const Copy copy = tryCopyIntoSite(sourcePath, folder);
    if (copy.error)
        addWarning(kind, sourcePath, *copy.error);
    return copy.relative;
}

BuildContext::Copy BuildContext::tryCopyIntoSite(const QString &sourcePath, const QString &folder)
{
    const QString relative = relativeNameFor(sourcePath, folder);
    return {relative, copyFile(sourcePath, relative)};
}

std::optional<QString> BuildContext::copyJudgedPicture(const QString &sourcePath, const QString &relative,
                                                       PictureUse use) const
{
    QFile file(CurrentFolder::resolve(sourcePath));
    const PictureHeader header =
        use == PictureUse::Pointer ? PictureProbe::judgePointerFile(file) : PictureProbe::judgeFile(file);
    // The judged file is handed on as content, so the copy takes its bytes from there and not from
    // the picture last read.
    if (header.accepted())
        return copyFile(sourcePath, relative, &file);
    // A file left out is taken all the same: mended, it is to be built.
    if (header.error != AppError::FileNotFound && header.error != AppError::PathFileAccessError) {
        noteSourceFile(sourcePath);
        // Leaving here skips outputPath, so a rejected picture's name is not among the written
        // ones.
        return AppError(header.error).reason();
    }
    return copyFile(sourcePath, relative);
}

BuildContext::Copy BuildContext::copyPictureIntoSite(const QString &sourcePath, const QString &folder,
                                                     WarningKind kind, PictureUse use)
{
    // The web name is claimed before the picture is judged, so a rejected one holds its name too.
    const QString relative = relativeNameFor(sourcePath, folder);
    const Copy copy{relative, copyJudgedPicture(sourcePath, relative, use)};
    if (copy.error)
        addWarning(kind, sourcePath, *copy.error);
    return copy;
}

bool BuildContext::copyPictureAs(const QString &sourcePath, const QString &relative, WarningKind kind)
{
    const std::optional<QString> error = copyJudgedPicture(sourcePath, relative, PictureUse::Shown);
    if (error)
        addWarning(kind, sourcePath, *error);
    return !error;
}

QString BuildContext::relativeNameFor(const QString &sourcePath, const QString &folder)
{
    // Web names are unique across the whole build, not per folder: a second "logo.gif" becomes
    // "logo_2.gif" even in another folder.
    const QString webName = webNameFor(sourcePath);
    return folder.isEmpty() ? webName : folder + QLatin1Char('/') + webName;
}

bool BuildContext::copyAs(const QString &sourcePath, const QString &relative)
{
    const std::optional<QString> error = copyFile(sourcePath, relative);
    if (error)
        addFailure(sourcePath + QStringLiteral(": ") + *error);
    return !error;
}

bool BuildContext::copyAs(const QString &sourcePath, const QString &relative, WarningKind kind)
{
    const std::optional<QString> error = copyFile(sourcePath, relative);
    if (error)
        addWarning(kind, sourcePath, *error);
    return !error;
}

std::optional<QString> BuildContext::tryCopyAs(const QString &sourcePath, const QString &relative) const
{
    return copyFile(sourcePath, relative);
}

bool BuildContext::writeTextFile(const QString &relative, const QString &text)
{
    const QString destination = outputPath(relative);
    const QString written = GeneratedFileAsAscii(relative, text);
    if (destination.isEmpty() || !WriteFileFromString(destination, written)) {
        addFailure(relative);
        return false;
    }
    // Looked for in the converted text, so characters the ASCII form already replaced are not
    // reported as lost.
    const QString lost = Cp1252::unencodable(written);
    if (!lost.isEmpty())
        addWarning(WarningKind::LostCharacters, relative, lost);
    // Reached after a successful write only, and given the text as it was before conversion.
    m_webFonts.noteText(text);
    if (m_recording && isTest())
        m_recording->AddText(text);
    return true;
}

QString BuildContext::NoBrowserPlaysReason(bool flash)
{
    return flash ? QStringLiteral("Flash: non viene riprodotto da nessun browser attuale")
                 : QStringLiteral("formato non riprodotto da nessun browser attuale");
}
