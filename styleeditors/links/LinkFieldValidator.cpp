/*
 * Takes the field separator out of a box's text before the inherited key filter judges what is
 * left.
 */
#include "LinkFieldValidator.h"

#include "LinkFields.h"
#include "Prompter.h"
#include "UiTexts.h"

#include <QTimer>

namespace {

const QChar FieldSeparator = QLatin1Char('|');

} // namespace

LinkFieldValidator::LinkFieldValidator(Mode mode, QObject *parent)
    : KeyFilterValidator(mode, parent)
{
}

QValidator::State LinkFieldValidator::validate(QString &input, int &pos) const
{
    if (input.contains(FieldSeparator)) {
        // Counted before the removal, as it reads the old text: "a|b|c" with pos 4 gives "abc"
        // with pos 2.
        pos -= static_cast<int>(input.left(pos).count(FieldSeparator));
        input.remove(FieldSeparator);
        // Told once the box has finished its edit, never from inside it.
        QTimer::singleShot(0, [] { Prompter::current().warn(GetResText(LinkFields::BarRefusedText)); });
    }
    return KeyFilterValidator::validate(input, pos);
}
