// Real pages typed into text boxes: the HTML documentation that real
// generators wrote for Debian's packages (Sphinx, Doxygen, DocBook,
// texinfo, hand-written pages...) and pages that real converters make
// from sources of our own (tools/typed-corpus.py lists them).  Each page's
// first 24 KB is pasted into a text box with HTML on, as its author would
// paste the page's source, built in a Test build and an export, in every
// model, in a wide box and a narrow one, and read in Chromium and Firefox as
// visitors run them: no box cuts what it shows, and none keeps more than a
// line of room below what the taller browser lays out, but for the room of
// a part that the text's own script takes away once the page has loaded.
//
// A sample of the pages runs by default; LUMBRA_CORPUS=all runs them all
// (tools/typed-corpus.py --install installs the whole corpus, --check runs
// this check over it, in runs that share the pages out by
// LUMBRA_CORPUS_SHARD); LUMBRA_CORPUS_HEIGHTS names a file that the builds
// write every box's measured height in, LUMBRA_CORPUS_READINGS one that the
// check writes every box's readings in.  The pictures a page names
// (drawings in objects too) that lie in its own folder or below it are
// copied beside the built page as its author would copy them; one that lies
// above it (../) cannot lie beside a page of the site's folder, and is not
// copied.

#include "BuiltPageCheck.h"
#include "BuildTestSite.h"
#include "PageObjectKinds.h"
#include "PhpServer.h"
#include "RichTextDocument.h"
#include "RichTextWriter.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "TextObject.h"
#include "TypedBoxReadings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

// Named: the tests of the library are compiled together.
namespace RealPages {

using BuiltPageCheck::Browser;
using TypedBoxReadings::BoxReading;
using TypedBoxReadings::BoxReadings;
using TypedBoxReadings::readingOf;
using TypedBoxReadings::LayoutModel;
using TypedBoxReadings::LayoutModels;

// What is typed of a page: its first 24 KB, in UTF-8.
constexpr qsizetype TypedBytes = 24 * 1024;
// The pages of the sample that runs by default.
constexpr int SamplePages = 20;
// A line of the page's font, in either browser.
constexpr int BlankLine = 20;
// The site's pages a browser reads in one run.
constexpr int PagesPerRead = 20;
// The generators the corpus spans at the least, and its pages: the sample's
// and the whole corpus's.
constexpr int FewestGenerators = 6;
constexpr int FewestGeneratorsOfAll = 20;
constexpr int FewestPagesOfAll = 300;
// A corpus page stands on a page of its own in three columns: in a wide box
// over two of them in a row of its own, then in a narrow one in a column.
constexpr qint16 Columns = 3;
constexpr qint16 WideBox = 2;

struct CorpusPage
{
    QString package;
    QString generator;
    QString path;
    // The first TypedBytes of its source, as the author pastes it.
    QString typed;
    // The pictures it names that lie in its folder or below, by the name
    // it gives them: their files.
    std::map<QString, QString> pictures;
    // The site it is built in: pages that name different pictures by the
    // same name are built in sites of their own.
    int site = 0;
    // Whether this run builds and reads it: a run may check a share of the
    // corpus (LUMBRA_CORPUS_SHARD) while the others check the rest.
    bool checked = true;
};

// The builds each model is read in: a Test build and an export.
struct BuildKind
{
    const char *folder;
    bool test;
};

const BuildKind BuildKinds[] = {{"prova", true}, {"esporta", false}};

// The server's router: each page it serves carries a policy that keeps the
// page's requests on this server.  Real pages name other hosts (a web
// font's style sheet, a script); the browsers that read them would wait on
// those hosts, as long as the network lets them, and send what this machine
// must not send.  The browser refuses such a request before it leaves, as
// the measuring browser does, and reports it: a line in refused.txt each.
// A site is published at the root of its address, where a name that climbs
// above its folder ("../_static/logo.png" in a page of the site's folder)
// stops at the root and finds the site's own file, as the measurer finds
// it; the sites stand here in folders below the server's root, and such a
// name is sent back into the site of the page that asks for it.
const char *const LocalRouter = R"php(<?php
$path = urldecode(parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH));
if ($path === '/refused') {
    $report = json_decode(file_get_contents('php://input'), true);
    $blocked = $report['csp-report']['blocked-uri'] ?? '?';
    file_put_contents(__DIR__ . '/refused.txt', $blocked . "\n", FILE_APPEND | LOCK_EX);
    http_response_code(204);
    return true;
}
$asking = urldecode(parse_url($_SERVER['HTTP_REFERER'] ?? '', PHP_URL_PATH) ?? '');
if (!file_exists($_SERVER['DOCUMENT_ROOT'] . $path) && preg_match('#^/([^/]+/[^/]+)/[^/]+$#', $asking, $site)
    && strpos($path, '/' . $site[1] . '/') !== 0) {
    $siteFolders = explode('/', $site[1]);
    $folders = explode('/', ltrim($path, '/'));
    $climbed = 0;
    while ($climbed < count($siteFolders) && $climbed < count($folders) - 1
           && $folders[$climbed] === $siteFolders[$climbed])
        ++$climbed;
    $inSite = '/' . $site[1] . '/' . implode('/', array_slice($folders, $climbed));
    if (is_file($_SERVER['DOCUMENT_ROOT'] . $inSite)) {
        header('Location: ' . $inSite, true, 302);
        return true;
    }
}
$file = realpath($_SERVER['DOCUMENT_ROOT'] . $path);
if (!preg_match('/\.html?$/i', $path) || $file === false || !is_file($file))
    return false;
header('Content-Type: text/html; charset=UTF-8');
header("Content-Security-Policy: default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; report-uri /refused");
readfile($file);
return true;
)php";

