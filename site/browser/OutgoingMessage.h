#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <array>
#include <deque>
#include <memory>
#include <optional>

// A message to a browser, made as the browser takes it in: bytes given
// outright, and the bytes of a stretch of a file as base64, read a piece at
// a time.  However large the file, the message costs a piece of memory, and
// its writer goes on reading the browser's own messages between two pieces.
class OutgoingMessage
{
public:
    void append(QByteArray bytes);
    void prepend(QByteArray bytes);
    // The bytes of path from offset, length of them, as base64.
    void appendBase64(const QString &path, qint64 offset, qint64 length);
    // From the byte at from on, each byte is masked with the key (as a
    // WebSocket client masks what it sends).
    void maskFrom(qint64 from, std::array<char, 4> key);

    // Its length in all, known before any of it is made.
    [[nodiscard]] qint64 size() const { return m_size; }
    // The next piece of it; empty at its end.  A file that no longer holds
    // what it held is read as zeros where it falls short, so that the
    // message keeps its length.
    [[nodiscard]] QByteArray next();

    // The most bytes of a file read at once: a piece of memory.
    static constexpr qint64 FilePiece = 48 * 1024;

private:
    struct Part
    {
        QByteArray bytes;
        QString path;
        qint64 offset = 0;
        qint64 length = 0;
        std::shared_ptr<QFile> file;
    };

    static QByteArray nextOfFile(Part &part);

    std::deque<Part> m_parts;
    qint64 m_size = 0;
    qint64 m_made = 0;
    std::optional<qint64> m_maskFrom;
    std::array<char, 4> m_mask{};
};
