// Opening a ".dbx" database of 100,000 messages and reading every message's
// summary.  The same messages are written with short texts (one block), with
// texts of 4 KB and with texts of 10 KB: the time and the memory the reader
// takes must follow the number of messages, not the size of the file.  The
// end of the run prints each larger database's time beside the small one's.

#include "DbxFileWriter.h"
#include "DbxReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int MessageCount = 100'000;
constexpr int BlockDataSize = 0x1F0;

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

void BM_OpenDbxAndReadEverySummary(benchmark::State &state)
{
    const QString path = databaseWith(int(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        const double before = allocatedMegabytes();
        auto reader = std::make_unique<DbxReader>();
        reader->Load(path);
        reader->ReadInfos();
        quint64 sizes = 0;
        for (int i = 0; i < reader->GetCount(); ++i)
            sizes += reader->GetInfo(i).Size;
        benchmark::DoNotOptimize(sizes);
        held = allocatedMegabytes() - before;
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(QFile(path).size()) / (1024 * 1024);
    state.counters["messages"] = MessageCount;
    state.counters["reader_MB"] = held;
    state.counters["peak_RSS_MB"] = peakMegabytes();
}

constexpr int SmallTextBlocks = 1;
// 20 blocks of 496 bytes: texts of about 10 KB, a database of about 1 GB.
constexpr int LargeTextBlocks = 20;

BENCHMARK(BM_OpenDbxAndReadEverySummary)->Arg(SmallTextBlocks)->Arg(8)->Arg(LargeTextBlocks)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints, after the usual table, each database's time beside the one with
// short texts and their ratio.
class ComparingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_runs.push_back({run.run_name.args, run.GetAdjustedRealTime(), run.counters.at("file_MB").value});
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto small = std::find_if(m_runs.begin(), m_runs.end(), [](const Listed &listed) {
            return listed.blocks == std::to_string(SmallTextBlocks);
        });
        if (small == m_runs.end())
            return;
        for (const Listed &listed : m_runs) {
            if (&listed != &*small)
                std::printf("100,000 messages: %.0f MB file %.0f ms, %.0f MB file %.0f ms, ratio %.2f\n",
                            listed.fileMegabytes, listed.milliseconds, small->fileMegabytes, small->milliseconds,
                            listed.milliseconds / small->milliseconds);
        }
    }

private:
    struct Listed
    {
        std::string blocks;
        double milliseconds;
        double fileMegabytes;
    };
    std::vector<Listed> m_runs;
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
