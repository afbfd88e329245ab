#include "PageLayout.h"

#include "AppError.h"
#include "AppFolders.h"
#include "CurrentFolder.h"
#include "FileRoutines.h"
#include "BuildContext.h"
#include "HtmlRoutines.h"
#include "Numeric.h"
#include "PageObject.h"
#include "BoxStyle.h"
#include "Page.h"
#include "Site.h"
#include "RenderHost.h"
#include "StringRoutines.h"
#include "TextHeightRows.h"
#include "TypedHtmlStyle.h"

#include <algorithm>
#include <limits>

namespace {


Site &siteOf(const Page &page)
{
    if (!page.Site())
        throw AppError(AppError::InvalidCall);
    return *page.Site();
}

// A pixel value as the markup writes it.
QString px(qint64 value)
{
    return QString::number(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                              std::numeric_limits<qint32>::max()));
}

// What a spanning object still has to share out over rowsLeft rows; a damaged
// span of 0 rows counts as one, so that nothing is divided by 0.
qint64 shareOf(qint64 heightLeft, qint32 rowsLeft)
{
    return static_cast<qint64>(Numeric::roundHalfEven(double(heightLeft) / std::max(rowsLeft, 1)));
}

} // namespace

PageLayout::PageLayout(Page &page, BuildContext &context)
    : m_page(page), m_context(context), m_site(siteOf(page)), m_rows(std::max<qint32>(page.Rows(), 0)),
      m_cols(std::max<qint32>(page.Cols(), 0)), m_columnWidth(ColumnWidth(ContentWidth(page), page.Cols()))
{
}

qint16 PageLayout::ContentWidth(const Page &page)
{
    const qint32 width = siteOf(page).ContentWidth() - (ShowsSubMenuColumn(page) ? SubMenuColumnWidth : 0);
    return Numeric::clampToInt16(width);
}

qint16 PageLayout::ColumnWidth(qint16 contentWidth, qint16 cols)
{
    // The load refuses a grid without columns; this only keeps a page made
    // in memory from dividing by 0.
    if (cols < 1)
        return 0;
    const float share = float(contentWidth - Gap * (cols - 1)) / float(cols);
    return Numeric::clampToInt16(static_cast<qint64>(Numeric::roundHalfEven(share)));
}

qint64 PageLayout::BoxWidth(qint16 hor, qint16 columnWidth)
{
    return qint64(hor) * columnWidth + qint64(Gap) * (hor - 1);
}

qint16 PageLayout::GetObjectWidth(const Page &page, PageObject &object)
{
    const qint16 columnWidth = ColumnWidth(ContentWidth(page), page.Cols());
    return Numeric::clampToInt16(BoxWidth(object.Hor(), columnWidth) - object.Aspect()->GetWidth());
}

bool PageLayout::ShowsSubMenuColumn(const Page &page)
{
    return siteOf(page).MenuSub().Enabled() && !page.IsSingle();
}

QString PageLayout::Build_HTML(const QString &frame)
{
    const bool measuresTypedHtml = MeasuresTypedHtml();
    const bool byPageBefore = m_context.typedTextsMeasuredByPage();
    m_context.setTypedTextsMeasuredByPage(measuresTypedHtml);
    BuildObjects();
    m_context.setTypedTextsMeasuredByPage(byPageBefore);
    PlaceObjects();
    if (measuresTypedHtml) {
        MeasureTypedHtml(frame);
        PlaceObjects();
    }
    return Content(Form::Shown);
}

QString PageLayout::Content(Form form)
{
    ComputeRowHeights();
    const QString boxes = Boxes(form);
    // Measured, the boxes' heights are the browsers' to read: nothing of the
    // page depends on what they were before.
    const bool measured = form == Form::Measured;
    const QString area = measured ? QLatin1Char(' ') + TypedHtmlStyle::MeasuredBoxesAttribute + QStringLiteral(" style=\"")
                                  : QStringLiteral(" style=\"height:") + px(AreaHeight()) + QStringLiteral("px; ");
    QString content = TitleAndPathBars() + CRLF + QStringLiteral("<div") + area + QStringLiteral("width:")
                      + px(ContentWidth(m_page)) + QStringLiteral("px; position: relative\">") + CRLF
                      + (measured ? BoxesOfTheirContentsHeight() : QString())
                      + QStringLiteral("<div id=\"qxToolTip\"></div>") + CRLF + CRLF + boxes + CRLF
                      + QStringLiteral("</div>") + CRLF;
    if (ShowsSubMenuColumn(m_page))
        content = BuildSubMenuColumn(content);
    return content;
}

