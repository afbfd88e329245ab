#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

// What plays a video or a sound in the video editor's preview, over the
// preview page at the player's place and size.  The editor tells it what to
// play and when to stop; it answers only when the file cannot be played.
// The program's player plays through Qt Multimedia (MultimediaPreviewPlayer);
// tests install one that records what it is told, so that they run without
// sound or display.
class PreviewPlayer : public QWidget
{
    Q_OBJECT
public:
    struct Media
    {
        // The full path of the file.
        QString file;
        // Plays again from the start at the end.
        bool loop = false;
        // Shows the player's control bar.
        bool controls = false;
        // The player's size in pixels; a sound without its bar is 0 high:
        // it is heard and not seen.
        QSize size;

        bool operator==(const Media &) const = default;
    };

    // Shows the player at the top left of its parent, at media's size, and
    // plays media from its start.
    virtual void play(const Media &media) = 0;
    // Stops playing and hides the player.
    virtual void stop() = 0;

    // The player for the preview on parent: the installed maker's, or the
    // program's (whose own source holds this default).
    static PreviewPlayer *create(QWidget *parent);
    using Maker = std::function<PreviewPlayer *(QWidget *parent)>;
    // Installs a maker; an empty one restores the program's player.
    static void setMaker(Maker maker);

signals:
    // The file playing cannot be played (unreadable, or a format no
    // installed decoder takes); reported once, after play() returned.
    void failed();

protected:
    explicit PreviewPlayer(QWidget *parent);

private:
    static Maker &installedMaker();
};
