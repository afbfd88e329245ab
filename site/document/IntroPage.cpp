/*
 * Writes the site's index.html, the entry page that leads on to home.html, and keeps its settings
 * in the project file. The page is either a bare redirect, when m_default is set, or a full page
 * with sound, a picture or other media, and language flags. ClaimWebNames and setTransitionStyle
 * come before a build: they compare the names and the style with those last built and raise
 * m_reBuild on a difference, and Build_HTML then records both as built. A picture that cannot be
 * loaded, or a file no browser plays, becomes a warning in the build context and the page is still
 * written.
 */
#include "IntroPage.h"

#include "AppError.h"
#include "BuildContext.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "ErrorLog.h"
#include "GifWriter.h"
#include "HtmlRoutines.h"
#include "ImageSurface.h"
#include "PathRoutines.h"
#include "PluginAddresses.h"
#include "ProjectString.h"
#include "SiteAddress.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <QFileInfo>
#include <QImageWriter>


namespace {

constexpr int SaveQuality = 80;
// "Home Page", the home page's name where the site names it.
constexpr int HomePageText = 3004;
// What a flag's picture says it is for.
const QString FlagAlt = QStringLiteral("Select a language");

// Saves image in the format its name's extension names.  Qt cannot write
// GIF, so GIF goes through our own writer.  False when it was not written.
bool SavePicture(const QImage &image, const QString &path)
{
    // The GIF writer reports failure by throwing, QImageWriter by its result; both come out of
    // here as a plain false.
    if (GetFileExt(path) == QLatin1String("gif")) {
        try {
            GifWriter::save(image, path);
            return true;
        } catch (const AppError &) {
            return false;
        }
    }
    QImageWriter writer(path);
    writer.setQuality(SaveQuality);
    return writer.write(image);
}

} // namespace

// Shrinks a picture to width in proportion and never enlarges it: 800 by 600 at width 400 becomes
// 400 by 300, while 300 by 200 stays as it is. A width of zero or less means no limit.
QSize IntroPage::ShownPictureSize(QSize picture, int width)
{
    if (width <= 0 || picture.width() <= width)
        return picture;
    // The product is taken in 64 bits, as two large ints could overflow. Division rounds down, so
    // 1000 by 5 at width 100 would get height 0; the floor of 1 keeps the picture drawable.
    const qint64 height = static_cast<qint64>(picture.height()) * width / picture.width();
    return {width, static_cast<int>(qMax<qint64>(height, 1))};
}

// Goes by the extension alone, without opening the file. MediaMarkup uses it to choose between a
// picture and a player, and HasBrowserPlayer must make the same choice.
bool IntroPage::IsPictureFile(const QString &fileName)
{
    const QString extension = GetFileExt(fileName);
    return extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")
           || extension == QLatin1String("gif") || extension == QLatin1String("png");
}

// Guards the two language arrays for the public accessors: an index outside 0 to LanguageCount - 1
// throws instead of reading past the end. The loops in this class stay in range by themselves and
// index directly.
int IntroPage::CheckedLanguage(int language)
{
    if (language < 0 || language >= LanguageCount)
        throw AppError(AppError::SubscriptOutOfRange);
    return language;
}

bool IntroPage::LangEnabled(int language) const
{
    return m_langEnabled[CheckedLanguage(language)];
}

void IntroPage::setLangEnabled(int language, bool enabled)
{
    m_langEnabled[CheckedLanguage(language)] = enabled;
}

const QString &IntroPage::LangFile(int language) const
{
    return m_langFile[CheckedLanguage(language)];
}

void IntroPage::setLangFile(int language, const QString &file)
{
    m_langFile[CheckedLanguage(language)] = file;
}

// Assigns the whole object rather than a chosen list of fields, unlike classPage::CopyProperties.
void IntroPage::CopyProperties(const IntroPage &source)
{
    *this = source;
}

// The fields are written without names, so their order and widths are the format: a change here
// needs the same change in GetFromFile, and makes files saved earlier unreadable by the new order.
void IntroPage::PutInFile(ByteWriter &file) const
{
    file.writeBool16(m_default);
    file.writeUInt32(m_color);
    PutString(file, m_fileName);
    file.writeInt16(m_time);
    file.writeInt16(m_width);
    file.writeInt16(m_height);
    PutString(file, m_sound);
    file.writeBool16(m_doLoop);
    // Languages that are switched off are written too, which keeps the record's layout the same
    // and remembers their flag files.
    for (int language = 0; language < LanguageCount; ++language) {
        file.writeBool16(m_langEnabled[language]);
        PutString(file, m_langFile[language]);
    }
}

