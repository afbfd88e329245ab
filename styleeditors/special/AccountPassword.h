#pragma once

#include <QString>

// What a password box of the reserved-area editor stands for.  A stored
// password (in a loaded project the bcrypt hash, which nobody can turn back
// into the password; in a new project the default) is never put into the
// box: the box stays empty and shows that a password is set, and the stored
// one is kept unless the user types a new one.  Emptying the box again
// brings the stored password back.
class AccountPassword
{
public:
    explicit AccountPassword(QString stored = QString()) : m_stored(std::move(stored)) {}

    // The box's text after the user edited it.
    void setTyped(const QString &typed) { m_typed = typed; }
    const QString &typed() const { return m_typed; }

    // Whether the box shows the "set" placeholder: a password is stored and
    // nothing has been typed over it.
    bool showsStored() const { return m_typed.isEmpty() && !m_stored.isEmpty(); }
    // The password to store: what was typed, else the stored one untouched.
    const QString &value() const { return m_typed.isEmpty() ? m_stored : m_typed; }
    // Whether there is a password of more than blanks: a stored one counts.
    bool isSet() const;

private:
    QString m_stored;
    QString m_typed;
};
