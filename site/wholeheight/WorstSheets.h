#pragma once

#include "WorstStyle.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// The rules of style sheets, as far as a height that holds a text whole
// needs them (WholeHeight): what each may give an element, kept by what
// the last part of its selector asks of the element it picks (an id, a
// class, a tag, or nothing), so that an element takes what every rule
// that may pick it gives at most, without matching selectors.  Rules in
// media and other groups count, nested rules too; what ::before and
// ::after add is kept apart.  Read in time linear in the sheets.
class WorstSheets
{
public:
    void read(QStringView sheet);

    // What the rules that may pick an element of that tag (in lower case),
    // id and classes give it, taken into own; what they give its ::before
    // and ::after, into generated.
    void addTo(WorstStyle &own, WorstStyle &generated, const QString &tag, const QString &id,
               const QStringList &classes) const;

    // Whether a rule adds something before or after the content of some
    // element.
    [[nodiscard]] bool generatesContent() const { return !m_generated.isEmpty(); }

private:
    // A selector's key ("#id", ".class", "tag", "*") and whether it picks
    // what an element adds before or after its content.
    struct Key
    {
        QString key;
        bool generated = false;
    };
    [[nodiscard]] static QList<Key> keysOf(QStringView selectors);

    static void addUnder(QHash<QString, WorstStyle> &styles, const QString &key, const WorstStyle &own);

    QHash<QString, WorstStyle> m_own;
    QHash<QString, WorstStyle> m_generated;
};
