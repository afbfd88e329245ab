/*
 * Keeps the settings of a scrolling text, wraps page code in a marquee element built from them,
 * lets the user edit them and stores them in a binary file. Mode and direction are numbers that
 * index the name lists in Build_HTML, so page, dialog and file share one numbering. Values from a
 * file are held to fixed ranges on loading.
 */
#include "ScrollingText.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "ScrollingTextDialog.h"
#include "StringRoutines.h"

#include <QStringList>
#include <algorithm>

namespace {

QString nameOf(qint16 code, const QStringList &names)
{
    // A direction of -1, which GetFromFile lets through, gives an empty name here instead of an
    // index outside the list.
    return code >= 0 && code < names.size() ? names.at(code) : QString();
}

bool scrollsVertically(qint16 direction)
{
    return direction == 0 || direction == 1;
}

} // namespace

// Code is inserted as it stands, so it must already be finished HTML. The enabled flag plays no
// part: the element is built whatever it says.
QString ScrollingText::Build_HTML(const QString &Code) const
{
    static const QStringList modes = {QStringLiteral("scroll"), QStringLiteral("slide"), QStringLiteral("alternate")};
    static const QStringList directions = {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("left"),
                                           QStringLiteral("right")};
    QString html = QStringLiteral("<marquee behavior=\"") + nameOf(m_mode, modes) + QStringLiteral("\" direction=\"")
                   + nameOf(m_direction, directions) + QLatin1Char('"');
    // Height is written only for up and down, directions 0 and 1.
    if (scrollsVertically(m_direction))
        html += QStringLiteral(" height=\"") + QString::number(m_height) + QLatin1Char('"');
    html += QStringLiteral(" scrolldelay=\"1\" scrollamount=\"") + QString::number(m_speed) + QLatin1Char('"');
    if (m_mouseStop)
        html += QStringLiteral(" onmouseover='this.stop()' onmouseout='this.start()'");
    return html + QLatin1Char('>') + Code + QStringLiteral("</marquee>");
}

bool ScrollingText::ShowDialog(QWidget *owner)
{
    const auto dialog = ScrollingTextDialog::load();
    // The dialog works on this local set, so closing it without Ok leaves the settings untouched.
    ScrollingTextDialog::Controls controls;
    controls.chkEnabled = BoolToCheck(m_enabled);
    controls.vsbHeight = m_height;
    controls.optMode = m_mode;
    controls.cboDirection = m_direction;
    controls.chkStop = BoolToCheck(m_mouseStop);
    controls.vsbSpeed = m_speed;
    if (dialog->showModal(owner, controls) != QLatin1String("1"))
        return false;
    m_enabled = CheckToBool(controls.chkEnabled);
    m_height = static_cast<qint16>(controls.vsbHeight);
    // A negative option number becomes 0, which is "scroll". The direction below is taken over as
    // it is, so -1 stays -1.
    m_mode = static_cast<qint16>(std::max(controls.optMode, 0));
    m_direction = static_cast<qint16>(controls.cboDirection);
    m_mouseStop = CheckToBool(controls.chkStop);
    m_speed = static_cast<qint16>(controls.vsbSpeed);
    return true;
}

void ScrollingText::PutInFile(ByteWriter &file) const
{
    file.writeBool16(m_enabled);
    file.writeInt16(m_height);
    file.writeInt16(m_mode);
    file.writeInt16(m_direction);
    file.writeBool16(m_mouseStop);
    file.writeInt16(m_speed);
}

void ScrollingText::GetFromFile(ByteReader &file)
{
    // A damaged or foreign file must not hand the dialog a value its
    // controls refuse, nor the page a marquee that never moves.
    m_enabled = file.readBool16();
    m_height = std::clamp<qint16>(file.readInt16(), MinHeight, MaxHeight);
    // A mode of 7 becomes 2, "alternate", and a direction of 9 becomes 3, "right". Direction may
    // go down to -1, one below the first name.
    m_mode = std::clamp<qint16>(file.readInt16(), 0, 2);
    m_direction = std::clamp<qint16>(file.readInt16(), -1, 3);
    m_mouseStop = file.readBool16();
    m_speed = std::clamp<qint16>(file.readInt16(), MinSpeed, MaxSpeed);
}

void ScrollingText::CopyProperties(const ScrollingText &source)
{
    // Copied field by field, so a new setting must be added here as well as in PutInFile and
    // GetFromFile.
    m_enabled = source.m_enabled;
    m_height = source.m_height;
    m_mode = source.m_mode;
    m_direction = source.m_direction;
    m_mouseStop = source.m_mouseStop;
    m_speed = source.m_speed;
}
