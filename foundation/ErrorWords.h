#pragma once

#include <QString>

#include <optional>

// Errors told in words, for the people who use the program: what the build
// report and the editors' messages say, where the error log keeps the number
// and the system's own description.
namespace ErrorWords {

// What an error number means, in Italian, as a clause without a capital or a
// full stop ("il file non esiste").  A picture too large names the limit.
QString Of(int number);

// Why a folder cannot be made at path: a file of that name is there.
QString NotAFolder(const QString &path);

// A reason as the build and the copy routines record it ("53: File not
// found", "75: Image Save error"), told in words; a reason of any other form
// (already in words) as it is.
QString OfReason(const QString &reason);

// The message that a file cannot be taken, in the words the text editor's
// "Image" button has always used, so that every editor says it alike: the
// file, a blank line, text 12, the error's number and, in brackets, what it
// means.  A file that cannot be read because path names a folder is told
// so.
QString FileNotLoaded(const QString &path, int error);
// The same message for a picture file.
QString PictureNotLoaded(const QString &path, int error);

// The message a picture file gets that cannot be read all through
// (PictureReadError); nothing for a good one.
std::optional<QString> PictureRefusal(const QString &path);
// The same message for the error a reading of it already gave
// (PictureFileRead).
std::optional<QString> PictureRefusal(const QString &path, int error);

} // namespace ErrorWords