// The charset a page declares (a meta element's, or an XML declaration's),
// "" for none.
QByteArray declaredCharset(const QByteArray &bytes)
{
    static const QRegularExpression declared(
        QStringLiteral(R"re((?:charset\s*=\s*["']?|<\?xml[^>]*encoding\s*=\s*["'])([A-Za-z0-9_.:-]+))re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(bytes.left(2048)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// A page's source as its author's editor shows it: in the charset it
// declares, else in UTF-8 where it is valid UTF-8, else in Windows-1252.
QString sourceText(const QByteArray &bytes)
{
    const QByteArray charset = declaredCharset(bytes);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return QString(decoder(bytes));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? QString(windows(bytes)) : QString::fromLatin1(bytes);
}

// The first bytes of text in UTF-8, cut before a character that would not
// fit whole.
QString firstBytes(const QString &text, qsizetype bytes)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= bytes)
        return text;
    qsizetype end = bytes;
    while (end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.left(end));
}

// The editor's text after a paste of plain text into a new box: a
// paragraph a line in the editor's own font, tabs kept, other control
// characters left out (as the editor's paste of plain text makes it).
QString pastedRtf(const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lines.startsWith(QChar(0xFEFF)))
        lines.remove(0, 1);
    RichTextDocument document;
    const QStringList paragraphs = lines.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        RichTextParagraph paragraph;
        paragraph.ended = i + 1 < paragraphs.size();
        QString characters;
        for (const QChar c : paragraphs[i])
            if (c == QLatin1Char('\t') || c.unicode() >= 0x20)
                characters += c;
        if (!characters.isEmpty()) {
            RichTextItem item;
            item.text = characters;
            paragraph.items.push_back(std::move(item));
        }
        if (paragraph.ended || !paragraph.items.empty())
            document.paragraphs.push_back(std::move(paragraph));
    }
    return RichTextWriter::write(document);
}

// The pictures a typed page names by a relative address (the src of an img
// or embed element, the data of an object: a drawing), as written.
QStringList namedPictures(const QString &typed)
{
    static const QRegularExpression picture(
        QStringLiteral(R"re(<(?:img|embed)\b[^>]*?\bsrc\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+))|)re"
                       R"re(<object\b[^>]*?\bdata\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (QRegularExpressionMatchIterator it = picture.globalMatch(typed); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString address;
        for (int group = 1; group <= 6; ++group)
            address += match.captured(group);
        address = address.trimmed().section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0);
        // Not another site's, nor one carried in its address, nor one of the
        // machine's own folders.
        if (!address.isEmpty() && !address.contains(QLatin1Char(':')) && !address.startsWith(QLatin1Char('/')))
            found << QUrl::fromPercentEncoding(address.toUtf8());
    }
    return found;
}

// The hosts other than this one whose style sheets and scripts a typed page
// names: a browser asks them for these whatever it lays out.
std::set<QString> namedHosts(const QString &typed)
{
    static const QRegularExpression tag(QStringLiteral(R"re(<(link|script)\b[^>]*>)re"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression styleSheet(QStringLiteral(R"re(\brel\s*=\s*["']?stylesheet\b)re"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression address(
        QStringLiteral(R"re(\b(?:href|src)\s*=\s*["']?((?:https?:)?//[^"'\s>]+))re"),
        QRegularExpression::CaseInsensitiveOption);
    std::set<QString> hosts;
    for (QRegularExpressionMatchIterator it = tag.globalMatch(typed); it.hasNext();) {
        const QRegularExpressionMatch element = it.next();
        if (element.captured(1).compare(QLatin1String("link"), Qt::CaseInsensitive) == 0
            && !styleSheet.match(element.captured(0)).hasMatch())
            continue;
        const QRegularExpressionMatch named = address.match(element.captured(0));
        const QString host = named.hasMatch() ? QUrl(named.captured(1), QUrl::TolerantMode).host() : QString();
        if (!host.isEmpty())
            hosts.insert(host);
    }
    return hosts;
}

// What became of the pictures the typed pages name.
struct PictureCount
{
    int beside = 0;
    // Above the page's folder: they cannot lie beside a page of the site.
    int above = 0;
    // Not in the package at all.
    int absent = 0;
};

bool sameFile(const QString &one, const QString &other)
{
    if (one == other)
        return true;
    QFile first(one);
    QFile second(other);
    return first.size() == second.size() && first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly)
           && first.readAll() == second.readAll();
}

// A box the tests read: where it stands and what it holds.
struct CorpusBox
{
    QString page;
    QString key;
    // The corpus page it holds; none for a text of Lumbra's own.
    const CorpusPage *source;
    const char *model;
    const char *build;
    bool wide;
    // The height its build measured for its text.
    int measured = 0;
    // On a page of several real pages (MixedPages), and named by the
    // build's report as a text whose style sheet reaches outside its box.
    bool mixed = false;
    bool namedReachingOut = false;

    QString reading() const { return page + QLatin1Char('|') + key; }
    std::string name() const
    {
        const std::string held =
            source ? source->generator.toStdString() + ", " + source->path.toStdString() : "Lumbra's own text";
        return std::string(model) + "/" + build + (mixed ? ", mixed" : "") + (wide ? ", wide: " : ", narrow: ")
               + held;
    }
};

