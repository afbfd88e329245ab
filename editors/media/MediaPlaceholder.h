#pragma once

#include <QString>
#include <QWidget>

// What the preview shows where no player plays the file: an animation, for
// which no player exists, or a video or a sound that cannot be played.  A
// framed box at the player's place and size names the kind of the file, a
// note when there is one, and the file.  A player of no height (a sound
// without its control bar) still gets a box one bar high, so that the
// preview is never blank.
class MediaPlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPlaceholder(QWidget *parent = nullptr);

    // Shows the box at the top left of its parent, width x height pixels.
    void showFor(const QString &kind, const QString &note, const QString &file, int width, int height);

    const QString &kind() const { return m_kind; }
    const QString &note() const { return m_note; }
    const QString &fileName() const { return m_fileName; }

    // The height of the box of a player without height.
    static constexpr int LeastHeight = 45;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_kind;
    QString m_note;
    QString m_fileName;
};
