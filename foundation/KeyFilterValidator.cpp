#include "KeyFilterValidator.h"

#include "Cp1252.h"
#include "Prompter.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr int UnencodableTypedText = 2042;
constexpr char16_t FirstPrintable = 32;

// What a text keeps of an edit: the characters the box takes, the ones the
// code page cannot hold (each once), whether the key filter refused some,
// and where the cursor goes.
struct Judgement
{
    QString kept;
    QStringList unencodable;
    bool refusedByMode = false;
    int cursor = 0;
};

// What the key filter makes of a character: itself, another one (the
// decimal comma for a point in a number box) or nothing.  It judges
// printable characters; a control character that reached the text some
// other way is no key of its.
QString keptByMode(const QString &character, KeyFilterValidator::Mode mode)
{
    const char16_t first = character.at(0).unicode();
    if (character.size() != 1 || first < FirstPrintable)
        return character;
    const int kept = KeptKey(first, mode);
    return kept == 0 ? QString() : QString(QChar(kept));
}

Judgement judge(const QString &text, int cursor, KeyFilterValidator::Mode mode)
{
    Judgement judgement;
    judgement.kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A character beyond the basic plane is one character in two halves.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = keptByMode(text.mid(i, length), mode);
        if (character.isEmpty()) {
            judgement.refusedByMode = true;
        } else if (!Cp1252::canEncode(character)) {
            if (!judgement.unencodable.contains(character))
                judgement.unencodable.append(character);
        } else {
            judgement.kept.append(character);
            if (i < cursor)
                judgement.cursor += static_cast<int>(length);
        }
        i += length;
    }
    return judgement;
}

QString quoted(const QStringList &characters)
{
    QStringList each;
    for (const QString &character : characters)
        each.append(QLatin1Char('"') + character + QLatin1Char('"'));
    return each.join(QLatin1Char(' '));
}

} // namespace

KeyFilterValidator::KeyFilterValidator(Mode mode, QObject *parent)
    : QValidator(parent)
    , m_mode(mode)
{
}

QString KeyFilterValidator::Filtered(const QString &text, Mode mode)
{
    return judge(text, 0, mode).kept;
}

QValidator::State KeyFilterValidator::validate(QString &input, int &pos) const
{
    const Judgement judgement = judge(input, pos, m_mode);
    if (judgement.kept == input)
        return Acceptable;
    input = judgement.kept;
    pos = judgement.cursor;
    if (judgement.refusedByMode)
        QApplication::beep();
    if (!judgement.unencodable.isEmpty()) {
        const QString characters = judgement.unencodable.join(QString());
        if (m_unencodable) {
            m_unencodable(characters);
        } else {
            // Told once the box has finished its edit, never from inside it.
            QTimer::singleShot(0, [text = GetResText(UnencodableTypedText, quoted(judgement.unencodable))] {
                Prompter::current().warn(text);
            });
        }
    }
    return Acceptable;
}

KeyFilterValidator &FilterTextField(QLineEdit &box, KeyFilterValidator::Mode mode)
{
    auto *validator = new KeyFilterValidator(mode, &box);
    box.setValidator(validator);
    return *validator;
}
