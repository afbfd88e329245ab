/*
 * Edits the code, height and plug-in access of an HTML object through a toolbar, a text box and a
 * number box. LoadControls() fills the controls from the working copy and StoreControls() writes
 * them back to it; between the two the text box alone holds the current code. Toolbar clicks all
 * go through RunCommand(), which edits the box directly, inserts a snippet at the caret, or opens
 * the counter dialog or the plug-in menu. StorePanelData() can hold back Ok when the brackets do
 * not pair up.
 */
#include "HtmlCodeEditor.h"

#include "ControlColors.h"
#include "EditorToolbar.h"
#include "HitCounterDialog.h"
#include "HtmlCodePictures.h"
#include "HtmlSnippets.h"
#include "NumberBox.h"
#include "NumberText.h"
#include "Page.h"
#include "PlainTextBox.h"
#include "Prompter.h"
#include "ShellOpen.h"
#include "Twips.h"
#include "UiTexts.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextCursor>
#include <QToolBar>

namespace {

constexpr int BracketsDoNotPair = 1119;
constexpr Colour WidthBackColor = 0x00C0C0C0;
constexpr double CodePoints = 9;

// Places in twips.
const QRect toolbarTwips(0, 1020, 9120, 420);
const QRect codeTwips(0, 1485, 9120, 3810);
const QRect heightLabelTwips(0, 5550, 2160, 255);
const QRect heightBoxTwips(2220, 5505, 900, 315);
const QRect widthLabelTwips(4320, 5550, 2280, 255);
const QRect widthBoxTwips(6660, 5505, 900, 315);

// The counter dialog starts on these each time.
constexpr int CounterStyle = 0;
constexpr int CounterDigits = 5;
const QString CounterFolder = QStringLiteral("_vti_bin");

struct ToolButton
{
    // One word serves as the button's name, the choice of its picture and the command given to
    // RunCommand(), so a new button needs its key handled in each of these places.
    const char *key;
    const char *toolTip;
    bool gapBefore;
};

const ToolButton toolButtons[] = {
    {"Cut", "Taglia", false},
    {"Copy", "Copia", false},
    {"Paste", "Incolla", false},
    {"Undo", "Annulla", false},
    {"Link", "Inserisce il codice del collegamento", true},
    {"Image", "Inserisce il codice per l'immagine", false},
    {"Counter", "Inserisce il codice per il contatore", false},
    {"Plugin", "Oggetti Internet", true},
};

// Two pictures are drawn for this editor; any other key is looked up among the shared toolbar
// pictures.
QPixmap pictureOf(const QString &key)
{
    if (key == QLatin1String("Counter"))
        return HtmlCodePictures::Counter();
    if (key == QLatin1String("Plugin"))
        return HtmlCodePictures::Plugin();
    return EditorToolbar::Picture(key);
}

QLabel *label(const QString &text, QWidget &parent, const QRect &twips)
{
    auto *made = new QLabel(text, &parent);
    made->setGeometry(TwipsToPixels(twips));
    return made;
}

} // namespace

