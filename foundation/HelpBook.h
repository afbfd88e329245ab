#pragma once

#include <QString>
#include <QUrl>

// The program's help: a folder "help" of HTML pages in the program folder,
// one page a topic named by its number ("1000.html"), with "index.html" as
// the table of contents.  Pages link to each other by relative names; nothing
// outside the folder is ever shown.
class HelpBook
{
public:
    // The help folder of the program folder.
    HelpBook();
    explicit HelpBook(const QString &folder);

    const QString &folder() const { return m_folder; }
    // The page of a topic, present or not.
    QString topicPath(int topic) const;
    QString indexPath() const;

    // Whether url names an existing file inside the help folder (links
    // through ".." or symbolic links that leave it do not count).
    [[nodiscard]] bool contains(const QUrl &url) const;

private:
    QString m_folder;
};
