/*
 * Turns failures into a number with a text, for throwing and for the log. An AppError made from a
 * number alone looks its text up in one table, and both constructors build the what() message from
 * the same two parts they store. At the catching end, ErrorState::from reduces whatever exception
 * arrived to a number and a description, keeping those of an AppError and choosing a number for
 * the rest.
 */
#include "AppError.h"

#include <QHash>
#include <new>

namespace {

const QHash<int, QString> &standardDescriptions()
{
    // Built on the first call and shared afterwards, so the reference returned stays good until
    // the program exits.
    static const QHash<int, QString> table = {
        {3, QStringLiteral("Return without GoSub")},
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {54, QStringLiteral("Bad file mode")},
        {55, QStringLiteral("File already open")},
        {57, QStringLiteral("Device I/O error")},
        {58, QStringLiteral("File already exists")},
        {61, QStringLiteral("Disk full")},
        {62, QStringLiteral("Input past end of file")},
        {67, QStringLiteral("Too many files")},
        {68, QStringLiteral("Device unavailable")},
        {70, QStringLiteral("Permission denied")},
        {71, QStringLiteral("Disk not ready")},
        {75, QStringLiteral("Path/File access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {326, QStringLiteral("Resource with identifier not found")},
        {360, QStringLiteral("Object already loaded")},
        {380, QStringLiteral("Invalid property value")},
        {457, QStringLiteral("This key is already associated with an element of this collection")},
        {481, QStringLiteral("Invalid picture")},
        {10000, QStringLiteral("Invalid file format")},
        {10001, QStringLiteral("Picture too large")},
    };
    return table;
}

// For 53 this gives "53 (File not found)", which differs from the "53: File not found" of
// reason().
std::string toStdMessage(int number, const QString &description)
{
    return (QString::number(number) + QStringLiteral(" (") + description + QStringLiteral(")")).toStdString();
}

} // namespace

AppError::AppError(int number)
    : AppError(number, standardDescription(number))
{
}

AppError::AppError(int number, const QString &description)
    : std::runtime_error(toStdMessage(number, description))
    , m_number(number)
    , m_description(description)
{
}

QString AppError::standardDescription(int number)
{
    // A number missing from the table, such as 999, gets the generic text, and the lookup adds no
    // entry.
    return standardDescriptions().value(number, QStringLiteral("Application-defined or object-defined error"));
}

ErrorState ErrorState::from(const std::exception &e)
{
    // Tested first because an AppError is also a std::exception and would otherwise fall through
    // to number 5, losing its own.
    if (auto app = dynamic_cast<const AppError *>(&e))
        return from(*app);
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return {7, AppError::standardDescription(7)};
    // Number 5 here comes with the exception's own text, not the table's description.
    return {5, QString::fromLocal8Bit(e.what())};
}
