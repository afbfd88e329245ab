/*
 * Drives the open, save, folder and font choosers with scripted answers in place of a user: a test
 * scripts an answer, calls the chooser, then checks its result and the request the prompter
 * recorded. A call with no answer scripted counts as cancelled but is still recorded. The starting
 * folder is the one last used for that kind of file, then the caller's folder, then the chooser
 * folder, and those that are gone are skipped. These folders outlive a test, so the fixture resets
 * them.
 */
#include "CommonDialogs.h"
#include "Font.h"
#include "FontChoosing.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The callers' filter form: pairs, each part followed by a NUL.
QString nulFilter(std::initializer_list<const char *> parts)
{
    // The NUL is appended apart from the text, since fromUtf8 on a C string stops at the first
    // one. The parts "Video" and "*.avi" become Video, NUL, *.avi, NUL.
    QString filter;
    for (const char *part : parts)
        filter += QString::fromUtf8(part) + QChar(0);
    return filter;
}

class CommonDialogsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Both settings live outside the fixture; without the reset, a folder chosen in one test
        // would decide where the choosers of the next one open.
        SetChooserFolder(QString());
        ForgetLastFolders();
    }

    // The prompter must be declared ahead of the scope built on it, because members are destroyed
    // in reverse order and the scope has to end first.
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
};

} // namespace

struct FilterCase
{
    const char *name;
    // Held as a QString because the NULs inside it would cut a C string short.
    QString nul;
    const char *qt;
};

class FilterConversion : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterConversion, GivesQtsForm)
{
    EXPECT_EQ(QtFileFilter(GetParam().nul), QString::fromUtf8(GetParam().qt)) << GetParam().name;
}

// Semicolons become blanks, as Qt separates patterns that way, and *.* becomes * because Qt would
// otherwise demand a dot in the name. Brackets in a description that list the same patterns are
// replaced, even if their order differs, and the pattern part decides the final order:
// (*.jpg;*.gif;*.png) with *.gif;*.jpg;*.png gives (*.gif *.jpg *.png). Brackets holding other
// words stay, and a pair with an empty pattern disappears.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterConversion,
    testing::Values(
        FilterCase{"one pair", nulFilter({"Progetti Lumbra", "*.vkd"}), "Progetti Lumbra (*.vkd)"},
        FilterCase{"pattern list", nulFilter({"Immagini", "*.jpg;*.gif;*.png"}), "Immagini (*.jpg *.gif *.png)"},
        FilterCase{"two pairs", nulFilter({"Immagini", "*.jpg;*.gif", "Tutti i file", "*.*"}),
                   "Immagini (*.jpg *.gif);;Tutti i file (*)"},
        FilterCase{"patterns already in the description",
                   nulFilter({"Immagini (*.jpg;*.gif)", "*.jpg;*.gif"}), "Immagini (*.jpg *.gif)"},
        FilterCase{"patterns of the description in another order",
                   nulFilter({"Tutti i formati grafici (*.jpg;*.gif;*.png)", "*.gif;*.jpg;*.png"}),
                   "Tutti i formati grafici (*.gif *.jpg *.png)"},
        FilterCase{"other words in brackets kept", nulFilter({"Progetti (versione 3)", "*.vkd"}),
                   "Progetti (versione 3) (*.vkd)"},
        FilterCase{"blanks around patterns", nulFilter({"Video", " *.avi ; *.mpg "}), "Video (*.avi *.mpg)"},
        FilterCase{"description without patterns dropped", nulFilter({"Testi", "*.txt", "Orfana", ""}),
                   "Testi (*.txt)"},
        FilterCase{"no trailing NUL", QStringLiteral("Pagine") + QChar(0) + QStringLiteral("*.htm;*.html"),
                   "Pagine (*.htm *.html)"},
        FilterCase{"empty", QString(), ""}));

