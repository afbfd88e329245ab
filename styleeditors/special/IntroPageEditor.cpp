/*
 * Loads an intro page into a panel of controls, keeps the controls in step while the user edits,
 * and writes them back. SetData makes a working copy of the object and must run before GetData,
 * which fills that copy from the controls and then copies it whole onto the object. StorePanelData
 * only judges the choices, and GetData checks nothing itself. Numbers are stored from the bars,
 * not from the boxes beside them. A new file name runs fileChanged, and for a picture the width
 * bar then decides the height.
 */
#include "IntroPageEditor.h"

#include "AppFolders.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "CommonDialogs.h"
#include "EditedObject.h"
#include "IntroPage.h"
#include "NumberBar.h"
#include "PathBox.h"
#include "StyleEditorControls.h"
#include "Twips.h"
#include "Prompter.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace StyleEditorControls;

namespace {

// Numbers of the texts fetched with GetResText for the titles and filter names of the file
// dialogs.
constexpr int TextPictureTitle = 3008;
constexpr int TextFlashFiles = 3011;
constexpr int TextVideoFiles = 3020;
constexpr int TextSoundFiles = 3021;
constexpr int TextPictureFiles = 3033;
constexpr int TextSoundTitle = 3048;
// Serves both the page's own file and the language flags.
const QString PicturePatterns = QStringLiteral("*.jpg;*.gif;*.png");
const QString FlashPatterns = QStringLiteral("*.swf");
const QString VideoPatterns = QStringLiteral("*.avi;*.wmv;*.mpg;*.mov;*.qt;*.mp2;*.mpa;*.mp4;*.m4v;*.webm;*.ogv;");
const QString SoundPatterns = QStringLiteral("*.wav;*.mp3;*.wma;*.mid;*.m4a;*.ogg;*.oga;");

// Places in twips.
const QRect pageFrame(240, 1320, 4095, 4245);
const QRect languageFrame(4560, 1230, 4095, 4335);
constexpr int Left = 420;
constexpr int RowHeight = 300;
constexpr int LabelHeight = 255;
// Sets a label lower than the box of its row so that both end together: 45 + 255 is the row height
// of 300, and the label of the row at 1680 runs from 1725 to 1980.
constexpr int LabelDrop = 45;
constexpr int PathWidth = 3315;
constexpr int ButtonWidth = 375;
// Path box, gap and button add up to 3315 + 45 + 375 = 3735, the width of the label above them, so
// a change to one needs a change to another.
constexpr int ButtonGap = 45;
constexpr int NumberWidth = 555;
constexpr int BarWidth = 240;
constexpr int LanguageLeft = 4740;
constexpr int LanguageTop = 1560;
// The distance from one language to the next. The fourth block starts at 1560 + 3 * 990 = 4530 and
// its path row ends at 4530 + 555 + 300 = 5385, still inside the frame, which ends at 1230 + 4335
// = 5565.
constexpr int LanguageStep = 990;

// A number box at left, top (twips) with its bar right beside it.
void placeNumber(QLineEdit &box, NumberBar &bar, int left, int top)
{
    box.setGeometry(TwipsToPixels({left, top, NumberWidth, RowHeight}));
    // The bar starts where the box ends: for a box at 1320 that is 1320 + 555 = 1875.
    bar.setGeometry(TwipsToPixels({left + NumberWidth, top, BarWidth, RowHeight}));
}

} // namespace

