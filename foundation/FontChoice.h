#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// What the font chooser holds and decides, without its window.  It opens on
// a font as the style stores it and gives back exactly what the user chose:
// a family of the list (the families the program measures and the built
// site carries, and the font's own name when it is none of them, so that a
// name the program does not know is kept), a style and a whole point size.
class FontChoice
{
public:
    // The styles by their index: italic adds 1, bold adds 2.
    enum Style { Regular = 0, Italic = 1, Bold = 2, BoldItalic = 3 };

    explicit FontChoice(const QFont &initial);

    // The families offered, in alphabetical order.
    const QStringList &families() const { return m_families; }
    // The styles' names, by Style.
    static QStringList styleNames();
    // The sizes the size list offers; any whole size from 1 to MaxSize may be typed.
    static QStringList sizeTexts();
    static constexpr int MaxSize = 999;

    // The text of the family box: the family it names, in any case; none
    // while it names no family of the list.
    void setFamilyText(const QString &text);
    // The chosen family as the list spells it; "" while there is none.
    const QString &family() const { return m_family; }
    // The row of the list that a family box holding text points at: the
    // family it names or the first that starts with it; -1 for none.
    int familyRow(const QString &text) const;

    void setStyle(int style);
    int style() const { return m_style; }

    // The text of the size box: a whole number of points from 1 to MaxSize,
    // else no size.
    void setSizeText(const QString &text);
    // The chosen size; 0 while there is none.
    int size() const { return m_size; }

    // A family and a size are chosen: the chooser can be confirmed.
    bool isComplete() const { return !m_family.isEmpty() && m_size > 0; }
    // Why it cannot be confirmed yet, in the user's words: the family box
    // names no family of the list, or the size box holds no size; "" when
    // it can.
    QString whyIncomplete() const;
    // The font chosen: the family, the size in whole points, bold and italic.
    QFont font() const;

private:
    QStringList m_families;
    // The family box's text, and the family it names.
    QString m_familyText;
    QString m_family;
    int m_style = Regular;
    int m_size = 0;
};
