/*
 * Text measuring without a widget: font and width are ignored.
 */
#include "TableGridView.h"

#include "Numeric.h"
#include "TableCell.h"

TableGridView::WrappedText TableGridView::WrapText(const QString &text, const ::Font &, int) const
{
    // Two breaks give 3 lines; the count is clamped, never wrapped.
    return {text, Numeric::clampToInt16(text.count(QStringLiteral("\r\n")) + 1)};
}

qint16 TableGridView::LineHeightOf(const ::Font &) const
{
    return TableCell::DefaultLineHeight;
}
