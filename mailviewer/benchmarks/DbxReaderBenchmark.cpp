// Opening a ".dbx" database of 100,000 messages and reading every message's
// summary.  The same messages are written with short texts (one block), with
// texts of 4 KB and with texts of 10 KB: the time and the memory the reader
// takes must follow the number of messages, not the size of the file.  The
// end of the run prints each larger database's time beside the small one's,
// and both less what reading the file's bytes alone costs.

#include "DbxFileWriter.h"
#include "DbxReader.h"
#include "ReadOnlyFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <malloc.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int MessageCount = 100'000;
constexpr int BlockDataSize = 0x1F0;
constexpr int SmallTextBlocks = 1;
// 20 blocks of 496 bytes: texts of about 10 KB, a database of about 1 GB.
constexpr int LargeTextBlocks = 20;

DbxMessage benchmarkMessage(int i, int blocks)
{
    const QByteArray n = QByteArray::number(i);
    DbxMessage message;
    message.entries = {
        DbxInfoEntry::direct(0x80, quint32(i + 1)),
        DbxInfoEntry::direct(0x81, 0x80),
        DbxInfoEntry::text(0x07, "<" + n + ".message@example.org>"),
        DbxInfoEntry::text(0x08, "Re: the weekly report, part " + n),
        DbxInfoEntry::text(0x0C, "Inbox"),
        DbxInfoEntry::text(0x0D, "Sender Number " + n),
        DbxInfoEntry::text(0x0E, "sender" + n + "@example.org"),
        DbxInfoEntry::direct(0x90, 3),
        DbxInfoEntry::fileTime(0x12, 127226106455000000ULL + quint64(i) * 10'000'000ULL),
        DbxInfoEntry::text(0x13, "Recipient Name"),
        DbxInfoEntry::text(0x14, "recipient@example.org"),
        DbxInfoEntry::text(0x1A, "pop.example.org"),
    };
    const QByteArray header = "From: Sender Number " + n + " <sender" + n
        + "@example.org>\r\nSubject: Re: the weekly report, part " + n + "\r\n\r\n";
    const QByteArray text = header + QByteArray(blocks * BlockDataSize - header.size(), 'x');
    for (int b = 0; b < blocks; ++b)
        message.blocks.push_back(text.mid(b * BlockDataSize, BlockDataSize));
    message.textOffsetId = 0x04; // the file is larger than an entry's 24 bits can point into
    return message;
}