bool PageLayout::NeedsRebuild(const PageObject &object) const
{
    return !m_site.BuildTest() || object.ReBuild() || m_site.ReBuild() || m_page.ReBuild()
           || object.LastBuild().FilesChanged();
}

bool PageLayout::MeasuresTypedHtml() const
{
    if (!m_site.RequiredRenderHost().TypedInBrowsers())
        return false;
    for (const PageObject &object : m_page.Objects()) {
        if (object.Filled() && object.HoldsTypedHtml())
            return true;
    }
    return false;
}

void PageLayout::BuildObjects()
{
    for (PageObject &object : m_page.Objects()) {
        if (!object.Filled())
            continue;
        if (NeedsRebuild(object)) {
            const BuildContext::ObjectScope inBuild(&m_context,
                                                    m_page.Key() + QLatin1Char('/') + object.Key());
            const BuildContext::Recording recording(m_context, object.LastBuild());
            const bool built = object.Build_HTML(m_context);
            m_objectsBuilt = true;
            m_site.BuildPulse();
            object.KeepBuiltWebNames();
            // The box is written afresh, so its title picture must be too.
            object.Aspect()->setReBuildTitleImage(true);
            // A failed object stays marked, so the next test build tries again.
            if (m_site.BuildTest() && built)
                object.setReBuild(false);
        } else {
            object.LastBuild().GiveAgain(m_context);
        }
    }
}

void PageLayout::PlaceObjects()
{
    m_placings.clear();
    for (PageObject &object : m_page.Objects()) {
        if (!object.Filled())
            continue;
        const qint16 width = GetObjectWidth(m_page, object);
        const qint64 height = qint64(object.Aspect()->GetHeight(width, m_site.RequiredRenderHost()))
                              + object.Height_Content() + GrownBy(object);
        m_placings.push_back({&object, object.Index(), object.Ver(), std::max<qint64>(height, 0)});
    }
}

qint64 PageLayout::GrownBy(const PageObject &object) const
{
    if (!m_measure)
        return 0;
    const auto grown = m_measure->grownBy.find(object.Key());
    return grown == m_measure->grownBy.end() ? 0 : grown->second;
}

void PageLayout::MeasureTypedHtml(const QString &frame)
{
    QStringList boxes;
    int typedTexts = 0;
    for (const Placing &placing : m_placings) {
        boxes << placing.object->Key();
        typedTexts += placing.object->HoldsTypedHtml() ? 1 : 0;
    }
    const QString page = ReplaceText(frame.isEmpty() ? BlankFrame() : frame, QStringLiteral("[QX_CONTENT]"),
                                     Content(Form::Measured));
    const QString folder = CurrentFolder::path();
    PageMeasureRecord &last = m_page.LastMeasure();
    const QByteArray digest = PageMeasureRecord::digestOf(page, folder);
    // A page whose objects were all kept, laid out as before, measures as
    // it measured: a file they show that changed since has them built again.
    if (m_objectsBuilt || digest != last.digest) {
        last = Measured(page, folder, boxes, typedTexts);
        last.digest = digest;
    }
    m_measure = &last;
    for (const Placing &placing : m_placings) {
        if (const auto typed = last.typedHeights.find(placing.object->Key()); typed != last.typedHeights.end())
            placing.object->SetContentHeight(typed->second);
    }
    for (const BuildContext::Warning &row : last.rows)
        m_context.addWarning(row.kind, row.file, row.reason, row.object);
}

