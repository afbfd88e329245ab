/*
 * Strips control characters from a line box's text before the inherited key filter judges it, so
 * such characters never make the filter refuse an otherwise good paste. The cursor is moved back
 * along with the text.
 */
#include "LineBoxValidator.h"

#include <QLineEdit>

#include <algorithm>

namespace {

bool isControl(QChar character)
{
    return character.category() == QChar::Other_Control;
}

} // namespace

LineBoxValidator::LineBoxValidator(Mode mode, QObject *parent)
    : KeyFilterValidator(mode, parent)
{
}

QString LineBoxValidator::WithoutControlCharacters(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar each : text) {
        if (!isControl(each))
            kept.append(each);
    }
    return kept;
}

QValidator::State LineBoxValidator::validate(QString &input, int &pos) const
{
    if (std::any_of(input.cbegin(), input.cend(), isControl)) {
        // Counted before the text changes, as the positions refer to the old text: in "a", tab,
        // "b", line break, "c" with pos 4, two go before the cursor, so pos becomes 2, still just
        // before "c".
        int removedBefore = 0;
        for (int i = 0; i < pos && i < input.size(); ++i)
            removedBefore += isControl(input.at(i)) ? 1 : 0;
        input = WithoutControlCharacters(input);
        pos -= removedBefore;
    }
    return KeyFilterValidator::validate(input, pos);
}

LineBoxValidator &FilterLineBox(QLineEdit &box, KeyFilterValidator::Mode mode)
{
    // Owned by the box, since setValidator does not take ownership.
    auto *validator = new LineBoxValidator(mode, &box);
    box.setValidator(validator);
    return *validator;
}
