// The text object: its record in both layouts of the project file, its
// copy, and what its build gives: the converted text with its links and
// pictures, the scrolling marquee, the height, and when a Test build keeps
// what it converted before.

#include "richtext/RichTextFixtures.h"
#include "ObjectBuildFixture.h"
#include "ObjectRecordHelpers.h"

#include "AppFolders.h"
#include "BuildTestSite.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "EnvironmentVariable.h"
#include "HeadlessChromium.h"
#include "Link.h"
#include "MeasuringLimitsScope.h"
#include "MemoryCredentialStore.h"
#include "PageObjects.h"
#include "ProcessMemory.h"
#include "ProjectFileCollector.h"
#include "ProjectFileFixture.h"
#include "ProjectString.h"
#include "ScriptedPrompter.h"
#include "ShippedModelSiteFixture.h"
#include "Site.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "TextHeightRows.h"
#include "TextObject.h"
#include "WholeHeight.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>

using namespace RichTextFixtures;

namespace {

using Kind = BuildContext::Kind;

const QString HelloRtf = withTables(QStringLiteral("\\pard\\plain \\f0\\fs20\\cf0 Hello \\b world\\b0 again\\par\r\n"));
// A line of 10pt Arial is 15 pixels high in the measurer.
const QString HelloHtml =
    QStringLiteral("<p style=\"text-align:left\"><span style=\"font:10pt Arial; line-height:15px; color:#000000\">"
                   "Hello <b>world</b>again<br></span></p>\r\n");

// A picture group, 20 x 10 pixels.
QString pictureGroup()
{
    QImage png(20, 10, QImage::Format_RGB32);
    png.fill(QColor(200, 30, 30));
    return QStringLiteral("{\\pict\\pngblip\\picw20\\pich10") + hexLines(encodedPicture(png, "PNG"))
           + QStringLiteral("}");
}

// A text holding the picture between two words.
QString textWithPicture()
{
    return withTables(QStringLiteral("\\f0\\fs20 prima") + pictureGroup() + QStringLiteral("dopo\\par"));
}

Link makeLink(qint32 action, qint16 id, const QString &data)
{
    Link link;
    link.setAction(action);
    link.setId(id);
    link.setData(data);
    return link;
}

// Gives links the links of a record of them, as a loaded project does.
void setLinks(Links &links, std::initializer_list<Link> list)
{
    ByteWriter record;
    record.writeInt16(qint16(list.size()));
    for (const Link &link : list)
        link.PutInFile(record);
    Links read;
    ByteReader file(record.bytes());
    read.GetFromFile(file);
    links.CopyProperties(read);
}

// A text object whose every own field differs from a new one's.
void fillText(TextObject &text)
{
    text.setFilled(true);
    text.setIndex(7);
    text.setKey("0_03");
    text.setHor(2);
    text.setVer(3);
    text.Aspect()->setTitle("Il titolo è qui");
    text.Aspect()->setAlignVertical(2);
    text.setText(withTables("\\f0\\fs20 Prezzi \\ATXht1 qui\\ATXht0 e \\ATXht2 l\\'e0\\ATXht0\\par"));
    setLinks(text.Links(), {makeLink(Link::Url, 1, "https://example.org/prezzi"),
                            makeLink(Link::File, 2, "/home/anna/listino.pdf|0|0|0|0")});
    text.Links().Item(2).setDescription("Il listino");
    text.setHTMLEnabled(true);
    text.RollOver().setEnabled(true);
    text.RollOver().setHeight(220);
    text.RollOver().setMode(2);
    text.RollOver().setDirection(3);
    text.RollOver().setMouseStop(true);
    text.RollOver().setSpeed(9);
}

// ---- the record ------------------------------------------------------------

// A record written field by field, as the layouts describe it.
class RecordWriter : public RecordFields
{
public:
    // The text object's own fields, as fillText sets them: the rich text,
    // the links' count and records, HTMLEnabled, the scrolling setting.
    void tail(const QString &rtf)
    {
        text(rtf);
        int16(2);
        link(Link::Url, "https://example.org/prezzi", 1, "");
        link(Link::File, "/home/anna/listino.pdf|0|0|0|0", 2, "Il listino");
        boolean(true); // HTMLEnabled
        boolean(true); // Enabled
        int16(220);    // Height
        int16(2);      // Mode
        int16(3);      // Direction
        boolean(true); // MouseStop
        int16(9);      // Speed
    }

    // A link of the new link's colours, fade and size.
    void link(qint32 action, const QString &data, qint16 id, const QString &description)
    {
        int32(action);
        text(data);
        int16(id);
        text(description);
        int32(0xE1FFFF);
        int32(0);
        int32(0);
        boolean(true);
        int16(2);
    }
};

class TextRecord : public testing::Test
{
protected:
    void SetUp() override { RegisterPageObjectKinds(); }
};

} // namespace

