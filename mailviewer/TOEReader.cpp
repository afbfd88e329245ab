/*
 * Tells a mail store's format by the 32-bit number at offset 0 and keeps the file open for
 * reading.
 */
#include "TOEReader.h"

namespace {

constexpr quint32 MbxMagic = 0x36464D4A; // "JMF6"
constexpr quint32 DbxMagic = 0xFE12ADCF;

TOEFormat FormatOfMagic(quint32 magic)
{
    switch (magic) {
    case MbxMagic:
        return TOEFormat::OutlookExpress4;
    case DbxMagic:
        return TOEFormat::OutlookExpress5;
    default:
        return TOEFormat::Unknown;
    }
}

} // namespace

TOEReader::TOEReader() = default;

TOEReader::~TOEReader() = default;

TOEFormat TOEReader::SniffFormat(const QString &FileName)
{
    TReadOnlyFile file;
    file.Open(FileName);
    return FormatOfMagic(file.ReadUInt32(0));
}

TOEMessageInfo TOEReader::GetInfo(int Index) const
{
    // An index out of range gives a default info, not an error.
    if (Index < 0 || size_t(Index) >= m_infos.size())
        return {};
    return m_infos[size_t(Index)];
}

void TOEReader::Open(const QString &FileName)
{
    // Cleared first and set last, so that an exception on the way leaves the reader inactive.
    m_active = false;
    m_fileName = FileName;
    m_file.Close();
    m_format = TOEFormat::Unknown;
    m_file.Open(FileName);
    m_format = FormatOfMagic(m_file.ReadUInt32(0));
    // An unrecognised number is no error here: the reader becomes active with the format Unknown.
    m_active = true;
}

void TOEReader::Load(const QString &FileName)
{
    Open(FileName);
}