// Pages of the site that hold several real pages, each in a wide box and a
// narrow one, and two texts of Lumbra's own, one box a row: a page's typed
// style sheet reaches every box of the page, as its visitors see it.  The
// pages that users met (the Apache manual's .htaccess how-to, npm's
// npm-install and ExifTool's CanonRaw tags, whose style sheets and wide
// tables met one another) make the first page, where they are installed;
// the others each join two pages whose source brings a style sheet with a
// page beside them.  In two models, a Test build and an export.
namespace MixedPages {

const char *const MetTogether[] = {"/howto/htaccess.html", "/commands/npm-install.html", "/TagNames/CanonRaw.html"};
// The pages of several a run: CI's sample, the whole corpus.
constexpr size_t SampleGroups = 2;
constexpr size_t WholeGroups = 12;
constexpr size_t LayoutModelsUsed = 2;

// Whether a typed page brings a style sheet of its own, in its source.
bool bringsStyleSheet(const CorpusPage &page)
{
    return page.typed.contains(QStringLiteral("<style"), Qt::CaseInsensitive);
}

// Whether a style sheet of its own holds a rule for the page's body, its
// root or every element, which reaches every box of the page.
bool bringsPageWideRules(const CorpusPage &page)
{
    static const QRegularExpression sheet(QStringLiteral("<style[^>]*>(.*?)</style"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pageWide(QStringLiteral(R"re((^|[{};,]|\*/)\s*(body|html|\*)\s*[,{])re"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (auto it = sheet.globalMatch(page.typed); it.hasNext();) {
        if (pageWide.match(it.next().captured(1)).hasMatch())
            return true;
    }
    return false;
}

QString lumbraBoxKey(int i)
{
    // Past every corpus page's keys.
    return QStringLiteral("0_%1").arg(5000 + i);
}

// A text of Lumbra's own, formatted in its editor: a title, paragraphs
// with bold and italic words, in two faces and sizes.
QString ownText(int i)
{
    RichTextDocument document;
    const auto paragraph = [&](const QString &text, const QString &font, int halfPoints, bool bold, bool italic) {
        RichTextParagraph added;
        RichTextItem item;
        item.text = text;
        item.format.fontName = font;
        item.format.halfPoints = halfPoints;
        item.format.bold = bold;
        item.format.italic = italic;
        added.items.push_back(item);
        document.paragraphs.push_back(added);
    };
    paragraph(QStringLiteral("Notizie dal borgo %1").arg(i + 1), QStringLiteral("Verdana"), 28, true, false);
    paragraph(QStringLiteral("La piazza si riempie di bancarelle ogni sabato mattina: frutta, formaggi delle "
                             "malghe, pane cotto nel forno a legna e fiori dei giardini della valle."),
              QStringLiteral("Arial"), 20, false, false);
    paragraph(QStringLiteral("Chi arriva a piedi dal sentiero del castello trova la fontana, la chiesa romanica e "
                             "il belvedere sul mare, con le panchine all'ombra dei tigli."),
              QStringLiteral("Times New Roman"), 24, false, true);
    paragraph(QStringLiteral("Orari: dal lunedì al venerdì, dalle 9 alle 13 e dalle 15 alle 19."),
              QStringLiteral("Arial"), 20, true, false);
    return RichTextWriter::write(document);
}

} // namespace MixedPages

QString boxKey(size_t page, bool wide)
{
    return QStringLiteral("0_%1").arg(2 * page + (wide ? 10 : 11));
}

// The file of the site's page sitePage: the home page's, then pg001...
QString sitePageFile(size_t sitePage)
{
    return sitePage == 0 ? QStringLiteral("home.html") : QStringLiteral("pg%1.html").arg(sitePage, 3, 10, QLatin1Char('0'));
}

// The corpus, built in every model and build kind once for every test, its
// pages served by PHP's server, each browser reading them a few pages a run.
class RealPagesInBrowsers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectKinds();
        s_root = new TestFolder;
        s_problems = new QStringList;
        s_pages = new std::vector<CorpusPage>;
        s_boxes = new std::vector<CorpusBox>;
        s_builtPages = new QStringList;
        s_pictures = new PictureCount;
        s_readings = new std::map<Browser, BoxReadings>;
        s_refused = new std::map<Browser, std::map<QString, int>>;
        s_whyNot = new QString(listCorpus());
        if (!s_whyNot->isEmpty())
            return;
        s_sites = placePictures();
        s_groups = new std::vector<std::vector<size_t>>(mixedGroups());
        s_server = new PhpServer(s_root->path(), s_root->write(QStringLiteral("router.php"), LocalRouter));
        for (const LayoutModel &model : LayoutModels)
            for (const BuildKind &kind : BuildKinds)
                for (int site = 0; site < s_sites; ++site)
                    buildCorpus(model, kind, site);
        for (size_t m = 0; m < MixedPages::LayoutModelsUsed; ++m)
            for (const BuildKind &kind : BuildKinds)
                for (size_t group = 0; group < s_groups->size(); ++group)
                    buildMixed(LayoutModels[m], kind, group);
        const QString heightsFile = qEnvironmentVariable("LUMBRA_CORPUS_HEIGHTS");
        if (!heightsFile.isEmpty() && !writeHeights(heightsFile))
            *s_problems << QStringLiteral("cannot write ") + heightsFile;
    }

    static void TearDownTestSuite()
    {
        delete s_groups;
        s_groups = nullptr;
        delete s_server;
        delete s_refused;
        delete s_readings;
        delete s_pictures;
        delete s_builtPages;
        delete s_boxes;
        delete s_pages;
        delete s_problems;
        delete s_whyNot;
        delete s_root;
        s_server = nullptr;
        s_readings = nullptr;
        s_refused = nullptr;
        s_pictures = nullptr;
        s_builtPages = nullptr;
        s_boxes = nullptr;
        s_pages = nullptr;
        s_problems = nullptr;
        s_whyNot = nullptr;
        s_root = nullptr;
    }

    void SetUp() override
    {
        if (!s_whyNot->isEmpty())
            GTEST_SKIP() << s_whyNot->toStdString();
    }

    static bool wholeCorpus() { return qEnvironmentVariable("LUMBRA_CORPUS") == QLatin1String("all"); }

    // Lists the corpus with its tool and reads its pages; why there is
    // none, or "".
    static QString listCorpus()
    {
        const QString folder = s_root->file(QStringLiteral("corpus"));
        QStringList arguments{QStringLiteral(LUMBRA_SOURCE_DIR "/tools/typed-corpus.py"), QStringLiteral("--out"),
                              folder};
        if (!wholeCorpus())
            arguments << QStringLiteral("--sample") << QString::number(SamplePages);
        QProcess tool;
        tool.start(QStringLiteral("/usr/bin/python3"), arguments);
        // LibreOffice's first start, the slowest step, takes half a minute.
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
            *s_problems << QStringLiteral("tools/typed-corpus.py: ") + QString::fromUtf8(tool.readAllStandardError());
            return QString();
        }
        std::printf("%s", tool.readAllStandardError().constData());
        QFile manifest(folder + QStringLiteral("/manifest.tsv"));
        if (!manifest.open(QIODevice::ReadOnly)) {
            *s_problems << QStringLiteral("no manifest in ") + folder;
            return QString();
        }
        for (const QString &line : QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QFile page(fields.value(2));
            if (fields.size() != 3 || !page.open(QIODevice::ReadOnly)) {
                *s_problems << QStringLiteral("cannot read the corpus page ") + line;
                continue;
            }
            CorpusPage corpusPage;
            corpusPage.package = fields[0];
            corpusPage.generator = fields[1];
            corpusPage.path = fields[2];
            corpusPage.typed = firstBytes(sourceText(page.readAll()), TypedBytes);
            s_pages->push_back(std::move(corpusPage));
        }
        shareOut();
        // The converters' pages alone (the tool writes them under its
        // folder) are no corpus: its documentation packages are missing.
        const bool documentation = std::any_of(s_pages->begin(), s_pages->end(), [&](const CorpusPage &page) {
            return !page.path.startsWith(folder + QLatin1Char('/'));
        });
        return documentation ? QString()
                             : QStringLiteral("none of the corpus's documentation packages is installed "
                                              "(tools/debian-packages.txt; tools/typed-corpus.py --install)");
    }

    // Keeps this run's share of the pages checked: every n-th page from the
    // k-th on, where LUMBRA_CORPUS_SHARD is "k/n" (k from 1 to n).
    static void shareOut()
    {
        const QStringList share = qEnvironmentVariable("LUMBRA_CORPUS_SHARD").split(QLatin1Char('/'));
        const int k = share.value(0).toInt();
        const int n = share.value(1).toInt();
        if (share.size() != 2 || k < 1 || k > n) {
            if (qEnvironmentVariableIsSet("LUMBRA_CORPUS_SHARD"))
                *s_problems << QStringLiteral("LUMBRA_CORPUS_SHARD is not k/n: ") + share.join(QLatin1Char('/'));
            return;
        }
        for (size_t i = 0; i < s_pages->size(); ++i)
            (*s_pages)[i].checked = int(i % size_t(n)) == k - 1;
    }

    // Finds the pictures each page names, and the sites that keep apart
    // the pages naming different pictures by the same name; how many.
    static int placePictures()
    {
        std::vector<std::map<QString, QString>> sites;
        for (CorpusPage &page : *s_pages) {
            if (!page.checked)
                continue;
            const QDir pageFolder = QFileInfo(page.path).dir();
            for (const QString &address : namedPictures(page.typed)) {
                const QString relative = QDir::cleanPath(address);
                const QString file = pageFolder.filePath(relative);
                if (relative.startsWith(QStringLiteral("..")))
                    ++s_pictures->above;
                else if (!QFileInfo(file).isFile())
                    ++s_pictures->absent;
                else if (page.pictures.emplace(relative, file).second)
                    ++s_pictures->beside;
            }
            const auto fits = [&](const std::map<QString, QString> &site) {
                return std::all_of(page.pictures.begin(), page.pictures.end(), [&](const auto &picture) {
                    const auto there = site.find(picture.first);
                    return there == site.end() || sameFile(there->second, picture.second);
                });
            };
            page.site = int(std::find_if(sites.begin(), sites.end(), fits) - sites.begin());
            if (page.site == int(sites.size()))
                sites.emplace_back();
            sites[size_t(page.site)].insert(page.pictures.begin(), page.pictures.end());
        }
        return std::max(1, int(sites.size()));
    }

    // Gives site the model, its menu and colour, the title and a footer.
    static void setUpSite(Site &site, const LayoutModel &model, const QString &title)
    {
        site.setMenuType(model.menuType);
        site.setModelPath(QString::fromLatin1(model.path));
        site.setModelColor(QString::fromLatin1(model.colour));
        site.setTitle(title);
        site.setNote(QStringLiteral("Piede della pagina"));
    }

    // The site's folder of that name, under the test's own, made.
    static QDir siteFolderOf(const QString &folder)
    {
        const QDir siteFolder(s_root->file(folder));
        siteFolder.mkpath(QStringLiteral("."));
        return siteFolder;
    }

    // The pictures a page names stand in the folder before the build, which
    // measures the boxes that show them.
    static void copyPictures(const CorpusPage &corpusPage, const QDir &siteFolder)
    {
        for (const auto &[relative, source] : corpusPage.pictures) {
            const QString target = siteFolder.filePath(relative);
            if (!QFileInfo::exists(target) && !(QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target)))
                *s_problems << QStringLiteral("cannot copy ") + source;
        }
    }

