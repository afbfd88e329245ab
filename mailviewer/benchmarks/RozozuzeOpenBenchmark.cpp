// Opening a ".dbx" database of 100,000 messages in the viewer until its
// list is filled and sorted by date, and sorting the filled list again by
// subject.  Goals: open and list under 1 s, re-sort under 200 ms.
//
// Opening a 5 MB ".eml" message (an HTML mail with a photo it shows and a
// document attached) until its message window has painted itself: goal
// under 0.3 s.  Its parts are printed beside the whole: reading the file,
// decoding the message, building the window's tabs and the first paint.

#include "DbxFileWriter.h"
#include "MessageContent.h"
#include "MessageListModel.h"
#include "MessageWindow.h"
#include "ViewerSession.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <random>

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

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

// A photo of about 1 MB: a gradient with grain, which JPEG cannot squeeze.
QByteArray photo()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    std::mt19937 random(5);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 7 + int(random() % 64)) & 0xFF, (y / 5 + int(random() % 64)) & 0xFF,
                           int(random() % 256));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 60);
    return jpeg;
}

QByteArray paragraphs(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "Dear all, the photos of Saturday's trip are below and the programme is attached. "
                "We meet at nine at the station; bring boots, the path may be wet.\r\n";
    return text;
}

// An HTML mail with a plain alternative, the photo it shows by "cid:" and a
// document of 3.1 MB attached: 5 MB in all.
QByteArray fiveMegabyteMessage()
{
    std::mt19937 random(9);
    QByteArray document(3'100'000, Qt::Uninitialized);
    for (char &byte : document)
        byte = static_cast<char>(random() & 0xFF);
    return "From: Eva Schaefer <eva@example.org>\r\nTo: team@example.org\r\nSubject: Photos of the trip\r\n"
           "Date: Fri, 5 Mar 2004 09:40:00 +0000\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"mixed\"\r\n\r\n"
           "--mixed\r\nContent-Type: multipart/related; boundary=\"related\"\r\n\r\n"
           "--related\r\nContent-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n"
           "--alt\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + paragraphs(40) +
           "--alt\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body><h2>The trip</h2>\r\n<p>" +
           paragraphs(40) + "</p>\r\n<p><img src=\"cid:photo@example.org\" width=\"640\" height=\"480\"></p>\r\n"
           "</body></html>\r\n--alt--\r\n"
           "--related\r\nContent-Type: image/jpeg\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-ID: <photo@example.org>\r\n\r\n" + base64Lines(photo()) + "--related--\r\n"
           "--mixed\r\nContent-Type: application/pdf; name=\"programme.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(document) + "--mixed--\r\n";
}

const QString &messageFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("Photos.eml"));
        QFile out(file);
        const QByteArray bytes = fiveMegabyteMessage();
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark message");
        return file;
    }();
    return path;
}

// Notes the first paint of any widget of one window.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            m_painted = true;
        return false;
    }

private:
    QWidget *m_window;
    bool m_painted = false;
};

double millisecondsSince(QElapsedTimer &timer)
{
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return milliseconds;
}

// The message as the command line opens it: the session reads the file, the
// window decodes it and fills its tabs, and shows itself until it paints.
// The decoding alone is timed apart, outside the whole.
void BM_OpenMessageWindow(benchmark::State &state)
{
    MessageListModel model;
    ViewerSession session(model);
    const QString &path = messageFile();
    std::map<std::string, double> parts;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray text = *session.OpenFile(path);
        const double reading = millisecondsSince(timer);
        double building = 0, painting = 0;
        {
            MessageWindow window(text);
            building = millisecondsSince(timer);
            FirstPaint paint(&window);
            window.show();
            while (!paint.painted())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            painting = millisecondsSince(timer);
        }
        state.SetIterationTime((reading + building + painting) / 1000);
        { const MessageContent content(text); }
        parts["1 read_ms"] += reading;
        parts["2 decode_ms"] += millisecondsSince(timer);
        parts["3 window_ms"] += building;
        parts["4 paint_ms"] += painting;
        QCoreApplication::processEvents();
    }
    for (const auto &[part, milliseconds] : parts)
        state.counters[part] = milliseconds / double(state.iterations());
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_OpenMessageWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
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
