#pragma once

#include "ScriptedPrompter.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <functional>
#include <map>

// What the FTP tests share: a prompter that acts before it answers, and a
// folder's files to compare with what reached the server.  Header only.

// A scripted prompter that can act, as a user would, before it answers.
class ActingPrompter : public ScriptedPrompter
{
public:
    Answer ask(const Message &message) override
    {
        if (beforeAnswer)
            beforeAnswer(message);
        return ScriptedPrompter::ask(message);
    }
    std::function<void(const Message &)> beforeAnswer;
};

// Every file below a folder, hidden ones included, by its "/"-separated
// path, with its bytes.
inline std::map<QString, QByteArray> fileTree(const QString &root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files[QDir(root).relativeFilePath(path)] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
    }
    return files;
}
