/*
 * Writes the style rules of the sub-menu column, copies its pictures into the build, and stores,
 * reads and resets its settings. Build_CSS() joins Rules(), made of itemRule() and hoverRule(),
 * with copyPictures(); Rules() by itself touches nothing outside. PutInFile() and GetFromFile()
 * tell fields apart only by position, so a change to one needs the same change in the other.
 * LoadSettings() looks at m_custom first, so that flag has to be right before it is called.
 */
#include "SubMenuStyle.h"

#include "BuildContext.h"
#include "AppError.h"
#include "AppFolders.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FontRecord.h"
#include "ImageSurface.h"
#include "ModelSettings.h"
#include "ProjectString.h"
#include "StringRoutines.h"
#include "StyleText.h"


namespace {

// The section that every read in LoadSettings() uses.
const QString Section = QStringLiteral("Sub Menu");


} // namespace

QString SubMenuStyle::Build_CSS(BuildContext &context) const
{
    if (!m_enabled)
        return {};
    const QString css = Rules();
    copyPictures(context);
    return css;
}

QString SubMenuStyle::Rules() const
{
    // The hover rule has to stay last: "a.subMenu:visited" and "a.subMenu:hover" weigh the same in
    // the cascade, so on a visited link the later one wins.
    return QStringLiteral(".subMenu, a.subMenu:visited, a.subMenu:active") + CRLF + itemRule() + CRLF
           + QStringLiteral("a.subMenu:hover") + CRLF + hoverRule() + CRLF;
}

// Each item is a block of the set width, one under the other: its
// background, padding and line are the row's, and the rows never overlap.
QString SubMenuStyle::itemRule() const
{
    // A line width of 0 gives "0px solid", which draws no line.
    QString rule = QStringLiteral("{font: ") + CssFontShorthand(m_font) + QStringLiteral("; color:")
                   + ColorToHTML(m_fontColor) + QStringLiteral("; border-bottom: ") + QString::number(m_lineWidth)
                   + QStringLiteral("px solid ") + ColorToHTML(m_lineColor)
                   + QStringLiteral("; display:block; width:120px; padding-bottom: 3px; padding-top: 3px; "
                                    "text-decoration: none;");
    // With NoColor the declaration is left out, so whatever lies behind the item shows through.
    if (m_backColor != NoColor)
        rule += QStringLiteral("background-color: ") + ColorToHTML(m_backColor) + QLatin1Char(';');
    return rule + QLatin1Char('}');
}

QString SubMenuStyle::hoverRule() const
{
    QString rule = QStringLiteral("{color: ") + ColorToHTML(m_fontOverColor) + QStringLiteral("; ");
    // Without a hover background the item keeps the one from itemRule(), whose selector matches a
    // hovered link too.
    if (m_backOverColor != NoColor)
        rule += QStringLiteral("background-color: ") + ColorToHTML(m_backOverColor) + QStringLiteral("; ");
    return rule + QLatin1Char('}');
}

void SubMenuStyle::copyPictures(BuildContext &context) const
{
    // The column shows the bullet under one fixed name, whatever its own.
    // A failed copy is recorded; the rules are written all the same.
    if (!m_bullet.isEmpty()) {
        // Tried before copying, so an unreadable bullet gives a warning with the reason and no
        // copy. BulletShown() asks the same question, which keeps the pages in step with this.
        if (const int error = context.pictureReadError(m_bullet); error != ImageSurface::NoError)
            context.addWarning(BuildContext::WarningKind::Bullet, m_bullet, AppError(error).reason());
        else
            context.copyAs(m_bullet, QStringLiteral("images/sub_menu.gif"), BuildContext::WarningKind::Bullet);
    }
    // The separator is copied whether or not a bullet is set.
    context.copyAs(AppFolders::programResource(QStringLiteral("mnuline.gif")), QStringLiteral("images/mnuline.gif"));
}

bool SubMenuStyle::BulletShown(const BuildContext &context) const
{
    return !m_bullet.isEmpty() && context.pictureReadError(m_bullet) == ImageSurface::NoError;
}

void SubMenuStyle::CopyProperties(const SubMenuStyle &source)
{
    *this = source;
}

void SubMenuStyle::PutInFile(ByteWriter &file) const
{
    file.writeBool16(m_enabled);
    file.writeBool16(m_custom);
    file.writeInt16(m_lineWidth);
    file.writeUInt32(m_lineColor);
    file.writeUInt32(m_backColor);
    file.writeUInt32(m_backOverColor);
    file.writeUInt32(m_fontColor);
    file.writeUInt32(m_fontOverColor);
    PutFontRecord(file, m_font);
    PutString(file, m_bullet);
}

void SubMenuStyle::GetFromFile(ByteReader &file)
{
    m_enabled = file.readBool16();
    m_custom = file.readBool16();
    m_lineWidth = file.readInt16();
    m_lineColor = file.readUInt32();
    m_backColor = file.readUInt32();
    m_backOverColor = file.readUInt32();
    m_fontColor = file.readUInt32();
    m_fontOverColor = file.readUInt32();
    GetFontRecord(file, m_font);
    GetString(file, m_bullet);
}

void SubMenuStyle::LoadSettings(const QString &settingsFile)
{
    // Returning before the first read keeps the user's font and bullet as well as the colours.
    if (m_custom)
        return;
    m_lineWidth = ReadIniWholeNumber(Section, QStringLiteral("LineWid"), QStringLiteral("1"), 1, settingsFile);
    // The default given here, "#AAAAAA", is darker than the 0xC0C0C0 a new object starts with.
    m_lineColor = ReadIniColour(Section, QStringLiteral("LineCol"), QStringLiteral("#AAAAAA"), 7, settingsFile);
    m_backColor = ReadIniColour(Section, QStringLiteral("BackCol"), QString(), 7, settingsFile);
    m_backOverColor = ReadIniColour(Section, QStringLiteral("BackOverCol"), QStringLiteral("#000000"), 7, settingsFile);
    m_fontColor = ReadIniColour(Section, QStringLiteral("FntCol"), QStringLiteral("#000000"), 7, settingsFile);
    m_fontOverColor = ReadIniColour(Section, QStringLiteral("FntOverCol"), QStringLiteral("#FFFFFF"), 7, settingsFile);
    ReadIniFont(Section, settingsFile, m_font);
    // Has to follow ReadIniFont(): whatever that left in these two flags, the model's items start
    // upright and not bold.
    m_font.bold = false;
    m_font.italic = false;
    // No bullet is read from the settings, so taking a model's defaults drops the one set before.
    m_bullet.clear();
}