TEST_F(CommonDialogsTest, OpenDialogAsksWithQtsFilterAndGivesThePath)
{
    prompter.scriptOpenFiles({QStringLiteral("/home/anna/foto.jpg")});
    EXPECT_EQ(ShowOpenDialog(nulFilter({"Immagini", "*.jpg;*.gif"}), QStringLiteral("Apri")),
              QStringLiteral("/home/anna/foto.jpg"));
    // Stops the test unless one request was recorded, since constFirst must not be called on an
    // empty list.
    ASSERT_EQ(prompter.openRequests().size(), 1);
    const Prompter::OpenFileRequest &request = prompter.openRequests().constFirst();
    EXPECT_EQ(request.filter, QStringLiteral("Immagini (*.jpg *.gif)"));
    EXPECT_EQ(request.title, QStringLiteral("Apri"));
    EXPECT_EQ(request.selection, FileSelection::Single);
    EXPECT_EQ(request.folder, ChooserFolder()) << "where every chooser opens";
}

TEST_F(CommonDialogsTest, OpenDialogStartsInTheFolderItIsGivenWhileItExists)
{
    // No answer is scripted, so both calls end as cancelled, yet their requests are recorded.
    // Since nothing is chosen, no remembered folder can take the place of the one passed in.
    const QString existing = QDir::tempPath();
    (void)ShowOpenDialog(QString(), QStringLiteral("Bandiere"), FileSelection::Single, existing);
    (void)ShowOpenDialog(QString(), QStringLiteral("Bandiere"), FileSelection::Single, QStringLiteral("/no/such/Flags"));
    ASSERT_EQ(prompter.openRequests().size(), 2);
    EXPECT_EQ(prompter.openRequests().at(0).folder, existing);
    EXPECT_EQ(prompter.openRequests().at(1).folder, ChooserFolder());
}

TEST_F(CommonDialogsTest, MultipleSelectionJoinsFullPathsInTheDialogsOrder)
{
    // Each of these calls queues the answer for one dialog, and the dialogs take them in order.
    // The names run b, a, c so that sorting would show, and a single file comes back without a
    // separator.
    prompter.scriptOpenFiles({QStringLiteral("/f/b.jpg"), QStringLiteral("/f/a.jpg"), QStringLiteral("/f/c.jpg")});
    prompter.scriptOpenFiles({QStringLiteral("/f/solo.jpg")});
    EXPECT_EQ(ShowOpenDialog(QString(), QString(), FileSelection::Multiple), QStringLiteral("/f/b.jpg|/f/a.jpg|/f/c.jpg"));
    EXPECT_EQ(ShowOpenDialog(QString(), QString(), FileSelection::Multiple), QStringLiteral("/f/solo.jpg"));
    EXPECT_EQ(prompter.openRequests().constLast().selection, FileSelection::Multiple);
}

TEST_F(CommonDialogsTest, CancelledDialogsGiveEmptyResults)
{
    // With nothing scripted, each dialog returns as if cancelled. The copy shows that a cancelled
    // font dialog leaves the caller's font as it was.
    Font font;
    const Font before = font;
    EXPECT_EQ(ShowOpenDialog(QString(), QString()), QString());
    EXPECT_EQ(ShowSaveDialog(QString(), QString(), QStringLiteral("sito")), QString());
    EXPECT_EQ(BrowseForFolder(QStringLiteral("Cartella")), QString());
    EXPECT_FALSE(ShowFontDialog(font));
    EXPECT_EQ(font, before);
}

TEST_F(CommonDialogsTest, SaveDialogGivesThePathWithoutAddingAnExtension)
{
    // The scripted path lacks an extension although the filter offers *.vkd, so an extension added
    // on the way back would show in the result.
    prompter.scriptSaveFile(QStringLiteral("/home/anna/miosito"));
    EXPECT_EQ(ShowSaveDialog(nulFilter({"Progetti Lumbra", "*.vkd"}), QStringLiteral("Salva"),
                             QStringLiteral("Nuovo progetto")),
              QStringLiteral("/home/anna/miosito"));
    EXPECT_EQ(prompter.saveRequests().constFirst().defaultName, QStringLiteral("Nuovo progetto"));
    EXPECT_EQ(prompter.saveRequests().constFirst().filter, QStringLiteral("Progetti Lumbra (*.vkd)"));
}

