#pragma once

#include <QString>
#include <QtGlobal>

class ByteReader;
class ByteWriter;

// The transition a page plays when the browser enters it, written as the
// page-entry meta tag after the page's "<head>".
class PageTransition
{
public:
    void CopyProperties(const PageTransition &source);

    // 0 none, 1 cross-fade, 2 and above the reveal transition Index - 2.
    qint16 Index() const { return m_index; }
    void setIndex(qint16 index) { m_index = index; }
    // Duration in half seconds.
    qint16 Time() const { return m_time; }
    void setTime(qint16 time) { m_time = time; }

    // The meta tag, framed by line breaks; "" when the page has no effect.
    QString Build_HTML() const;
    // The style rules that play the transition in current browsers (see
    // TransitionShapes::Css), the random one resolved with randomNumber;
    // "" when the page has no effect.
    QString Build_CSS(quint32 randomNumber) const;
    // The same rules in a style element, on lines of their own; "" when
    // there are none.
    QString Build_Style(quint32 randomNumber) const;

    // A style element holding css, one line to open it and one to close it,
    // each ended by a line break.
    static QString StyleElement(const QString &css);

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);

private:
    qint16 m_index = 0;
    qint16 m_time = 3;
};