HtmlCodeEditor::HtmlCodeEditor(Site &site, QWidget *parent)
    : ObjectEditorOf(site, parent)
    , m_toolbar(new QToolBar(this))
    , m_code(new PlainTextBox(this))
    , m_height(new NumberBox(QStringLiteral("Height"), this))
    , m_width(new QLineEdit(this))
    , m_pluginMenu(new QMenu(this))
{
    m_toolbar->setObjectName(QStringLiteral("tlbText"));
    EditorToolbar::setUp(*m_toolbar);
    for (const ToolButton &each : toolButtons) {
        const QString key = QString::fromLatin1(each.key);
        if (each.gapBefore)
            m_toolbar->addSeparator();
        QAction *action = EditorToolbar::addButton(*m_toolbar, key, QString::fromUtf8(each.toolTip), pictureOf(key));
        // The key is captured by value because the loop's own string is gone by the time the
        // button is clicked.
        connect(action, &QAction::triggered, this, [this, key] { RunCommand(key); });
    }
    place(*m_toolbar, toolbarTwips);

    m_code->setObjectName(QStringLiteral("txtText"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(CodePoints);
    m_code->setFont(courier);
    m_code->setFrameShape(QFrame::NoFrame);
    m_code->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the height box instead of typing a tab, so a tab character gets into the
    // code by other ways, such as pasting.
    m_code->setTabChangesFocus(true);
    place(*m_code, codeTwips);

    label(QStringLiteral("Altezza dell'oggetto HTML:"), *this, heightLabelTwips)->setBuddy(&m_height->box());
    place(*m_height, heightBoxTwips);
    m_height->setRange(HTMLObject::MinHeight, HTMLObject::MaxHeight);

    label(QStringLiteral("Larghezza dell'oggetto HTML:"), *this, widthLabelTwips);
    m_width->setObjectName(QStringLiteral("txtWidth"));
    m_width->setReadOnly(true);
    m_width->setAlignment(Qt::AlignCenter);
    m_width->setFocusPolicy(Qt::NoFocus);
    QPalette grey = m_width->palette();
    grey.setColor(QPalette::Base, ControlColor(WidthBackColor));
    m_width->setPalette(grey);
    place(*m_width, widthBoxTwips);

    m_pluginMenu->setObjectName(QStringLiteral("mnuPlugin"));
    loadPlugins();

    setTabOrder(m_code, &m_height->box());
}

void HtmlCodeEditor::loadPlugins()
{
    // Read once for each opening of the editor.
    m_plugins = PluginList::Read();
    // The menu item remembers only its index, so m_plugins must keep its order and length for as
    // long as the menu's items exist.
    for (int n = 0; n < m_plugins.size(); ++n) {
        QAction *item = m_pluginMenu->addAction(m_plugins.at(n).caption);
        item->setObjectName(QStringLiteral("mnuPluginItem%1").arg(n));
        connect(item, &QAction::triggered, this, [this, n] { OpenPlugin(n); });
    }
}

void HtmlCodeEditor::LoadControls()
{
    m_code->setText(copy().Text());
    m_height->setValue(copy().Height());
    m_width->setText(FormatNumber(ContentWidth()));
}

// Writes both values to the copy even when the code is blank; the result only tells whether there
// is content. A text of one line end and two tabs is stored unchanged and gives false, since
// trimming is done for the test alone.
bool HtmlCodeEditor::StoreControls()
{
    const QString code = m_code->text();
    copy().setText(code);
    copy().setHeight(static_cast<qint16>(m_height->value()));
    // Line ends and tabs alone show nothing either.
    return !code.trimmed().isEmpty();
}

// Only the numbers of brackets are compared, so a script line such as "if (a < b)" with no ">" to
// match brings up the question, while "><" passes without one. Any answer other than Ok gives
// false.
bool HtmlCodeEditor::StorePanelData()
{
    if (HtmlSnippets::BracketsMatch(m_code->text()))
        return true;
    return Prompter::current().question(GetResText(BracketsDoNotPair), Prompter::Buttons::OkCancel)
           == Prompter::Answer::Ok;
}

// The code box gets the focus first, so that the user can type on at the caret after a click on
// the toolbar. A key that is not listed does nothing more than that.
void HtmlCodeEditor::RunCommand(const QString &key)
{
    m_code->setFocus();
    if (key == QLatin1String("Cut"))
        m_code->cut();
    else if (key == QLatin1String("Copy"))
        m_code->copy();
    else if (key == QLatin1String("Paste"))
        m_code->paste();
    else if (key == QLatin1String("Undo"))
        m_code->undo();
    else if (key == QLatin1String("Link"))
        insertSnippet(HtmlSnippets::LinkSnippet);
    else if (key == QLatin1String("Image"))
        insertSnippet(HtmlSnippets::ImageSnippet);
    else if (key == QLatin1String("Counter"))
        insertCounter();
    else if (key == QLatin1String("Plugin"))
        popUpPlugins();
}

void HtmlCodeEditor::insertSnippet(const QString &snippet)
{
    // Inserted where the selection starts; the selection stays, after it.
    QTextCursor cursor = m_code->textCursor();
    const int at = cursor.selectionStart();
    // Moving the cursor drops its selection, without which insertText() would replace the selected
    // text. With "cd" selected in "abcdef", the 16-character link snippet goes in at 2, the caret
    // ends at 18 and "cd" follows it, no longer selected.
    cursor.setPosition(at);
    cursor.insertText(snippet);
    cursor.setPosition(at + static_cast<int>(snippet.size()));
    m_code->setTextCursor(cursor);
}

void HtmlCodeEditor::insertCounter()
{
    HitCounterDialog dialog(dialogOwner());
    dialog.setStyle(CounterStyle);
    dialog.setDigits(CounterDigits);
    dialog.setPath(CounterFolder);
    if (dialog.showModal() != ItemDialog::TagOk)
        return;
    // An object without a page still gets a counter: the key is then empty and the extension
    // "html", which makes the address read "?Page=.html".
    const ::Page *page = copy().Page();
    insertSnippet(HtmlSnippets::HitCounter(dialog.Style(), dialog.Digits(), dialog.Path(),
                                           page ? page->Key() : QString(),
                                           page ? page->GetExt() : QStringLiteral("html")));
}

void HtmlCodeEditor::popUpPlugins()
{
    QAction *button = EditorToolbar::button(*m_toolbar, QStringLiteral("Plugin"));
    QWidget *shown = button ? m_toolbar->widgetForAction(button) : nullptr;
    // The menu opens at the button's lower left corner, or at the toolbar's upper left corner if
    // the button has no widget to measure.
    const QPoint under = shown ? shown->mapToGlobal(QPoint(0, shown->height())) : m_toolbar->mapToGlobal(QPoint());
    // popup() returns at once; the choice arrives later through the connections made in
    // loadPlugins().
    m_pluginMenu->popup(under);
}

void HtmlCodeEditor::OpenPlugin(int n)
{
    // The method is public, so an index from outside the menu is checked here and ignored when it
    // has no entry.
    if (n < 0 || n >= m_plugins.size())
        return;
    ShellOpen(m_plugins.at(n).target);
}