TEST_F(CommonDialogsTest, FolderDialogGivesTheFolder)
{
    prompter.scriptFolder(QStringLiteral("/home/anna/MioSito"));
    EXPECT_EQ(BrowseForFolder(QStringLiteral("Specifica la cartella")), QStringLiteral("/home/anna/MioSito"));
    ASSERT_EQ(prompter.folderRequests().size(), 1);
    EXPECT_EQ(prompter.folderRequests().constFirst().caption, QStringLiteral("Specifica la cartella"));
}

// The choosers never open in the folder the program was started from: in
// the project's folder once there is one, in the home folder before.
TEST_F(CommonDialogsTest, ChoosersOpenInTheProjectsFolderOrTheHomeFolder)
{
    // Runs the three choosers and collects the folder each was asked to start in. They are all
    // cancelled, so no folder is remembered and the outcome depends on SetChooserFolder alone. The
    // folder chooser carries its start as root.
    auto folders = [this] {
        ShowOpenDialog(QString(), QStringLiteral("Apri"));
        ShowSaveDialog(QString(), QStringLiteral("Salva"), QStringLiteral("sito"));
        BrowseForFolder(QStringLiteral("Cartella"));
        const QStringList seen{prompter.openRequests().constLast().folder, prompter.saveRequests().constLast().folder,
                               prompter.folderRequests().constLast().root};
        return seen;
    };
    const QString home = QDir::homePath();
    EXPECT_EQ(folders(), QStringList(3, home)) << "before a project";

    TestFolder project;
    SetChooserFolder(project.path());
    EXPECT_EQ(folders(), QStringList(3, project.path())) << "the project's folder";

    // The path is named but nothing is created there, so the chooser folder does not exist and the
    // home folder takes over again.
    SetChooserFolder(project.file(QStringLiteral("tolta")));
    EXPECT_EQ(folders(), QStringList(3, home)) << "a folder that is gone";
}

// Each kind of file opens where a file of that kind was last chosen: every
// chooser of pictures shares one folder, projects another.
TEST_F(CommonDialogsTest, ChoosersOpenWhereTheirKindOfFileWasLastChosen)
{
    TestFolder pictures, projects, bullets;
    const QString images = nulFilter({"Immagini", "*.jpg;*.gif"});
    const QString otherImages = nulFilter({"File immagine", "*.gif;*.jpg"});
    const QString lumbraProjects = nulFilter({"Progetti Lumbra", "*.vkd"});
    const auto lastOpenFolder = [this] { return prompter.openRequests().constLast().folder; };

    // A chooser with a folder of its own starts there until its kind was chosen.
    prompter.scriptOpenFiles({pictures.file(QStringLiteral("a.jpg"))});
    // The starting folder is settled before the answer counts, so this call still opens in
    // bullets; its answer a.jpg then makes pictures the folder for this kind.
    ShowOpenDialog(images, QStringLiteral("Punto elenco"), FileSelection::Single, bullets.path());
    EXPECT_EQ(lastOpenFolder(), bullets.path());
    // The two filters differ in description and in pattern order but list the same patterns, so
    // the kind cannot rest on the filter's literal text.
    ShowOpenDialog(otherImages, QStringLiteral("Immagine"));
    EXPECT_EQ(lastOpenFolder(), pictures.path()) << "the same kind, described otherwise";
    // The remembered folder now outranks the one passed in, unlike in the first call with the same
    // arguments.
    ShowOpenDialog(images, QStringLiteral("Punto elenco"), FileSelection::Single, bullets.path());
    EXPECT_EQ(lastOpenFolder(), pictures.path());

    ShowOpenDialog(lumbraProjects, QStringLiteral("Apri"));
    EXPECT_EQ(lastOpenFolder(), ChooserFolder()) << "another kind";
    // A name chosen for saving sets the folder for open dialogs too. The folder is taken from the
    // path, and the file itself need not exist yet.
    prompter.scriptSaveFile(projects.file(QStringLiteral("sito")));
    ShowSaveDialog(lumbraProjects, QStringLiteral("Salva"), QStringLiteral("sito"));
    ShowOpenDialog(lumbraProjects, QStringLiteral("Apri"));
    EXPECT_EQ(lastOpenFolder(), projects.path()) << "saved there";
    ShowSaveDialog(lumbraProjects, QStringLiteral("Salva"), QStringLiteral("sito"));
    EXPECT_EQ(prompter.saveRequests().constLast().folder, projects.path());

    // Cancelling changes nothing; a folder that is gone is passed over.
    ShowOpenDialog(images, QStringLiteral("Immagine"));
    EXPECT_EQ(lastOpenFolder(), pictures.path());
    QDir(pictures.path()).removeRecursively();
    ShowOpenDialog(images, QStringLiteral("Immagine"));
    EXPECT_EQ(lastOpenFolder(), ChooserFolder());
}