TEST_F(TextRecord, TheCurrentRecordIsTheHeadThenTextLinksHtmlFlagAndScrolling)
{
    TextObject text;
    fillText(text);
    RecordWriter expected;
    expected.boolean(true);
    expected.int16(7);
    expected.text("0_03");
    expected.int16(2);
    expected.int16(3);
    text.Aspect()->PutInFile(expected.out);
    expected.tail(text.Text());
    EXPECT_EQ(hex(recordOf(text)), hex(expected.out.bytes()));

    TextObject read;
    // The reader reads the bytes where they lie: they must outlive it.
    const QByteArray record = recordOf(text);
    ByteReader file(record);
    read.GetFromFile(file);
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(read.Text(), text.Text());
    ASSERT_EQ(read.Links().Count(), 2);
    EXPECT_EQ(read.Links().GetItem(2)->Data(), "/home/anna/listino.pdf|0|0|0|0");
    EXPECT_EQ(read.Links().GetItem(2)->Description(), "Il listino");
    EXPECT_TRUE(read.HTMLEnabled());
    EXPECT_TRUE(read.RollOver().Enabled());
    EXPECT_EQ(read.RollOver().Direction(), 3);
    EXPECT_EQ(read.Aspect()->Title(), "Il titolo è qui");
    EXPECT_TRUE(read.HTMLCode().isEmpty());
    EXPECT_TRUE(read.ReBuild());
    EXPECT_EQ(hex(recordOf(read)), hex(recordOf(text)));
}

TEST_F(TextRecord, ThePreviousLayoutHoldsTheSameTailAfterItsHead)
{
    RecordWriter old;
    old.boolean(true);
    old.int16(5);
    old.text("0_04");
    old.int16(2); // horizontal alignment
    old.int16(1); // vertical alignment
    old.int16(2); // Hor
    old.int16(3); // Ver
    // The box style's shorter record: no back colour, border colour and
    // width, the title and its font, no title back colour, its fore colour
    // and alignment.
    old.int16(0);
    old.int32(0x102030);
    old.int32(0x405060);
    old.int16(2);
    old.text("Titolo vecchio");
    old.text("Verdana");
    old.int16(11);
    old.boolean(true);
    old.boolean(false);
    old.int16(0);
    old.int32(0x0000FF);
    old.int32(0x00FF00);
    old.int16(2);
    old.tail("{\\rtf1 vecchio}");

    TextObject text;
    ByteReader file(old.out.bytes());
    text.GetFromFile_v3(file);
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(text.Key(), "0_04");
    EXPECT_EQ(text.Index(), 5);
    EXPECT_EQ(text.Hor(), 2);
    EXPECT_EQ(text.Ver(), 3);
    EXPECT_EQ(text.Aspect()->AlignHorizontal(), 2);
    EXPECT_EQ(text.Aspect()->AlignVertical(), 1);
    EXPECT_EQ(text.Aspect()->Title(), "Titolo vecchio");
    EXPECT_EQ(text.Text(), "{\\rtf1 vecchio}");
    ASSERT_EQ(text.Links().Count(), 2);
    EXPECT_EQ(text.Links().Item(1).Data(), "https://example.org/prezzi");
    EXPECT_EQ(text.Links().Item(2).id(), 2);
    EXPECT_TRUE(text.HTMLEnabled());
    const ScrollingText &scrolling = text.RollOver();
    EXPECT_TRUE(scrolling.Enabled());
    EXPECT_EQ(scrolling.Height(), 220);
    EXPECT_EQ(scrolling.Mode(), 2);
    EXPECT_EQ(scrolling.Direction(), 3);
    EXPECT_TRUE(scrolling.MouseStop());
    EXPECT_EQ(scrolling.Speed(), 9);
}

TEST_F(TextRecord, ANewTextIsEmptyPlainAndStill)
{
    const std::unique_ptr<PageObject> made = PageObjects::CreateNew(ObjKind::Text);
    ASSERT_NE(dynamic_cast<TextObject *>(made.get()), nullptr);
    const auto &text = static_cast<const TextObject &>(*made);
    EXPECT_EQ(text.ObjType(), 0);
    EXPECT_TRUE(text.Text().isEmpty());
    EXPECT_EQ(text.Links().Count(), 0);
    EXPECT_FALSE(text.HTMLEnabled());
    EXPECT_FALSE(text.RollOver().Enabled());
    EXPECT_EQ(text.RollOver().Height(), 150);
    EXPECT_EQ(text.RollOver().Speed(), 5);
    EXPECT_TRUE(text.ReBuild());
}

TEST_F(TextRecord, ACopyOwnsItsLinksAndScrollingAndIsUnbuilt)
{
    TextObject source;
    fillText(source);
    source.setReBuild(false);
    TextObject copy;
    copy.CopyProperties(source);
    EXPECT_EQ(hex(recordOf(copy)), hex(recordOf(source)));
    EXPECT_TRUE(copy.ReBuild());

    copy.Links().Item(1).setData("https://example.org/altro");
    copy.RollOver().setSpeed(1);
    EXPECT_EQ(source.Links().Item(1).Data(), "https://example.org/prezzi");
    EXPECT_EQ(source.RollOver().Speed(), 9);
    EXPECT_FALSE(source.ReBuild());
}

// ---- the build -------------------------------------------------------------

