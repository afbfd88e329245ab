/*
 * Turns error numbers and recorded reasons into Italian wording. Of is the centre: it looks a
 * number up in a fixed table, or builds the text for a picture that is too large, and OfReason and
 * FileNotLoaded set its clause into longer texts. The picture functions end in FileNotLoaded, so a
 * picture and any other file get the same message. Nothing here logs or shows anything; the caller
 * gets the text back.
 */
#include "ErrorWords.h"

#include "AppError.h"
#include "CurrentFolder.h"
#include "ImageSurface.h"
#include "PictureProbe.h"
#include "PictureRoutines.h"
#include "UiTexts.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace ErrorWords {

namespace {

constexpr double PixelsPerMegapixel = 1'000'000.0;
// The digits a megapixel count is given with at most.
constexpr int MegapixelDigits = 6;
constexpr int LoadErrorText = 12;

const QHash<int, QString> &clauses()
{
    // Built on the first call and shared afterwards, so looking up a number does not rebuild the
    // texts.
    static const QHash<int, QString> table = {
        {AppError::InvalidCall, QStringLiteral("un'operazione non si può eseguire con questi valori")},
        {AppError::Overflow, QStringLiteral("un valore supera i limiti ammessi")},
        {AppError::OutOfMemory, QStringLiteral("la memoria non basta")},
        {AppError::SubscriptOutOfRange, QStringLiteral("un elemento richiesto non esiste")},
        {AppError::TypeMismatch, QStringLiteral("un valore non è del tipo atteso")},
        {AppError::BadFileName, QStringLiteral("il nome del file non è valido")},
        {AppError::FileNotFound, QStringLiteral("il file non esiste")},
        {AppError::DeviceIoError, QStringLiteral("il disco non ha permesso di leggere o scrivere")},
        {AppError::FileAlreadyExists, QStringLiteral("il file esiste già")},
        {AppError::DiskFull, QStringLiteral("il disco è pieno")},
        {AppError::InputPastEnd, QStringLiteral("il file finisce prima del previsto")},
        {AppError::PermissionDenied, QStringLiteral("manca il permesso di accedere al file")},
        {AppError::PathFileAccessError, QStringLiteral("il file non si può leggere o scrivere")},
        {AppError::PathNotFound, QStringLiteral("la cartella non esiste")},
        {ImageSurface::UnsupportedFormat, QStringLiteral("il formato del file non si può scrivere")},
        {AppError::InvalidPicture,
         QStringLiteral("il file non è un'immagine in un formato riconosciuto oppure è danneggiato")},
        {AppError::BadFileHeader, QStringLiteral("il formato del file non è valido")},
    };
    return table;
}

QString megapixels(qint64 pixels)
{
    // The 'g' format counts significant digits, not decimals, and drops trailing zeros: 12,345,678
    // pixels give "12,3457" and 20,000,000 give "20".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(double(pixels) / PixelsPerMegapixel, 'g', MegapixelDigits);
}

} // namespace

QString Of(int number)
{
    // Handled ahead of the table because its text holds a limit asked for at each call.
    if (number == AppError::PictureTooLarge)
        return QStringLiteral("l'immagine è troppo grande: Lumbra lavora immagini fino a %1 megapixel")
            .arg(megapixels(PictureProbe::MaxPixels()));
    // A number without an entry still gives a usable clause, such as "errore 999".
    return clauses().value(number, QStringLiteral("errore %1").arg(number));
}

QString NotAFolder(const QString &path)
{
    return QStringLiteral("al posto della cartella %1 c'è un file").arg(path);
}

QString OfReason(const QString &reason)
{
    // The dot matches no line break, so a numbered reason that runs over several lines comes back
    // unchanged.
    static const QRegularExpression coded(QStringLiteral("^(\\d+): (.*)$"));
    const QRegularExpressionMatch match = coded.match(reason);
    if (!match.hasMatch())
        return reason;
    // The recorded description is dropped in favour of the number's clause; toInt gives 0 for
    // digits beyond the range of int.
    const QString words = Of(match.captured(1).toInt());
    if (match.captured(2) == QLatin1String("Image Save error"))
        return QStringLiteral("l'immagine non si è potuta salvare: ") + words;
    return words;
}

// The folder test skips an empty path, which would resolve to the current folder and be reported
// as one. Only the clause changes for a folder; the number shown stays the one passed in.
QString FileNotLoaded(const QString &path, int error)
{
    // A folder is no file that can be read, and the number alone says no
    // more than that: the words say what it is.
    const bool folder = error == AppError::PathFileAccessError && !path.isEmpty()
                        && QFileInfo(CurrentFolder::resolve(path)).isDir();
    const QString clause = folder ? QStringLiteral("il percorso indicato è una cartella, non un file") : Of(error);
    return FileMessage(path, GetResText(LoadErrorText)) + QString::number(error) + QStringLiteral(" (") + clause
           + QStringLiteral(").");
}

QString PictureNotLoaded(const QString &path, int error)
{
    return FileNotLoaded(path, error);
}

std::optional<QString> PictureRefusal(const QString &path)
{
    // Reads the picture on each call; a caller that already holds the error uses the other
    // overload.
    return PictureRefusal(path, PictureReadError(path));
}

std::optional<QString> PictureRefusal(const QString &path, int error)
{
    if (error == ImageSurface::NoError)
        return std::nullopt;
    return PictureNotLoaded(path, error);
}

} // namespace ErrorWords
