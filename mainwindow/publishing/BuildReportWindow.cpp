#include "BuildReportWindow.h"

#include "ProgramTitle.h"
#include "Prompter.h"
#include "WindowHelpers.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int SignSize = 32;
const QSize WindowSize(940, 460);
constexpr int MaxKindWidth = 280;
constexpr int ObjectWidth = 210;
constexpr int FileWidth = 190;
// The lines the chosen row's whole text has room for below the list.
constexpr int DetailLines = 4;

} // namespace

BuildReportWindow::BuildReportWindow(const BuildReport &report, QWidget *owner)
    : QDialog(owner)
    , m_heading(new QLabel(report.heading(), this))
    , m_list(new QTreeWidget(this))
    , m_details(new QLabel(this))
    , m_ok(nullptr)
{
    setObjectName(QStringLiteral("frmBuildReport"));
    setWindowTitle(ProgramTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *sign = new QLabel(this);
    sign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(SignSize, SignSize));
    sign->setAlignment(Qt::AlignTop);
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);

    m_list->setObjectName(QStringLiteral("lvwReport"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GiveRowsRoom(*m_list);
    m_list->setHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Oggetto"), QStringLiteral("File"),
                             QStringLiteral("Motivo")});
    for (const BuildReport::Row &row : report.rows()) {
        auto *item = new QTreeWidgetItem(m_list, {row.kind, row.object, row.file, row.reason});
        // A row of several lines reads from its top.
        for (int column = 0; column < m_list->columnCount(); ++column)
            item->setTextAlignment(column, Qt::AlignLeft | Qt::AlignTop);
    }
    // The kinds are a few short names: their column fits the longest shown,
    // measured on one line before the texts wrap.
    m_list->resizeColumnToContents(0);
    m_list->setColumnWidth(0, std::min(m_list->columnWidth(0), MaxKindWidth));
    m_list->setColumnWidth(1, ObjectWidth);
    m_list->setColumnWidth(2, FileWidth);
    m_list->header()->setStretchLastSection(true);
    // Every text is read whole: one longer than its column goes on over more
    // lines, its row grows with it, and a column that changes width wraps
    // its texts anew.
    m_list->setWordWrap(true);
    m_list->setUniformRowHeights(false);
    m_list->setTextElideMode(Qt::ElideNone);
    connect(m_list->header(), &QHeaderView::sectionResized, m_list, &QTreeWidget::doItemsLayout);

    // The chosen row whole, in lines to read and copy.
    m_details->setObjectName(QStringLiteral("lblDetails"));
    m_details->setTextFormat(Qt::PlainText);
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setMinimumHeight(m_details->fontMetrics().lineSpacing() * DetailLines);
    m_details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *row) { showDetails(row); });
    m_list->setCurrentItem(m_list->topLevelItem(0));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(sign, 0, Qt::AlignTop);
    top->addWidget(m_heading, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_details);
    layout->addWidget(buttons);
    resize(WindowSize);
}

void BuildReportWindow::showDetails(const QTreeWidgetItem *row)
{
    if (!row) {
        m_details->clear();
        return;
    }
    QStringList lines{row->text(0) + (row->text(1).isEmpty() ? QString() : QStringLiteral(": ") + row->text(1))};
    if (!row->text(2).isEmpty())
        lines << QStringLiteral("File: ") + row->text(2);
    if (!row->text(3).isEmpty())
        lines << QStringLiteral("Motivo: ") + row->text(3);
    m_details->setText(lines.join(QLatin1Char('\n')));
}

bool BuildReportWindow::Show(const BuildReport &report, Prompter &prompter, QWidget *owner)
{
    if (report.isEmpty())
        return false;
    BuildReportWindow window(report, owner);
    prompter.showModal(window);
    return true;
}