namespace {

// The home page's text "0_00" in a box 200 pixels wide.
class TextBuild : public ObjectBuildFixture
{
protected:
    TextBuild()
        : text(place<TextObject>("0_00"))
    {
        QFile::remove(AppFolders::errorLogPath());
    }

    // Builds the text in a build of kind into folder, which gets "images".
    bool buildInto(const QString &folder, Kind kind)
    {
        QDir(folder).mkpath(QStringLiteral("images"));
        context.emplace(folder, kind);
        return text.Build_HTML(*context);
    }

    qint32 measured(const QString &html, int width)
    {
        return site.RenderHost()->GetDivSize(QStringLiteral("width:%1").arg(width), html, true);
    }

    TextObject &text;
};

const QString Picture = QStringLiteral("images/home_0_00_00.jpg");

} // namespace

TEST_F(TextBuild, TheTextBecomesParagraphsOfSpansMeasuredInTheBoxWidth)
{
    text.setText(HelloRtf);
    EXPECT_TRUE(build(text, Kind::Export));
    EXPECT_EQ(text.HTMLCode(), HelloHtml);
    EXPECT_EQ(text.Height_Content(), measured(HelloHtml, 200));
    EXPECT_GT(text.Height_Content(), 10);
    EXPECT_TRUE(context->warnings().isEmpty());
}

TEST_F(TextBuild, ALongPastedTextBuildsWholeHoweverTallItIs)
{
    // A fifth of a megabyte of pasted lines is far taller than 16 bits of pixels.
    const QString line = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod\\par\r\n");
    text.setText(withTables(QStringLiteral("\\pard\\plain \\f0\\fs20\\cf0 ") + line.repeated(2700)));
    EXPECT_TRUE(build(text, Kind::Export));
    EXPECT_TRUE(context->warnings().isEmpty());
    EXPECT_GT(text.Height_Content(), 32767);
    EXPECT_EQ(text.Height_Content(), measured(text.HTMLCode(), 200));
    EXPECT_EQ(text.HTMLCode().count(QStringLiteral("Lorem ipsum")), 2700);
}

TEST_F(TextBuild, ATextPastTheMeasuringLimitsOrOnWhichTheMeasuringEndsBuildsWholeAndTheReportSaysSo)
{
    // A megabyte of short paragraphs: seconds of the browser's processor
    // time.  Past a second of it the browser is ended, the box gets a
    // height that holds the text whole, and the report says so; a
    // measuring process ended from outside while it measures does the
    // same, and so does a desktop without the browser, whose report names
    // the packages that give exact heights: Chromium's, and Firefox's where
    // it is missing too.  The next text is measured as ever, and this
    // process lives.
    const QString costly = withTables(QStringLiteral("\\f0\\fs20 ") + QStringLiteral("<p>x</p>").repeated(125000)
                                      + QStringLiteral("\\par"));
    text.setHTMLEnabled(true);
    struct Case
    {
        const char *name;
        bool endedFromOutside;
        // The packages of the browsers that are missing, none when empty,
        // and the words of the report that name them.
        const char *missing;
        const char *named;
        RenderHost::DivSize::Found found;
    };
    const Case cases[] = {
        {"past the processor time", false, "", "", RenderHost::DivSize::Found::TooCostly},
        {"ended from outside", true, "", "", RenderHost::DivSize::Found::MeasuringEnded},
        {"without the browser", false, "chromium", "il pacchetto chromium,", RenderHost::DivSize::Found::NoBrowser},
        {"without either browser", false, "chromium firefox-esr", "i pacchetti chromium e firefox-esr,",
         RenderHost::DivSize::Found::NoBrowser}};
    TestFolder noBrowser;
    for (const Case &c : cases) {
        const bool withoutBrowser = *c.missing != 0;
        if (withoutBrowser) {
            qputenv("LUMBRA_MEASURING_BROWSER", noBrowser.file(QStringLiteral("chromium")).toLocal8Bit());
            if (QString::fromLatin1(c.missing).contains(QStringLiteral("firefox-esr")))
                qputenv("LUMBRA_MEASURING_FIREFOX", noBrowser.file(QStringLiteral("firefox-esr")).toLocal8Bit());
            MeasuringProcess::shared().end();
        }
        const MeasuringLimitsScope limits(MeasuringLimitsScope::small(), [&c](qint64 processId) {
            if (c.endedFromOutside)
                ::kill(pid_t(processId), SIGKILL);
        });
        text.setText(costly);
        EXPECT_TRUE(build(text, Kind::Export)) << c.name;
        const qint32 height = text.Height_Content();
        EXPECT_EQ(height, WholeHeight::of(QStringLiteral("width:200"), text.HTMLCode())) << c.name;
        const QString reason = TextHeightRows::heightBoundReason({height, c.found, QString::fromLatin1(c.missing)});
        EXPECT_EQ(context->warnings(), (QList<BuildContext::Warning>{{BuildContext::WarningKind::TextHeight, text.PageFile(),
                                                                      reason, text.ObjectName()}}))
            << c.name;
        if (withoutBrowser) {
            const QString reported = context->warnings().value(0).reason;
            EXPECT_TRUE(reported.contains(QString::fromLatin1(c.named))) << reported.toStdString();
            qunsetenv("LUMBRA_MEASURING_BROWSER");
            qunsetenv("LUMBRA_MEASURING_FIREFOX");
            MeasuringProcess::shared().end();
        }
    }
    text.setText(HelloRtf);
    EXPECT_TRUE(build(text, Kind::Export));
    EXPECT_EQ(text.Height_Content(),
              site.RenderHost()
                  ->MeasureDiv(QStringLiteral("width:200"), text.HTMLCode(), true, RenderHost::Written::Typed)
                  .pixels);
    EXPECT_TRUE(context->warnings().isEmpty());
}