IntroPageEditor::IntroPageEditor(QWidget *parent)
    : HostedEditor(parent)
    , m_shown(new QCheckBox(QStringLiteral("Visualizza pagina Intro del sito"), this))
    , m_color(new ColorButton(this))
    , m_timeJump(new QCheckBox(QStringLiteral("Salta alla Home Page dopo:"), this))
    , m_time(new QLineEdit(this))
    , m_timeBar(new NumberBar(this))
    , m_file(new PathBox(this))
    , m_fileButton(new QPushButton(QStringLiteral("..."), this))
    , m_width(new QLineEdit(this))
    , m_widthBar(new NumberBar(this))
    , m_height(new QLineEdit(this))
    , m_heightBar(new NumberBar(this))
    , m_sound(new PathBox(this))
    , m_soundButton(new QPushButton(QStringLiteral("..."), this))
    , m_doLoop(new QCheckBox(QStringLiteral("Riavvia suono al termine"), this))
{
    m_shown->setObjectName(QStringLiteral("chkDefault"));
    m_color->setObjectName(QStringLiteral("cmdColor"));
    m_timeJump->setObjectName(QStringLiteral("chkTimeJump"));
    m_time->setObjectName(QStringLiteral("txtTimeJump"));
    m_timeBar->setObjectName(QStringLiteral("vsbTimeJump"));
    m_file->setObjectName(QStringLiteral("txtFile"));
    m_fileButton->setObjectName(QStringLiteral("cmdFile"));
    m_width->setObjectName(QStringLiteral("txtWidth"));
    m_widthBar->setObjectName(QStringLiteral("vsbWidth"));
    m_height->setObjectName(QStringLiteral("txtHeight"));
    m_heightBar->setObjectName(QStringLiteral("vsbHeight"));
    m_sound->setObjectName(QStringLiteral("txtSound"));
    m_soundButton->setObjectName(QStringLiteral("cmdSound"));
    m_doLoop->setObjectName(QStringLiteral("chkDoLoop"));

    // The page's own settings: the switch stands in the frame's caption.
    DrawFrame(*this, pageFrame, QString());
    DrawFrame(*this, languageFrame, QStringLiteral("Lingua"));
    place(*m_shown, {Left, 1230, 2640, LabelHeight});
    // It hides the frame's top line behind it, in the editor's own colour.
    m_shown->setBackgroundRole(QPalette::Window);
    // Without its own fill the check box would let the frame's line show through the caption.
    m_shown->setAutoFillBackground(true);
    m_shown->raise();

    Label(*this, QStringLiteral("Colore sfondo della pagina:"), {Left, 1680 + LabelDrop, 2700, LabelHeight});
    place(*m_color, {3540, 1680, 615, RowHeight});

    Label(*this, QStringLiteral("File immagine/animazione/video:"), {Left, 2160, 3735, LabelHeight});
    addPathRow(*m_file, *m_fileButton, 2415, Left);

    // The ranges come before any value, because the bars are what hold stored numbers to 1..1280
    // and 1..600. GetData relies on the same limits.
    m_widthBar->setRange(IntroPageRules::MinSize, IntroPageRules::MaxSize);
    m_heightBar->setRange(IntroPageRules::MinSize, IntroPageRules::MaxSize);
    m_timeBar->setRange(IntroPageRules::MinSeconds, IntroPageRules::MaxSeconds);
    Label(*this, QStringLiteral("Larghezza:"), {Left, 2940 + LabelDrop, 900, LabelHeight});
    placeNumber(*m_width, *m_widthBar, 1320, 2940);
    // Kept, unlike the other labels of this frame, so that fileChanged can grey it together with
    // its box and bar.
    m_heightLabel = Label(*this, QStringLiteral("Altezza:"), {2400, 2940 + LabelDrop, 720, LabelHeight});
    placeNumber(*m_height, *m_heightBar, 3120, 2940);

    place(*m_timeJump, {Left, 3465, 2430, LabelHeight});
    placeNumber(*m_time, *m_timeBar, 2880, 3420);
    Label(*this, QStringLiteral("sec."), {3720, 3420 + LabelDrop, 450, LabelHeight});

    Label(*this, QStringLiteral("Suono per la pagina:"), {Left, 3960, 3735, LabelHeight});
    addPathRow(*m_sound, *m_soundButton, 4215, Left);
    place(*m_doLoop, {Left, 4740, 3600, LabelHeight});

    for (int language = 0; language < LanguageCount; ++language) {
        const int top = LanguageTop + language * LanguageStep;
        // Captions count the languages from 1, while the arrays and object names count from 0.
        m_lang[language] = new QCheckBox(language == 0 ? QStringLiteral("Lingua 1 (sito corrente)")
                                                       : QStringLiteral("Lingua %1").arg(language + 1),
                                         this);
        m_lang[language]->setObjectName(QStringLiteral("chkLang%1").arg(language));
        place(*m_lang[language], {LanguageLeft, top, 3600, LabelHeight});
        m_langLabels[language] =
            Label(*this, QStringLiteral("Immagine per la selezione della lingua %1:").arg(language + 1),
                  {LanguageLeft, top + 300, 3735, LabelHeight});
        m_langFiles[language] = new PathBox(this);
        m_langFiles[language]->setObjectName(QStringLiteral("txtLang%1").arg(language));
        m_langButtons[language] = new QPushButton(QStringLiteral("..."), this);
        m_langButtons[language]->setObjectName(QStringLiteral("cmdLang%1").arg(language));
        addPathRow(*m_langFiles[language], *m_langButtons[language], top + 555, LanguageLeft);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(m_langButtons[language], &QPushButton::clicked, this, [this, language] { chooseFlag(language); });
    }

    BindNumberBox(*m_width, *m_widthBar);
    BindNumberBox(*m_height, *m_heightBar);
    BindNumberBox(*m_time, *m_timeBar);

    // Connected only now, because fileChanged uses m_heightLabel, which is null until its row is
    // laid out above. The signal also fires when the program sets the text, so SetData and
    // chooseFile need no call of their own.
    connect(m_file, &QLineEdit::textChanged, this, &IntroPageEditor::fileChanged);
    connect(m_widthBar, &NumberBar::valueChanged, this, &IntroPageEditor::showPictureHeight);
    connect(m_fileButton, &QPushButton::clicked, this, &IntroPageEditor::chooseFile);
    connect(m_soundButton, &QPushButton::clicked, this, &IntroPageEditor::chooseSound);
    connect(m_color, &QPushButton::clicked, this, &IntroPageEditor::chooseColor);
    // No text has changed yet, so the height controls get their first state from this call.
    fileChanged();
}

