/*
 * Keeps boxes of several lines to a key filter and a greatest length, in two ways. TextAreaFilter
 * looks at an insertion as the document reports it and replaces just that stretch, counting a line
 * break as two; FilterTextArea judges the whole text again and counts a break as one. Both write
 * back into the box they watch, so both guard against answering their own edit.
 */
#include "TextAreaFilter.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr QChar ParagraphSeparator(0x2029);

} // namespace

TextAreaFilter::TextAreaFilter(QPlainTextEdit &area, KeyFilterValidator::Mode mode, int maxLength)
    : QObject(&area)
    , m_area(area)
    , m_validator(mode)
    , m_maxLength(maxLength)
{
    connect(area.document(), &QTextDocument::contentsChange, this, &TextAreaFilter::changed);
}

void TextAreaFilter::load(const QString &stored)
{
    QScopedValueRollback filtering(m_filtering, true);
    m_area.setPlainText(ShownText(stored));
}

int TextAreaFilter::StoredLength(const QString &plainText)
{
    return static_cast<int>(plainText.size() + plainText.count(QLatin1Char('\n')));
}

void TextAreaFilter::changed(int position, int, int added)
{
    if (m_filtering || added <= 0)
        return;
    // insertText below changes the document again; with the flag up, that nested call returns at
    // once.
    QScopedValueRollback filtering(m_filtering, true);
    QTextCursor inserted(m_area.document());
    inserted.setPosition(position);
    inserted.setPosition(position + added, QTextCursor::KeepAnchor);
    QString text = inserted.selectedText();
    // selectedText marks line breaks with U+2029, but StoredLength counts \n.
    text.replace(ParagraphSeparator, QLatin1Char('\n'));
    QString kept = text;
    int cursor = static_cast<int>(kept.size());
    (void)m_validator.validate(kept, cursor);
    const int others = StoredLength(m_area.toPlainText()) - StoredLength(text);
    // With a limit of 10, 7 used elsewhere and "ab\nc" inserted, the total goes 12, 11, 9: the
    // break frees two, and "ab" stays.
    while (!kept.isEmpty() && others + StoredLength(kept) > m_maxLength)
        kept.chop(1);
    if (kept == text)
        return;
    inserted.insertText(kept);
    m_area.setTextCursor(inserted);
}

QString StoredText(const QString &plainText)
{
    QString stored = plainText;
    return stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString ShownText(const QString &stored)
{
    QString shown = stored;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void FilterTextArea(QPlainTextEdit &area, KeyFilterValidator::Mode mode, std::optional<int> maxLength)
{
    auto *validator = new KeyFilterValidator(mode, &area);
    QObject::connect(&area, &QPlainTextEdit::textChanged, &area, [&area, validator, maxLength] {
        const QString text = area.toPlainText();
        QString kept = text;
        int position = area.textCursor().position();
        validator->validate(kept, position);
        if (maxLength && kept.size() > *maxLength) {
            kept.truncate(*maxLength);
            position = std::min(position, *maxLength);
        }
        if (kept == text)
            return;
        const QSignalBlocker quiet(&area);
        // setPlainText moves the cursor to the start, so the position saved above is set again.
        area.setPlainText(kept);
        QTextCursor cursor = area.textCursor();
        cursor.setPosition(std::min(position, static_cast<int>(kept.size())));
        area.setTextCursor(cursor);
    });
}
