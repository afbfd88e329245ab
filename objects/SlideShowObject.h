#pragma once

#include "ColorValues.h"
#include "PageObjectBase.h"
#include "SlideItem.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class ProjectFileCollector;

// A series of pictures shown one at a time in a framed box, with a
// transition between them, captions and links, a control bar (previous,
// next, play) or automatic playing, and optionally the same show on a
// full-screen page of its own.
//
// The build writes the show's pictures, fitted to its frame, into a folder
// named by the page's and the object's key ("home_6_01"), and those of the
// full-screen show into "ss_" and that name, beside the full-screen page
// "ss_home_6_01.html".  Each folder is emptied first, so that slides taken
// out since the last build are not published.  The markup and the pictures
// come from SlideShowBuilder; the site script "engine.js" plays the show.
class SlideShowObject : public PageObjectBase
{
public:
    static constexpr qint32 TypeCode = ObjKind::SlideShow;
    // The ranges the slide-show editor offers, and a new object's values.
    static constexpr qint16 MaxBorderWidth = 65;
    static constexpr qint16 DefaultBorderWidth = 5;
    static constexpr Colour DefaultColor = 0xE0E0E0;
    static constexpr qint16 MinSize = 10;
    static constexpr qint16 MaxWidth = 762;
    static constexpr qint16 MaxHeight = 1280;
    static constexpr qint16 DefaultWidth = 640;
    static constexpr qint16 DefaultHeight = 480;
    static constexpr qint16 MinAutoDelay = 2;
    static constexpr qint16 MaxAutoDelay = 60;
    static constexpr qint16 DefaultAutoDelay = 5;
    // The frame around the picture area: a 1-pixel inset and outset border
    // on each side; the control bar under it.
    static constexpr qint16 FrameBorders = 4;
    static constexpr qint16 ControlBarHeight = 25;
    // The screen the full-screen show is sized for.
    static constexpr qint16 FullScreenWidth = 800;
    static constexpr qint16 FullScreenHeight = 600;

    using Slides = std::vector<std::unique_ptr<SlideItem>>;

    SlideShowObject();

    // The slides in showing order.
    const Slides &ListItem() const { return m_slides; }
    Slides &ListItem() { return m_slides; }
    // The width of the band around the picture area, 0 for none ("Margine
    // laterale"); its colour ("Colore esterno") and the picture area's
    // background ("Colore interno").
    qint16 BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(qint16 borderWidth) { m_borderWidth = borderWidth; }
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour) { m_backColor = colour; }
    Colour ForeColor() const { return m_foreColor; }
    void setForeColor(Colour colour) { m_foreColor = colour; }
    // The largest outer size of the frame in pixels.
    qint16 Width() const { return m_width; }
    void setWidth(qint16 width) { m_width = width; }
    qint16 Height() const { return m_height; }
    void setHeight(qint16 height) { m_height = height; }
    // The transition, 0 to 48 (SlideShowBuilder::GetEffectFilter).
    qint16 Effect() const { return m_effect; }
    void setEffect(qint16 effect) { m_effect = effect; }
    // Seconds between pictures while playing.
    qint16 AutoDelay() const { return m_autoDelay; }
    void setAutoDelay(qint16 autoDelay) { m_autoDelay = autoDelay; }
    // Also a full-screen page, and a button for it on the control bar.
    bool EnableFullScreen() const { return m_enableFullScreen; }
    void setEnableFullScreen(bool enableFullScreen) { m_enableFullScreen = enableFullScreen; }
    // The full-screen page is built exactly when it is enabled.
    bool ShowsFullScreen() const override { return m_enableFullScreen; }
    // Plays as soon as the first picture has loaded, with no control bar.
    bool AutoStart() const { return m_autoStart; }
    void setAutoStart(bool autoStart) { m_autoStart = autoStart; }

    // The picture area's size.
    struct Area
    {
        qint16 width;
        qint16 height;
        bool operator==(const Area &) const = default;
    };
    // In a box objectWidth pixels wide: the frame as wide as the box allows,
    // its height in the proportions of Width and Height, less the band and
    // the borders, at least one pixel each way.  Throws AppError: InvalidCall for a Width or Height of 0
    // or below, Overflow past 16 bits.
    [[nodiscard]] Area PictureArea(qint16 objectWidth) const;
    // On a screen of 800 x 600 with room for the control bar.
    [[nodiscard]] Area FullScreenArea() const;

    // The folders and the page the build writes, relative to the site.
    [[nodiscard]] QString Folder() const;
    [[nodiscard]] QString FullScreenFolder() const;
    [[nodiscard]] QString FullScreenPage() const;

    // Each slide's picture and link's file, in slide order.
    void ClaimWebNames(BuildContext &context) const override;
    // Each slide's picture and link's file go into the group folder.
    void GroupFile(ProjectFileCollector &collector) override;
    // The pages the slides' links name.
    QStringList NamedPageKeys() const override;

protected:
    // Without slides: False, nothing changed.  Otherwise the show in the
    // page and, when enabled, the full-screen page; True.  A folder that
    // cannot be created gives False, its warning in the build's notices.  A
    // slide that cannot be loaded is left out of the show, with a warning.
    bool BuildContent(BuildContext &context) override;
    void CopyOwnProperties(const PageObject &source) override;
    // The slide count (16-bit) and records, BorderWidth, BackColor,
    // ForeColor (32-bit), Width, Height, Effect, AutoDelay,
    // EnableFullScreen, AutoStart; the previous layout holds a file name
    // alone for each slide.
    void PutOwnFields(ByteWriter &file) const override;
    void GetOwnFields(ByteReader &file) override;
    void GetOwnFields_v3(ByteReader &file) override;

private:
    void GetSettings(ByteReader &file);
    // Creates the folder, or empties it when it is there; false when it
    // cannot be created.
    static bool PrepareFolder(BuildContext &context, const QString &folder);
    void RemoveFullScreenShow(BuildContext &context) const;
    static QString FullScreenPageText(const QString &show);

    Slides m_slides;
    qint16 m_borderWidth = DefaultBorderWidth;
    Colour m_backColor = DefaultColor;
    Colour m_foreColor = DefaultColor;
    qint16 m_width = DefaultWidth;
    qint16 m_height = DefaultHeight;
    qint16 m_effect = 0;
    qint16 m_autoDelay = DefaultAutoDelay;
    bool m_enableFullScreen = false;
    bool m_autoStart = false;
};