PageMeasureRecord PageLayout::Measured(const QString &page, const QString &folder, const QStringList &boxes,
                                       int typedTexts)
{
    const RenderHost::PageMeasure measure =
        m_site.RequiredRenderHost().MeasurePage(page, folder, boxes, typedTexts);
    PageMeasureRecord record;
    for (const Placing &placing : m_placings) {
        PageObject &object = *placing.object;
        const QString &key = object.Key();
        if (!measure.readings.valid()) {
            if (object.ContentMeasuredByPage())
                HoldWhole(record, object, measure);
            continue;
        }
        if (object.ContentMeasuredByPage()) {
            // What the browsers need, less what the box's style takes.
            const qint32 frame = object.Aspect()->GetHeight(GetObjectWidth(m_page, object), m_site.RequiredRenderHost());
            record.typedHeights[key] = std::max(measure.readings.heightOf(key) - frame, 0);
        } else {
            // A text of Lumbra's own takes what the typed rules take away
            // from it, as its paragraphs' margins; the other kinds keep the
            // room they give their content.
            const qint64 growth = measure.readings.growthOf(key);
            record.grownBy[key] = object.ObjType() == ObjKind::Text && !object.HoldsTypedHtml()
                                      ? growth
                                      : std::max<qint64>(growth, 0);
        }
        if (object.HoldsTypedHtml() && !measure.withoutFirefox.isEmpty())
            AddRow(record, BuildContext::WarningKind::TextHeightInOneBrowser, object,
                   TextHeightRows::oneBrowserReason(measure.withoutFirefox));
        if (const QStringList reaching = measure.readings.reachingOut(key); !reaching.isEmpty())
            AddRow(record, BuildContext::WarningKind::TypedRulesReachOut, object,
                   TextHeightRows::rulesReachOutReason(reaching));
    }
    return record;
}

void PageLayout::HoldWhole(PageMeasureRecord &record, PageObject &object, const RenderHost::PageMeasure &measure) const
{
    const QString style = QStringLiteral("width:") + QString::number(GetObjectWidth(m_page, object));
    const qint32 whole = RenderHost::HeightHoldingWhole(style, object.HTMLCode());
    record.typedHeights[object.Key()] = whole;
    AddRow(record, BuildContext::WarningKind::TextHeight, object,
           TextHeightRows::heightBoundReason({whole, measure.found, measure.failure}));
}

void PageLayout::AddRow(PageMeasureRecord &record, BuildContext::WarningKind kind, const PageObject &object,
                        const QString &reason) const
{
    record.rows.append({kind, m_page.Key() + QLatin1Char('.') + m_page.GetExt(), reason,
                        m_page.Key() + QLatin1Char('/') + object.Key()});
}

QString PageLayout::BoxesOfTheirContentsHeight()
{
    // The boxes' own tables and the cells that hold their content take the
    // height of the content, not the box's (a picture title's row keeps its
    // own); the content's own tables lie deeper.
    const QString attribute = QLatin1Char('[') + TypedHtmlStyle::MeasuredBoxesAttribute + QLatin1Char(']');
    return QStringLiteral("<style>") + attribute + QStringLiteral(" > div > table[height=\"100%\"], ") + attribute
           + QStringLiteral(" > div > table > tbody > tr > td[height=\"100%\"] {height: auto !important}</style>")
           + CRLF;
}

QString PageLayout::BlankFrame()
{
    // The blank measuring page, with the rules the site's style sheet gives
    // typed text.
    const QString blank = ReadStringFromFile(AppFolders::programResource(QStringLiteral("_blank.html")));
    QString frame = blank.isEmpty() ? QStringLiteral("<html><head></head><body></body></html>") : blank;
    InsertText(frame, QStringLiteral("<style>") + TypedHtmlStyle::rules() + QStringLiteral("</style>"),
               QStringLiteral("<head>"), true);
    const qsizetype bodyEnd = frame.indexOf(QStringLiteral("</body>"), 0, Qt::CaseInsensitive);
    frame.insert(bodyEnd < 0 ? frame.size() : bodyEnd, QStringLiteral("[QX_CONTENT]"));
    return frame;
}

void PageLayout::ComputeRowHeights()
{
    m_rowHeights.assign(m_rows, 0);
    m_rowsHoldingBoxes.assign(m_rows, false);
    for (qint32 row = 0; row < m_rows; ++row) {
        m_rowHeights[row] = RowHeightOf(row);
        m_rowsHoldingBoxes[row] = HoldsBoxes(row);
        MoveSpanningObjectsDown(row, m_rowHeights[row]);
    }
}

bool PageLayout::InRow(const Placing &placing, qint32 row) const
{
    const qint32 firstCell = row * m_cols;
    return placing.cell >= firstCell && placing.cell < firstCell + m_cols;
}