TEST_F(TextBuild, ATypedTextMeasuredWithoutFirefoxSaysSoAndWhichPackageGivesBoth)
{
    // A desktop without Firefox: Chromium lays the text out alone, the box
    // is as high as Chromium has it, and the report tells the person what
    // Firefox may cut and which package gives both.
    TestFolder noFirefox;
    text.setHTMLEnabled(true);
    text.setText(withTables(QStringLiteral("\\f0\\fs20 <p>uno</p><p>due</p>\\par")));
    {
        const EnvironmentVariable firefox("LUMBRA_MEASURING_FIREFOX",
                                          QFile::encodeName(noFirefox.file(QStringLiteral("firefox-esr"))));
        MeasuringProcess::shared().end();
        EXPECT_TRUE(build(text, Kind::Export));
        MeasuringProcess::shared().end();
    }
    ASSERT_EQ(context->warnings().size(), 1);
    const BuildContext::Warning &warning = context->warnings().front();
    EXPECT_EQ(warning.kind, BuildContext::WarningKind::TextHeightInOneBrowser);
    EXPECT_EQ(warning.object, text.ObjectName());
    EXPECT_TRUE(warning.reason.contains(QStringLiteral("firefox-esr"))) << warning.reason.toStdString();
    EXPECT_GT(text.Height_Content(), 20);
}

namespace {

// A picture of one colour of size in format, a small file.
QByteArray plainPicture(QSize size, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 60));
    return TestPictures::encoded(picture, format);
}

// A camera's photo of size whose file takes about bytes: a JPEG that tells
// of itself (its colour profile) before its frame.
QByteArray largePhoto(QSize size, qint64 bytes)
{
    const QByteArray jpeg = plainPicture(size, "JPEG");
    constexpr qint64 SegmentBytes = 65537;
    return TestPictures::withProfileSegments(jpeg, int((bytes - jpeg.size()) / SegmentBytes));
}

// A drawing of 1000 x 1000 pixels of noise in 16 bits a channel: a PNG of
// some 6 MB.
QByteArray largeDrawing()
{
    QImage noise(1000, 1000, QImage::Format_RGBX64);
    std::mt19937_64 random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<quint64 *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random() | 0xFFFF000000000000ULL;
    }
    return TestPictures::encoded(noise, "PNG");
}


} // namespace

TEST_F(TextBuild, ATypedTextOfPhotosOfMegabytesIsMeasuredInBothBrowsersAsOneOfSmallPicturesOfTheirSizes)
{
    // What a picture's file weighs costs its text nothing: two photos of
    // 11.4 MB sized by their attributes, four drawings of 6 MB, three named
    // with a query as a page that refreshes them does, and twenty photos of
    // 15 MB are measured in both browsers (no "Altezza del testo stimata"),
    // as high as the same text of small pictures of the same sizes, and the
    // measuring process stays small.
    constexpr qint64 Megabyte = qint64(1) << 20;
    const QByteArray largeJpeg = largePhoto({6000, 4000}, qint64(11.4 * Megabyte));
    const QByteArray drawing = largeDrawing();
    ASSERT_GE(drawing.size(), 6000000);
    const QByteArray photo = largePhoto({4000, 3000}, 15 * Megabyte);
    const struct
    {
        const char *name;
        // The text's pictures, "%1" where the name of a file stands.
        QString typed;
        QStringList files;
        QByteArray large;
        QByteArray small;
    } cases[] = {
        {"two photos of 11.4 MB",
         QStringLiteral("<p>Le foto della gita</p><img src=\"%1\" width=\"600\" height=\"400\">"),
         {QStringLiteral("gita1.jpg"), QStringLiteral("gita2.jpg")},
         largeJpeg,
         plainPicture({6000, 4000}, "JPEG")},
        {"four drawings of 6 MB, three named with a query",
         QStringLiteral("<img src=\"%1\"> "),
         {QStringLiteral("disegno1.png"), QStringLiteral("disegno2.png?v=3"), QStringLiteral("disegno3.png?v=1"),
          QStringLiteral("disegno4.png?v=12")},
         drawing,
         plainPicture({1000, 1000}, "PNG")},
        {"twenty photos of 15 MB", QStringLiteral("<p><img src=\"%1\"></p>"), {}, photo,
         plainPicture({4000, 3000}, "JPEG")},
    };
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QStringLiteral("foto%1.jpg").arg(i);
    text.setHTMLEnabled(true);
    MeasuringProcess::shared().end();
    qint64 measurer = 0;
    const MeasuringLimitsScope limits(MeasuringProcess::shared().limits(),
                                      [&measurer](qint64 processId) { measurer = processId; });
    for (const auto &c : cases) {
        const QStringList files = c.files.isEmpty() ? twenty : c.files;
        QString large;
        QString small;
        for (const QString &file : files) {
            const QString name = file.section(QLatin1Char('?'), 0, 0);
            out.write(name, c.large);
            out.write(QStringLiteral("piccola-") + name, c.small);
            large += c.typed.arg(file);
            small += c.typed.arg(QStringLiteral("piccola-") + file);
        }
        text.setText(withTables(QStringLiteral("\\f0\\fs20 ") + large + QStringLiteral("\\par")));
        ASSERT_TRUE(build(text, Kind::Export)) << c.name;
        EXPECT_TRUE(context->warnings().isEmpty())
            << c.name << ": " << (context->warnings().isEmpty() ? "" : context->warnings().front().reason.toStdString());
        const qint32 height = text.Height_Content();
        EXPECT_LE(ProcessMemory::peakOf(measurer), 100 * Megabyte) << c.name;
        text.setText(withTables(QStringLiteral("\\f0\\fs20 ") + small + QStringLiteral("\\par")));
        ASSERT_TRUE(build(text, Kind::Export)) << c.name;
        EXPECT_TRUE(context->warnings().isEmpty()) << c.name;
        EXPECT_EQ(height, text.Height_Content()) << c.name;
        EXPECT_GE(height, 400) << c.name;
    }
}

