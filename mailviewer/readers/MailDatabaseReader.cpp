/*
 * Keeps what the readers share: the open file, its format by magic number and the list of
 * summaries. Load goes through the virtual Open, so a derived reader's own checks run as well.
 */
#include "MailDatabaseReader.h"

#include "LargeBuffer.h"

namespace {

MailDatabaseFormat FormatOfMagic(quint32 magic)
{
    switch (magic) {
    case MbxMagic:
        return MailDatabaseFormat::OutlookExpress4;
    case DbxMagic:
        return MailDatabaseFormat::OutlookExpress5;
    default:
        return MailDatabaseFormat::Unknown;
    }
}

} // namespace

MailDatabaseReader::MailDatabaseReader() = default;

MailDatabaseReader::~MailDatabaseReader() = default;

MailDatabaseFormat MailDatabaseReader::SniffFormat(const QString &FileName)
{
    ReadOnlyFile file;
    file.Open(FileName);
    return FormatOfMagic(file.ReadUInt32(0));
}

MessageInfo MailDatabaseReader::GetInfo(int Index) const
{
    if (Index < 0 || size_t(Index) >= m_infos.size())
        return {};
    return m_infos[size_t(Index)];
}

void MailDatabaseReader::ReserveInfos(size_t count)
{
    // Must come before the advice: the address and length passed on describe the reserved, still
    // unfilled tail of this allocation.
    m_infos.reserve(count);
    // A database of 100,000 messages fills 25 MB of summaries at once.
    LargeBuffer::adviseHugePages(reinterpret_cast<char *>(m_infos.data() + m_infos.size()),
                                 qsizetype((m_infos.capacity() - m_infos.size()) * sizeof(MessageInfo)));
}

void MailDatabaseReader::Open(const QString &FileName)
{
    // Cleared before anything can throw, so a failed open leaves the reader inactive and its
    // format Unknown. An unrecognised magic number does not throw here.
    m_active = false;
    m_fileName = FileName;
    m_file.Close();
    m_format = MailDatabaseFormat::Unknown;
    m_file.Open(FileName);
    m_format = FormatOfMagic(m_file.ReadUInt32(0));
    m_active = true;
}

void MailDatabaseReader::Load(const QString &FileName)
{
    Open(FileName);
}
