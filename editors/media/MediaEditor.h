#pragma once

#include "MediaPreview.h"
#include "ObjectEditor.h"
#include "PathBox.h"
#include "PreviewPlayer.h"

#include <QSize>
#include <QString>

#include <optional>

class MediaPlaceholder;
class NumberBox;
class PreviewView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the Flash and the video editor share: a file box, filled by its
// "..." button or by a typed path taken as a chosen one, the width and height of the object on the
// page (1 to 800 pixels, the width no more than its box leaves), and the
// preview, switched on with "Anteprima".
//
// A file, chosen or typed, is judged before it is taken (FileRefusal): one
// refused is named in a message that says why (ErrorWords::FileNotLoaded)
// and the file before stays.  A file taken whose header tells its own size
// (OwnSize) gives the object that size, brought within the editors'
// largest and the width the box leaves, its shape kept.
//
// The preview exists only while "Anteprima" is ticked and the file box
// names a file that can be read: then the editor writes the program's blank
// page with the player of the file inserted after "<body>" as the preview
// page of the private preview folder, and the preview view opens it (a page
// that cannot be written shows the view's error page).  The view plays no
// media itself: a player (PreviewPlayer) plays a video or a sound over the
// page at the player's place and size, and where there is none (Flash), or
// the file cannot be played, a framed box there names the kind and the
// file.  Otherwise the view goes back to the blank page and is hidden.
// Choosing or typing a file, emptying the box (Backspace or Delete) and
// ticking "Anteprima" show the preview anew.
//
// An editor derives from it with its texts (Setup) and its player.
class MediaEditor : public ObjectEditor
{
    Q_OBJECT
public:
    struct Setup
    {
        QString fileLabel;        // "Animazione Flash:"
        QString name;             // "Flash": txtObjFlash, cmdObjFlash
        QString maxWidthLabel;    // the label's name: "lblAniMaxWidth"
        int dialogTitle = 0;      // text of the open-file dialog's title
        QString filter;           // the dialog's filter, NUL-separated pairs
    };

    // The preview procedure [UpdateFlashPreview, UpdateVideoPreview].
    void UpdatePreview();

    // The file box as the user leaves it.
    QString FileName() const;

    QLineEdit &fileBox() const { return *m_file; }
    QPushButton &chooseButton() const { return *m_choose; }
    NumberBox &widthBox() const { return *m_width; }
    NumberBox &heightBox() const { return *m_height; }
    QLabel &maxWidthLabel() const { return *m_maxWidth; }
    QCheckBox &previewBox() const { return *m_preview; }
    PreviewView &browser() const { return *m_browser; }
    MediaPlaceholder &placeholder() const { return *m_placeholder; }
    PreviewPlayer &player() const { return *m_player; }
    // Whether the preview is shown [wbrBrowser.Visible].
    bool PreviewShown() const;

protected:
    MediaEditor(Site &site, qint32 objType, const Setup &setup, QWidget *parent);

    // Fills the file box and the two sizes, the width lowered to what the
    // object's box leaves (the height scaled with it).
    void loadMedia(const QString &fileName, int width, int height);
    int widthValue() const;
    int heightValue() const;

    // The error number (AppError) of why file is not taken; 0 to take it.
    virtual int FileRefusal(const QString &file) const = 0;
    // The size file's own header gives it; nothing by default.
    virtual std::optional<QSize> OwnSize(const QString &file) const;

    // The player of file for the preview page.
    virtual QString PreviewSnippet(const QString &file) const = 0;
    // The kind of file the placeholder names, and the player's height in
    // the preview.
    virtual QString PreviewKind(const QString &file) const = 0;
    virtual int PlayerHeight(const QString &file) const = 0;
    // What the framed box says besides the kind and the file ("" by default).
    virtual QString PreviewNote() const;
    // What the preview's player plays for file; nothing where no player
    // exists (the default).
    virtual std::optional<PreviewPlayer::Media> PreviewMedia(const QString &file) const;
    // Before the preview is decided on (nothing by default).
    virtual void BeforePreview();
    // Once a preview of file is to be built (nothing by default).
    virtual void PreviewBuilding(const QString &file);

    // The left column's free place below the sizes, in twips, for the
    // editor's own controls.
    static constexpr int OwnControlsTop = 3420;

private:
    void chooseFile();
    // Takes file, chosen or typed, into the file box, the sizes and the
    // preview; refuses it with a message when it is no file to take.
    void takeFile(const QString &file);
    // Shows sizes in the size boxes, and the highest width beside them.
    void showSizes(const MediaPreview::Sizes &sizes);
    void hidePreview();
    // The framed box in the player's place, for the file in the box.
    void showPlaceholder();

    Setup m_setup;
    QLabel *m_fileLabel;
    PathBox *m_file;
    QPushButton *m_choose;
    NumberBox *m_width;
    NumberBox *m_height;
    QLabel *m_maxWidth;
    QCheckBox *m_preview;
    PreviewView *m_browser;
    MediaPlaceholder *m_placeholder;
    PreviewPlayer *m_player;
};