TEST_F(TextBuild, ATextPastTheMeasuringLimitsCountsAPictureItNamesWithAQueryAtItsHeight)
{
    // The height that holds a text whole finds the file a name with a query
    // or a fragment names, as the browsers' server does: such a picture of
    // 1,051 pixels adds its 1,051 pixels, not a missing picture's sign.
    out.write(QStringLiteral("alta.png"), plainPicture({40, 1051}, "PNG"));
    const QString costly = QStringLiteral("<p>x</p>").repeated(125000);
    text.setHTMLEnabled(true);
    const MeasuringLimitsScope limits(MeasuringLimitsScope::small());
    const auto builtHeight = [this, &costly](const QString &picture) {
        text.setText(withTables(QStringLiteral("\\f0\\fs20 ") + picture + costly + QStringLiteral("\\par")));
        EXPECT_TRUE(build(text, Kind::Export));
        EXPECT_EQ(context->warnings().size(), 1);
        if (!context->warnings().isEmpty()) {
            EXPECT_EQ(context->warnings().front().kind, BuildContext::WarningKind::TextHeight);
        }
        return text.Height_Content();
    };
    const qint32 without = builtHeight(QString());
    for (const char *name : {"alta.png", "alta.png?v=3", "alta.png#x"}) {
        const qint32 with = builtHeight(QStringLiteral("<img src=\"%1\">").arg(QString::fromLatin1(name)));
        EXPECT_GE(with - without, 1051) << name;
    }
}

TEST_F(TextBuild, LinkMarksOpenTheirLinksAndAnUnknownIdOpensNowhere)
{
    setLinks(text.Links(), {makeLink(Link::Url, 1, "https://example.org/prezzi")});
    text.setText(withTables("\\f0\\fs20 Vedi \\ATXht1 i prezzi\\ATXht0  e \\ATXht9 altro\\ATXht0 .\\par"));
    EXPECT_TRUE(build(text, Kind::Export));
    EXPECT_TRUE(text.HTMLCode().contains("Vedi <a class=\"QxLink\" href=\"https://example.org/prezzi\">i prezzi</a>"))
        << text.HTMLCode().toStdString();
    EXPECT_TRUE(text.HTMLCode().contains("<a href=\"#\">altro</a>")) << text.HTMLCode().toStdString();
}

TEST_F(TextBuild, TypedMarkupIsMarkupOnlyWhenTheTextAllowsIt)
{
    text.setText(withTables("\\f0\\fs20 a<b>x</b>\\par"));
    struct Case
    {
        bool enabled;
        const char *html;
    };
    for (const Case &c : {Case{false, "a&lt;b&gt;x&lt;/b&gt;"}, Case{true, "a<b>x</b>"}}) {
        text.setHTMLEnabled(c.enabled);
        EXPECT_TRUE(build(text));
        EXPECT_TRUE(text.HTMLCode().contains(c.html)) << c.enabled << ": " << text.HTMLCode().toStdString();
    }
}

