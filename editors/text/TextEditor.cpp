/*
 * Builds and drives a small word processor for the text of one object. Loading reads the stored
 * rich text into a QTextDocument through the bridge, drops links no run uses and resets undo and
 * the modified flag; storing reads the document back and writes it only if it was modified.
 * Toolbar clicks, box keys and menu entries, apart from delete and select all, meet in RunCommand,
 * which changes the box or opens a dialog. Signals from the box and document lead to
 * refreshCommands, which derives the buttons' look from the selection. m_shown caches what the
 * toolbars display, so code that needs a button redrawn first puts a differing value there.
 */
#include "TextEditor.h"

#include "AppError.h"
#include "ColorPickerWindow.h"
#include "CommonDialogs.h"
#include "ControlColors.h"
#include "EditorToolbar.h"
#include "Page.h"
#include "Prompter.h"
#include "RichTextReader.h"
#include "RichTextWriter.h"
#include "Site.h"
#include "TextDocumentBridge.h"
#include "TextEditBox.h"
#include "TextEditorPictures.h"
#include "TextPictureFile.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include <atomic>

namespace {

// Linux has no objects of other programs to embed, and no equation editor.
constexpr int NoEmbeddedObjectsText = 2024;
constexpr int NoEquationEditorText = 2025;
constexpr int PictureTitleText = 3017;
constexpr int PictureFilterText = 3018;
// Opens the notice of the pictures a paste left out.
constexpr int PastedPicturesRefusedText = 2061;

const QString DefaultFontName = QStringLiteral("Arial");
constexpr int DefaultPoints = 8;
constexpr Colour FrameColor = 0x00808080;

// Where the frame around toolbars and text starts, in twips.
constexpr int FrameTop = 1020;
// Space left free under the frame, in twips.
constexpr int FrameBottomGap = 60;
// The placeholders of the two boxes in the second toolbar, in twips.
constexpr int FontNameWidth = 2000;
constexpr int FontSizeWidth = 700;

const QStringList FontSizes = {"8",  "9",  "10", "12", "14", "16", "18", "20",
                               "22", "24", "26", "28", "36", "48", "72"};

// One toolbar button. The key serves as the action's lookup name, as the name of its picture and
// as the command RunCommand receives, so the three have to agree.
struct ToolButton
{
    const char *key;
    const char *toolTip;
    // Makes the action checkable, so that a click flips its check mark before RunCommand runs.
    bool twoState;
    // Asks for a separator before the button; addButtons ignores it for the first button of a
    // range.
    bool gapBefore;
};

// The first toolbar, then the second (after its two boxes).
const ToolButton toolButtons[] = {
    {"Cut", "Taglia", false, false},
    {"Copy", "Copia", false, false},
    {"Paste", "Incolla", false, false},
    {"Undo", "Annulla", false, false},
    {"Link", "Inserisci collegamento", false, true},
    {"Image", "Inserisci immagine", false, false},
    {"OLE", "Inserisci un oggetto OLE", false, false},
    {"Eq", "Inserisce una equazione", false, false},
    {"HTML", "Consente l'inserimento di codice HTML", true, true},
    {"RollOver", "Impostazioni per il RollOver", false, true},
    {"Bold", "Grassetto", true, true},
    {"Italic", "Corsivo", true, false},
    {"Under", "Sottolineato", true, false},
    {"FColor", "Colore del testo", false, true},
    {"Sup", "Apice", true, true},
    {"Sub", "Pedice", true, false},
    {"Left", "Allineamento a sinistra", true, true},
    {"Center", "Allineamento centrato", true, false},
    {"Right", "Allineamento a destra", true, false},
    {"Justify", "Allineamento giustificato", true, false},
};
// Index in toolButtons where the second toolbar starts: rows 0 to 9, "Cut" to "RollOver", go on
// the first one. A row added to or taken from that part has to change this number too.
constexpr int FirstToolbarButtons = 10;
constexpr int ButtonCount = int(std::size(toolButtons));

// Pairs an alignment with its button. The keys must also stand in toolButtons, because showButton
// uses the action it looks up without a null check.
struct AlignmentKey
{
    const char *key;
    RichTextAlignment alignment;
};
const AlignmentKey alignmentKeys[] = {
    {"Left", RichTextAlignment::Left},
    {"Center", RichTextAlignment::Center},
    {"Right", RichTextAlignment::Right},
    {"Justify", RichTextAlignment::Justify},
};

// The context menu's entries, by position; "-" a separator.
const char *const menuEntries[] = {"&Annulla", "-",        "&Taglia", "&Copia",
                                   "&Incolla", "&Elimina", "-",       "Sele&ziona tutto"};

// Off leaves the switch and shares the final return, which also gives any value outside the
// enumeration a released button.
TextEditor::ButtonState stateOf(TextSelectionState::Flag flag)
{
    switch (flag) {
    case TextSelectionState::Flag::On:
        return TextEditor::ButtonState::Pressed;
    case TextSelectionState::Flag::Mixed:
        return TextEditor::ButtonState::Mixed;
    case TextSelectionState::Flag::Off:
        break;
    }
    return TextEditor::ButtonState::Released;
}

// Gives each text box of the process its own number, counting from 1, so that 0 is not handed out.
// The counter is shared by all editors and atomic, so simultaneous calls still get different
// numbers.
quint64 nextOwner()
{
    static std::atomic<quint64> owners{0};
    return ++owners;
}

} // namespace

