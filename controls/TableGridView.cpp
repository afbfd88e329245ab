#include "TableGridView.h"

#include "Numeric.h"

TableGridView::WrappedText TableGridView::WrapText(const QString &text, const ::Font &, int) const
{
    return {text, Numeric::clampToInt16(text.count(QStringLiteral("\r\n")) + 1)};
}
