#include "MediaFileJudge.h"

#include "AppError.h"
#include "FileRoutines.h"
#include "FlashObject.h"
#include "VideoObject.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace {

using Check = void (*)(const QString &path);

// The boxes an MP4 or QuickTime file may start with, after the box's size.
const std::array<QByteArray, 9> FirstBoxes{"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot", "uuid", "junk"};
// The signatures at a file's very start.
const std::array<QByteArray, 7> Signatures{
    QByteArray("\x1A\x45\xDF\xA3", 4),                 // WebM (EBML)
    QByteArray("OggS"),                                // Ogg
    QByteArray("RIFF"),                                // AVI, WAVE, MIDI in RIFF
    QByteArray("RF64"),                                // WAVE of more than 4 GB
    QByteArray("\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8), // Windows Media (ASF)
    QByteArray("MThd"),                                // MIDI
    QByteArray("ID3"),                                 // MPEG audio after its tag
};
const QByteArray MpegProgram("\x00\x00\x01\xBA", 4);
const QByteArray MpegVideo("\x00\x00\x01\xB3", 4);
constexpr char TransportSync = 0x47;
constexpr qsizetype TransportPacket = 188;

bool startsAsMp4(const QByteArray &look)
{
    constexpr int TypeAt = 4;
    const QByteArray type = look.mid(TypeAt, 4);
    return std::find(FirstBoxes.cbegin(), FirstBoxes.cend(), type) != FirstBoxes.cend();
}

bool startsAsTransportStream(const QByteArray &look)
{
    return look.size() > TransportPacket && look.at(0) == TransportSync && look.at(TransportPacket) == TransportSync;
}

// An MPEG audio frame's sync word (11 bits set; AAC's ADTS too), at the
// start or after the zeros a stream may be padded with before its first
// frame.
bool startsAsAudioFrames(const QByteArray &look)
{
    const auto frame = std::find_if(look.cbegin(), look.cend(), [](char byte) { return byte != 0; });
    if (frame == look.cend() || frame + 1 == look.cend())
        return false;
    return static_cast<unsigned char>(*frame) == 0xFF && (static_cast<unsigned char>(*(frame + 1)) & 0xE0) == 0xE0;
}

int refusal(const QString &path, Check check, bool lookAtTheStart)
{
    if (QDir::isRelativePath(path))
        return AppError::FileNotFound;
    try {
        // Throws the build's own error for a file missing, a folder or any
        // other file that is no regular one, and one that cannot be opened.
        const QByteArray look = ReadFileStart(path, MediaFileJudge::LookBytes);
        check(path);
        if (lookAtTheStart && !MediaFileJudge::StartsAsVideoOrSound(look))
            return AppError::BadFileHeader;
    } catch (const AppError &error) {
        return error.number();
    }
    return 0;
}

} // namespace

namespace MediaFileJudge {

int FlashRefusal(const QString &path)
{
    return refusal(path, &FlashObject::CheckFlashFile, false);
}

int VideoRefusal(const QString &path)
{
    return refusal(path, &VideoObject::CheckMediaFile, true);
}

bool StartsAsVideoOrSound(const QByteArray &look)
{
    const bool known = std::any_of(Signatures.cbegin(), Signatures.cend(),
                                   [&](const QByteArray &signature) { return look.startsWith(signature); });
    return known || startsAsMp4(look) || look.startsWith(MpegProgram) || look.startsWith(MpegVideo)
           || startsAsTransportStream(look) || startsAsAudioFrames(look);
}

} // namespace MediaFileJudge
