#pragma once

#include <QString>
#include <QWidget>

// What the preview shows where the player of an animation, a video or a
// sound would play: the preview draws pages as a browser lays them out but
// plays no media, so a framed box at the player's place and size names the
// kind of the file and the file.  A player of no height (a sound without
// its control bar) still gets a box one bar high, so that the preview is
// never blank.
class MediaPlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPlaceholder(QWidget *parent = nullptr);

    // Shows the box at the top left of its parent, width x height pixels.
    void showFor(const QString &kind, const QString &file, int width, int height);

    const QString &kind() const { return m_kind; }
    const QString &fileName() const { return m_fileName; }

    // The height of the box of a player without height.
    static constexpr int LeastHeight = 45;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_kind;
    QString m_fileName;
};
