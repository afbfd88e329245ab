#pragma once

#include "PageObjectBase.h"

#include <QString>
#include <QtGlobal>

class ProjectFileCollector;

// A video or a sound on a page: the build copies the media file into the
// site's "images" folder under its web name and writes a player for it (a
// QuickTime object for "mov" and "qt", an embed element for the rest),
// scaled down to the width the object's box offers.  A sound's player is
// its control bar, or nothing visible at all.  A format current browsers
// play gets their own video or audio element around that player; any other
// format is named in the build report, since no current browser shows it.
class VideoObject : public PageObjectBase
{
public:
    static constexpr qint32 TypeCode = ObjKind::Video;
    // The sizes the editor offers, and a new object's.
    static constexpr qint16 MinSize = 1;
    static constexpr qint16 MaxSize = 800;
    static constexpr qint16 DefaultSize = 150;
    // The height of a sound's control bar.
    static constexpr qint16 SoundBarHeight = 45;

    VideoObject();

    // The media file's full path on the user's machine; "" for none.
    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // The player's wanted size in pixels.
    qint16 Width() const { return m_width; }
    void setWidth(qint16 width) { m_width = width; }
    qint16 Height() const { return m_height; }
    void setHeight(qint16 height) { m_height = height; }
    // Play again from the start at the end ("Riavvia al termine").
    bool DoLoop() const { return m_doLoop; }
    void setDoLoop(bool doLoop) { m_doLoop = doLoop; }
    // Show the player's control bar ("Visualizza barra controlli").
    bool ShowControls() const { return m_showControls; }
    void setShowControls(bool showControls) { m_showControls = showControls; }

    // The media file's web name.
    void ClaimWebNames(BuildContext &context) const override;
    // The media file goes into the group folder; FileName names the copy.
    void GroupFile(ProjectFileCollector &collector) override;

    // Whether a name's extension is one of a sound file ("wav", "mp3",
    // "wma", "mid", "m4a", "ogg", "oga"), in any case.
    static bool IsSound(const QString &name);
    // Refuses (AppError) a file whose web name has none of the extensions
    // the editor offers: the videos "avi", "wmv", "mpg", "mp2", "mpa",
    // "mov", "qt", "mp4", "m4v", "webm", "ogv" and the sounds.
    static void CheckMediaFile(const QString &sourcePath);

protected:
    // Without FileName: no markup and False, Height_Content as it was.
    // Otherwise the player, fitted to the box (a sound: the control bar's
    // height, or 0 and a hidden player), and True; a file of another kind
    // or one that cannot be copied gives the error box (at least at the
    // player's height) instead, a warning, and False.
    bool BuildContent(BuildContext &context) override;
    void CopyOwnProperties(const PageObject &source) override;
    // DoLoop, ShowControls (16-bit Booleans), FileName (string), Width,
    // Height (16-bit, clamped to the editor's range); the previous layout
    // holds the same fields.
    void PutOwnFields(ByteWriter &file) const override;
    void GetOwnFields(ByteReader &file) override;
    void GetOwnFields_v3(ByteReader &file) override;

private:
    QString m_fileName;
    qint16 m_width = DefaultSize;
    qint16 m_height = DefaultSize;
    bool m_doLoop = true;
    bool m_showControls = false;
};
