// Opening a ".dbx" database of 100,000 messages in the viewer until its
// list is filled and sorted by date, and sorting the filled list again by
// subject.  Goals: open and list under 1 s, re-sort under 200 ms.

#include "DbxFileWriter.h"
#include "MessageListModel.h"
#include "ViewerSession.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int MessageCount = 100'000;
constexpr quint64 FirstReceived = 127226106455000000ULL; // a FILETIME in 2004
constexpr quint64 TwoYearsOfFileTime = 2ULL * 365 * 24 * 3600 * 10'000'000ULL;

const char *const Words[] = {"report", "Meeting", "invoice", "Re:", "holiday", "photos", "Fwd:", "budget",
                             "ÿearly", "Zebra", "alpha", "Übersicht", "news", "order", "lunch", "draft"};

// Subjects and dates in no order, so that the sorts have real work to do.
DbxMessage benchmarkMessage(int i, QRandomGenerator &random)
{
    const QByteArray n = QByteArray::number(i);
    QByteArray subject;
    for (int word = 0; word < 4; ++word)
        subject += QString::fromUtf8(Words[random.bounded(int(std::size(Words)))]).toLatin1() + ' ';
    subject += n;
    DbxMessage message;
    message.entries = {
        DbxInfoEntry::direct(0x80, quint32(i + 1)),
        DbxInfoEntry::direct(0x81, random.bounded(2) ? 0x80 : 0x4000),
        DbxInfoEntry::text(0x07, "<" + n + ".message@example.org>"),
        DbxInfoEntry::text(0x08, subject),
        DbxInfoEntry::text(0x0D, "Sender " + QByteArray::number(random.bounded(5000))),
        DbxInfoEntry::text(0x0E, "sender" + n + "@example.org"),
        DbxInfoEntry::direct(0x90, 3),
        DbxInfoEntry::fileTime(0x12, FirstReceived + random.bounded(TwoYearsOfFileTime)),
        DbxInfoEntry::text(0x13, "Recipient Name"),
        DbxInfoEntry::text(0x14, "recipient@example.org"),
    };
    message.blocks = {"From: sender" + n + "@example.org\r\nSubject: " + subject + "\r\n\r\nText " + n + "\r\n"};
    message.textOffsetId = 0x04;
    return message;
}

const QString &database()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        QRandomGenerator random(33);
        DbxFileWriter writer;
        writer.setName("Inbox");
        writer.reserve(MessageCount);
        for (int i = 0; i < MessageCount; ++i)
            writer.add(benchmarkMessage(i, random));
        const QString file = folder.filePath(QStringLiteral("Inbox.dbx"));
        QFile out(file);
        const QByteArray bytes = writer.build();
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark database");
        return file;
    }();
    return path;
}

// The list as the main window shows it.
struct ListWindow
{
    MessageListModel model;
    QTreeView view;
    ViewerSession session{model};

    ListWindow()
    {
        view.setModel(&model);
        view.setUniformRowHeights(true);
        view.setRootIsDecorated(false);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.resize(705, 300);
        view.show();
    }
    void sortBy(int column, Qt::SortOrder order)
    {
        view.sortByColumn(column, order);
        QCoreApplication::processEvents();
    }
};

void BM_OpenAndListByDate(benchmark::State &state)
{
    const QString &path = database();
    for (auto _ : state) {
        ListWindow window;
        (void)window.session.OpenFile(path);
        window.sortBy(MessageListModel::ReceivedColumn, Qt::AscendingOrder);
        benchmark::DoNotOptimize(window.model.ReaderIndex(0));
        state.PauseTiming();
        window.model.Clear();
        state.ResumeTiming();
    }
    state.counters["messages"] = MessageCount;
}

void BM_ResortBySubject(benchmark::State &state)
{
    ListWindow window;
    (void)window.session.OpenFile(database());
    window.sortBy(MessageListModel::ReceivedColumn, Qt::AscendingOrder);
    // A selection the sort must carry along, as the user's would be.
    window.view.selectAll();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        window.sortBy(MessageListModel::SubjectColumn, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        benchmark::DoNotOptimize(window.model.ReaderIndex(0));
    }
    state.counters["messages"] = MessageCount;
}

} // namespace

BENCHMARK(BM_OpenAndListByDate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ResortBySubject)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // Texts sort by a real locale's rules, as for a user (the C locale
    // would compare code points).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