TEST_F(TextBuild, AScrollingTextIsInItsMarqueeAtItsHeightOrOnOneMeasuredLine)
{
    // Long enough for many lines in 200 pixels.
    text.setText(withTables("\\f0\\fs20 Un testo che scorre e che, fermo, andrebbe a capo su diverse righe "
                            "della casella stretta: tante che la sua altezza supera di molto quella di una "
                            "riga sola, anche contando i margini del paragrafo che il riquadro che scorre "
                            "non fa sparire come fa la casella.\\par"));
    ASSERT_TRUE(build(text));
    const qint32 still = text.Height_Content();
    const QString converted = text.HTMLCode();

    text.RollOver().setEnabled(true);
    text.RollOver().setHeight(90);
    struct Case
    {
        qint16 direction;
        const char *name;
    };
    for (const Case &c : {Case{0, "up"}, Case{1, "down"}, Case{2, "left"}, Case{3, "right"}}) {
        text.RollOver().setDirection(c.direction);
        ASSERT_TRUE(build(text)) << c.name;
        EXPECT_EQ(text.HTMLCode(), text.RollOver().Build_HTML(converted)) << c.name;
        EXPECT_TRUE(text.HTMLCode().startsWith(QStringLiteral("<marquee behavior=\"scroll\" direction=\"") + c.name))
            << text.HTMLCode().toStdString();
        if (c.direction <= 1) {
            EXPECT_EQ(text.Height_Content(), 90) << c.name;
        } else {
            EXPECT_EQ(text.Height_Content(), measured(text.HTMLCode(), 200)) << c.name;
            // A horizontal marquee keeps the paragraph on one line.
            EXPECT_LT(text.Height_Content(), still / 2) << c.name << ": " << still;
        }
    }
}

TEST_F(TextBuild, ATestBuildKeepsWhatItConvertedForItsFolderWhileThePicturesAreThere)
{
    text.setText(textWithPicture());
    const auto pictureIn = [](const TestFolder &folder) { return QImageReader(folder.file(Picture)).format(); };
    const auto mark = [](const TestFolder &folder) {
        QFile file(folder.file(Picture));
        return file.open(QIODevice::WriteOnly) && file.write("kept") == 4;
    };

    ASSERT_TRUE(buildInto(out.path(), Kind::Test));
    const QString first = text.HTMLCode();
    EXPECT_TRUE(first.contains("<img src=\"" + Picture + "\" height=\"10\" width=\"20\"")) << first.toStdString();
    EXPECT_EQ(pictureIn(out), "jpeg");

    // Kept: nothing is written again, only the height is measured anew.
    ASSERT_TRUE(mark(out));
    setColumnWidth(100);
    ASSERT_TRUE(buildInto(out.path(), Kind::Test));
    EXPECT_EQ(text.HTMLCode(), first);
    EXPECT_EQ(out.read(Picture), "kept");
    EXPECT_EQ(text.Height_Content(), measured(first, 100));

    // An export always converts.
    TestFolder exported;
    ASSERT_TRUE(buildInto(exported.path(), Kind::Export));
    EXPECT_EQ(pictureIn(exported), "jpeg");
    ASSERT_TRUE(buildInto(out.path(), Kind::Export));
    EXPECT_EQ(pictureIn(out), "jpeg");

    // A Test build into a folder it has not converted for writes the
    // pictures there, whatever other folders hold.
    TestFolder scratch;
    ASSERT_TRUE(buildInto(scratch.path(), Kind::Test));
    EXPECT_EQ(pictureIn(scratch), "jpeg");

    // A picture gone from the folder: converted again.
    ASSERT_TRUE(mark(scratch));
    ASSERT_TRUE(buildInto(scratch.path(), Kind::Test));
    EXPECT_EQ(scratch.read(Picture), "kept");
    ASSERT_TRUE(QFile::remove(scratch.file(Picture)));
    ASSERT_TRUE(buildInto(scratch.path(), Kind::Test));
    EXPECT_EQ(pictureIn(scratch), "jpeg");
}

TEST_F(TextBuild, AnEditOrANewWebNameForALinkedFileConvertsAgain)
{
    text.setText(textWithPicture());
    const auto marked = [this] {
        QFile file(out.file(Picture));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    };
    const auto convertedAgain = [this] { return out.read(Picture) != "kept"; };

    ASSERT_TRUE(buildInto(out.path(), Kind::Test));
    marked();
    ASSERT_TRUE(buildInto(out.path(), Kind::Test));
    EXPECT_FALSE(convertedAgain());

    // The editor's Ok copies its working copy back.
    TextObject edited;
    edited.CopyProperties(text);
    text.CopyProperties(edited);
    ASSERT_TRUE(buildInto(out.path(), Kind::Test));
    EXPECT_TRUE(convertedAgain());

    marked();
    text.setHTMLEnabled(true);
    ASSERT_TRUE(buildInto(out.path(), Kind::Test));
    EXPECT_TRUE(convertedAgain());

    // The build claimed other names than the markup's: its anchors would
    // name another file.
    marked();
    text.setClaimedWebNames({QStringLiteral("listino_2.pdf")});
    ASSERT_TRUE(buildInto(out.path(), Kind::Test));
    EXPECT_TRUE(convertedAgain());
}

