#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Decodes base64 text written to it, in pieces of any size, and appends the
// bytes to a target it does not own.  Characters outside the base64 alphabet
// and "=" (line ends, blanks, stray bytes) are skipped, so an attachment
// decodes to exactly the bytes that were encoded.  The "=" padding ends the
// data, as in every mail reader: what follows a padded group (a mailing
// list's footer after an attachment) is not decoded.  A group of fewer than
// four characters waits for the next write; one still incomplete when the
// stream goes is dropped.
class Base64Decoder
{
public:
    explicit Base64Decoder(QByteArray &target);
    Base64Decoder(const Base64Decoder &) = delete;
    Base64Decoder &operator=(const Base64Decoder &) = delete;

    // Returns the number of bytes this call appended to the target.
    qsizetype Write(const char *buffer, qsizetype count);
    qsizetype Write(QByteArrayView text) { return Write(text.data(), text.size()); }

    // True once padding has ended the data; later writes decode nothing.
    bool Finished() const { return m_finished; }
    // True while what was written is sound base64: no character outside the
    // alphabet but blanks and line ends, no "=" where no padding can stand,
    // and no group left incomplete.  Asked after the last write, false means
    // the text was damaged and bytes were lost.
    bool DecodedWhole() const { return !m_damaged && (m_finished || m_groupCount == 0); }

private:
    qsizetype decodeGroup(char *out) const;

    unsigned char m_group[4] = {};
    int m_groupCount = 0;
    // "=" seen since the last character of the alphabet.
    int m_padCount = 0;
    bool m_finished = false;
    bool m_damaged = false;
    QByteArray &m_target;
};
