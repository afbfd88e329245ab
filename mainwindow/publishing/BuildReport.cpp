/*
 * Turns the lists a site keeps from its last build or grouping into rows of Italian text under a
 * heading. The site is only read here, so the build or grouping has to be over before a report is
 * made from it. Each build warning goes through KindName for its kind, ObjectDescription for its
 * place and ErrorWords for its reason, while a failure gets a fixed kind and no object.
 */
#include "BuildReport.h"

#include "ErrorWords.h"
#include "Page.h"
#include "PageObject.h"
#include "PageObjects.h"
#include "Pages.h"
#include "Site.h"
#include "UiTexts.h"

namespace {

constexpr int TextBuildFailed = 8;
constexpr int TextBuildProblems = 1152;
constexpr int TextGroupProblems = 1153;
// The titles of the object editors, 5550 and the object's kind: "Oggetto Testo" ...
constexpr int TextFirstObjectKind = 5550;

const QString FailureKind = QStringLiteral("Errore");
const QString NotCopiedKind = QStringLiteral("File non copiato");

} // namespace

BuildReport::BuildReport(QString heading, QList<Row> rows)
    : m_heading(std::move(heading))
    , m_rows(std::move(rows))
{
}

BuildReport BuildReport::OfBuild(const Site &site, bool built)
{
    QList<Row> rows;
    for (const BuildContext::Failure &failure : site.BuildFailuresWithCauses())
        rows.append({FailureKind, QString(), failure.what, ErrorWords::OfReason(failure.cause)});
    for (const BuildContext::Warning &warning : site.BuildWarnings())
        rows.append({KindName(warning.kind), ObjectDescription(site, warning.object), warning.file,
                     ErrorWords::OfReason(warning.reason)});
    // The heading depends on built alone, not on the rows: true gives text 1152, false gives text
    // 8.
    return BuildReport(GetResText(built ? TextBuildProblems : TextBuildFailed), rows);
}

BuildReport BuildReport::OfGrouping(const Site &site, const QStringList &lostCharacters)
{
    QList<Row> rows;
    for (const QString &file : site.GroupFailures())
        rows.append({NotCopiedKind, QString(), file, QString()});
    // A lost text borrows the name of the matching build warning, so both reports call it the
    // same.
    for (const QString &text : lostCharacters)
        rows.append({KindName(BuildContext::WarningKind::LostCharacters), QString(), text, QString()});
    return BuildReport(GetResText(TextGroupProblems), rows);
}

QString BuildReport::ObjectDescription(const Site &site, const QString &objectName)
{
    // A name without a slash, the empty one included, comes back unchanged. Otherwise the first
    // slash divides it: "pg002/2_01" gives the page key "pg002" and the object key "2_01".
    const qsizetype slash = objectName.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return objectName;
    const QString pageKey = objectName.left(slash);
    const QString objectKey = objectName.mid(slash + 1);
    // The home page is compared by its own key first; other keys are looked up among the site's
    // pages.
    const Page *page = pageKey == site.PageHome().Key() ? &site.PageHome() : site.Pages().FindByExactKey(pageKey);
    // The object is fetched only once it is known to exist, and the column test keeps the division
    // and remainder below from dividing by zero.
    if (!page || !page->Objects().ItemExist(objectKey) || page->Cols() <= 0)
        return objectName;
    const PageObject &object = page->Objects().Item(objectKey);
    // Index counts from 0 along the rows, while the author counts from 1: index 5 on a page of 3
    // columns is row 5 / 3 + 1 = 2, column 5 % 3 + 1 = 3. One arg call takes all four texts, so a
    // "%1" inside a page title is not replaced in its turn.
    return QStringLiteral("%1, riga %2, colonna %3, della pagina \"%4\"")
        .arg(GetResText(TextFirstObjectKind + object.ObjType()), QString::number(object.Index() / page->Cols() + 1),
             QString::number(object.Index() % page->Cols() + 1), page->Title());
}

QString BuildReport::KindName(BuildContext::WarningKind kind)
{
    using Kind = BuildContext::WarningKind;
    switch (kind) {
    case Kind::Icon: return QStringLiteral("Icona del sito");
    case Kind::Cursor: return QStringLiteral("Cursore dei collegamenti");
    case Kind::Bullet: return QStringLiteral("Punto elenco del sotto menu");
    case Kind::LinkedFile: return QStringLiteral("File collegato");
    case Kind::IntroFile: return QStringLiteral("File della pagina Intro");
    case Kind::ModelPicture: return QStringLiteral("Immagine del modello personalizzato");
    case Kind::ObjectFile: return QStringLiteral("File di un oggetto");
    case Kind::ObjectContent: return QStringLiteral("Contenuto di un oggetto");
    case Kind::LostCharacters: return QStringLiteral("Caratteri non rappresentabili");
    case Kind::TextPicture: return QStringLiteral("Immagine nel testo");
    case Kind::TableColumns: return QStringLiteral("Colonne della tabella");
    case Kind::NoBrowserPlays: return QStringLiteral("Formato non riprodotto dai browser");
    case Kind::ManualOnlyLink: return QStringLiteral("Collegamento che i browser non eseguono");
    case Kind::DeletedPage: return QStringLiteral("Collegamento a una pagina eliminata");
    case Kind::TextHeight: return QStringLiteral("Altezza del testo stimata");
    case Kind::TextHeightInOneBrowser: return QStringLiteral("Altezza del testo misurata in un solo browser");
    case Kind::TypedRulesReachOut: return QStringLiteral("Regole di stile del testo fuori dal suo riquadro");
    }
    // Reached by a value without a case above, which gets an empty name. As the switch has no
    // default, a compiler can warn of a kind added without its name.
    return QString();
}