TEST_F(TextBuild, APictureThatCannotBeWrittenFailsTheBuildUntilItCanBe)
{
    text.setText(textWithPicture());
    // A folder where the picture's file should go.
    ASSERT_TRUE(QDir(out.path()).mkpath(Picture));
    EXPECT_FALSE(buildInto(out.path(), Kind::Test));
    EXPECT_FALSE(text.HTMLCode().contains("Save error")) << text.HTMLCode().toStdString();
    EXPECT_FALSE(text.HTMLCode().contains("<img")) << "the picture is left out";
    EXPECT_TRUE(text.HTMLCode().contains("dopo"));
    EXPECT_TRUE(context->failed());

    ASSERT_TRUE(QDir(out.file(Picture)).removeRecursively());
    EXPECT_TRUE(buildInto(out.path(), Kind::Test));
    EXPECT_TRUE(text.HTMLCode().contains("<img src=\"" + Picture + "\"")) << text.HTMLCode().toStdString();
    EXPECT_EQ(QImageReader(out.file(Picture)).format(), "jpeg");
}

TEST_F(TextBuild, HeightsOfBuiltTextsAgreeWithChromium)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "/usr/bin/chromium is not installed";
    struct Case
    {
        const char *name;
        QString rtf;
        qint16 width;
        bool scrollsLeft = false;
        bool htmlEnabled = false;
    };
    const Case cases[] = {
        {"letter, 300", fixtureRtf("lettera"), 300},
        {"letter, 400", fixtureRtf("lettera"), 400},
        {"letter, 250", fixtureRtf("lettera"), 250},
        {"lists, 260", fixtureRtf("elenchi"), 260},
        {"table and picture, 350", fixtureRtf("tabella"), 350},
        {"justified, 300",
         withTables("\\f1\\fs28 Titolo\\par\\qj\\f0\\fs20 Un testo giustificato che va a capo su piu righe nella "
                    "casella di trecento pixel, con \\b grassetto\\b0 e \\i corsivo\\i0 .\\par\\par\\fs16 Fine"),
         300},
        {"scrolling left, 300", fixtureRtf("lettera"), 300, true},
        {"own markup, 280",
         withTables("\\f0\\fs20 <font color=\"#800000\" size=\"4\">Orari</font>: <b>luned\\'ec</b> chiuso,"
                    "<br><i>marted\\'ec</i> 9-13 e 15-19, <a href=\"pg002.html\">altri giorni</a> su "
                    "<big>appuntamento</big>.\\par"),
         280, false, true},
    };
    QStringList blocks;
    std::vector<qint32> ours;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        TextObject &box = place<TextObject>(QStringLiteral("0_%1").arg(i + 10));
        setColumnWidth(c.width);
        box.setText(c.rtf);
        box.setHTMLEnabled(c.htmlEnabled);
        box.RollOver().setEnabled(c.scrollsLeft);
        box.RollOver().setDirection(2);
        ASSERT_TRUE(build(box, Kind::Export)) << c.name;
        ASSERT_EQ(site.PageHome().GetObjectWidth(box), c.width) << "a plain box takes nothing off";
        blocks << QStringLiteral("<div id=\"m%1\" style=\"width:%2\">").arg(i).arg(c.width) + box.HTMLCode()
                      + QStringLiteral("</div>");
        ours.push_back(box.Height_Content());
    }

    // The measuring page with every text, in the output folder where
    // their pictures are.
    QFile blank(QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html"));
    ASSERT_TRUE(blank.open(QIODevice::ReadOnly));
    QString page = QString::fromLatin1(blank.readAll());
    const QString script = QStringLiteral("<script>window.onload=function(){var r=[];for(var i=0;i<%1;i++)"
                                          "r.push(document.getElementById('m'+i).offsetHeight);"
                                          "document.body.setAttribute('data-result',r.join(','));};</script>")
                               .arg(blocks.size());
    page.replace(QStringLiteral("<body></body>"), QStringLiteral("<body>") + blocks.join(QString()) + script
                                                       + QStringLiteral("</body>"));
    const QString path = out.write(QStringLiteral("measure.html"), Cp1252::encode(page));
    QString error;
    const QString dom = HeadlessChromium::dumpDom(path, &error);
    const auto m = QRegularExpression(QStringLiteral("data-result=\"([0-9,]*)\"")).match(dom);
    ASSERT_TRUE(m.hasMatch()) << error.toStdString() << dom.left(300).toStdString();
    const QStringList browser = m.captured(1).split(QLatin1Char(','));
    ASSERT_EQ(browser.size(), qsizetype(std::size(cases)));

    std::printf("%-26s %6s %9s\n", "text", "ours", "Chromium");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int theirs = browser[qsizetype(i)].toInt();
        std::printf("%-26s %6d %9d\n", cases[i].name, ours[i], theirs);
        // The render host's tolerance.
        const double tolerance = std::max(2.0, 0.05 * theirs);
        EXPECT_LE(std::abs(ours[i] - theirs), tolerance) << cases[i].name << ": ours " << ours[i] << ", Chromium "
                                                         << theirs;
    }
}

// ---- the project -----------------------------------------------------------