// The bridge is created before the box, which takes a reference to it; that order comes from the
// member declarations in the class. The buttons are added before any signal is connected, because
// refreshCommands looks them up by key and would meet null actions otherwise.
TextEditor::TextEditor(Site &site, QWidget *parent)
    : ObjectEditorOf(site, parent)
    , m_document(new QTextDocument(this))
    , m_bridge(std::make_unique<TextDocumentBridge>(*m_document))
    , m_frame(new QFrame(this))
    , m_toolbar1(new QToolBar(m_frame))
    , m_toolbar2(new QToolBar(m_frame))
    , m_fontName(new FontNameBox(m_toolbar2))
    , m_fontSize(new FontSizeBox(FontSizes, m_toolbar2))
    , m_text(new TextEditBox(*m_bridge, nextOwner(), m_frame))
    , m_menu(new QMenu(this))
{
    m_frame->setObjectName(QStringLiteral("shpText"));
    m_frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette framePalette = m_frame->palette();
    framePalette.setColor(QPalette::WindowText, ControlColor(FrameColor));
    m_frame->setPalette(framePalette);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_toolbar1->setObjectName(QStringLiteral("tlbText1"));
    m_toolbar2->setObjectName(QStringLiteral("tlbText2"));
    EditorToolbar::setUp(*m_toolbar1);
    EditorToolbar::setUp(*m_toolbar2);
    addButtons(*m_toolbar1, 0, FirstToolbarButtons);

    m_fontName->setObjectName(QStringLiteral("cboFontName"));
    m_fontName->setFixedWidth(TwipsToPixel(FontNameWidth));
    m_fontName->setToolTip(QString());
    // QComboBox emits activated only for a user's choice, so a value shown from UpdateTextToolbar
    // does not come back here as a command.
    connect(m_fontName, &QComboBox::activated, this,
            [this](int index) { ChooseFontName(m_fontName->itemText(index)); });
    m_toolbar2->addWidget(m_fontName);

    m_fontSize->setObjectName(QStringLiteral("cboFontSize"));
    m_fontSize->setFixedWidth(TwipsToPixel(FontSizeWidth));
    GiveRowsRoom(*m_fontName->view());
    GiveRowsRoom(*m_fontSize->view());
    connect(m_fontSize, &QComboBox::activated, this,
            [this](int index) { ChooseFontSize(m_fontSize->itemText(index)); });
    connect(m_fontSize, &FontSizeBox::entered, this, &TextEditor::ChooseFontSize);
    m_toolbar2->addWidget(m_fontSize);
    addButtons(*m_toolbar2, FirstToolbarButtons, ButtonCount);

    m_text->setObjectName(QStringLiteral("atxText"));
    // The box must show the very document the bridge was built on; otherwise edits in the box and
    // reads through the bridge would concern two different texts.
    m_text->setDocument(m_document);
    m_text->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_toolbar1);
    column->addWidget(m_toolbar2);
    auto *rule = new QFrame(m_frame);
    rule->setFrameStyle(QFrame::HLine | QFrame::Plain);
    rule->setPalette(framePalette);
    column->addWidget(rule);
    column->addWidget(m_text, 1);

    m_menu->setObjectName(QStringLiteral("mnuPopUpText"));
    // Separators are actions as well, so a position in menuEntries equals the position in the
    // menu's actions(). The connections below and PrepareContextMenu count on this: entry 2 is cut
    // because entry 1 is the first separator.
    for (int i = 0; i < int(std::size(menuEntries)); ++i) {
        const QString caption = QString::fromUtf8(menuEntries[i]);
        QAction *entry = caption == QLatin1String("-") ? m_menu->addSeparator() : m_menu->addAction(caption);
        entry->setObjectName(QStringLiteral("mnuText%1").arg(i));
    }
    const auto entry = [this](int i) { return m_menu->actions().at(i); };
    connect(entry(0), &QAction::triggered, this, [this] { commandFromKey(QStringLiteral("Undo")); });
    connect(entry(2), &QAction::triggered, this, [this] { commandFromKey(QStringLiteral("Cut")); });
    connect(entry(3), &QAction::triggered, this, [this] { commandFromKey(QStringLiteral("Copy")); });
    connect(entry(4), &QAction::triggered, this, [this] { commandFromKey(QStringLiteral("Paste")); });
    // Deleting has no toolbar button whose enabled state could guard it, so the selection is
    // tested here. textCursor() returns a copy, hence the cursor is handed back to the box.
    connect(entry(5), &QAction::triggered, this, [this] {
        QTextCursor cursor = m_text->textCursor();
        if (cursor.hasSelection()) {
            cursor.removeSelectedText();
            m_text->setTextCursor(cursor);
        }
    });
    connect(entry(7), &QAction::triggered, this, [this] { m_text->selectAll(); });

    connect(m_text, &TextEditBox::commandKey, this, &TextEditor::commandFromKey);
    connect(m_text, &TextEditBox::contextMenuWanted, this, &TextEditor::PopUpContextMenu);
    connect(m_text, &TextEditBox::picturesRefused, this, &TextEditor::tellRefusedPictures);
    // These signals overlap, but none covers all cases: a format can change without a caret move,
    // and undo can become available or run out on its own. refreshCommands may thus run several
    // times for one edit, which the m_shown comparisons keep cheap.
    connect(m_text, &QTextEdit::cursorPositionChanged, this, &TextEditor::refreshCommands);
    connect(m_text, &QTextEdit::selectionChanged, this, &TextEditor::refreshCommands);
    connect(m_text, &QTextEdit::currentCharFormatChanged, this, &TextEditor::refreshCommands);
    connect(m_text, &QTextEdit::textChanged, this, &TextEditor::refreshCommands);
    connect(m_document, &QTextDocument::undoAvailable, this, &TextEditor::refreshCommands);

    ResetEditorDefaults();
    layOut();
}

