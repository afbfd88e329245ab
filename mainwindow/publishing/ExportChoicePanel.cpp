/*
 * Lays out three radio buttons with their explanations from one table, and draws the illustration
 * to match their heights. An option's place in the table is also its ExportType value, which ties
 * the table, the buttons and the emblems to one order. Leaving the panel with Internet chosen
 * builds the site at once; the other two choices let the wizard go on without any work here.
 */
#include "ExportChoicePanel.h"

#include "BuildReportWindow.h"
#include "ExportPictures.h"
#include "PanelWizard.h"
#include "Prompter.h"
#include "SiteExport.h"
#include "Twips.h"
#include "WrappedLabel.h"

#include <QLabel>
#include <QRadioButton>

namespace {

struct ExportOption
{
    const char *caption;
    const char *explanation;
    QRect twips;
};

// The order must follow the values of ExportType, as ChosenExport and option() convert between
// index and type by a plain cast. The texts are UTF-8.
const std::array<ExportOption, 3> exportOptions{{
    {"Esporta il sito su Internet", "Esporta il sito creato su Internet tramite una sessione FTP.",
     {3330, 1380, 5400, 300}},
    {"Esporta il sito su disco",
     "Esporta il sito all'interno di una cartella per riversarlo su CD/DVD o per modificarne il codice.",
     {3330, 2520, 5400, 300}},
    {"Raggruppa i file del progetto",
     "Raggruppa tutti i file collegati al progetto all'interno di un'unica cartella. In questo modo il lavoro "
     "può essere trasferito su un altro computer.",
     {3300, 3600, 5430, 300}},
}};

constexpr int ExplanationIndent = 300; // twips right of the option
constexpr int ExplanationHeight = 600;
const QRect illustrationTwips(2400, 1320, 795, 3045);
// An emblem sits a little above its option, beside the option and its lines.
constexpr int EmblemRaise = 3; // pixels

} // namespace

ExportChoicePanel::ExportChoicePanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::ExportChoice, wizard, parent)
{
    QFont bold = font();
    bold.setBold(true);
    for (int index = 0; index < 3; ++index) {
        const ExportOption &each = exportOptions[index];
        auto *option = new QRadioButton(QString::fromUtf8(each.caption), this);
        option->setObjectName(QStringLiteral("optExportType%1").arg(index));
        option->setFont(bold);
        place(*option, each.twips);
        auto *explanation = new WrappedLabel(QString::fromUtf8(each.explanation), this);
        // QRect::bottom() is top + height - 1, so the added 1 starts the explanation right at the
        // option's lower edge: 1380 + 300 = 1680 twips for the first. The indent is taken off the
        // width too, which keeps the right edges level.
        place(*explanation, {each.twips.left() + ExplanationIndent, each.twips.bottom() + 1,
                             each.twips.width() - ExplanationIndent, ExplanationHeight});
        m_options[index] = option;
    }
    m_options[0]->setChecked(true);

    m_illustration = new QLabel(this);
    m_illustration->setObjectName(QStringLiteral("imgExport"));
    place(*m_illustration, illustrationTwips);
    std::array<int, 3> tops{};
    // Heights relative to the illustration, as it is painted in its own coordinates: the first
    // option lies 1380 - 1320 = 60 twips down, converted to pixels and then raised by 3. The label
    // must already be placed, because its size becomes the picture's size.
    for (std::size_t index = 0; index < tops.size(); ++index)
        tops[index] = TwipsToPixel(exportOptions[index].twips.top() - illustrationTwips.top()) - EmblemRaise;
    m_illustration->setPixmap(ExportPictures::Illustration(m_illustration->size(), tops));
}

ExportType ExportChoicePanel::ChosenExport() const
{
    for (int index = 0; index < 3; ++index) {
        if (m_options[index]->isChecked())
            return static_cast<ExportType>(index);
    }
    return ExportType::Internet;
}

void ExportChoicePanel::setChosenExport(ExportType type)
{
    // Radio buttons with the same parent exclude one another, so checking this one clears the
    // others.
    option(type).setChecked(true);
}

bool ExportChoicePanel::StorePanel()
{
    Site *site = wizard().site();
    // Without a site there is nothing to build, and the wizard may go on.
    if (ChosenExport() != ExportType::Internet || site == nullptr)
        return true;
    SiteExport exports(*site, Prompter::current(),
                       [this](const BuildReport &report) { BuildReportWindow::Show(report, Prompter::current(), window()); });
    // False keeps the user on this panel. Problems reach the user through the callback, in a
    // window modal over the wizard's.
    return exports.BuildForUpload();
}