// Reads in exactly the order PutInFile writes. The values are taken as they come, without a range
// check, so code using the width or the time must cope with zero and negative numbers.
void IntroPage::GetFromFile(ByteReader &file)
{
    m_default = file.readBool16();
    m_color = file.readUInt32();
    GetString(file, m_fileName);
    m_time = file.readInt16();
    m_width = file.readInt16();
    m_height = file.readInt16();
    GetString(file, m_sound);
    m_doLoop = file.readBool16();
    for (int language = 0; language < LanguageCount; ++language) {
        m_langEnabled[language] = file.readBool16();
        GetString(file, m_langFile[language]);
    }
}

// Copies the sound into "res" and returns the markup that plays it. Build_HTML calls it only when
// a sound is set.
QString IntroPage::SoundTag(BuildContext &context) const
{
    const QString copied =
        context.copyIntoSite(m_sound, QStringLiteral("res"), BuildContext::WarningKind::IntroFile);
    // For bgsound a loop of -1 means without end; leaving the attribute out plays the sound once.
    const QString tag = QStringLiteral("<bgsound src=\"") + copied + QLatin1Char('"')
                        + (m_doLoop ? QStringLiteral(" loop=\"-1\"") : QString()) + QLatin1Char('>');
    if (!IsBrowserSound(copied)) {
        context.addWarning(BuildContext::WarningKind::NoBrowserPlays, m_sound,
                           BuildContext::NoBrowserPlaysReason(false));
        // An audio element would be of no use for such a sound, so the old tag goes out alone, and
        // the warning tells the author.
        return tag;
    }
    // Current browsers know no background sound but play a hidden audio
    // element; the old tag stays inside it for those that know one.
    return QStringLiteral("<audio src=\"") + copied + QStringLiteral("\" autoplay")
           + (m_doLoop ? QStringLiteral(" loop") : QString()) + QLatin1Char('>') + CRLF + tag + CRLF
           + QStringLiteral("</audio>");
}

// Names the movie twice, in the object element and in the embed element nested inside it, because
// browsers differed in which of the two they understood. Both must carry the same address and
// size.
QString IntroPage::FlashMarkup(const QString &name) const
{
    const QString width = QString::number(m_width);
    const QString height = QString::number(m_height);
    const QStringList lines{
        QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"")
            + QLatin1String(PluginAddresses::FlashCodebase) + QStringLiteral("#version=6,0,0,0\" width = \"") + width
            + QStringLiteral("\" height = \"") + height + QStringLiteral("\" id=\"movie\" align=\"absmiddle\">"),
        QStringLiteral("<param name=\"menu\" value=\"false\">"),
        QStringLiteral("<param name=\"movie\" value=\"") + name + QStringLiteral("\">"),
        QStringLiteral("<param name=\"quality\" value=\"high\">"),
        QStringLiteral("<param name=\"wmode\" value=\"opaque\">"),
        QStringLiteral("<embed type=\"application/x-shockwave-flash\" pluginspage=\"")
            + QLatin1String(PluginAddresses::FlashPluginsPage) + QStringLiteral("\"width = \"") + width
            + QStringLiteral("\" height = \"") + height + QStringLiteral("\" src=\"") + name
            + QStringLiteral("\" quality=\"high\" swLiveConnect=\"true\" allowScriptAccess=\"samedomain\" name=\"movie\" "
                             "align=\"absmiddle\" menu=\"false\">"),
        QStringLiteral("</embed>"),
        QStringLiteral("</object>"),
    };
    return lines.join(CRLF) + CRLF;
}