// Defined here, where IntroPage is a complete type: the header only declares it, and the
// unique_ptr needs the full class to delete it.
IntroPageEditor::~IntroPageEditor() = default;

void IntroPageEditor::addPathRow(PathBox &box, QPushButton &button, int top, int left)
{
    place(box, {left, top, PathWidth, RowHeight});
    place(button, {left + PathWidth + ButtonGap, top, ButtonWidth, RowHeight});
    button.setToolTip(QStringLiteral("Scegli..."));
}

// Each call starts from a new copy, so nothing of an object edited earlier is stored with this
// one. The object itself stays untouched until GetData.
void IntroPageEditor::SetData(const EditedObject &object)
{
    m_copy = std::make_unique<IntroPage>();
    m_copy->CopyProperties(*object.as<IntroPage>());
    // The tick is the opposite of the stored flag: Default() true means an unticked box. GetData
    // turns it round again.
    m_shown->setChecked(!m_copy->Default());
    m_color->setBackColor(m_copy->Color());
    // A changed text runs fileChanged, which checks the file. The refusal asked for below then
    // comes from the result kept by checked(), without a second read while the file stays the
    // same.
    m_file->setText(m_copy->FileName());
    // A picture gone or damaged since it was chosen is told at once.
    if (!m_copy->Default())
        Prompter::current().refused(checked(m_copy->FileName()).refusal);

    // A stored -30 gives 30 seconds and no tick, and a stored 0 gives 1 second and no tick.
    const IntroPageRules::TimeJump jump = IntroPageRules::JumpFromTime(m_copy->Time());
    m_timeBar->setValue(jump.seconds);
    m_timeJump->setChecked(jump.enabled);
    // Values outside the bars' ranges are held to them here.
    m_heightBar->setValue(m_copy->Height());
    // Set after the height: for a picture the width bar's signal may replace that height, while
    // for another file the stored height stands.
    m_widthBar->setValue(m_copy->Width());
    // Called outright as well, since a width bar that already stood at this value need not signal
    // a change, and a picture would then keep its stored height.
    showPictureHeight();

    m_sound->setText(m_copy->Sound());
    m_doLoop->setChecked(m_copy->DoLoop());
    for (int language = 0; language < LanguageCount; ++language) {
        m_lang[language]->setChecked(m_copy->LangEnabled(language));
        m_langFiles[language]->setText(m_copy->LangFile(language));
    }
}

// Reads the controls and not m_copy, which holds the values from SetData until GetData runs.
IntroPageRules::Choices IntroPageEditor::choices() const
{
    IntroPageRules::Choices held;
    held.shown = m_shown->isChecked();
    held.fileName = m_file->text();
    for (int language = 0; language < LanguageCount; ++language) {
        held.languages[language] = m_lang[language]->isChecked();
        held.flagFiles[language] = m_langFiles[language]->text();
    }
    return held;
}

// Stores nothing in spite of its name: it shows the first refusal found and returns false, or
// returns true when there is none.
bool IntroPageEditor::StorePanelData()
{
    const std::optional<QString> refusal = IntroPageRules::Refusal(choices());
    if (!refusal)
        return true;
    Prompter::current().warn(*refusal);
    return false;
}

