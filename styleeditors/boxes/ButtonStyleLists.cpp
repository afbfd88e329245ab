/*
 * Fills the style editors' combo boxes from the string table, mostly by runs of consecutive text
 * ids, and translates between shape codes and list positions. The fillers append without clearing,
 * so a list has to be empty beforehand for its positions to match the stored values. Shape lists
 * keep the code as item data, because a choice of shapes may skip codes.
 */
#include "ButtonStyleLists.h"

#include "UiTexts.h"

#include <QComboBox>
#include <QStringList>

namespace ButtonStyleLists {

namespace {

constexpr int LeftText = 3100;
constexpr int CentreText = 3101;
constexpr int RightText = 3102;
constexpr int TopText = 3103;
constexpr int BottomText = 3104;
constexpr int FirstShapeText = 3170;
constexpr int FirstStyleText = 3200;
constexpr int FirstBorderText = 3210;
constexpr int FirstFontStyleText = 3220;

QString entry(int position, const QString &text)
{
    return QString::number(position + 1) + QStringLiteral(" - ") + text;
}

void fill(QComboBox &list, const QList<int> &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        list.addItem(entry(i, GetResText(texts[i])));
}

QList<int> run(int first, int count)
{
    QList<int> texts;
    for (int i = 0; i < count; ++i)
        texts.append(first + i);
    return texts;
}

} // namespace

void FillAlignList(QComboBox &list)
{
    fill(list, {LeftText, CentreText, RightText});
}

void FillPositionList(QComboBox &list)
{
    fill(list, {TopText, BottomText});
}

void FillShapeList(QComboBox &list, const QList<int> &codes)
{
    // With the title shapes, i = 2 holds code 6: the entry reads "3 - " and text 3176, and its
    // data is 6.
    for (int i = 0; i < codes.size(); ++i)
        list.addItem(entry(i, GetResText(FirstShapeText + codes[i])), codes[i]);
}

QList<int> TitleShapes()
{
    return {0, 2, 6, 8, 11, 15, 17};
}

QList<int> MenuShapes()
{
    return run(0, 22);
}

void FillStyleList(QComboBox &list)
{
    fill(list, run(FirstStyleText, 9));
}

void FillBorderList(QComboBox &list)
{
    fill(list, run(FirstBorderText, 4));
}

void FillLightList(QComboBox &list)
{
    // From the top left clockwise, then the centre.
    const QList<QList<int>> directions{{TopText, LeftText},     {TopText},    {TopText, RightText},
                                       {RightText},             {BottomText, RightText},
                                       {BottomText},            {BottomText, LeftText},
                                       {LeftText},              {CentreText}};
    for (int i = 0; i < directions.size(); ++i) {
        QStringList words;
        // The first direction becomes "1 - " followed by texts 3103 and 3100, joined by " - ".
        for (int text : directions[i])
            words.append(GetResText(text));
        list.addItem(entry(i, words.join(QStringLiteral(" - "))));
    }
}

void FillFontStyleList(QComboBox &list)
{
    fill(list, run(FirstFontStyleText, 4));
}

int ShapeIndex(const QComboBox &list, int code)
{
    return list.findData(code);
}

int ChosenShape(const QComboBox &list)
{
    // Without this test an empty list would answer 0, a valid shape code, since missing data
    // converts to 0.
    return list.currentIndex() < 0 ? -1 : list.currentData().toInt();
}

} // namespace ButtonStyleLists
