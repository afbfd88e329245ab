// Decoding mail beside GMime, each from the file to every decoded part: a
// 21.7 MB message with base64 and quoted-printable attachments, and a
// thousand ordinary messages.  GMime reads the file through a file
// descriptor and, as ours does, from memory.  The end of the run prints the
// rates and their ratios.
//
// The fresh-process runs start this program again for every decoding, so
// that each decoder meets a new heap as it does when the viewer opens a
// message: the child decodes one message once and reports its time and its
// peak memory (resident set), for the 21.7 MB message and a 200 MB one.
// Each side's rate there is the median of its children's.
//
// Two more benchmarks show that the time of pathological messages (many
// uuencoded blocks, many named parts) grows in proportion to their size.

// GLib names struct members "signals", which Qt's headers make a keyword.
#include <gmime/gmime.h>

#include "MimeMessage.h"
#include "ProcessMemory.h"
#include "ReadOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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

QByteArray attachmentPart(const QByteArray &name, const char *encoding, const QByteArray &body)
{
    return "--frontier\r\nContent-Type: application/octet-stream; name=\"" + name
           + "\"\r\nContent-Transfer-Encoding: " + encoding + "\r\n\r\n" + body;
}

const QByteArray MessageHeader = "From: a@example.com\r\nTo: b@example.com\r\nSubject: attachments\r\n"
                                 "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"frontier\"\r\n\r\n";

QByteArray largeMessage()
{
    std::mt19937 random(7);
    QByteArray mail = MessageHeader + "--frontier\r\nContent-Type: text/plain\r\n\r\nThe files.\r\n";
    for (const char *name : {"a.bin", "b.pdf", "c.zip"})
        mail += attachmentPart(name, "base64", base64Lines(randomBytes(4'000'000, random)));
    for (const char *name : {"d.txt", "e.txt"})
        mail += attachmentPart(name, "quoted-printable", quotedPrintableLines(latinText(1'600'000, random)));
    return mail + "--frontier--\r\n";
}

// A reply with a plain and an HTML alternative, every third one with a
// small document attached.
QByteArray ordinaryMessage(int index, std::mt19937 &random)
{
    const QByteArray number = QByteArray::number(index);
    const QByteArray text = latinText(1500 + random() % 3000, random);
    QByteArray mail = "From: Sender " + number + " <s" + number + "@example.com>\r\nTo: b@example.com\r\n"
                      "Subject: =?iso-8859-1?Q?R=E9union?= " + number + "\r\nDate: Tue, 1 Feb 2000 10:00:00 +0100\r\n"
                      "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
                      "--outer\r\nContent-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n"
                      "--alt\r\nContent-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                      + quotedPrintableLines(text) + "--alt\r\nContent-Type: text/html; charset=iso-8859-1\r\n"
                      "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + quotedPrintableLines("<p>" + text + "</p>")
                      + "--alt--\r\n";
    if (index % 3 == 0)
        mail += "--outer\r\nContent-Type: application/pdf; name=\"doc" + number + ".pdf\"\r\n"
                "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(randomBytes(20'000, random));
    return mail + "--outer--\r\n";
}

constexpr int OrdinaryMessageCount = 1000;

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QTemporaryDir &benchmarkFolder()
{
    static QTemporaryDir folder;
    return folder;
}

const QString &largeMessageFile()
{
    static const QString path = writeFile(benchmarkFolder().filePath(QStringLiteral("large.eml")), largeMessage());
    return path;
}