    // Builds site into folder: a Test or an export, as kind says.  A text
    // given the height that holds it whole, or measured by one browser
    // alone, is a measure that failed, on a quiet machine or a busy one;
    // texts gives each box the height its text was measured.
    static void build(Site &site, const BuildKind &kind, const QString &folder,
                      const std::vector<std::pair<size_t, const TextObject *>> &texts)
    {
        site.setBuildTest(kind.test);
        if (!site.Build_All(s_root->file(folder), QString()))
            *s_problems << folder + QStringLiteral(": ") + site.BuildFailures().join(QStringLiteral(", "));
        for (const BuildContext::Warning &warning : site.BuildWarnings())
            if (warning.kind == BuildContext::WarningKind::TextHeight
                || warning.kind == BuildContext::WarningKind::TextHeightInOneBrowser)
                *s_problems << folder + QStringLiteral(": ") + warning.file + QStringLiteral(" ") + warning.reason;
        for (const auto &[box, text] : texts)
            (*s_boxes)[box].measured = text->Height_Content();
    }

    static void buildCorpus(const LayoutModel &model, const BuildKind &kind, int siteNumber)
    {
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope prompterScope{prompter};
        Site site;
        setUpSite(site, model, QStringLiteral("Pagine vere"));
        const QString folder = QString::fromLatin1(model.folder) + QLatin1Char('/') + QString::fromLatin1(kind.folder)
                               + (siteNumber > 0 ? QStringLiteral("-%1").arg(siteNumber + 1) : QString());
        const QDir siteFolder = siteFolderOf(folder);
        // A page of the site to each box: a typed style sheet gives its
        // rules to the whole page, and a script of the page acts on the
        // first element of an id, which another box's copy of the text
        // would hold.
        size_t sitePage = 0;
        std::vector<std::pair<size_t, const TextObject *>> texts;
        for (size_t i = 0; i < s_pages->size(); ++i) {
            const CorpusPage &corpusPage = (*s_pages)[i];
            if (corpusPage.site != siteNumber || !corpusPage.checked)
                continue;
            for (const bool wide : {true, false}) {
                Page &page = sitePage == 0 ? site.PageHome()
                                           : AddPage(site, QStringLiteral("pg%1").arg(sitePage, 3, 10, QLatin1Char('0')),
                                                     QStringLiteral("menu"), qint16(sitePage - 1),
                                                     QStringLiteral("Pagina %1").arg(sitePage + 1), true, true);
                page.setCols(Columns);
                page.setRows(2);
                const QString file = folder + QLatin1Char('/') + sitePageFile(sitePage++);
                TextObject &text = placeOn<TextObject>(page, boxKey(i, wide), qint16(wide ? 0 : Columns));
                text.setHTMLEnabled(true);
                text.setText(pastedRtf(corpusPage.typed));
                text.setHor(wide ? WideBox : 1);
                texts.emplace_back(s_boxes->size(), &text);
                s_boxes->push_back({file, boxKey(i, wide), &corpusPage, model.folder, kind.folder, wide});
                *s_builtPages << file;
            }
            copyPictures(corpusPage, siteFolder);
        }
        build(site, kind, folder, texts);
        for (qsizetype i = s_builtPages->size() - qsizetype(sitePage); i < s_builtPages->size(); ++i)
            if (!QFileInfo::exists(s_root->file((*s_builtPages)[i])))
                *s_problems << QStringLiteral("the build wrote no ") + (*s_builtPages)[i];
        site.Reset();
    }