// Written by a child process, so that the memory the writer needs does not
// show in this process's peak.
QString databaseWith(int blocksPerMessage)
{
    static QTemporaryDir folder;
    static std::map<int, QString> written;
    if (auto known = written.find(blocksPerMessage); known != written.end())
        return known->second;
    const QString path = folder.filePath(QStringLiteral("bench-%1.dbx").arg(blocksPerMessage));
    const pid_t child = fork();
    if (child == 0) {
        DbxFileWriter writer;
        writer.setName("Inbox");
        writer.reserve(MessageCount);
        for (int i = 0; i < MessageCount; ++i)
            writer.add(benchmarkMessage(i, blocksPerMessage));
        QFile file(path);
        const QByteArray bytes = writer.build();
        _exit(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("cannot write the benchmark database");
    return written[blocksPerMessage] = path;
}

double allocatedMegabytes()
{
    return double(mallinfo2().uordblks) / (1024 * 1024);
}

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// What the file itself costs: its every byte read in the pieces the reader
// reads ahead in.  Summing a message's size follows its chain of text
// blocks, whose heads lie one in every 512 bytes of text, so the listing
// reads every page of the file, whatever it needs of them.
double millisecondsToReadEveryByte(const QString &path)
{
    constexpr qint64 Piece = 256 * 1024;
    ReadOnlyFile file;
    file.Open(path);
    std::vector<char> buffer(Piece);
    double fastest = std::numeric_limits<double>::max();
    for (int pass = 0; pass < 3; ++pass) {
        QElapsedTimer timer;
        timer.start();
        for (qint64 offset = 0; offset < file.Size(); offset += Piece)
            file.ReadInto(offset, buffer.data(), qMin(Piece, file.Size() - offset));
        fastest = qMin(fastest, double(timer.nsecsElapsed()) / 1e6);
    }
    return fastest;
}

quint64 listEverySummary(DbxReader &reader, const QString &path)
{
    reader.Load(path);
    reader.ReadInfos();
    quint64 sizes = 0;
    for (int i = 0; i < reader.GetCount(); ++i)
        sizes += reader.GetInfo(i).Size;
    return sizes;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double spread(const std::vector<double> &values)
{
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    return *most - *least;
}

// One database with larger texts and the one with short texts are listed
// in turns, each first every other time, so that the load of a shared
// machine falls on both; each listing is timed on its own.
void BM_OpenDbxAndReadEverySummary(benchmark::State &state)
{
    const QString paths[] = {databaseWith(SmallTextBlocks), databaseWith(int(state.range(0)))};
    // The first listing of a process meets fresh memory: each database is
    // listed once untimed, so that the order does not count.
    for (const QString &path : paths)
        benchmark::DoNotOptimize(listEverySummary(*std::make_unique<DbxReader>(), path));
    double held = 0;
    std::vector<double> milliseconds[2];
    size_t round = 0;
    for (auto _ : state) {
        double spent = 0;
        for (size_t turn = 0; turn < 2; ++turn) {
            const size_t side = (turn + round) % 2;
            state.PauseTiming();
            const double before = allocatedMegabytes(); // walks the heap's bins: out of the time
            state.ResumeTiming();
            QElapsedTimer timer;
            timer.start();
            auto reader = std::make_unique<DbxReader>();
            benchmark::DoNotOptimize(listEverySummary(*reader, paths[side]));
            milliseconds[side].push_back(double(timer.nsecsElapsed()) / 1e6);
            spent += milliseconds[side].back();
            state.PauseTiming();
            held = qMax(held, allocatedMegabytes() - before);
            reader.reset();
            state.ResumeTiming();
        }
        state.SetIterationTime(spent / 1000);
        ++round;
    }
    const char *const sides[] = {"short_", "long_"};
    for (size_t side = 0; side < 2; ++side) {
        const std::string name = sides[side];
        state.counters[name + "ms"] = median(milliseconds[side]);
        state.counters[name + "spread_ms"] = spread(milliseconds[side]);
        state.counters[name + "file_MB"] = double(QFile(paths[side]).size()) / 1e6;
        state.counters[name + "bytes_ms"] = millisecondsToReadEveryByte(paths[side]);
    }
    state.counters["messages"] = MessageCount;
    state.counters["reader_MB"] = held;
    state.counters["peak_RSS_MB"] = peakMegabytes();
}

BENCHMARK(BM_OpenDbxAndReadEverySummary)->Arg(8)->Arg(LargeTextBlocks)->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(7);

// Prints, after the usual table, each pair's median listings with their
// spreads and their ratio, and the same less what reading each file's bytes
// alone costs.
class ComparingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto counter = [&run](const std::string &name) { return run.counters.at(name).value; };
            const Side short_ = {counter("short_ms"), counter("short_spread_ms"), counter("short_file_MB"),
                                 counter("short_bytes_ms")};
            const Side long_ = {counter("long_ms"), counter("long_spread_ms"), counter("long_file_MB"),
                                counter("long_bytes_ms")};
            m_lines.push_back(summary(long_, short_));
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const std::string &line : m_lines)
            std::printf("%s\n", line.c_str());
    }

private:
    struct Side
    {
        double median;
        double spread;
        double fileMegabytes;
        double fileBytes; // milliseconds to read the file's every byte
        double own() const { return median - fileBytes; }
    };

    static std::string summary(const Side &larger, const Side &smaller)
    {
        char line[512];
        std::snprintf(line, sizeof line,
                      "100,000 messages: %.0f MB file %.0f ms (spread %.0f), %.0f MB file %.0f ms (spread %.0f), "
                      "ratio %.2f; reading every byte of the files alone %.0f ms and %.0f ms, the listings less "
                      "that %.0f ms and %.0f ms, ratio %.2f",
                      larger.fileMegabytes, larger.median, larger.spread, smaller.fileMegabytes, smaller.median,
                      smaller.spread, larger.median / smaller.median, larger.fileBytes, smaller.fileBytes,
                      larger.own(), smaller.own(), larger.own() / smaller.own());
        return line;
    }

    std::vector<std::string> m_lines;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
