#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the suite: a number and a description, as the logs
// show them ("label: number (description).").  Routines that fail towards
// their caller throw it; routines that trap catch it, log it and return
// their failure value.
class AppError : public std::runtime_error
{
public:
    // The standard numbers the logs carry.
    enum Number : int {
        InvalidCall = 5,
        Overflow = 6,
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        BadFileName = 52,
        FileNotFound = 53,
        FileAlreadyOpen = 55,
        DeviceIoError = 57,
        FileAlreadyExists = 58,
        DiskFull = 61,
        InputPastEnd = 62,
        PermissionDenied = 70,
        PathFileAccessError = 75,
        PathNotFound = 76,
        ResourceNotFound = 326,
        KeyAlreadyInCollection = 457,
        InvalidPicture = 481,
        BadFileHeader = 10000,
        // A picture of more pixels than the program works (PictureProbe::MaxPixels).
        PictureTooLarge = 10001,
    };

    // An error with the standard description of its number.
    explicit AppError(int number);
    AppError(int number, const QString &description);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    // The number, ": " and the description ("53: File not found"), as the
    // build records why something failed.
    QString reason() const { return QString::number(m_number) + QStringLiteral(": ") + m_description; }

    // The description the logs give a standard number; a generic text for others.
    static QString standardDescription(int number);

private:
    int m_number;
    QString m_description;
};

// The error state handed to the log: number 0 means no error.
struct ErrorState
{
    int number = 0;
    QString description;

    static ErrorState none() { return {}; }
    static ErrorState from(const AppError &e) { return {e.number(), e.description()}; }
    static ErrorState from(const std::exception &e);
};
