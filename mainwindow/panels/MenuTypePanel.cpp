/*
 * Shows the choice between the two menu layouts and the sub-menu box, with a small painted picture
 * of both layouts. LoadSite carries the site's values into the buttons, and StorePanel hands the
 * buttons' state to MenuTypeChoice::Store, which may ask the user and refuse. Between the two the
 * widgets alone hold the choice, and each toggle marks the project as modified. The picture is
 * drawn from the widget's size alone and does not follow the selection.
 */
#include "MenuTypePanel.h"

#include "MenuTypeChoice.h"
#include "PanelWizard.h"
#include "Site.h"
#include "Twips.h"
#include "WindowHelpers.h"
#include "WrappedLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

namespace {

// Positions are in twips, 1440 to the inch. Options and explanations both end at 4920 (1020 + 3900
// and 1320 + 3600), which leaves 480 before the picture at 5400.
constexpr int OptionLeft = 1020;
constexpr int OptionWidth = 3900;
constexpr int ExplanationLeft = 1320;
constexpr int ExplanationWidth = 3600;
constexpr int LineHeight = 300;
constexpr int ExplanationHeight = 660;
constexpr int VerticalTop = 1440;
constexpr int HorizontalTop = 2700;
constexpr int SubMenuTop = 3960;
const QRect pictureTwips(5400, 1440, 3480, 2880);

// The two layouts side by side: a page with its menu in a column on the left,
// and one with its menu in a bar above the content.
class LayoutsPicture : public QWidget
{
public:
    explicit LayoutsPicture(QWidget *parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int gap = width() / 12;
        // Three equal gaps stand left of, between and right of the pages: a width of 240 gives
        // gaps of 20 and pages of 90, at 20 and 130.
        const int pageWidth = (width() - 3 * gap) / 2;
        const QRect pages[2] = {QRect(gap, gap, pageWidth, height() - 2 * gap),
                                QRect(2 * gap + pageWidth, gap, pageWidth, height() - 2 * gap)};
        for (int menuType = 0; menuType < 2; ++menuType)
            drawPage(painter, pages[menuType], menuType);
    }

private:
    static void drawPage(QPainter &painter, const QRect &page, int menuType)
    {
        const QColor edge(0x9A, 0xA5, 0xB4);
        const QColor top(0xC9, 0xD6, 0xE8);
        const QColor menu(0x2F, 0x6C, 0xB5);
        const QColor text(0xDD, 0xE3, 0xEA);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(Qt::white);
        // The half pixel puts the one-pixel pen on pixel centres, so antialiasing does not smear
        // the outline over two pixels.
        painter.drawRect(QRectF(page).adjusted(0.5, 0.5, -0.5, -0.5));
        const int inset = 4;
        const QRect inner = page.adjusted(inset, inset, -inset, -inset);
        const int topHeight = inner.height() / 6;
        painter.setPen(Qt::NoPen);
        painter.setBrush(top);
        painter.drawRect(QRect(inner.left(), inner.top(), inner.width(), topHeight));
        QRect content;
        painter.setBrush(menu);
        if (menuType == MenuTypeChoice::VerticalMenu) {
            const int column = inner.width() / 4;
            const QRect menuArea(inner.left(), inner.top() + topHeight + inset, column,
                                 inner.height() - topHeight - inset);
            painter.drawRect(menuArea);
            // QRect::right() is left + width - 1, hence the extra 1: the content starts inset
            // pixels after the column and ends on inner's right edge.
            content = QRect(menuArea.right() + inset + 1, menuArea.top(), inner.right() - menuArea.right() - inset,
                            menuArea.height());
        } else {
            const int bar = inner.height() / 12;
            const QRect menuArea(inner.left(), inner.top() + topHeight + inset, inner.width(), bar);
            painter.drawRect(menuArea);
            content = QRect(inner.left(), menuArea.bottom() + inset + 1, inner.width(),
                            inner.bottom() - menuArea.bottom() - inset);
        }
        painter.setBrush(text);
        const int lineHeight = 3;
        // Lines of 3 pixels start every 9, and one that would reach the bottom is left out.
        for (int y = content.top() + inset; y + lineHeight < content.bottom(); y += 3 * lineHeight) {
            // y / 9 grows by one a line, so every third line is short, like the end of a
            // paragraph: a content width of 60 gives two bars of 48 for each one of 36.
            const int lineWidth = (y / (3 * lineHeight)) % 3 == 2 ? content.width() * 2 / 3 : content.width() - 2 * inset;
            painter.drawRect(QRect(content.left() + inset, y, lineWidth - inset, lineHeight));
        }
    }
};

QLabel *explanation(QWidget *parent, const QString &text, int top)
{
    auto *label = new WrappedLabel(text, parent);
    // One line height below the option's top puts the text right under it: for the vertical menu
    // 1740 to 2400, clear of the next option at 2700.
    label->setGeometry(TwipsToPixels(QRect(ExplanationLeft, top + LineHeight, ExplanationWidth, ExplanationHeight)));
    return label;
}

} // namespace