    // The corpus pages that stand together on the mixed pages, by their
    // place in the corpus.
    static std::vector<std::vector<size_t>> mixedGroups()
    {
        std::vector<size_t> met;
        std::vector<size_t> styled;
        std::vector<size_t> plain;
        for (size_t i = 0; i < s_pages->size(); ++i) {
            const CorpusPage &page = (*s_pages)[i];
            if (!page.checked)
                continue;
            if (std::any_of(std::begin(MixedPages::MetTogether), std::end(MixedPages::MetTogether),
                            [&](const char *end) { return page.path.endsWith(QLatin1String(end)); }))
                met.push_back(i);
            else if (MixedPages::bringsStyleSheet(page))
                styled.push_back(i);
            else
                plain.push_back(i);
        }
        std::vector<std::vector<size_t>> groups;
        if (met.size() == std::size(MixedPages::MetTogether))
            groups.push_back(met);
        const size_t wanted = wholeCorpus() ? MixedPages::WholeGroups : MixedPages::SampleGroups;
        // Every other group a triple: two pages with style sheets of their
        // own beside a page without.
        for (size_t g = 0; g < wanted && g < styled.size() && !plain.empty(); ++g) {
            std::vector<size_t> group{styled[g]};
            if (g % 2 == 1 && styled.size() > 1)
                group.push_back(styled[(g + 1) % styled.size()]);
            group.push_back(plain[(g * plain.size()) / wanted]);
            groups.push_back(group);
        }
        return groups;
    }

