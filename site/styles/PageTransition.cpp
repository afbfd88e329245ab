/*
 * Writes a page's entry transition from two numbers, its kind and its length in half seconds.
 * Build_HTML gives the meta tag, Build_CSS the style rules, and Build_Style wraps those rules in a
 * style element. An index of 0 or below gives empty text from all three.
 */
#include "PageTransition.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "TransitionShapes.h"

namespace {

// Half seconds as seconds: 3 gives "1.5", 4 gives "2".
QString durationText(qint16 halfSeconds)
{
    QString text = QString::number(halfSeconds / 2);
    if (halfSeconds % 2 != 0)
        text += QStringLiteral(".5");
    return text;
}

} // namespace

void PageTransition::CopyProperties(const PageTransition &source)
{
    m_index = source.m_index;
    m_time = source.m_time;
}

QString PageTransition::Build_HTML() const
{
    if (m_index <= 0)
        return {};
    QString html = QStringLiteral("\r\n   ");
    if (m_index == 1)
        html += QStringLiteral("<meta http-equiv=\"Page-Enter\" content=\"blendTrans(Duration=");
    else
        html += QStringLiteral("<meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=");
    html += durationText(m_time);
    // Reveal transitions are numbered from 0 in the tag, so index 2 writes "Transition=0" and
    // index 5 writes "Transition=3". The cross-fade, index 1, takes no such parameter.
    if (m_index >= 2)
        html += QStringLiteral(",Transition=") + QString::number(m_index - 2);
    html += QStringLiteral(")\">\r\n");
    return html;
}

QString PageTransition::Build_CSS(quint32 randomNumber) const
{
    if (m_index <= 0)
        return {};
    return TransitionShapes::Css(TransitionShapes::Resolve(m_index, randomNumber),
                                 TransitionShapes::DurationMs(m_time));
}

QString PageTransition::Build_Style(quint32 randomNumber) const
{
    const QString css = Build_CSS(randomNumber);
    // The check keeps an empty style element out of the page.
    return css.isEmpty() ? css : StyleElement(css);
}

QString PageTransition::StyleElement(const QString &css)
{
    return QStringLiteral("   <style type=\"text/css\">\r\n") + css + QStringLiteral("   </style>\r\n");
}

void PageTransition::PutInFile(ByteWriter &file) const
{
    // Index first, then time: GetFromFile relies on this order.
    file.writeInt16(m_index);
    file.writeInt16(m_time);
}

void PageTransition::GetFromFile(ByteReader &file)
{
    m_index = file.readInt16();
    m_time = file.readInt16();
}