MenuTypePanel::MenuTypePanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::MenuType, wizard, parent)
    , m_vertical(new QRadioButton(QStringLiteral("Menu Verticale"), this))
    , m_horizontal(new QRadioButton(QStringLiteral("Menu orizzontale"), this))
    , m_subMenu(new QCheckBox(QStringLiteral("Aggiungi Sotto Menu"), this))
{
    m_vertical->setObjectName(QStringLiteral("optMenuType0"));
    m_horizontal->setObjectName(QStringLiteral("optMenuType1"));
    m_subMenu->setObjectName(QStringLiteral("chkSubMenu"));
    place(*m_vertical, {OptionLeft, VerticalTop, OptionWidth, LineHeight});
    place(*m_horizontal, {OptionLeft, HorizontalTop, OptionWidth, LineHeight});
    place(*m_subMenu, {OptionLeft, SubMenuTop, OptionWidth, LineHeight});
    explanation(this,
                QStringLiteral("Prevede una barra laterale, disposta a sinistra rispetto al contenuto della pagina, "
                               "nella quale viene visualizzato il menu del sito."),
                VerticalTop);
    explanation(this,
                QStringLiteral("Prevede una barra superiore, disposta sopra al contenuto della pagina, nella quale "
                               "viene visualizzato il menu del sito. "),
                HorizontalTop);
    explanation(this,
                QStringLiteral("Utilizza le voci di livello per creare un ulteriore menu che viene visualizzato sulla "
                               "sinistra del contenuto della pagina."),
                SubMenuTop);
    auto *picture = new LayoutsPicture(this);
    picture->setObjectName(QStringLiteral("imgMenuType"));
    place(*picture, pictureTwips);
    // Set before the connections below, so building the panel does not mark the project as
    // modified.
    m_vertical->setChecked(true);

    for (QAbstractButton *each : {static_cast<QAbstractButton *>(m_vertical), static_cast<QAbstractButton *>(m_horizontal),
                                  static_cast<QAbstractButton *>(m_subMenu)})
        connect(each, &QAbstractButton::toggled, this, [this] { this->wizard().SetModified(true); });
}

QRadioButton &MenuTypePanel::option(int menuType) const
{
    return menuType == MenuTypeChoice::HorizontalMenu ? *m_horizontal : *m_vertical;
}

int MenuTypePanel::chosenMenuType() const
{
    return GetOptionIndex({m_vertical, m_horizontal});
}

void MenuTypePanel::LoadSite(Site &site)
{
    for (QRadioButton *each : {m_vertical, m_horizontal}) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so the
        // exclusion is lifted while both are cleared.
        each->setAutoExclusive(false);
        each->setChecked(false);
        each->setAutoExclusive(true);
    }
    // Another type leaves both options clear; option() would give the vertical one for it.
    if (site.MenuType() == MenuTypeChoice::VerticalMenu || site.MenuType() == MenuTypeChoice::HorizontalMenu)
        option(site.MenuType()).setChecked(true);
    m_subMenu->setChecked(site.MenuSub().Enabled());
}

bool MenuTypePanel::StorePanel()
{
    Site *site = wizard().site();
    // Without a document there is nothing to store, and the panel raises no objection.
    return site == nullptr || MenuTypeChoice::Store(*site, chosenMenuType(), m_subMenu->isChecked());
}