// About 200 MB: the large message's attachments nine times over and a little more.
const QString &hugeMessageFile()
{
    static const QString path = [] {
        std::mt19937 random(13);
        QFile file(benchmarkFolder().filePath(QStringLiteral("huge.eml")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the huge message");
        auto write = [&file](const QByteArray &bytes) {
            if (file.write(bytes) != bytes.size())
                qFatal("cannot write the huge message");
        };
        write(MessageHeader + "--frontier\r\nContent-Type: text/plain\r\n\r\nThe files.\r\n");
        for (int i = 0; i < 28; ++i)
            write(attachmentPart("a" + QByteArray::number(i) + ".bin", "base64",
                                 base64Lines(randomBytes(4'000'000, random))));
        for (int i = 0; i < 18; ++i)
            write(attachmentPart("d" + QByteArray::number(i) + ".txt", "quoted-printable",
                                 quotedPrintableLines(latinText(1'600'000, random))));
        write("--frontier--\r\n");
        return file.fileName();
    }();
    return path;
}

const QStringList &ordinaryMessageFiles()
{
    static const QStringList paths = [] {
        std::mt19937 random(11);
        QStringList written;
        for (int i = 0; i < OrdinaryMessageCount; ++i)
            written += writeFile(benchmarkFolder().filePath(QStringLiteral("m%1.eml").arg(i)),
                                 ordinaryMessage(i, random));
        return written;
    }();
    return paths;
}

qint64 totalSize(const QStringList &paths)
{
    qint64 size = 0;
    for (const QString &path : paths)
        size += QFileInfo(path).size();
    return size;
}

qint64 decodeText(const QByteArray &mail)
{
    MimeMessage message;
    message.RawMail() = SplitLines(mail);
    message.Parse();
    qint64 decoded = message.Text().size();
    for (qsizetype i = 0; i < message.AttachedFiles().Count(); ++i)
        decoded += message.AttachedFiles().Items(i).Data().size();
    return decoded;
}

// Ours: the file's bytes, their lines, the parse; every part is decoded
// (an attachment when it is asked for, one after the other).  The file is
// read as the viewer reads a message file.
qint64 decodeWithMimeMessage(const QString &path)
{
    ReadOnlyFile file;
    file.Open(path);
    return decodeText(file.Read(0, file.Size()));
}

void addDecodedPart(GMimeObject *, GMimeObject *part, gpointer decoded)
{
    if (!GMIME_IS_PART(part))
        return;
    GMimeDataWrapper *content = g_mime_part_get_content(GMIME_PART(part));
    if (!content)
        return;
    GMimeStream *target = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(content, target);
    *static_cast<qint64 *>(decoded) += g_mime_stream_length(target);
    g_object_unref(target);
}

qint64 decodeWithGMimeParser(GMimeStream *stream)
{
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    g_object_unref(stream);
    GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    qint64 decoded = 0;
    if (message) {
        g_mime_message_foreach(message, addDecodedPart, &decoded);
        g_object_unref(message);
    }
    return decoded;
}

// GMime: its parser on the file, then every leaf part decoded into memory.
qint64 decodeWithGMime(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        qFatal("cannot read %s", qPrintable(path));
    return decodeWithGMimeParser(g_mime_stream_fs_new(fd));
}

// GMime on the file's bytes in memory, read as ours reads them.
qint64 decodeWithGMimeFromMemory(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        qFatal("cannot read %s", qPrintable(path));
    const off_t size = lseek(fd, 0, SEEK_END);
    GByteArray *bytes = g_byte_array_sized_new(guint(size));
    g_byte_array_set_size(bytes, guint(size));
    if (pread(fd, bytes->data, size_t(size), 0) != size)
        qFatal("cannot read %s", qPrintable(path));
    close(fd);
    return decodeWithGMimeParser(g_mime_stream_mem_new_with_byte_array(bytes)); // the stream owns the bytes
}

using Decoder = qint64 (*)(const QString &);

// Each side runs first until its memory is in use again, so that neither pays
// for the pages the other, or the message's writing, left behind.
constexpr double PeerWarmUpSeconds = 0.5;
constexpr double PeerSeconds = 2;

void decodeFiles(benchmark::State &state, const QStringList &paths, Decoder decode)
{
    for (auto _ : state) {
        qint64 decoded = 0;
        for (const QString &path : paths)
            decoded += decode(path);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * totalSize(paths));
}

void BM_LargeMessage_Ours(benchmark::State &state)
{
    decodeFiles(state, {largeMessageFile()}, decodeWithMimeMessage);
}
void BM_LargeMessage_GMime(benchmark::State &state)
{
    decodeFiles(state, {largeMessageFile()}, decodeWithGMime);
}
void BM_LargeMessage_GMimeMemory(benchmark::State &state)
{
    decodeFiles(state, {largeMessageFile()}, decodeWithGMimeFromMemory);
}

void BM_OrdinaryMessages_Ours(benchmark::State &state)
{
    decodeFiles(state, ordinaryMessageFiles(), decodeWithMimeMessage);
}
void BM_OrdinaryMessages_GMime(benchmark::State &state)
{
    decodeFiles(state, ordinaryMessageFiles(), decodeWithGMime);
}
BENCHMARK(BM_LargeMessage_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(PeerWarmUpSeconds)->MinTime(PeerSeconds);
BENCHMARK(BM_LargeMessage_GMime)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(PeerWarmUpSeconds)->MinTime(PeerSeconds);
BENCHMARK(BM_LargeMessage_GMimeMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(PeerWarmUpSeconds)->MinTime(PeerSeconds);
BENCHMARK(BM_OrdinaryMessages_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(PeerWarmUpSeconds)->MinTime(PeerSeconds);
BENCHMARK(BM_OrdinaryMessages_GMime)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(PeerWarmUpSeconds)->MinTime(PeerSeconds);

// The decoders a fresh process runs, by the name it is started with.
struct Side
{
    const char *name;
    Decoder decode;
};
const Side Sides[] = {
    {"ours", decodeWithMimeMessage},
    {"gmime-memory", decodeWithGMimeFromMemory},
    {"gmime-fd", decodeWithGMime},
};
const char DecodeOnceOption[] = "--decode-once";
// The counters of a fresh-process run, after each side's name.
const char RateCounter[] = " MB/s";
const char PeakCounter[] = " peak MB";

// The child: decodes path once with the named side and prints the seconds
// it took and its peak resident memory in kilobytes.
int decodeOnce(const char *side, const char *path)
{
    for (const Side &known : Sides) {
        if (std::strcmp(known.name, side) != 0)
            continue;
        const auto start = std::chrono::steady_clock::now();
        const qint64 decoded = known.decode(QString::fromLocal8Bit(path));
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        std::printf("%.6f %lld %lld\n", seconds.count(), ProcessMemory::peak() / 1024, static_cast<long long>(decoded));
        return decoded > 0 ? 0 : 1;
    }
    return 2;
}

struct ChildRun
{
    double seconds = 0;
    double peakMegabytes = 0;
};

// Starts this program as a child that decodes path once.
ChildRun runChild(const char *side, const QString &path)
{
    const QByteArray program = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QByteArray file = QFile::encodeName(path);
    char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(DecodeOnceOption),
                         const_cast<char *>(side), const_cast<char *>(file.constData()), nullptr};
    int output[2];
    if (pipe(output) != 0)
        qFatal("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = 0;
    if (posix_spawn(&child, program.constData(), &actions, nullptr, arguments, environ) != 0)
        qFatal("cannot start %s", program.constData());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    QByteArray said;
    char buffer[256];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const QList<QByteArray> fields = said.trimmed().split(' ');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || fields.size() != 3)
        qFatal("the %s child failed: %s", side, said.constData());
    return {fields[0].toDouble(), fields[1].toDouble() / 1024};
}

// Each repetition starts one child per side.  The sides take turns at going
// first, so that a change in the machine's load falls on all of them; each
// side's rate is taken from the median of its children's times.
void decodeInFreshProcesses(benchmark::State &state, const QString &path)
{
    struct Runs
    {
        const char *side;
        std::vector<double> seconds;
        double peakMegabytes = 0;
    };
    std::vector<Runs> sides;
    for (const Side &side : Sides)
        sides.push_back({side.name, {}, 0});
    size_t round = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (size_t turn = 0; turn < sides.size(); ++turn) {
            Runs &runs = sides[(turn + round) % sides.size()];
            const ChildRun run = runChild(runs.side, path);
            runs.seconds.push_back(run.seconds);
            runs.peakMegabytes = std::max(runs.peakMegabytes, run.peakMegabytes);
            seconds += run.seconds;
        }
        ++round;
        state.SetIterationTime(seconds);
    }
    const double megabytes = double(QFileInfo(path).size()) / 1e6;
    for (Runs &runs : sides) {
        std::sort(runs.seconds.begin(), runs.seconds.end());
        const double median = runs.seconds[runs.seconds.size() / 2];
        state.counters[std::string(runs.side) + RateCounter] = megabytes / median;
        state.counters[std::string(runs.side) + PeakCounter] = runs.peakMegabytes;
    }
}

constexpr int LargeFreshRounds = 9;
constexpr int HugeFreshRounds = 3;

void BM_FreshProcesses_Large(benchmark::State &state) { decodeInFreshProcesses(state, largeMessageFile()); }
void BM_FreshProcesses_Huge(benchmark::State &state) { decodeInFreshProcesses(state, hugeMessageFile()); }
BENCHMARK(BM_FreshProcesses_Large)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(LargeFreshRounds);
BENCHMARK(BM_FreshProcesses_Huge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(HugeFreshRounds);

void parseInMemory(benchmark::State &state, const QByteArray &mail)
{
    for (auto _ : state) {
        MimeMessage message;
        message.RawMail() = SplitLines(mail);
        message.Parse();
        benchmark::DoNotOptimize(message.AttachedFiles().Count());
    }
    state.SetComplexityN(state.range(0));
}

// One text of n uuencoded blocks.
void BM_UuencodedBlocks(benchmark::State &state)
{
    QByteArray mail = "Subject: pictures\r\n\r\n";
    for (int64_t i = 0; i < state.range(0); ++i)
        mail += "begin 644 p" + QByteArray::number(i) + ".gif\r\n#86)C\r\n`\r\nend\r\n";
    parseInMemory(state, mail);
}
BENCHMARK(BM_UuencodedBlocks)->RangeMultiplier(4)->Range(6250, 100'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One multipart body of n named parts, each file type named twice.
void BM_NamedParts(benchmark::State &state)
{
    static const char *const extensions[] = {"pdf", "txt", "gif", "zip", "doc", "png", "jpg", "xls", "html", "bin"};
    QByteArray mail = MessageHeader;
    for (int64_t i = 0; i < state.range(0); ++i)
        mail += attachmentPart("f" + QByteArray::number(i) + "." + extensions[i % std::size(extensions)], "base64",
                               "QUJD\r\n");
    parseInMemory(state, mail + "--frontier--\r\n");
}
BENCHMARK(BM_NamedParts)->RangeMultiplier(4)->Range(3125, 50'000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Prints, after the usual table, each pair's rates and their ratio.
class PeerReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                m_rates[run.run_name.function_name] = rate->second.value;
            if (run.counters.count(std::string("ours") + RateCounter)) {
                std::map<std::string, double> &counters = m_freshRuns[run.run_name.function_name];
                for (const auto &[counter, value] : run.counters)
                    counters[counter] = value.value;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[name, counters] : m_freshRuns) {
            const double ourRate = counters.at(std::string("ours") + RateCounter);
            const double ourPeak = counters.at(std::string("ours") + PeakCounter);
            for (const char *peer : {"gmime-memory", "gmime-fd"}) {
                const double rate = counters.at(peer + std::string(RateCounter));
                const double peak = counters.at(peer + std::string(PeakCounter));
                std::printf("%s: ours %.0f MB/s, GMime %s %.0f MB/s, ratio ours/GMime %.2f; "
                            "peak memory ours %.1f MB, GMime %.1f MB, ratio %.2f\n",
                            name.c_str() + 3, ourRate, std::strcmp(peer, "gmime-fd") ? "from memory" : "from a file descriptor",
                            rate, ourRate / rate, ourPeak, peak, ourPeak / peak);
            }
        }
        for (const char *group : {"BM_LargeMessage", "BM_OrdinaryMessages"}) {
            const auto ours = m_rates.find(std::string(group) + "_Ours");
            if (ours == m_rates.end())
                continue;
            for (const char *peer : {"_GMimeMemory", "_GMime"}) {
                const std::string peerName = std::string(group) + peer;
                const auto rate = m_rates.find(peerName);
                if (rate == m_rates.end())
                    continue;
                std::printf("%s: ours %.0f MB/s, GMime %s %.0f MB/s, ratio ours/GMime %.2f\n", group + 3,
                            ours->second / 1e6, peer[6] ? "from memory" : "from a file descriptor",
                            rate->second / 1e6, ours->second / rate->second);
            }
        }
    }

private:
    std::map<std::string, double> m_rates;
    // Each fresh-process run's counters, by its name.
    std::map<std::string, std::map<std::string, double>> m_freshRuns;
};

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();
    if (argc == 4 && std::strcmp(argv[1], DecodeOnceOption) == 0) {
        const int result = decodeOnce(argv[2], argv[3]);
        g_mime_shutdown();
        return result;
    }
    benchmark::Initialize(&argc, argv);
    PeerReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_mime_shutdown();
    return 0;
}