    static void buildMixed(const LayoutModel &model, const BuildKind &kind, size_t group)
    {
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope prompterScope{prompter};
        Site site;
        setUpSite(site, model, QStringLiteral("Pagine vere insieme"));
        const QString folder = QString::fromLatin1(model.folder) + QLatin1Char('/') + QString::fromLatin1(kind.folder)
                               + QStringLiteral("-misti-%1").arg(group + 1);
        const QDir siteFolder = siteFolderOf(folder);
        const QString file = folder + QStringLiteral("/home.html");
        const std::vector<size_t> &pages = (*s_groups)[group];
        Page &home = site.PageHome();
        home.setCols(Columns);
        home.setRows(qint16(2 * pages.size() + 2));
        qint16 row = 0;
        const auto nextRow = [&row] { return qint16(Columns * row++); };
        std::vector<std::pair<size_t, const TextObject *>> texts;
        for (const size_t i : pages) {
            const CorpusPage &corpusPage = (*s_pages)[i];
            for (const bool wide : {true, false}) {
                TextObject &text = placeOn<TextObject>(home, boxKey(i, wide), nextRow());
                text.setHTMLEnabled(true);
                text.setText(pastedRtf(corpusPage.typed));
                text.setHor(wide ? WideBox : 1);
                texts.emplace_back(s_boxes->size(), &text);
                s_boxes->push_back({file, boxKey(i, wide), &corpusPage, model.folder, kind.folder, wide});
                s_boxes->back().mixed = true;
            }
            copyPictures(corpusPage, siteFolder);
        }
        for (const int i : {0, 1}) {
            TextObject &text = placeOn<TextObject>(home, MixedPages::lumbraBoxKey(i), nextRow());
            text.setText(MixedPages::ownText(i));
            text.setHor(i == 0 ? WideBox : 1);
            texts.emplace_back(s_boxes->size(), &text);
            s_boxes->push_back({file, MixedPages::lumbraBoxKey(i), nullptr, model.folder, kind.folder, i == 0});
            s_boxes->back().mixed = true;
        }
        *s_builtPages << file;
        build(site, kind, folder, texts);
        for (const BuildContext::Warning &warning : site.BuildWarnings()) {
            if (warning.kind != BuildContext::WarningKind::TypedRulesReachOut)
                continue;
            for (const auto &[box, text] : texts)
                if (warning.object == QStringLiteral("home/") + (*s_boxes)[box].key)
                    (*s_boxes)[box].namedReachingOut = true;
        }
        site.Reset();
    }

    // What browser read of every built page, a few pages a run.
    static const BoxReadings *readingsOf(Browser browser)
    {
        if (!BuiltPageCheck::present(browser))
            return nullptr;
        auto found = s_readings->find(browser);
        if (found == s_readings->end()) {
            const qsizetype refusedBefore = refusedAddresses().size();
            BoxReadings readings;
            for (qsizetype first = 0; first < s_builtPages->size(); first += PagesPerRead) {
                const QString driver = QStringLiteral("driver%1.html").arg(first);
                s_root->write(driver, BuiltPageCheck::driverPage(s_builtPages->mid(first, PagesPerRead),
                                                                 QString::fromUtf8(TypedBoxReadings::CollectScript))
                                          .toUtf8());
                if (!TypedBoxReadings::readInto(readings, s_server->base() + driver, browser))
                    break;
            }
            found = s_readings->emplace(browser, readings).first;
            (*s_refused)[browser] = refusedSince(refusedBefore);
        }
        EXPECT_TRUE(s_problems->isEmpty()) << s_problems->join('\n').toStdString();
        EXPECT_TRUE(found->second.error.isEmpty()) << BuiltPageCheck::nameOf(browser) << ": "
                                                   << found->second.error.toStdString();
        EXPECT_EQ(found->second.boxes.size(), s_boxes->size()) << BuiltPageCheck::nameOf(browser);
        return &found->second;
    }

    // Writes the height the build measured for every box's text, a line a
    // box, that two checks (a quiet machine and a busy one) can be compared
    // by, the builds alone too.
    static bool writeHeights(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write("box\tmeasured\n");
        for (const CorpusBox &corpusBox : *s_boxes)
            file.write(QByteArray(corpusBox.name().c_str()) + '\t' + QByteArray::number(corpusBox.measured) + '\n');
        return file.flush();
    }

