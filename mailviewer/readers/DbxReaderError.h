#pragma once

#include "AppError.h"

// A damaged or foreign ".dbx" database.  Carries only its message; the number
// marks it as a file-format failure for the error log.
class DbxReaderError : public AppError
{
public:
    enum class Cause {
        // A file the reader cannot use as it is (no such database, one
        // without messages, a message without text), or a damage whose
        // message says in full what it is.
        Refusal,
        // A fault in the file's structure, which the message only names
        // ("Wrong parent."): the viewer adds that the file is damaged.
        Damage,
    };

    explicit DbxReaderError(const QString &message, Cause cause = Cause::Refusal);

    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};
