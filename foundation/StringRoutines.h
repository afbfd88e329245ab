#pragma once

#include <QString>
#include <QStringList>

// Text routines shared by all of Lumbra.  Positions are 1-based; searches
// are case-sensitive unless a routine says otherwise; "blank" means empty
// after removing leading and trailing space characters (spaces only).

// The line end of every generated text file and of the messages.
inline const QString CRLF = QStringLiteral("\r\n");

bool IsBlank(const QString &text);
// Removes leading and trailing space characters only (not tabs).
QString TrimSpaces(const QString &text);

// Every occurrence of find at or after start replaced, left to right; the
// search goes on after each inserted replacement.  Unchanged when find is
// empty or equal to replacement.
QString ReplaceText(const QString &text, const QString &find, const QString &replacement, int start = 1);

// Inserts insertion after (or before) the first occurrence of marker, found
// without regard to case.  Into an empty text the insertion alone; when the
// marker is absent elsewhere, the text is left unchanged.
void InsertText(QString &text, const QString &insertion, const QString &marker, bool after);

// The pieces of text between occurrences of separator (of any length), in
// order and untrimmed.  An empty text or separator gives one empty piece; a
// text without the separator gives itself, even blank.  With skipBlank blank
// pieces are left out; the piece after the last separator is taken only when
// it is not blank.  Never empty: where no piece is left, one empty piece.
QStringList SplitText(const QString &text, const QString &separator, bool skipBlank);

// The n-th field (1-based) of text split at a one-character separator; "" when absent.
QString GetField(const QString &text, int n, const QString &separator);

// Occurrences of find in text, overlapping ones counted.
int CountString(const QString &text, const QString &find);

// Key filter of text boxes: the key code to keep, or 0 after a beep.
int FilterKey(int keyAscii, int mode);
// The key a box of that mode takes for keyAscii, without the beep: the key
// itself, 0 for a refused one, and the decimal comma for a point typed into
// a number box (mode 3), whose numbers are written with a comma.
int KeptKey(int keyAscii, int mode);

bool IsValidEmail(const QString &address);

// Value helpers.
template <typename T> bool IsObjectSet(const T &pointer) { return pointer != nullptr; }
inline int BoolToCheck(bool flag) { return flag ? 1 : 0; }
inline bool CheckToBool(int value) { return value == 1; }
