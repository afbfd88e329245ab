#pragma once

#include "MediaEditor.h"
#include "VideoObject.h"

class QCheckBox;

// The editor of a video or a sound on a page: its file, its width and
// height, whether it plays again at the end ("Riavvia al termine") and
// whether the player shows its control bar ("Visualizza barra controlli"),
// and the preview (MediaEditor), which plays the file.  A video taken gives
// the object the size its header tells, where it is of a format browsers
// play.  The preview of a sound disables the height, which a sound's
// player does not use: its height is the control bar's 45 pixels, or 0
// without the bar.  The two options refresh a preview that is shown.  The
// object has content when it names a file.
class VideoEditor : public MediaEditor
{
    Q_OBJECT
public:
    VideoEditor(Site &site, QWidget *parent);

    QCheckBox &loopBox() const { return *m_loop; }
    QCheckBox &controlsBox() const { return *m_controls; }

protected:
    std::unique_ptr<PageObject> NewObject() const override;
    void LoadControls() override;
    bool StoreControls() override;

    // A video or a sound as the build asks, and that starts as one
    // (MediaFileJudge).
    int FileRefusal(const QString &file) const override;
    // A video's size in the formats browsers play (VideoFrameSize); a
    // sound has none.
    std::optional<QSize> OwnSize(const QString &file) const override;

    // The player, centred, at the preview's width.
    QString PreviewSnippet(const QString &file) const override;
    QString PreviewKind(const QString &file) const override;
    int PlayerHeight(const QString &file) const override;
    // The file at the player's size, looping and with its bar as ticked.
    std::optional<PreviewPlayer::Media> PreviewMedia(const QString &file) const override;
    // Lets the window show the option just clicked before the page is made.
    void BeforePreview() override;
    // The height is the user's for a video, not for a sound.
    void PreviewBuilding(const QString &file) override;

private:
    VideoObject &copy() const { return static_cast<VideoObject &>(workingCopy()); }
    void optionClicked();

    QCheckBox *m_loop;
    QCheckBox *m_controls;
};
