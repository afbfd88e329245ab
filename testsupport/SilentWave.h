#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

// Silence as a WAVE file (8,000 samples a second, 8 bits, mono): the
// smallest sound the media editor's player plays.
inline QByteArray SilentWave(quint32 samples)
{
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    wave.append(QByteArray(int(samples), char(0x80)));
    return wave;
}
