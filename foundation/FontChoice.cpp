/*
 * Holds the family, style and size picked for a font and judges whether they make a usable choice.
 * The constructor builds the family list first and then feeds the initial font through the same
 * setters that later edits use, so one set of rules covers both. Text that names no family leaves
 * the family empty, and an unusable size becomes 0; whyIncomplete() and font() read those two
 * marks.
 */
#include "FontChoice.h"

#include "PinnedFonts.h"

#include <algorithm>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList familiesWith(const QString &inUse)
{
    QStringList families = PinnedFonts::offeredFamilies();
    const bool known = std::any_of(families.cbegin(), families.cend(),
                                   [&](const QString &family) { return sameName(family, inUse); });
    // A list that already has the name keeps the order it came in; it is sorted again only after
    // an addition.
    if (!known && !inUse.trimmed().isEmpty()) {
        families.append(inUse);
        std::sort(families.begin(), families.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    return families;
}

} // namespace

FontChoice::FontChoice(const QFont &initial)
    : m_families(familiesWith(initial.family()))
{
    setFamilyText(initial.family());
    setStyle((initial.italic() ? Italic : Regular) + (initial.bold() ? Bold : Regular));
    // pointSize() gives whole points, so 8.25 becomes 8; a font sized in pixels gives -1, which
    // setSizeText() turns into 0.
    setSizeText(QString::number(initial.pointSize()));
}

QStringList FontChoice::styleNames()
{
    return {QStringLiteral("Normale"), QStringLiteral("Corsivo"), QStringLiteral("Grassetto"),
            QStringLiteral("Grassetto corsivo")};
}

QStringList FontChoice::sizeTexts()
{
    return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
            QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
            QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
            QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
}

void FontChoice::setFamilyText(const QString &text)
{
    m_familyText = text.trimmed();
    const auto named = std::find_if(m_families.cbegin(), m_families.cend(),
                                    [&](const QString &family) { return sameName(family, text.trimmed()); });
    m_family = named == m_families.cend() ? QString() : *named;
}

int FontChoice::familyRow(const QString &text) const
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return -1;
    // An exact name is looked for through the whole list before a prefix counts, so "Arial" cannot
    // lose to an "Arial Black" standing above it.
    for (qsizetype row = 0; row < m_families.size(); ++row) {
        if (sameName(m_families[row], wanted))
            return static_cast<int>(row);
    }
    for (qsizetype row = 0; row < m_families.size(); ++row) {
        if (m_families[row].startsWith(wanted, Qt::CaseInsensitive))
            return static_cast<int>(row);
    }
    return -1;
}

void FontChoice::setStyle(int style)
{
    m_style = std::clamp(style, int(Regular), int(BoldItalic));
}

void FontChoice::setSizeText(const QString &text)
{
    bool isNumber = false;
    const int size = text.trimmed().toInt(&isNumber);
    // "12" gives 12; "1000", "10.5" and an empty box give 0.
    m_size = isNumber && size >= 1 && size <= MaxSize ? size : 0;
}

QString FontChoice::whyIncomplete() const
{
    if (m_family.isEmpty() && m_familyText.isEmpty())
        return QStringLiteral("Scegli un carattere dall'elenco.");
    if (m_family.isEmpty())
        return QStringLiteral("Il carattere \"%1\" non è nell'elenco: scegline uno dall'elenco.").arg(m_familyText);
    if (m_size == 0)
        return QStringLiteral("Scrivi una dimensione da 1 a %1.").arg(MaxSize);
    return {};
}

QFont FontChoice::font() const
{
    QFont chosen(m_family);
    // Without a size the font keeps Qt's default one, since setPointSize() needs a value above
    // zero.
    if (m_size > 0)
        chosen.setPointSize(m_size);
    chosen.setItalic((m_style & Italic) != 0);
    chosen.setBold((m_style & Bold) != 0);
    return chosen;
}