// Needs the copy made by SetData, and choices that StorePanelData has accepted.
void IntroPageEditor::GetData(const EditedObject &object)
{
    m_copy->setDefault(!m_shown->isChecked());
    m_copy->setColor(m_color->BackColor());
    m_copy->setFileName(m_file->text());
    // A number still being typed counts as if its box had been left: Ok
    // takes no focus from it.
    SyncScrollFromText(*m_time, *m_timeBar);
    // An unticked box with 30 seconds is stored as -30, so the number is still there when the
    // editor opens again.
    m_copy->setTime(IntroPageRules::TimeFromJump({m_timeJump->isChecked(), m_timeBar->value()}));
    SyncScrollFromText(*m_width, *m_widthBar);
    // The bar holds at most 1280, so the cast to qint16 loses nothing.
    m_copy->setWidth(static_cast<qint16>(m_widthBar->value()));
    // The height comes after the width on purpose: syncing the width may move its bar, whose
    // signal sets a picture's height, and that new height is the one to store.
    SyncScrollFromText(*m_height, *m_heightBar);
    m_copy->setHeight(static_cast<qint16>(m_heightBar->value()));
    m_copy->setSound(m_sound->text());
    m_copy->setDoLoop(m_doLoop->isChecked());
    for (int language = 0; language < LanguageCount; ++language) {
        m_copy->setLangEnabled(language, m_lang[language]->isChecked());
        m_copy->setLangFile(language, m_langFiles[language]->text());
    }
    // The next Test opens the intro page, built anew.
    m_copy->setPreview(true);
    m_copy->setReBuild(true);
    // The object changes only here, in one step, after every field of the copy has been filled.
    object.as<IntroPage>()->CopyProperties(*m_copy);
}

// Runs at each change of the file box, typed text included. For a picture the height controls are
// greyed and the height is worked out from the width; for another file they are the user's to set.
void IntroPageEditor::fileChanged()
{
    const bool heightApplies = IntroPageRules::HeightApplies(m_file->text());
    m_heightLabel->setEnabled(heightApplies);
    m_height->setEnabled(heightApplies);
    m_heightBar->setEnabled(heightApplies);
    // Copied out because the next call of checked() overwrites the result it refers to. A file
    // tried and refused in chooseFile therefore leaves the size of the file in the box alone.
    m_pictureSize = checked(m_file->text()).size;
    showPictureHeight();
}

// The reference returned is to m_check and holds that file's result only until the next call with
// another file.
const IntroPageRules::PictureCheck &IntroPageEditor::checked(const QString &fileName)
{
    const FileStamp stamp = FileStampOf(fileName);
    // The stamp tells a file replaced under the same name from the one checked before. An empty
    // name is not looked up in the kept result, as CheckPicture returns at once for it.
    if (fileName != m_checkedFile || stamp != m_checkedStamp || fileName.isEmpty()) {
        m_check = IntroPageRules::CheckPicture(fileName);
        m_checkedFile = fileName;
        // This stamp was taken before the picture was read. A file replaced during the read thus
        // differs from it at the next call and is read again.
        m_checkedStamp = stamp;
    }
    return m_check;
}

void IntroPageEditor::showPictureHeight()
{
    // Without a size there is no readable picture in the box, and the height stays as the user or
    // SetData left it.
    if (m_pictureSize)
        m_heightBar->setValue(IntroPage::ShownPictureSize(*m_pictureSize, m_widthBar->value()).height());
}

void IntroPageEditor::chooseFile()
{
    const QString filter = FileFilter({{GetResText(TextPictureFiles), PicturePatterns},
                                       {GetResText(TextFlashFiles), FlashPatterns},
                                       {GetResText(TextVideoFiles), VideoPatterns}});
    const QString chosen = ShowOpenDialog(filter, GetResText(TextPictureTitle));
    // A cancelled dialog gives an empty name and changes nothing. A picture is checked before it
    // goes into the box, so a refused one leaves the old file there; for an accepted one
    // fileChanged finds the check already kept.
    if (!chosen.isEmpty() && !Prompter::current().refused(checked(chosen).refusal))
        m_file->setText(chosen);
}

void IntroPageEditor::chooseSound()
{
    const QString chosen =
        ShowOpenDialog(FileFilter({{GetResText(TextSoundFiles), SoundPatterns}}), GetResText(TextSoundTitle));
    // The sound file is taken as chosen, without being read.
    if (!chosen.isEmpty())
        m_sound->setText(chosen);
}

void IntroPageEditor::chooseFlag(int language)
{
    // The flags the program ships are where the chooser opens; the current
    // folder stays as it is.
    QString title = m_langLabels[language]->text();
    // The label doubles as the dialog's title once its closing colon is cut off.
    title.chop(1);
    const QString chosen = ShowOpenDialog(FileFilter({{GetResText(TextPictureFiles), PicturePatterns}}), title,
                                          FileSelection::Single, QDir(AppFolders::programFolder()).filePath("Flags"));
    // Goes to FlagRefusal and not through checked(), so that a flag does not push out the kept
    // check of the page's own file.
    if (!chosen.isEmpty() && !Prompter::current().refused(IntroPageRules::FlagRefusal(chosen)))
        m_langFiles[language]->setText(chosen);
}

void IntroPageEditor::chooseColor()
{
    // The button itself holds the chosen colour until GetData reads it.
    PickButtonColor(*m_color, ColorPicker::InvisibleEntry::Hidden);
}
