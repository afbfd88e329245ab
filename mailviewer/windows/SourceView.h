#pragma once

#include <QPlainTextEdit>

// A read-only view of a message's raw lines with a grey gutter of line
// numbers, counted from 0 and padded with leading zeros.
class SourceView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit SourceView(QWidget *parent = nullptr);

    // The gutter's text for a line: "0007" in a text of a thousand lines.
    static QString LineNumberText(int line, int lineCount);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Gutter;
    int gutterWidth() const;
    void paintGutter(QPaintEvent *event);
    void updateGutter(const QRect &rect, int dy);

    QWidget *m_gutter;
};
