/*
 * Holds a fixed table of editor classes and, apart from it, a changeable map from class name to
 * maker. setMaker checks each name against the table, so the map never holds a class that Find
 * doesn't know. MakerScope swaps a maker in and puts the former one back.
 */
#include "EditorTable.h"

#include "HostedEditor.h"

#include <QHash>
#include <array>

namespace EditorTable {

namespace {

// Class name, help topic and title text, explanation text.
const std::array<Entry, 19> entries{{
    {"TextObject", 5550, 6050},
    {"ImageObject", 5551, 6051},
    {"FlashObject", 5552, 6052},
    {"VideoObject", 5553, 6053},
    {"TableObject", 5554, 6054},
    {"GalleryObject", 5555, 6055},
    {"SlideShowObject", 5556, 6056},
    {"HTMLObject", 5557, 6057},
    {"FormObject", 5558, 6058},
    {"BoxStyle", 5571, 6071},
    {"PageTransition", 5570, 6070},
    {"MenuButtonStyle", 5580, 6080},
    {"MenuLevelStyle", 5584, 6084},
    {"SubMenuStyle", 5585, 6085},
    {"LinkStyle", 5581, 6081},
    {"TitleBarStyle", 5582, 6082},
    {"ScrollbarStyle", 5583, 6083},
    {"IntroPage", 5586, 6086},
    {"ReservedArea", 5587, 6087},
}};

// Built on first use, so a setMaker call made during another source file's static initialisation
// finds the map ready.
QHash<QString, Maker> &makers()
{
    static QHash<QString, Maker> held;
    return held;
}

} // namespace

const Entry *Find(const QString &className)
{
    // The names match exactly, case and all.
    for (const Entry &entry : entries) {
        if (className == QLatin1String(entry.className))
            return &entry;
    }
    // An empty class name, as a page object of unknown kind has, ends here too.
    return nullptr;
}

bool setMaker(const QString &className, Maker maker)
{
    if (Find(className) == nullptr)
        return false;
    if (maker)
        makers().insert(className, std::move(maker));
    else
        makers().remove(className);
    return true;
}

Maker MakerFor(const QString &className)
{
    // A missing key yields a default-constructed Maker, which tests as false.
    return makers().value(className);
}

// The old maker is saved in the initialiser list, before the body replaces it.
MakerScope::MakerScope(const QString &className, Maker maker)
    : m_className(className)
    , m_previous(MakerFor(className))
{
    setMaker(className, std::move(maker));
}

MakerScope::~MakerScope()
{
    // If there was no maker before, m_previous is empty and this call removes the entry again.
    setMaker(m_className, std::move(m_previous));
}

} // namespace EditorTable
