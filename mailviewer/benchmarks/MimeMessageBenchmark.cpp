// Decoding of a 20 MB message with base64 and quoted-printable attachments,
// from its raw text to decoded attachments.

#include "MimeMessage.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

QByteArray randomBytes(qsizetype size, std::mt19937 &random)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Mostly plain text with some 8-bit letters, like a document in a Latin language.
QByteArray latinText(qsizetype size, std::mt19937 &random)
{
    QByteArray text(size, Qt::Uninitialized);
    for (char &ch : text) {
        const unsigned draw = random() % 100;
        ch = draw < 80 ? static_cast<char>('a' + draw % 26) : draw < 95 ? ' ' : static_cast<char>(0xE0 + draw % 20);
    }
    return text;
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / 38);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

QByteArray quotedPrintableLines(const QByteArray &data)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray lines;
    int column = 0;
    for (char ch : data) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool plain = byte >= 33 && byte <= 126 && byte != '=';
        const int width = plain ? 1 : 3;
        if (column + width > 75) {
            lines += "=\r\n";
            column = 0;
        }
        if (plain) {
            lines += ch;
        } else {
            lines += '=';
            lines += hex[byte >> 4];
            lines += hex[byte & 15];
        }
        column += width;
    }
    return lines + "\r\n";
}

QByteArray attachmentPart(const char *name, const char *encoding, const QByteArray &body)
{
    return QByteArray("--frontier\r\nContent-Type: application/octet-stream; name=\"") + name
           + "\"\r\nContent-Transfer-Encoding: " + encoding + "\r\n\r\n" + body;
}

const QByteArray &twentyMegabyteMessage()
{
    static const QByteArray message = [] {
        std::mt19937 random(7);
        QByteArray mail = "From: a@example.com\r\nTo: b@example.com\r\nSubject: attachments\r\n"
                          "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"frontier\"\r\n\r\n"
                          "--frontier\r\nContent-Type: text/plain\r\n\r\nThe files.\r\n";
        for (const char *name : {"a.bin", "b.pdf", "c.zip"})
            mail += attachmentPart(name, "base64", base64Lines(randomBytes(4'000'000, random)));
        for (const char *name : {"d.txt", "e.txt"})
            mail += attachmentPart(name, "quoted-printable", quotedPrintableLines(latinText(1'600'000, random)));
        return mail + "--frontier--\r\n";
    }();
    return message;
}

void BM_ParseTwentyMegabyteMessage(benchmark::State &state)
{
    const QByteArray &mail = twentyMegabyteMessage();
    for (auto _ : state) {
        MimeMessage message;
        message.RawMail() = SplitLines(mail);
        message.Parse();
        benchmark::DoNotOptimize(message.AttachedFiles().Count());
    }
    state.SetBytesProcessed(state.iterations() * mail.size());
    state.counters["message_MB"] = static_cast<double>(mail.size()) / 1e6;
}
BENCHMARK(BM_ParseTwentyMegabyteMessage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