bool PageLayout::HoldsBoxes(qint32 row) const
{
    return std::any_of(m_placings.begin(), m_placings.end(),
                       [&](const Placing &placing) { return InRow(placing, row); });
}

qint64 PageLayout::RowHeightOf(qint32 row) const
{
    // Objects that end in this row decide its height alone; only when none
    // ends here do the spanning ones ask for their share.
    bool someEndHere = false;
    qint64 endingHeight = 0;
    qint64 sharedHeight = 0;
    for (const Placing &placing : m_placings) {
        if (!InRow(placing, row))
            continue;
        if (placing.rowsLeft == 1) {
            someEndHere = true;
            endingHeight = std::max(endingHeight, placing.heightLeft);
        } else {
            sharedHeight = std::max(sharedHeight, shareOf(placing.heightLeft, placing.rowsLeft));
        }
    }
    return someEndHere ? endingHeight : sharedHeight;
}

void PageLayout::MoveSpanningObjectsDown(qint32 row, qint64 rowHeight)
{
    for (Placing &placing : m_placings) {
        if (!InRow(placing, row) || placing.rowsLeft <= 1)
            continue;
        placing.heightLeft = std::max<qint64>(placing.heightLeft - rowHeight, 0);
        placing.rowsLeft -= 1;
        placing.cell += m_cols;
    }
}

qint64 PageLayout::TopOfRow(qint32 row) const
{
    qint64 top = 0;
    for (qint32 above = 0; above < row && above < m_rows; ++above)
        top += m_rowHeights[above] + Gap;
    return top;
}

qint64 PageLayout::HeightOfRows(qint32 firstRow, qint32 count) const
{
    // Rows past the grid's last one (an object reaching beyond it) add only
    // their gaps.
    qint64 height = qint64(Gap) * (count - 1);
    for (qint32 row = firstRow; row < firstRow + count && row < m_rows; ++row)
        height += m_rowHeights[row];
    return height;
}

qint64 PageLayout::AreaHeight() const
{
    // Every row moves the rows below it down by its height and a gap, and
    // the area counts both for each row that holds a box, even a box whose
    // content draws nothing (a script alone, 0 high): without its gap the
    // area would end above the last box, and the footer would cover it.
    // An empty row adds nothing, though it moves the rows below it down by
    // its gap; past one empty row the boxes below would hang out of the
    // area, so the area always reaches the bottom of the lowest box.
    qint64 height = 0;
    for (qint32 row = 0; row < m_rows; ++row) {
        if (m_rowHeights[row] != 0 || m_rowsHoldingBoxes[row])
            height += m_rowHeights[row] + Gap;
    }
    return std::max(height, BottomOfLowestBox());
}

qint64 PageLayout::BottomOfLowestBox() const
{
    for (qint32 row = m_rows - 1; row >= 0; --row) {
        if (m_rowsHoldingBoxes[row])
            return TopOfRow(row) + m_rowHeights[row];
    }
    return 0;
}

QString PageLayout::Boxes(Form form)
{
    QString boxes;
    const qint32 cells = m_rows * m_cols;
    for (qint32 cell = 0; cell < cells && cell <= std::numeric_limits<qint16>::max(); ++cell) {
        if (PageObject *object = m_page.Objects().GetItemByIndex(static_cast<qint16>(cell)))
            boxes += Box(*object, cell, form);
    }
    return boxes;
}

QString PageLayout::Box(PageObject &object, qint32 cell, Form form)
{
    const qint32 row = cell / m_cols;
    const qint32 column = cell % m_cols;
    const qint64 left = qint64(column) * (m_columnWidth + Gap);
    // Measured, the box takes the height of its content, at the top.
    const bool measured = form == Form::Measured;
    const QString height =
        measured ? QString() : QStringLiteral(" height:") + px(HeightOfRows(row, object.Ver())) + QStringLiteral("px;");
    // Typed text scrolls sideways to what is wider than its box.
    const QString overflow = object.HoldsTypedHtml() ? TypedHtmlStyle::BoxOverflow : QStringLiteral("overflow: hidden;");
    return QStringLiteral("<div id=\"") + object.Key() + QStringLiteral("\" style=\"position: absolute; ") + overflow
           + height + QStringLiteral(" width:") + px(BoxWidth(object.Hor(), m_columnWidth)) + QStringLiteral("px; top: ")
           + px(measured ? 0 : TopOfRow(row)) + QStringLiteral("px; left: ") + px(left) + QStringLiteral("px;\">") + CRLF
           + FrameOf(object) + QStringLiteral("</div>") + CRLF + CRLF;
}