    // Writes every box's height and what each browser shows of it and lays
    // out in it, a line a box, that two runs of the check (a quiet machine
    // and a busy one) can be compared by.
    static bool writeReadings(const QString &path, const BoxReadings &chromium, const BoxReadings &firefox)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write("box\tours\tChromium shows\tChromium lays out\tFirefox shows\tFirefox lays out\n");
        for (const CorpusBox &corpusBox : *s_boxes) {
            const BoxReading *inChromium = readingOf(&chromium, corpusBox);
            const BoxReading *inFirefox = readingOf(&firefox, corpusBox);
            const auto number = [](const BoxReading *reading, int BoxReading::*field) {
                return reading ? QByteArray::number(reading->*field) : QByteArray("-");
            };
            file.write(QByteArray(corpusBox.name().c_str()) + '\t' + number(inChromium, &BoxReading::box) + '\t'
                       + number(inChromium, &BoxReading::shownTo) + '\t' + number(inChromium, &BoxReading::content)
                       + '\t' + number(inFirefox, &BoxReading::shownTo) + '\t' + number(inFirefox, &BoxReading::content)
                       + '\n');
        }
        return file.flush();
    }

    // The addresses of other hosts that the browsers were refused, in order.
    static QStringList refusedAddresses()
    {
        QFile file(s_root->file(QStringLiteral("refused.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                              : QStringList();
    }

    // The hosts refused since the first addresses, with their requests.
    static std::map<QString, int> refusedSince(qsizetype first)
    {
        std::map<QString, int> hosts;
        const QStringList addresses = refusedAddresses();
        for (qsizetype i = first; i < addresses.size(); ++i)
            ++hosts[QUrl(addresses[i]).host()];
        return hosts;
    }

    static TestFolder *s_root;
    static QStringList *s_problems;
    static QString *s_whyNot;
    static PhpServer *s_server;
    static std::vector<CorpusPage> *s_pages;
    static std::vector<CorpusBox> *s_boxes;
    static QStringList *s_builtPages;
    static PictureCount *s_pictures;
    static int s_sites;
    static std::map<Browser, BoxReadings> *s_readings;
    // By browser: the other hosts its reading asked, and how often.
    static std::map<Browser, std::map<QString, int>> *s_refused;
    // The corpus pages each mixed page holds.
    static std::vector<std::vector<size_t>> *s_groups;
};

TestFolder *RealPagesInBrowsers::s_root = nullptr;
QStringList *RealPagesInBrowsers::s_problems = nullptr;
QString *RealPagesInBrowsers::s_whyNot = nullptr;
PhpServer *RealPagesInBrowsers::s_server = nullptr;
std::vector<CorpusPage> *RealPagesInBrowsers::s_pages = nullptr;
std::vector<CorpusBox> *RealPagesInBrowsers::s_boxes = nullptr;
QStringList *RealPagesInBrowsers::s_builtPages = nullptr;
PictureCount *RealPagesInBrowsers::s_pictures = nullptr;
int RealPagesInBrowsers::s_sites = 1;
std::map<Browser, BoxReadings> *RealPagesInBrowsers::s_readings = nullptr;
std::map<Browser, std::map<QString, int>> *RealPagesInBrowsers::s_refused = nullptr;
std::vector<std::vector<size_t>> *RealPagesInBrowsers::s_groups = nullptr;

TEST_F(RealPagesInBrowsers, TheCorpusSpansTheGenerators)
{
    // The check is worth its pages only while they come from many makers.
    std::map<QString, int> pagesOf;
    for (const CorpusPage &page : *s_pages)
        ++pagesOf[page.generator];
    const auto checked = std::count_if(s_pages->begin(), s_pages->end(), [](const CorpusPage &page) { return page.checked; });
    std::printf("%zu pages, %td of them checked in this run:\n", s_pages->size(), checked);
    for (const auto &[generator, pages] : pagesOf)
        std::printf("  %-40s %4d\n", qPrintable(generator), pages);
    std::printf("pictures: %d copied beside their page, %d above its folder not copied, %d not in the package; "
                "sites a model and build: %d\n",
                s_pictures->beside, s_pictures->above, s_pictures->absent, s_sites);
    EXPECT_TRUE(s_problems->isEmpty()) << s_problems->join('\n').toStdString();
    EXPECT_GE(pagesOf.size(), size_t(wholeCorpus() ? FewestGeneratorsOfAll : FewestGenerators));
    EXPECT_GE(s_pages->size(), size_t(wholeCorpus() ? FewestPagesOfAll : SamplePages));
}

TEST_F(RealPagesInBrowsers, NoBoxCutsWhatItShowsInEitherBrowser)
{
    for (const Browser browser : {Browser::ChromiumVisitor, Browser::FirefoxVisitor}) {
        const BoxReadings *readings = readingsOf(browser);
        if (!readings) {
            ADD_FAILURE() << BuiltPageCheck::nameOf(browser) << " is not installed";
            continue;
        }
        int cut = 0;
        int deepest = 0;
        for (const CorpusBox &corpusBox : *s_boxes) {
            const BoxReading *box = readingOf(readings, corpusBox);
            if (!box)
                continue;
            if (box->shownTo > box->box) {
                ++cut;
                deepest = std::max(deepest, box->shownTo - box->box);
            }
            EXPECT_LE(box->shownTo, box->box) << BuiltPageCheck::nameOf(browser) << ", " << corpusBox.name()
                                              << ": shows down to " << box->shownTo << " px in " << box->box;
        }
        std::printf("%s: %d of %zu boxes cut, by %d px at the most\n", BuiltPageCheck::nameOf(browser), cut,
                    s_boxes->size(), deepest);
    }
}

// A reading waits on no other host (as long as the network would let it)
// and sends nothing off this machine: each style sheet or script of another
// host that a page names is refused in the browser, which says so.
TEST_F(RealPagesInBrowsers, WhatAPageAsksOfAnotherHostIsRefusedInTheBrowser)
{
    std::set<QString> named;
    for (const CorpusPage &page : *s_pages)
        if (page.checked)
            named.merge(namedHosts(page.typed));
    for (const Browser browser : {Browser::ChromiumVisitor, Browser::FirefoxVisitor}) {
        if (!readingsOf(browser)) {
            ADD_FAILURE() << BuiltPageCheck::nameOf(browser) << " is not installed";
            continue;
        }
        const std::map<QString, int> &refused = (*s_refused)[browser];
        std::printf("%s: requests to other hosts refused:", BuiltPageCheck::nameOf(browser));
        for (const auto &[host, requests] : refused)
            std::printf(" %s %d,", qPrintable(host), requests);
        std::printf(" hosts the pages name: %zu\n", named.size());
        for (const QString &host : named)
            EXPECT_TRUE(refused.count(host)) << BuiltPageCheck::nameOf(browser) << " was not refused " << host.toStdString();
    }
}

// Scripts of the corpus's generators that take a part of the page away once
// it has loaded, by the call that does it and the part's id.  The measure
// runs no script of the text, so a box whose text holds both keeps the
// room of that part.
struct PartTakenAway
{
    const char *script;
    const char *part;
};

const PartTakenAway PartsTakenAway[] = {
    // AsciiDoc removes the empty holder of footnotes (a rule and margins).
    {"asciidoc.install(", "id=\"footnotes\""},
    // Apache's manual moves its quick view to the end of the page's body.
    {"document.body.appendChild(qv)", "id=\"quickview\""},
};

bool scriptTakesAPartAway(const QString &typed)
{
    return std::any_of(std::begin(PartsTakenAway), std::end(PartsTakenAway), [&](const PartTakenAway &taken) {
        return typed.contains(QLatin1String(taken.script)) && typed.contains(QLatin1String(taken.part));
    });
}

TEST_F(RealPagesInBrowsers, NoBoxKeepsMoreThanALineBelowTheTallerBrowser)
{
    const BoxReadings *chromium = readingsOf(Browser::ChromiumVisitor);
    const BoxReadings *firefox = readingsOf(Browser::FirefoxVisitor);
    if (!chromium || !firefox)
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    int largest = 0;
    int firefoxTaller = 0;
    int keepingATakenPart = 0;
    int largestOfATakenPart = 0;
    std::string largestBox;
    for (const CorpusBox &corpusBox : *s_boxes) {
        const BoxReading *inChromium = readingOf(chromium, corpusBox);
        const BoxReading *inFirefox = readingOf(firefox, corpusBox);
        if (!inChromium || !inFirefox)
            continue;
        firefoxTaller += inFirefox->content > inChromium->content ? 1 : 0;
        const int room = inChromium->box - std::max(inChromium->content, inFirefox->content);
        if (room > BlankLine && corpusBox.source && scriptTakesAPartAway(corpusBox.source->typed)) {
            ++keepingATakenPart;
            largestOfATakenPart = std::max(largestOfATakenPart, room);
            continue;
        }
        if (room > largest) {
            largest = room;
            largestBox = corpusBox.name();
        }
        EXPECT_LE(room, BlankLine) << corpusBox.name() << ": ours " << inChromium->box << ", Chromium "
                                   << inChromium->content << ", Firefox " << inFirefox->content;
    }
    std::printf("largest room below the taller browser's content: %d px (%s); Firefox taller in %d of %zu boxes\n",
                largest, largestBox.c_str(), firefoxTaller, s_boxes->size());
    std::printf("boxes keeping the room of a part their text's own script takes away: %d, by %d px at the most\n",
                keepingATakenPart, largestOfATakenPart);
    const QString readingsFile = qEnvironmentVariable("LUMBRA_CORPUS_READINGS");
    if (!readingsFile.isEmpty()) {
        EXPECT_TRUE(writeReadings(readingsFile, *chromium, *firefox)) << "cannot write " << readingsFile.toStdString();
    }
}

// A page that carries a style sheet of its own gives its rules to every box
// of its page: the build's report names each text whose rules reach beyond
// its box, and no other.  The rules of a page that brings only style sheets
// of other files, which the site does not carry, reach nothing.
// A page that carries a style sheet of its own gives its rules to every box
// of its page: the build's report names each text whose rules reach beyond
// its box (a rule for the page's body does), and no text without a style
// sheet of its own.  The rules of a page that brings only style sheets of
// other files, which the site does not carry, reach nothing.
TEST_F(RealPagesInBrowsers, TheReportNamesTheTextsWhoseStyleSheetsReachOtherBoxes)
{
    EXPECT_TRUE(s_problems->isEmpty()) << s_problems->join('\n').toStdString();
    int named = 0;
    int pageWide = 0;
    for (const CorpusBox &corpusBox : *s_boxes) {
        if (!corpusBox.mixed)
            continue;
        named += corpusBox.namedReachingOut ? 1 : 0;
        if (!corpusBox.source || !MixedPages::bringsStyleSheet(*corpusBox.source))
            EXPECT_FALSE(corpusBox.namedReachingOut) << corpusBox.name();
        else if (MixedPages::bringsPageWideRules(*corpusBox.source)) {
            ++pageWide;
            EXPECT_TRUE(corpusBox.namedReachingOut) << corpusBox.name();
        }
    }
    std::printf("mixed pages: %zu a model and build; texts named as reaching outside their box: %d, %d of them with "
                "rules for the whole page\n",
                s_groups->size(), named, pageWide);
    EXPECT_GT(pageWide, 0) << "no mixed page holds a text with rules for the whole page";
}

// A line that cannot wrap (preformatted text, a wide table, a long address)
// leaves every paragraph of its text wrapping at the box's width, and
// scrolls sideways in the box, to its end, rather than being hidden.
TEST_F(RealPagesInBrowsers, EveryParagraphWrapsInItsBoxAndWhatIsWiderScrolls)
{
    for (const Browser browser : {Browser::ChromiumVisitor, Browser::FirefoxVisitor}) {
        const BoxReadings *readings = readingsOf(browser);
        if (!readings) {
            ADD_FAILURE() << BuiltPageCheck::nameOf(browser) << " is not installed";
            continue;
        }
        int hidden = 0;
        int widest = 0;
        for (const CorpusBox &corpusBox : *s_boxes) {
            const BoxReading *box = readingOf(readings, corpusBox);
            if (!box || !corpusBox.source)
                continue;
            hidden += box->paragraphPast > 1 || box->hiddenSideways > 1 ? 1 : 0;
            widest = std::max({widest, box->paragraphPast, box->hiddenSideways});
            EXPECT_LE(box->paragraphPast, 1) << BuiltPageCheck::nameOf(browser) << ", " << corpusBox.name()
                                             << ": a paragraph reaches " << box->paragraphPast
                                             << " px past the box's right edge";
            EXPECT_LE(box->hiddenSideways, 1) << BuiltPageCheck::nameOf(browser) << ", " << corpusBox.name()
                                              << ": shows " << box->hiddenSideways
                                              << " px past the box's right edge where nothing scrolls to it";
        }
        std::printf("%s: %d of %zu boxes hide a part of their lines sideways, by %d px at the most\n",
                    BuiltPageCheck::nameOf(browser), hidden, s_boxes->size(), widest);
    }
}

} // namespace RealPages