// Returns the picture as a link to home.html. The file is copied unchanged when it can be shown as
// it is, and written anew when it must shrink or was turned on loading; if it cannot be loaded, a
// text link takes its place.
QString IntroPage::PictureMarkup(BuildContext &context) const
{
    ImageSurface surface;
    if (const int error = LoadedPicture(surface, context); error != ImageSurface::NoError) {
        WriteLog(QStringLiteral("PageIntro_Build_HTML: Load ") + m_fileName + QStringLiteral(" (")
                 + QString::number(error) + QLatin1Char(')'));
        // Nothing of it goes into the page: the build report tells the
        // author.  Its link stays, so that the page still leads on.
        context.addWarning(BuildContext::WarningKind::IntroFile, m_fileName, AppError(error).reason());
        return QStringLiteral("<a href=\"home.html\">") + GetResText(HomePageText) + QStringLiteral("</a>") + CRLF;
    }
    QString relative;
    const QSize own(surface.PictureWidth(), surface.PictureHeight());
    // Only the width limits the picture; its height follows from the proportions, and m_height
    // plays no part here.
    const QSize shown = ShownPictureSize(own, m_width);
    const int width = shown.width();
    const int height = shown.height();
    // A photo its orientation tag turns is written upright, never copied.
    if (shown != own || surface.LoadedTurned()) {
        // The same naming call that ClaimWebNames makes for this file, so the name written here is
        // among those it compares.
        relative = QStringLiteral("images/") + context.webNameFor(m_fileName);
        // The size is already in proportion, so ignoring the aspect ratio distorts nothing and
        // gives exactly the width and height the tag states.
        const QImage resized =
            surface.image().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!SavePicture(resized, context.outputPath(relative))) {
            WriteLog(QStringLiteral("PageIntro_Build_HTML: Save ") + m_fileName + QStringLiteral(" (")
                     + QString::number(AppError::PathFileAccessError) + QLatin1Char(')'));
            context.addWarning(BuildContext::WarningKind::IntroFile, m_fileName,
                               AppError(AppError::PathFileAccessError).reason());
        }
    } else {
        relative = context.copyIntoSite(m_fileName, QStringLiteral("images"), BuildContext::WarningKind::IntroFile);
    }
    return QStringLiteral("<a href=\"home.html\"><img src=\"") + relative + QStringLiteral("\" width=\"")
           + QString::number(width) + QStringLiteral("\" height=\"") + QString::number(height)
           + QStringLiteral("\" border=\"0\" galleryimg=\"no\"></a>") + CRLF;
}

// Brings two kinds of failure down to one error number: a load that is refused gives the surface's
// own error, and a picture that loads but fails when its image is asked for gives the number of
// the exception. NoError means the size and the image can both be used.
int IntroPage::LoadedPicture(ImageSurface &surface, const BuildContext &context) const
{
    if (!context.loadPicture(surface, m_fileName))
        return surface.FXError();
    try {
        // A picture copied as it is must be one all through.
        surface.image();
    } catch (const AppError &e) {
        return e.number();
    }
    return ImageSurface::NoError;
}

// Chooses the markup by kind of file: pictures first, then Flash, then whatever a media player may
// take. Pictures leave before the copy below, because PictureMarkup decides for itself whether to
// copy or to write anew.
QString IntroPage::MediaMarkup(BuildContext &context) const
{
    // An intro page without a file shows just its flags.
    if (m_fileName.isEmpty())
        return {};
    if (IsPictureFile(m_fileName))
        return PictureMarkup(context);
    const QString copied =
        context.copyIntoSite(m_fileName, QStringLiteral("images"), BuildContext::WarningKind::IntroFile);
    // Flash is always reported as something no browser plays, yet its markup is still written.
    if (GetFileExt(m_fileName) == QLatin1String("swf")) {
        context.addWarning(BuildContext::WarningKind::NoBrowserPlays, m_fileName,
                           BuildContext::NoBrowserPlaysReason(true));
        return FlashMarkup(copied);
    }
    if (!IsBrowserMedia(copied))
        context.addWarning(BuildContext::WarningKind::NoBrowserPlays, m_fileName,
                           BuildContext::NoBrowserPlaysReason(false));
    return GetMediaHTML(copied, m_width, m_height, false, false);
}

// Tells whether the page holds a player that the site script may have to start. It must agree with
// what SoundTag and MediaMarkup write; a picture counts for nothing, and neither does an empty
// name.
bool IntroPage::HasBrowserPlayer() const
{
    return (!m_sound.isEmpty() && IsBrowserSound(m_sound))
           || (!m_fileName.isEmpty() && !IsPictureFile(m_fileName) && IsBrowserMedia(m_fileName));
}

QString IntroPage::LanguageFlags(BuildContext &context) const
{
    QString flags;
    for (int language = 0; language < LanguageCount; ++language) {
        if (!m_langEnabled[language])
            continue;
        // Language 0 is the site's own home page; the others have folders of their own, so
        // language 2 leads to "lang2/index.html".
        const QString target =
            language == 0 ? QStringLiteral("home.html") : QStringLiteral("lang%1/index.html").arg(language);
        if (language > 0)
            flags += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
        flags += QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + FlagMarkup(language, context)
                 + QStringLiteral("</a>");
    }
    return flags;
}

