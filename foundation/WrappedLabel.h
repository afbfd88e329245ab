#pragma once

#include <QLabel>

// A word-wrapped label of plain text whose lines keep room between them.
// The installed Tahoma gives a line less height than its letters take, so in
// a plain QLabel the descenders of one line touch the next line's letters;
// here the lines stand at least LinePitchFactor em apart (what the font
// itself asks for when that is more), with the blank lines of the text kept.
class WrappedLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr double LinePitchFactor = 1.2;

    explicit WrappedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // From one line's top to the next one's, in pixels, in the label's font.
    int linePitch() const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line
    {
        int start = 0;
        int length = 0;
        double width = 0;
    };
    // The text's lines at width, each paragraph broken at word boundaries
    // (inside a word only when the word is wider than the line).
    QList<Line> lines(int width) const;
};