namespace {

class TextProject : public ProjectFileFixture
{
protected:
    TextObject &placeText(Page &page, const QString &key, qint16 index)
    {
        auto object = std::make_unique<TextObject>();
        fillText(*object);
        object->setKey(key);
        object->setIndex(index);
        object->setHor(1);
        object->setVer(1);
        object->setPage(&page);
        TextObject &placed = *object;
        page.Objects().Add(std::move(object));
        return placed;
    }
};

} // namespace

TEST_F(TextProject, AProjectWithTextsComesBackWholeAndSavesAgainByteForByte)
{
    site.PageHome().setCols(2);
    placeText(site.PageHome(), "0_01", 0);
    TextObject &plain = placeText(site.PageHome(), "0_02", 1);
    plain.setText(HelloRtf);
    plain.Links().CopyProperties(Links());
    plain.setHTMLEnabled(false);
    plain.RollOver().setEnabled(false);
    const QString file = folder.file("testi.vkd");
    ASSERT_TRUE(site.Save(file));

    Site loaded;
    ASSERT_TRUE(loaded.Load(file)) << ErrorLogText().toStdString();
    const PageObjects &home = loaded.PageHome().Objects();
    ASSERT_EQ(home.Count(), 2);
    const auto &rich = dynamic_cast<const TextObject &>(home.Item("0_01"));
    EXPECT_EQ(rich.Text(), dynamic_cast<const TextObject &>(site.PageHome().Objects().Item("0_01")).Text());
    EXPECT_EQ(rich.Links().Count(), 2);
    EXPECT_EQ(rich.RollOver().Speed(), 9);
    EXPECT_EQ(rich.Page(), &loaded.PageHome());
    const auto &simple = dynamic_cast<const TextObject &>(home.Item("0_02"));
    EXPECT_EQ(simple.Text(), HelloRtf);
    EXPECT_EQ(simple.Links().Count(), 0);
    EXPECT_FALSE(simple.RollOver().Enabled());

    EXPECT_TRUE(loaded.Save(folder.file("di_nuovo.vkd")));
    EXPECT_EQ(folder.read(folder.file("di_nuovo.vkd")), folder.read(file));
    loaded.Reset();
}

TEST_F(TextProject, CollectingCopiesTheFilesTheLinksOpen)
{
    TextObject &text = placeText(site.PageHome(), "0_01", 0);
    const QString listino = sources.write("Listino prezzi.pdf", "%PDF listino");
    text.Links().Item(2).setData(listino + "|2|400|300|1");
    TestFolder group;
    site.setGroupFolder(group.file("raccolta"));
    ProjectFileCollector collector(site);
    ASSERT_TRUE(collector.GroupFile()) << collector.Failures().join(", ").toStdString();
    EXPECT_EQ(text.Links().Item(2).Data(), group.file("raccolta/Listino prezzi.pdf") + "|2|400|300|1");
    EXPECT_EQ(group.read("raccolta/Listino prezzi.pdf"), "%PDF listino");
    EXPECT_EQ(text.Links().Item(1).Data(), "https://example.org/prezzi") << "an address is no file";
}

// ---- in a built site -------------------------------------------------------

namespace {

class TextInBuiltSite : public ShippedModelSiteFixture
{
protected:
    void SetUp() override
    {
        ShippedModelSiteFixture::SetUp();
        site.setTitle(QStringLiteral("Testi"));
        AddPage(site, "pg001", "menu", 0, "Orari");

        Page &home = site.PageHome();
        home.setCols(1);
        auto object = std::make_unique<TextObject>();
        object->setKey("0_01");
        object->setFilled(true);
        object->setPage(&home);
        text = object.get();
        home.Objects().Add(std::move(object));
        text->setText(withTables("\\f0\\fs20 Vedi gli \\ATXht1 orari\\ATXht0  e il \\ATXht2 listino\\ATXht0 ."
                                 + pictureGroup() + "\\par"));
        setLinks(text->Links(), {makeLink(Link::Page, 1, "Orari|pg001|0"),
                                 makeLink(Link::File, 2, sources.write("Listino Prezzi.PDF", "%PDF") + "|0|0|0|0")});
    }

    TextObject *text = nullptr;
};

} // namespace

TEST_F(TextInBuiltSite, ThePageShowsTheTextWithItsPictureAndLinksAndTheFilesAreThere)
{
    ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    const QString home = QString::fromLatin1(output.read("home.html"));
    EXPECT_TRUE(home.contains("<a class=\"QxLink\" href=\"pg001.html\">orari</a>")) << home.toStdString();
    EXPECT_TRUE(home.contains("<a class=\"QxLink\" href=\"listino_prezzi.pdf\">listino</a>")) << home.toStdString();
    const QString picture = QStringLiteral("images/home_0_01_00.jpg");
    EXPECT_TRUE(home.contains("<img src=\"" + picture + "\" height=\"10\" width=\"20\"")) << home.toStdString();
    EXPECT_EQ(output.read("listino_prezzi.pdf"), "%PDF");
    EXPECT_EQ(QImageReader(output.file(picture)).format(), "jpeg");
    EXPECT_GE(text->Height_Content(), 10) << "at least the picture's height";
    EXPECT_TRUE(site.BuildWarnings().isEmpty());
}