// Gives what stands inside a flag's link: the picture, or a text when it could not be copied. The
// result is never empty, as an empty link could not be clicked.
QString IntroPage::FlagMarkup(int language, BuildContext &context) const
{
    const QString &file = m_langFile[language];
    const BuildContext::Copy flag =
        context.copyPictureIntoSite(file, QStringLiteral("images"), BuildContext::WarningKind::IntroFile);
    if (!flag.error)
        return QStringLiteral("<img src=\"") + flag.relative + QStringLiteral("\" border=\"0\" alt=\"") + FlagAlt
               + QStringLiteral("\">");
    // No broken picture: the build report tells the author why it is
    // missing, and the link stays, named as flags are named (italiano.gif).
    const QString name = QFileInfo(GetFileName(file)).completeBaseName();
    // A file name may hold characters such as "&" that mean something in HTML, so it is encoded; a
    // flag without a file name falls back on the general text.
    return name.isEmpty() ? FlagAlt : HTMLEncoded(name);
}

// Asks for the web names of the files this page uses, before anything is built, and marks the page
// for rebuilding if they differ from those in the last built page. Call it before Build_HTML,
// which records the claimed names as built.
void IntroPage::ClaimWebNames(BuildContext &context)
{
    // Marks where this page's claims begin, so that names claimed earlier by others stay out of
    // the comparison.
    const qsizetype before = context.claimedCount();
    // A plain redirect uses no files and claims nothing. Switching from a full page to a redirect
    // thus shows up as a changed list.
    if (!m_default) {
        if (!m_sound.isEmpty())
            context.webNameFor(m_sound);
        if (!m_fileName.isEmpty())
            context.webNameFor(m_fileName);
        for (int language = 0; language < LanguageCount; ++language) {
            if (m_langEnabled[language])
                context.webNameFor(m_langFile[language]);
        }
    }
    m_claimedWebNames = context.claimedSince(before);
    // The flag is only raised here: equal names must not cancel a rebuild that something else
    // asked for.
    if (m_claimedWebNames != m_builtWebNames)
        m_reBuild = true;
}

// Puts the page together in the order the browser reads it and writes it to the output folder
// itself, which is why its links need no "../".
void IntroPage::Build_HTML(BuildContext &context)
{
    QString page = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">") + CRLF
                   + QStringLiteral("<html>") + CRLF + QStringLiteral("<head>") + CRLF + m_transitionStyle;
    if (m_default) {
        page += QStringLiteral("<meta http-equiv=\"refresh\" content=\"0; url=home.html\">") + CRLF
                + QStringLiteral("</head>");
    } else {
        // The site's style sheet gives the page the site's scroll bars.
        page += SiteAddress::StyleSheetLink(QString()) + CRLF;
        // The time is in seconds; with zero or less the page waits for the visitor to follow a
        // link.
        if (m_time > 0)
            page += QStringLiteral("<meta http-equiv=\"refresh\" content=\"") + QString::number(m_time)
                    + QStringLiteral("; url=home.html\">") + CRLF;
        if (!m_sound.isEmpty())
            page += SoundTag(context);
        page += QStringLiteral("</head>") + CRLF + QStringLiteral("<body bgcolor=\"") + ColorToHTML(m_color)
                + QStringLiteral("\">") + CRLF
                + QStringLiteral(
                      "<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" width=\"100%\" height=\"100%\">")
                + CRLF + QStringLiteral("  <tr>") + CRLF
                + QStringLiteral("    <td width=\"100%\" align=\"center\">") + CRLF;
        page += MediaMarkup(context);
        page += QStringLiteral("<br><br>") + CRLF;
        page += LanguageFlags(context);
        page += QStringLiteral("    </td>") + CRLF + QStringLiteral("  </tr>") + CRLF + QStringLiteral("</table>")
                + CRLF;
        // The site script starts a player the browser held back at the
        // visitor's first click or key.
        if (HasBrowserPlayer())
            page += QStringLiteral("<script type=\"text/javascript\" src=\"res/engine.js\"></script>") + CRLF;
        page += QStringLiteral("</body>");
    }
    page += CRLF + QStringLiteral("</html>");
    context.writeTextFile(QStringLiteral("index.html"), page);
    // Both are recorded after the file has been written, as the state that the next ClaimWebNames
    // and setTransitionStyle compare with.
    m_builtWebNames = m_claimedWebNames;
    m_builtTransitionStyle = m_transitionStyle;
    // Only a Test clears the flag. A build made elsewhere leaves the Test folder as it was, so the
    // next Test must still build the page.
    if (context.isTest())
        m_reBuild = false;
}

// Compares with the style last built, not the one set before, so setting the same style twice
// without a build still asks for a rebuild if it is new. Going back to the built style does not
// lower a flag already raised.
void IntroPage::setTransitionStyle(const QString &style)
{
    m_transitionStyle = style;
    if (m_transitionStyle != m_builtTransitionStyle)
        m_reBuild = true;
}
