#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A desktop entry file (".desktop", ".directory") of the freedesktop
// Desktop Entry rules: one "[Desktop Entry]" group of keys in the order they
// were set.  Values are escaped by the rules for strings; the command line
// of an application is built from an argument list, each argument quoted
// where the rules ask for it, so that no path can split or add an argument.
class DesktopEntry
{
public:
    // Sets a string value (escaped when written).
    void set(const QString &key, const QString &value);
    // Sets Exec= from the program and its arguments; fieldCode ("%f") is
    // appended unquoted.
    void setCommand(const QString &program, const QStringList &arguments, const QString &fieldCode = {});

    QString value(const QString &key) const;
    // The file's text.
    QString text() const;
    // Writes the file in one step (a part file renamed into place): 0, or
    // the system's error number of the failure.
    [[nodiscard]] int write(const QString &path) const;

    // The value of a key in the "[Desktop Entry]" group of a file, unescaped;
    // "" when there is none.
    static QString readValue(const QString &path, const QString &key);

    // One argument of an Exec line: "%" doubled; in double quotes, with
    // '"', '`', '$' and '\' escaped, when it holds a reserved character.
    static QString quoteArgument(const QString &argument);
    // A string value: "\" doubled, line breaks and tabs as "\n", "\r", "\t",
    // a leading blank as "\s".
    static QString escapeValue(const QString &value);
    static QString unescapeValue(const QString &value);

private:
    QList<QPair<QString, QString>> m_keys; // escaped values
};