TextEditor::~TextEditor()
{
    // The box goes before the document and the bridge it works through.
    disconnect(m_document, nullptr, this, nullptr);
    // Child widgets are otherwise deleted by the base class destructor, after the members,
    // m_bridge among them, are gone. The box holds a reference to the bridge, so it is deleted by
    // hand while the bridge still exists.
    delete m_text;
    // UpdateTextToolbar and refreshCommands return at once on a null box, so a late signal does no
    // harm.
    m_text = nullptr;
}

// Adds the rows first up to, but not including, last. "Bold" asks for a gap, but as row 10 it is
// the first of the second range, so no separator is added in front of it. The normal and mixed
// icons are kept by key for showButton to swap.
void TextEditor::addButtons(QToolBar &toolbar, int first, int last)
{
    for (int i = first; i < last; ++i) {
        const ToolButton &each = toolButtons[i];
        const QString key = QString::fromLatin1(each.key);
        if (each.gapBefore && i != first)
            toolbar.addSeparator();
        const QPixmap picture = TextEditorPictures::Picture(key);
        m_pictures.insert(key, QIcon(picture));
        m_mixedPictures.insert(key, QIcon(TextEditorPictures::Mixed(picture)));
        QAction *button = EditorToolbar::addButton(toolbar, key, QString::fromUtf8(each.toolTip), picture);
        button->setCheckable(each.twoState);
        connect(button, &QAction::triggered, this, [this, key] { RunCommand(key); });
    }
}

