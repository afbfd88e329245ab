#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Cuts rich text into its tokens.  A control word is a backslash, its
// letters, an optional signed number and one optional blank that only ends
// it: the word never takes the text after it.  A backslash before anything
// but a letter is a control symbol ("\{", "\'e0", "\~").  "\binN" is followed
// by N bytes of data, which come as one Binary token.  Line ends between
// tokens mean nothing and are dropped.
//
// The text is the stored text as characters: each byte of the stored
// Windows-1252 text is one character, so binary data is read back through
// the code page.
class RtfTokenizer
{
public:
    enum class Type {
        End,
        GroupStart,
        GroupEnd,
        Word,    // name, and number when hasNumber
        Symbol,  // symbol: the character after the backslash
        Hex,     // number: the byte of "\'hh"
        Text,    // text: characters up to the next backslash, brace or line end
        Binary,  // data: the bytes after "\binN"
    };

    struct Token
    {
        Type type = Type::End;
        QString name;
        bool hasNumber = false;
        qint32 number = 0;
        QChar symbol;
        QString text;
        QByteArray data;
        // Where the token starts and ends in the text.
        qsizetype start = 0;
        qsizetype end = 0;
    };

    explicit RtfTokenizer(const QString &rtf);

    Token next();
    const QString &source() const { return m_rtf; }

private:
    Token word(qsizetype start);
    Token symbol(qsizetype start);
    Token text(qsizetype start);
    QByteArray binary(qint32 length);

    QString m_rtf;
    qsizetype m_at = 0;
};