struct FontCase
{
    double size;
    int chooserSize;   // the chooser opens at
    int chosen;        // the user picks
    double stored;     // the font keeps
};

// Joins the fixture to the parameter interface, so the table runs with the same prompter and the
// same reset after each row.
class FontRounding : public CommonDialogsTest, public testing::WithParamInterface<FontCase> {};

TEST_P(FontRounding, WholePointsHalvesToEven)
{
    Font font;
    font.name = QStringLiteral("Arial");
    font.size = GetParam().size;
    QFont answer(QStringLiteral("Arial"));
    answer.setPointSize(GetParam().chosen);
    QFont opened;
    // The choice has to be scripted before the dialog runs. The variable opened receives the font
    // the chooser started on, which is how the rounding can be seen from outside.
    FontChoosing::ScriptChoice(prompter, answer, &opened);
    ASSERT_TRUE(ShowFontDialog(font));
    EXPECT_EQ(opened.pointSize(), GetParam().chooserSize);
    EXPECT_EQ(font.size, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Table, FontRounding,
                         testing::Values(FontCase{10.5, 10, 10, 10}, FontCase{11.5, 12, 12, 12},
                                         FontCase{8.25, 8, 11, 11}, FontCase{9.75, 10, 12, 12},
                                         FontCase{14, 14, 14, 14}));

TEST_F(CommonDialogsTest, FontChooserStartsOnTheFontAndSetsWhatItExchanges)
{
    Font font;
    font.name = QStringLiteral("Verdana");
    font.bold = true;
    font.weight = 700;
    font.underline = true;
    font.charset = 2;
    QFont answer(QStringLiteral("Times New Roman"));
    answer.setPointSize(12);
    answer.setItalic(true);
    QFont opened;
    FontChoosing::ScriptChoice(prompter, answer, &opened);
    ASSERT_TRUE(ShowFontDialog(font));

    EXPECT_EQ(opened.family(), QStringLiteral("Verdana"));
    EXPECT_TRUE(opened.bold());
    EXPECT_FALSE(opened.italic());
    EXPECT_EQ(font.name, QStringLiteral("Times New Roman"));
    EXPECT_FALSE(font.bold);
    EXPECT_EQ(font.weight, 400);
    EXPECT_TRUE(font.italic);
    // The answer carries no underline, yet the font keeps its own; underline and charset are
    // outside the exchange and must survive the dialog.
    EXPECT_TRUE(font.underline);
    EXPECT_EQ(font.charset, 2);
}

// Weights between the chooser's styles: a semibold face counts as bold.
TEST(ApplyDialogFont, ASemiboldFaceCountsAsBold)
{
    Font font;
    QFont semibold(QStringLiteral("Arial"), 10);
    // DemiBold lies between Normal and Bold on Qt's scale, and the font gets the full bold weight
    // of 700 instead of a value in between.
    semibold.setWeight(QFont::DemiBold);
    ApplyDialogFont(semibold, font);
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(font.weight, 700);
}

TEST(CommonDialogs, BytesToStringStopsAtTheFirstNul)
{
    // The length 9 is passed because the constructor would otherwise stop at the NUL itself: five
    // letters, the NUL and three more bytes. In the next check the byte E8 is è in Windows-1252.
    EXPECT_EQ(BytesToString(QByteArray("Arial\0xyz", 9)), QStringLiteral("Arial"));
    EXPECT_EQ(BytesToString(QByteArray("Caff\xE8")), QStringLiteral("Caffè"));
    EXPECT_EQ(BytesToString(QByteArray()), QString());
}