const QString &PageLayout::FrameOf(PageObject &object)
{
    auto known = m_frames.find(&object);
    if (known == m_frames.end())
        known = m_frames
                    .emplace(&object, object.Aspect()->Build_HTML(object, GetObjectWidth(m_page, object),
                                                                  m_site.RequiredRenderHost(), m_context))
                    .first;
    return known->second;
}

QString PageLayout::TitleAndPathBars() const
{
    if (m_page.Key() == Page::HomeKey)
        return QString();
    const TitleBarStyle &bars = m_site.PagesTitle();
    const QString opening = QStringLiteral("<div align=\"") + HAlignName(bars.Align()) + QStringLiteral("\" id=\"");
    const QString style = QStringLiteral("\" style=\"width:") + px(ContentWidth(m_page)) + QStringLiteral("\">");

    QString text;
    if (bars.Visible())
        text += CRLF + opening + QStringLiteral("qxTitle") + style + m_page.Title() + QStringLiteral("</div>") + CRLF;
    if (bars.PathVisible()) {
        const QString path = m_page.GetFullPath(QStringLiteral(" > "), false);
        if (!path.isEmpty())
            text += opening + QStringLiteral("qxPathTitle") + style + u'[' + path + QStringLiteral("]</div>");
    }
    return text;
}

QString PageLayout::BuildSubMenuColumn(const QString &content) const
{
    const qint64 width = m_site.ContentWidth();
    return CRLF + QStringLiteral("<table height=\"100%\" width=\"") + px(width)
           + QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">") + CRLF + QStringLiteral("   <tr>")
           + CRLF + QStringLiteral("      <td width=\"123\" valign=\"top\">") + SubMenuEntries()
           + QStringLiteral("</td>") + CRLF
           + QStringLiteral("      <td width=\"7\" background=\"images/mnuline.gif\"></td>") + CRLF
           + QStringLiteral("      <td width=\"") + px(width - SubMenuColumnWidth) + QStringLiteral("\" valign=\"top\">")
           + content + QStringLiteral("</td>") + CRLF + QStringLiteral("   </tr>") + CRLF + QStringLiteral("</table>")
           + CRLF;
}

QString PageLayout::SubMenuEntries() const
{
    const QString bullet = m_site.MenuSub().BulletShown(m_context)
                               ? QStringLiteral("<img src=\"images/sub_menu.gif\" align=\"left\" border=\"0\">")
                               : QString();
    const Pages &pages = m_site.Pages();

    // Each entry is a block of its own (the style sheet's "subMenu" rule):
    // a line break between two would add an empty line.
    QString entries = CRLF;
    for (const Page *sibling : pages.EntriesUnder(m_page.Parent())) {
        if (sibling->Hidden())
            continue;
        if (sibling->Key() == m_page.Key()) {
            entries += QStringLiteral("<span class=\"subMenu\">") + bullet + QStringLiteral("<b>") + sibling->Title()
                       + QStringLiteral("</b></span>") + CRLF;
            continue;
        }
        const Page *target =
            sibling->Child() ? sibling : pages.GetNextItem(sibling->Index(), true, false);
        if (target) {
            entries += QStringLiteral("<a href=\"") + target->Key() + u'.' + target->GetExt()
                       + QStringLiteral("\" class=\"subMenu\">") + bullet + sibling->Title()
                       + QStringLiteral("</a>") + CRLF;
        } else {
            // A level with no visible page after it has nowhere to lead: it
            // is listed, without a link.
            entries += QStringLiteral("<span class=\"subMenu\">") + bullet + sibling->Title()
                       + QStringLiteral("</span>") + CRLF;
        }
    }
    return entries;
}

// The page's doors to its layout.

QString Page::Build_HTML(BuildContext &context, const QString &frame)
{
    return PageLayout(*this, context).Build_HTML(frame);
}

qint16 Page::GetObjectWidth(PageObject &oObj) const
{
    return PageLayout::GetObjectWidth(*this, oObj);
}

qint16 Page::ContentWidth() const
{
    return PageLayout::ContentWidth(*this);
}
