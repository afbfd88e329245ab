/*
 * Orders two variants by bringing the second to a type that suits the first. The switch in
 * CompareValues picks that type, converted() produces the value or throws, and sign() or a cached
 * collator reduces the outcome to -1, 0 or 1. As the first argument alone decides, the order is
 * consistent only among values of one kind: integer 2 equals 2.4, yet 2.4 comes after 2.
 */
#include "CompareValues.h"

#include "AppError.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>

namespace {

template <typename T> int sign(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

[[noreturn]] void conversionError(const QVariant &from, QMetaType to)
{
    throw AppError(AppError::TypeMismatch,
                   QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                       .arg(QString::fromLatin1(from.metaType().name() ? from.metaType().name() : "Empty"),
                            QString::fromLatin1(to.name())));
}

QVariant converted(const QVariant &value, QMetaType type)
{
    // convert() works in place, so a copy is changed and the caller's value stays as it was. The
    // text "12" passes as a number; "abc" and an empty variant throw.
    QVariant copy = value;
    if (!value.isValid() || !copy.convert(type))
        conversionError(value, type);
    return copy;
}

// One collator per thread, made again when the user's locale changes.
int compareTexts(const QString &a, const QString &b)
{
    // Sorting calls this for many pairs, so the collator is kept between calls; one per thread
    // needs no locking. The name starts empty, which makes the first call build the collator.
    thread_local QString localeName;
    thread_local QCollator collator;
    const QLocale locale;
    if (locale.name() != localeName) {
        localeName = locale.name();
        collator = ListCollator();
    }
    const int result = collator.compare(a, b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

} // namespace

QCollator ListCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

int CompareValues(const QVariant &a, const QVariant &b)
{
    switch (a.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const QMetaType wide = QMetaType::fromType<qint64>();
        return sign(a.toLongLong(), converted(b, wide).toLongLong());
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const QMetaType real = QMetaType::fromType<double>();
        return sign(a.toDouble(), converted(b, real).toDouble());
    }
    case QMetaType::QDateTime:
        return sign(a.toDateTime(), converted(b, a.metaType()).toDateTime());
    case QMetaType::QDate:
        return sign(a.toDate(), converted(b, a.metaType()).toDate());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return compareTexts(a.toString(), converted(b, QMetaType::fromType<QString>()).toString());
    // b is not looked at here, so nothing throws: an empty or boolean a equals whatever it is
    // compared with.
    default:
        return 0;
    }
}
