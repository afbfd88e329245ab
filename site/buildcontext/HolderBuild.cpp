/*
 * Keeps what one holder's build reported, took and wrote, so that GiveAgain can repeat it into a
 * context without building the holder. FilesChanged tells whether a file taken then has another
 * stamp now.
 */
#include "HolderBuild.h"

#include <QFileInfo>

bool HolderBuild::FilesChanged() const
{
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (StampOf(it.key()) != it.value())
            return true;
    }
    return false;
}

void HolderBuild::Start(bool withFiles)
{
    m_rows.clear();
    // Without files only the warnings start afresh; the record of the last Test stays.
    if (withFiles) {
        m_files.clear();
        m_written.clear();
        m_fonts = WebFonts();
    }
}

void HolderBuild::AddRow(const BuildContext::Warning &row)
{
    if (!m_rows.contains(row))
        m_rows.append(row);
}

void HolderBuild::AddFile(const QString &path)
{
    // The first stamp stays, so a file changed later in the same build still shows as changed.
    if (!m_files.contains(path))
        m_files.insert(path, StampOf(path));
}

void HolderBuild::AddWritten(const QString &relative)
{
    m_written.insert(relative);
}

void HolderBuild::AddText(const QString &text)
{
    m_fonts.noteText(text);
}

HolderBuild::Stamp HolderBuild::StampOf(const QString &path)
{
    const QFileInfo file(path);
    // A missing file has an empty stamp, so its appearing later counts as a change.
    if (!file.exists())
        return {};
    return {true, file.size(), file.lastModified().toMSecsSinceEpoch()};
}

void HolderBuild::GiveAgain(BuildContext &context) const
{
    for (const BuildContext::Warning &row : m_rows)
        context.addWarning(row.kind, row.file, row.reason, row.object);
    for (const QString &relative : m_written)
        context.noteWritten(relative);
    context.webFonts().noteFamiliesOf(m_fonts);
}