// Searches the first toolbar, then the second, and gives null when neither has the key.
// buttonState and commandFromKey accept that null; the other callers pass keys from toolButtons.
QAction *TextEditor::action(const QString &key) const
{
    QAction *found = EditorToolbar::button(*m_toolbar1, key);
    return found ? found : EditorToolbar::button(*m_toolbar2, key);
}

// ------------------------------------------------------------------ loading and storing

void TextEditor::ResetEditorDefaults()
{
    QFont font(DefaultFontName);
    font.setPointSize(DefaultPoints);
    m_text->setFont(font);
    m_document->setDefaultFont(font);
    m_document->clear();
    m_text->setUndoRedoEnabled(true);
    // Sending an empty format through the bridge and back gives typing the bridge's own reading of
    // the defaults, instead of a format with no properties set.
    m_text->setCurrentCharFormat(TextDocumentBridge::charFormat(m_bridge->format(QTextCharFormat())));
    // m_shown starts with Left as its alignment, so UpdateTextToolbar would see no change for a
    // left-aligned text and would leave the button released. Pressing it here makes the toolbar
    // match the cache.
    showButton(QStringLiteral("Left"), ButtonState::Pressed);
}

void TextEditor::SetEditorLayout()
{
    // Lines wrap at the box's visible width, whatever it becomes.
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    // Breaks at word boundaries where it can, and inside a word that is longer than the line.
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// The order matters. Links are purged once the text is in, because the search runs over the
// document; the caret goes to the start after that, because the search moves the selection; undo
// and the modified flag are reset after the load, so that loading counts neither as an undoable
// step nor as a user's change.
void TextEditor::LoadControls()
{
    m_bridge->load(RichTextReader::read(copy().Text()));
    SetEditorLayout();
    // setChecked does not emit triggered, so RunCommand is not entered.
    action(QStringLiteral("HTML"))->setChecked(copy().HTMLEnabled());
    PurgeTextLinks();
    QTextCursor start(m_document);
    m_text->setTextCursor(start);
    m_document->clearUndoRedoStacks();
    m_document->setModified(false);
    QPalette background = m_text->palette();
    background.setColor(QPalette::Base, ControlColor(copy().Aspect()->BackColor()));
    m_text->setPalette(background);
    m_text->setFocus();
    UpdateTextToolbar();
    refreshCommands();
}

// Returns whether the text holds any character. The document is read even when unmodified, because
// that answer needs it; the HTML flag is stored in either case, since changing it does not modify
// the document.
bool TextEditor::StoreControls()
{
    const RichTextDocument text = m_bridge->read();
    // A text left as it was keeps the very words it was stored with.
    if (m_document->isModified())
        copy().setText(RichTextWriter::write(text));
    copy().setHTMLEnabled(action(QStringLiteral("HTML"))->isChecked());
    return !text.plainText().isEmpty();
}

// Links count from 1. After a removal the index stays, since the next link has moved into its
// place: with three links of which the second is unused, i goes 1, 2 (removed), 2 (the former
// third), 3, and the loop ends at a count of 2. FindLinkTag selects what it finds, so the caller
// has to set the caret again.
void TextEditor::PurgeTextLinks()
{
    ::Links &links = copy().Links();
    qint32 i = 1;
    while (i <= links.Count()) {
        if (FindLinkTag(links.Item(i).id()))
            ++i;
        else
            links.Remove(i);
    }
}

// Selects only the first run when several carry the id. When none does, the selection is left
// alone.
bool TextEditor::FindLinkTag(qint16 id)
{
    const QList<TextDocumentBridge::Run> runs = m_bridge->linkRuns(id);
    if (runs.isEmpty())
        return false;
    QTextCursor cursor(m_document);
    cursor.setPosition(runs.constFirst().start);
    cursor.setPosition(runs.constFirst().end, QTextCursor::KeepAnchor);
    m_text->setTextCursor(cursor);
    return true;
}

// ------------------------------------------------------------------ the toolbars

TextSelectionState TextEditor::selectionState() const
{
    // The box's current format is passed beside the cursor because, without a selection, it can
    // differ from the text around the caret, for instance just after "Bold" was clicked.
    return TextSelectionState::of(m_text->textCursor(), m_text->currentCharFormat(), *m_bridge);
}

// The mixed property is tested first because a mixed button is unchecked and would otherwise count
// as released. An unknown key also gives Released.
TextEditor::ButtonState TextEditor::buttonState(const QString &key) const
{
    const QAction *button = action(key);
    if (!button)
        return ButtonState::Released;
    if (button->property("mixed").toBool())
        return ButtonState::Mixed;
    return button->isChecked() ? ButtonState::Pressed : ButtonState::Released;
}

// QAction knows only checked and unchecked, so the third state is an unchecked action with the
// "mixed" property and the other icon. The key must name an existing button.
void TextEditor::showButton(const QString &key, ButtonState state)
{
    QAction *button = action(key);
    button->setChecked(state == ButtonState::Pressed);
    button->setProperty("mixed", state == ButtonState::Mixed);
    button->setIcon(state == ButtonState::Mixed ? m_mixedPictures.value(key) : m_pictures.value(key));
}

void TextEditor::UpdateTextToolbar()
{
    if (!m_text)
        return;
    const TextSelectionState state = selectionState();
    const QString name = state.fontName ? TextSelectionState::ProperCase(*state.fontName) : QString();
    if (name != m_shown.fontName) {
        m_shown.fontName = name;
        m_fontName->showSelectionValue(name);
    }
    // The size is set on each call without a cached value, so ChooseFontSize has nothing to reset
    // before its refresh.
    m_fontSize->showSelectionValue(TextSelectionState::SizeText(state.halfPoints));

    // shown refers to a field of m_shown and is updated before the button is drawn. Equal values
    // skip the drawing, which is why RunCommand first stores Mixed there to force it.
    const auto flag = [this](const char *key, TextSelectionState::Flag &shown, TextSelectionState::Flag now) {
        if (shown == now)
            return;
        shown = now;
        showButton(QString::fromLatin1(key), stateOf(now));
    };
    flag("Bold", m_shown.bold, state.bold);
    flag("Italic", m_shown.italic, state.italic);
    flag("Under", m_shown.underline, state.underline);
    // A link's underline is the link's business.
    action(QStringLiteral("Under"))->setEnabled(state.linkId == 0);

    if (state.offset != m_shown.offset) {
        m_shown.offset = state.offset;
        const bool mixed = state.offset == TextSelectionState::Offset::Mixed;
        showButton(QStringLiteral("Sup"), mixed ? ButtonState::Mixed
                                          : state.offset == TextSelectionState::Offset::Superscript
                                              ? ButtonState::Pressed
                                              : ButtonState::Released);
        showButton(QStringLiteral("Sub"), mixed ? ButtonState::Mixed
                                          : state.offset == TextSelectionState::Offset::Subscript
                                              ? ButtonState::Pressed
                                              : ButtonState::Released);
    }

    // No value means the selection has no common alignment, and all four buttons turn mixed. For a
    // centred selection "Center" is pressed and the other three are released.
    if (state.alignment != m_shown.alignment) {
        m_shown.alignment = state.alignment;
        for (const AlignmentKey &each : alignmentKeys) {
            const QString key = QString::fromLatin1(each.key);
            if (!state.alignment)
                showButton(key, ButtonState::Mixed);
            else
                showButton(key, *state.alignment == each.alignment ? ButtonState::Pressed : ButtonState::Released);
        }
    }
}

// Brings the toolbars and the enabled states in line with the selection. The context menu and the
// Ctrl keys read those enabled states, so they follow from here too.
void TextEditor::refreshCommands()
{
    if (!m_text)
        return;
    UpdateTextToolbar();
    const TextSelectionState state = selectionState();
    action(QStringLiteral("Undo"))->setEnabled(m_document->isUndoAvailable());
    action(QStringLiteral("Copy"))->setEnabled(state.hasSelection);
    action(QStringLiteral("Cut"))->setEnabled(state.hasSelection);
    // With a bare caret the button works only inside a link, where it edits that link; a new link
    // needs selected text to carry it.
    action(QStringLiteral("Link"))->setEnabled(state.linkId > 0 || state.hasSelection);
}

// ------------------------------------------------------------------ commands

void TextEditor::commandFromKey(const QString &key)
{
    QAction *button = action(key);
    if (button && button->isEnabled())
        button->trigger();
}

// Only the properties set in format are changed; the rest of the selection's formats stay. Without
// a selection the change applies to what is typed next.
void TextEditor::mergeFormat(const QTextCharFormat &format)
{
    m_text->mergeCurrentCharFormat(format);
    refreshCommands();
}

void TextEditor::setAlignment(RichTextAlignment alignment)
{
    m_text->setAlignment(TextDocumentBridge::qtAlignment(alignment));
    // Shown anew even when the selection had that alignment already: the
    // button the click released is pressed again.
    m_shown.alignment.reset();
    // The emptied cache means "no common alignment", which cannot equal the one just applied, so
    // all four buttons are drawn. Clicking "Center" on centred text unchecks it, and this refresh
    // presses it again.
    refreshCommands();
}

// The selection's state is read once, before any change, and the toggles work from it. format
// starts empty and receives only what the command changes, so merging it keeps the other formats.
void TextEditor::RunCommand(const QString &key)
{
    m_text->setFocus();
    const TextSelectionState state = selectionState();
    QTextCharFormat format;
    if (key == QLatin1String("Cut")) {
        m_text->cut();
    } else if (key == QLatin1String("Copy")) {
        m_text->copy();
    } else if (key == QLatin1String("Paste")) {
        m_text->paste();
    } else if (key == QLatin1String("Undo")) {
        m_text->undo();
    } else if (key == QLatin1String("Link")) {
        editLink();
    } else if (key == QLatin1String("Image")) {
        insertPicture();
    } else if (key == QLatin1String("OLE")) {
        insertEmbeddedObject();
    } else if (key == QLatin1String("Eq")) {
        insertEquation();
    } else if (key == QLatin1String("RollOver")) {
        (void)copy().RollOver().ShowDialog(dialogOwner());
    } else if (key == QLatin1String("Bold")) {
        format.setFontWeight(TextSelectionState::Toggled(state.bold) ? QFont::Bold : QFont::Normal);
        // The click has already flipped the check mark, so a cached value equal to the new state
        // would leave the button unsynchronised. Mixed differs from both On and Off, the states a
        // uniform format can have.
        m_shown.bold = TextSelectionState::Flag::Mixed; // shown anew
        mergeFormat(format);
    } else if (key == QLatin1String("Italic")) {
        format.setFontItalic(TextSelectionState::Toggled(state.italic));
        m_shown.italic = TextSelectionState::Flag::Mixed;
        mergeFormat(format);
    } else if (key == QLatin1String("Under")) {
        if (state.linkId == 0) {
            format.setUnderlineStyle(TextSelectionState::Toggled(state.underline) ? QTextCharFormat::SingleUnderline
                                                                                  : QTextCharFormat::NoUnderline);
            // Writes the link-underline mark as false, so that this underline counts as the text's
            // own and not as a link's.
            format.setProperty(TextDocumentBridge::LinkUnderlineProperty, false);
            mergeFormat(format);
        }
        // Stands outside the branch so that inside a link, where no format is merged, the button
        // is still redrawn after a click.
        m_shown.underline = TextSelectionState::Flag::Mixed;
        UpdateTextToolbar();
    } else if (key == QLatin1String("FColor")) {
        pickColour();
    } else if (key == QLatin1String("Sup") || key == QLatin1String("Sub")) {
        const RichTextOffset offset = key == QLatin1String("Sup") ? TextSelectionState::AfterSuperscript(state.offset)
                                                                  : TextSelectionState::AfterSubscript(state.offset);
        RichTextFormat look;
        look.offset = offset;
        // Takes only the vertical alignment out of the converted format. Merging the whole of it
        // would also apply the defaults look has for its other fields.
        format.setVerticalAlignment(TextDocumentBridge::charFormat(look).verticalAlignment());
        m_shown.offset = TextSelectionState::Offset::Mixed;
        mergeFormat(format);
    } else {
        // Keys that match no alignment, "HTML" among them, pass through without effect.
        for (const AlignmentKey &each : alignmentKeys) {
            if (key == QLatin1String(each.key))
                setAlignment(each.alignment);
        }
    }
    // "HTML" only changes its own state, which GetData reads.
    refreshCommands();
}

// Selects the whole run before the dialog opens, so that the format merged on confirmation covers
// all of it. A tag of 0 means there is no link yet and leaves the selection as the user made it.
void TextEditor::editLink()
{
    const TextSelectionState state = selectionState();
    const qint16 tag = state.linkId;
    if (tag > 0) {
        // The whole run of the link the selection starts in.
        const QTextCursor cursor = m_text->textCursor();
        // Without a selection the character left of the caret decides. For a run from 5 to 9, a
        // caret at 7 tests position 6, which lies inside; a caret at 0 stays at 0 and does not
        // become -1.
        const int at = cursor.hasSelection() ? cursor.selectionStart() : std::max(0, cursor.position() - 1);
        const QList<TextDocumentBridge::Run> runs = m_bridge->linkRuns(tag);
        bool selected = false;
        for (const TextDocumentBridge::Run &run : runs) {
            // Several runs may share one id, so the run holding the tested position is taken. The
            // end is exclusive: a run from 5 to 9 covers positions 5 to 8.
            if (run.start <= at && at < run.end) {
                QTextCursor whole(m_document);
                whole.setPosition(run.start);
                whole.setPosition(run.end, QTextCursor::KeepAnchor);
                m_text->setTextCursor(whole);
                selected = true;
                break;
            }
        }
        // No run holds that position, so the first run with the id is selected instead.
        if (!selected)
            FindLinkTag(tag);
    }
    const ::Page *page = copy().Page();
    // The site of the page the object lies on takes precedence; the editor's own site serves when
    // there is no page or the page has no site.
    Site &linkSite = page && page->Site() ? *page->Site() : site();
    const Links::EditOutcome outcome = copy().Links().Edit(dialogOwner(), linkSite, tag);
    // Annulla changes nothing, not even the underline.
    if (!outcome.confirmed)
        return;
    QTextCharFormat format;
    // An id of 0 is written as well: merging can only overwrite a property, so this is how the tag
    // is taken off the text.
    format.setProperty(TextDocumentBridge::LinkIdProperty, int(outcome.id));
    RichTextFormat look;
    look.underline = outcome.id > 0 ? RichTextUnderline::Link : RichTextUnderline::None;
    const QTextCharFormat underline = TextDocumentBridge::charFormat(look);
    format.setUnderlineStyle(underline.underlineStyle());
    format.setProperty(TextDocumentBridge::LinkUnderlineProperty, outcome.id > 0);
    if (outcome.id > 0)
        format.setUnderlineColor(underline.underlineColor());
    m_shown.underline = TextSelectionState::Flag::Mixed;
    mergeFormat(format);
}

// Wraps the picture in a document of one paragraph and inserts it with the bridge. A cancelled
// dialog gives an empty path and ends here; a file that cannot be loaded gives a warning and
// leaves the text untouched.
void TextEditor::insertPicture()
{
    const QString filter = FileFilter({{GetResText(PictureFilterText), QStringLiteral("*.bmp;*.dib;*.jpg")}});
    const QString path = ShowOpenDialog(filter, GetResText(PictureTitleText));
    if (path.isEmpty())
        return;
    RichTextItem item;
    try {
        item.picture = TextPictureFile::load(path);
    } catch (const AppError &error) {
        Prompter::current().warn(TextPictureFile::refusal(path, error));
        return;
    }
    item.kind = RichTextItem::Kind::Picture;
    item.format = m_bridge->format(m_text->currentCharFormat());
    RichTextDocument picture;
    RichTextParagraph paragraph;
    // The paragraph carries no end of its own, since the picture belongs inside the paragraph at
    // the caret.
    paragraph.ended = false;
    paragraph.items.push_back(std::move(item));
    picture.paragraphs.push_back(std::move(paragraph));
    QTextCursor cursor = m_text->textCursor();
    m_bridge->insert(cursor, picture, TextDocumentBridge::Alignment::Surrounding);
    m_text->setTextCursor(cursor);
}

// The list is taken by value because it is edited. The names a, b, a become the notice, a and b,
// separated by blank lines in one warning.
void TextEditor::tellRefusedPictures(QStringList refused)
{
    // One picture named twice is told once.
    refused.removeDuplicates();
    refused.prepend(GetResText(PastedPicturesRefusedText));
    Prompter::current().warn(refused.join(QStringLiteral("\r\r")));
}

void TextEditor::insertEmbeddedObject()
{
    // No file is asked for: none could be embedded.
    Prompter::current().warn(GetResText(NoEmbeddedObjectsText));
}

void TextEditor::insertEquation()
{
    Prompter::current().warn(GetResText(NoEquationEditorText));
}

void TextEditor::pickColour()
{
    const TextSelectionState state = selectionState();
    // A mixed selection, or one without a colour, opens the picker at colour 0.
    const Colour shown = state.colourMixed ? Colour(0) : state.colour.value_or(0);
    QAction *button = action(QStringLiteral("FColor"));
    QWidget *face = m_toolbar2->widgetForAction(button);
    // Where the button starts on the second toolbar, converted to twips for the picker, or 0 when
    // the action has no widget there.
    const int offset = face ? PixelToTwips(face->x()) : 0;
    const std::optional<Colour> chosen =
        PickColor(dialogOwner(), *m_toolbar2, ColorPicker::InvisibleEntry::Hidden, shown, offset);
    if (!chosen)
        return;
    QTextCharFormat format;
    format.setForeground(ToQColor(*chosen));
    mergeFormat(format);
}

void TextEditor::ChooseFontName(const QString &name)
{
    m_text->setFocus();
    if (name.trimmed().isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies({name});
    // Forgets the cached name so that the refresh writes the selection's name into the box even if
    // it equals the one shown before.
    m_shown.fontName.clear();
    mergeFormat(format);
}

void TextEditor::ChooseFontSize(const QString &text)
{
    const std::optional<int> halfPoints = TextSelectionState::SizeFromText(text);
    if (!halfPoints) {
        // Refused: the box shows the selection's size again.
        m_fontSize->showSelectionValue(TextSelectionState::SizeText(selectionState().halfPoints));
        return;
    }
    QTextCharFormat format;
    // Sizes are counted in half points. Dividing by 2.0 keeps the half: 21 gives 10.5, where an
    // integer division would give 10.
    format.setFontPointSize(*halfPoints / 2.0);
    mergeFormat(format);
}

// ------------------------------------------------------------------ the context menu

void TextEditor::PrepareContextMenu()
{
    const QList<QAction *> entries = m_menu->actions();
    entries.at(0)->setEnabled(action(QStringLiteral("Undo"))->isEnabled());
    entries.at(2)->setEnabled(action(QStringLiteral("Cut"))->isEnabled());
    entries.at(3)->setEnabled(action(QStringLiteral("Copy"))->isEnabled());
    entries.at(4)->setEnabled(action(QStringLiteral("Paste"))->isEnabled());
}

void TextEditor::PopUpContextMenu(const QPoint &globalPosition)
{
    PrepareContextMenu();
    // popup returns without waiting for a choice, so the entries have to be prepared before it.
    m_menu->popup(globalPosition);
}

// ------------------------------------------------------------------ layout

void TextEditor::layOut()
{
    const int top = TwipsToPixel(FrameTop);
    // At 96 dpi a pixel is 15 twips, so the frame starts at 68 and leaves 4 below: a height of 400
    // gives it 328. Under 72 the difference would be negative and is held at 0.
    m_frame->setGeometry(0, top, width(), std::max(0, height() - top - TwipsToPixel(FrameBottomGap)));
}

// The frame is in no layout of the editor, so it has to be placed again on each resize.
void TextEditor::resizeEvent(QResizeEvent *event)
{
    ObjectEditorOf::resizeEvent(event);
    layOut();
}
