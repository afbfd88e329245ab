#pragma once

#include <QString>
#include <QStringList>

class ByteReader;
class ByteWriter;

// The project file's string: its character count as a little-endian IEEE
// single-precision float, then the characters as Windows-1252 bytes (none
// when the count is 0).

// Writes text at the writer's end.  A character Windows-1252 cannot hold is
// written as "?": never silently, the text goes to the current
// LostCharactersRecord, if any, and a line to the error log.
void PutString(ByteWriter &file, const QString &text);

// Gathers, while it lives, the texts PutString wrote with lost characters,
// each once and as it was, so that a save can name them to the user.  Puts
// back the record that was current before it.
class LostCharactersRecord
{
public:
    LostCharactersRecord();
    ~LostCharactersRecord();
    LostCharactersRecord(const LostCharactersRecord &) = delete;
    LostCharactersRecord &operator=(const LostCharactersRecord &) = delete;

    const QStringList &texts() const { return m_texts; }

    // The record PutString reports to; none outside one.
    static LostCharactersRecord *current();
    void add(const QString &text);

private:
    QStringList m_texts;
    LostCharactersRecord *m_previous;
};

// Reads one string into target.  A count that is 0, negative or not a number
// reads nothing more and leaves target as it was, so a field stored empty
// keeps its default; a positive count is rounded to the nearest whole number
// (halves to even: 2.5 reads 2 characters, 3.5 reads 4).  A count larger than
// the bytes left is a read error (AppError InputPastEnd), never a huge
// allocation.
void GetString(ByteReader &file, QString &target);
