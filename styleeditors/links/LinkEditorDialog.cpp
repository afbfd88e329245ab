/*
 * Lets the user choose what a link does and edit its data, with a second tab for the tool tip.
 * m_fields holds the link being edited: SetLink loads it and fills the controls, their signals
 * write changes back, and GetLink hands it out. The tool tip settings stay in their controls and
 * are read and written as one set. The site has to be set before the link, so that a deleted page
 * is noticed and the slide shows are listed. showModal then returns "1" after an accepted Ok and
 * "2" after a cancel.
 */
#include "LinkEditorDialog.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "CommonDialogs.h"
#include "HelpKeyFilter.h"
#include "KeyFilterValidator.h"
#include "Link.h"
#include "LinkFieldValidator.h"
#include "LinkPictures.h"
#include "NumberBar.h"
#include "PagePickerDialog.h"
#include "Prompter.h"
#include "Site.h"
#include "StringRoutines.h"
#include "TextAreaFilter.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Places and sizes in twips.
const QSize clientSize(5895, 4410);
// Each rectangle is relative to its parent: the tabs and the two buttons to the window, the list,
// the panels and the description to their tab page. At 15 twips to a pixel the tabs start at (4,
// 4) and measure 385 by 257 pixels.
const QRect tabsPlace(60, 60, 5775, 3855);
const QRect listPlace(120, 120, 2535, 3195);
const QRect panelPlace(2775, 120, 2775, 3195);
const QRect descriptionPlace(120, 60, 5475, 3315);
const QRect okPlace(3240, 3990, 1215, 345);
const QRect cancelPlace(4560, 3990, 1215, 345);

constexpr int PanelSpacing = 4;
constexpr int ChooseButtonWidth = 24;
constexpr int NumberBoxWidth = 48;
constexpr int ColourButtonWidth = 48;
// The box lists 1 to 7, which are the indexes 0 to 6.
constexpr int TextSizes = 7;
// The tool tip's text size a box shows when the link's is not one of the list.
constexpr int DefaultTextSize = 2;

const QString ChooseCaption = QStringLiteral("...");
const QString ChooseTip = QStringLiteral("Scegli...");
const QString SameWindowCaption = QStringLiteral("Apri nella stessa finestra");
const QString NewWindowCaption = QStringLiteral("Apri in una nuova finestra");

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A group of window options, placed one under the other in layout; each
// button's id is its option number.
QButtonGroup *windowOptions(QWidget &panel, QVBoxLayout &layout, const QStringList &captions, const QString &name)
{
    // The panel owns the group, so the returned pointer is valid as long as the panel. captions
    // needs at least one text, because button 0 is checked at the end.
    auto *group = new QButtonGroup(&panel);
    for (int option = 0; option < captions.size(); ++option) {
        auto *button = new QRadioButton(captions.at(option), &panel);
        button->setObjectName(name + QString::number(option));
        group->addButton(button, option);
        layout.addWidget(button);
    }
    group->button(0)->setChecked(true);
    return group;
}

void checkOption(QButtonGroup &group, int option)
{
    // A number that no button carries leaves the present choice as it is, for instance 2 in a
    // group of two.
    if (QAbstractButton *button = group.button(option))
        button->setChecked(true);
}

// A text the program puts into a box stands as stored: the box's key
// filter judges only what the user types or pastes.
void setStoredText(QLineEdit &box, const QString &text)
{
    // Setting the same text again would move the cursor to the end and drop the box's undo
    // history.
    if (box.text() == text)
        return;
    const QValidator *filter = box.validator();
    box.setValidator(nullptr);
    // The box still sends textChanged here, so once connectFields has run the field behind it gets
    // the same text.
    box.setText(text);
    box.setValidator(filter);
}

QString descriptionForBox(const QString &description)
{
    QString shown = description;
    // The pairs go first: replacing single carriage returns before them would turn each CR LF into
    // two line breaks. "a", CR LF, "b", CR, "c" becomes three lines, and toolTipControls later
    // writes both breaks as CR LF.
    shown.replace(CRLF, QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

LinkEditorDialog::LinkEditorDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_tabs(new QTabWidget(this))
    , m_actionTab(new QWidget)
    , m_optionsTab(new QWidget)
    , m_kinds(new QListWidget(m_actionTab))
    , m_ok(new QPushButton(QStringLiteral("&Ok"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Inserimento collegamento"));
    setFont(WindowFont());

    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setGeometry(TwipsToPixels(tabsPlace));
    m_actionTab->setObjectName(QStringLiteral("Action"));
    m_optionsTab->setObjectName(QStringLiteral("Prop"));
    // The pages were made without a parent; addTab hands them to the tab widget, which owns them
    // from then on.
    m_tabs->addTab(m_actionTab, QStringLiteral("Azione"));
    m_tabs->addTab(m_optionsTab, QStringLiteral("Opzioni"));
    buildActionTab();
    buildOptionsTab();

    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setGeometry(TwipsToPixels(okPlace));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setGeometry(TwipsToPixels(cancelPlace));
    // An auto-default button becomes the default while it has the focus and would take Enter away
    // from Ok. The choose and colour buttons switch it off for the same reason.
    m_cancel->setAutoDefault(false);
    setFixedSize(TwipsToPixel(clientSize));

    // The controls are filled before the signals are connected, so this first filling cannot write
    // back into m_fields. Both calls need every control of the two tabs to exist.
    showFields();
    showPanel();
    connectFields();
    connect(m_ok, &QPushButton::clicked, this, &LinkEditorDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &LinkEditorDialog::reject);
    m_pagePath->installEventFilter(this);
    m_filePath->installEventFilter(this);
    // Comes after all controls, because the filter attaches to the children present at that
    // moment. Qt asks the filter installed last first, so in the path boxes F1 is handled before
    // this dialog's own eventFilter sees the key. The dialog is its parent and deletes it.
    new HelpKeyFilter(*this, HelpTopic);
}

// ------------------------------------------------------------------ layout

QWidget *LinkEditorDialog::newPanel(int kind, const QString &caption)
{
    // All panels lie on the same place and showPanel makes one visible at a time. The layout must
    // remain a QVBoxLayout, since the callers cast panel->layout() to that type without a check.
    auto *panel = new QWidget(m_actionTab);
    panel->setObjectName(QStringLiteral("panel%1").arg(kind));
    panel->setGeometry(TwipsToPixels(panelPlace));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(PanelSpacing);
    layout->addWidget(wrappedLabel(caption, panel));
    // Kinds count from 1 and the array from 0: kind 3 is kept in m_panels[2].
    m_panels[kind - 1] = panel;
    return panel;
}

// Each kind gets a panel here, even one with nothing to set, because showPanel and the closing
// loop use every entry of m_panels without a null test.
void LinkEditorDialog::buildActionTab()
{
    m_kinds->setObjectName(QStringLiteral("kinds"));
    m_kinds->setGeometry(TwipsToPixels(listPlace));
    m_kinds->setIconSize(QSize(LinkPictures::IconSize, LinkPictures::IconSize));
    m_kinds->setSelectionMode(QAbstractItemView::SingleSelection);
    // The items are added in kind order with none left out, because connectFields reads row + 1 as
    // the kind and showPanel selects row kind - 1. Each item adds itself to the list given as its
    // parent.
    for (int kind = LinkFields::FirstKind; kind <= LinkFields::LastKind; ++kind)
        new QListWidgetItem(LinkPictures::KindIcon(kind), GetResText(LinkFields::KindTextBase + kind), m_kinds);

    newPanel(Link::None, QStringLiteral("Nessun collegamento."));

    {
        QWidget *panel = newPanel(Link::Page, QStringLiteral("Salta alla pagina del sito:"));
        auto *layout = static_cast<QVBoxLayout *>(panel->layout());
        auto *row = new QHBoxLayout;
        m_pagePath = new QLineEdit(panel);
        m_pagePath->setObjectName(QStringLiteral("pagePath"));
        // A page is held as a path and a key together, so the path is not typed: choosePage sets
        // both and eventFilter clears both.
        m_pagePath->setReadOnly(true);
        m_choosePage = new QPushButton(ChooseCaption, panel);
        m_choosePage->setObjectName(QStringLiteral("choosePage"));
        m_choosePage->setToolTip(ChooseTip);
        m_choosePage->setFixedWidth(ChooseButtonWidth);
        m_choosePage->setAutoDefault(false);
        row->addWidget(m_pagePath);
        row->addWidget(m_choosePage);
        layout->addLayout(row);
        // The ids 0 and 1 of these buttons are the values that go into m_fields.page.window, so
        // the order of the captions matters.
        m_pageWindow = windowOptions(*panel, *layout, {SameWindowCaption, NewWindowCaption},
                                     QStringLiteral("pageWindow"));
    }

    {
        QWidget *panel = newPanel(Link::File, QStringLiteral("File collegato:"));
        auto *layout = static_cast<QVBoxLayout *>(panel->layout());
        auto *row = new QHBoxLayout;
        m_filePath = new QLineEdit(panel);
        m_filePath->setObjectName(QStringLiteral("filePath"));
        m_filePath->setReadOnly(true);
        m_chooseFile = new QPushButton(ChooseCaption, panel);
        m_chooseFile->setObjectName(QStringLiteral("chooseFile"));
        m_chooseFile->setToolTip(ChooseTip);
        m_chooseFile->setFixedWidth(ChooseButtonWidth);
        m_chooseFile->setAutoDefault(false);
        row->addWidget(m_filePath);
        row->addWidget(m_chooseFile);
        layout->addLayout(row);
        // This group offers one option more than the others. When the chosen id is
        // LinkFields::PopUpWindow, updatePopUpGroup enables the size and scroll controls placed
        // below.
        m_fileWindow = windowOptions(*panel, *layout,
                                     {SameWindowCaption, NewWindowCaption, QStringLiteral("Apri in una finestra di PopUp")},
                                     QStringLiteral("fileWindow"));
        auto *popUp = new QGridLayout;
        popUp->setContentsMargins(18, 0, 0, 0);
        popUp->setHorizontalSpacing(PanelSpacing);
        popUp->setVerticalSpacing(PanelSpacing);
        // Builds one row of the pop-up's grid: label, number box and bar. The last three pointers
        // are references to members, so the calls below set m_popWidth, m_popHeight and their
        // companions. m_fields takes its sizes from the bars, not from the text of the boxes.
        const auto numberRow = [&](int at, const QString &caption, const QString &name, QLabel *&label,
                                   QLineEdit *&box, NumberBar *&bar, int low, int high) {
            label = new QLabel(caption, panel);
            box = new QLineEdit(panel);
            box->setObjectName(name);
            box->setFixedWidth(NumberBoxWidth);
            bar = new NumberBar(panel);
            bar->setObjectName(name + QStringLiteral("Bar"));
            bar->setRange(low, high);
            bar->setValue(LinkFields::DefaultPopSize);
            bar->scrollBar().setSingleStep(LinkFields::PopSizeStep);
            bar->setFixedSize(17, box->sizeHint().height());
            BindNumberBox(*box, *bar);
            FilterTextField(*box, KeyFilterValidator::DigitsOnly);
            popUp->addWidget(label, at, 0);
            auto *pair = new QHBoxLayout;
            pair->setSpacing(0);
            pair->addWidget(box);
            pair->addWidget(bar);
            pair->addStretch();
            popUp->addLayout(pair, at, 1);
        };
        numberRow(0, QStringLiteral("Larghezza:"), QStringLiteral("popWidth"), m_popWidthLabel, m_popWidth,
                  m_popWidthBar, LinkFields::MinPopWidth, LinkFields::MaxPopWidth);
        numberRow(1, QStringLiteral("Altezza:"), QStringLiteral("popHeight"), m_popHeightLabel, m_popHeight,
                  m_popHeightBar, LinkFields::MinPopHeight, LinkFields::MaxPopHeight);
        m_popScroll = new QCheckBox(QStringLiteral("Visualizza barra di scroll"), panel);
        m_popScroll->setObjectName(QStringLiteral("popScroll"));
        popUp->addWidget(m_popScroll, 2, 0, 1, 2);
        layout->addLayout(popUp);
    }

    {
        QWidget *panel = newPanel(Link::Url, QStringLiteral("File o pagina su Web:"));
        auto *layout = static_cast<QVBoxLayout *>(panel->layout());
        m_url = new QLineEdit(panel);
        m_url->setObjectName(QStringLiteral("url"));
        // The box is the validator's parent and deletes it, as setValidator does not take
        // ownership.
        m_url->setValidator(new LinkFieldValidator(KeyFilterValidator::WebAddressRefused, m_url));
        layout->addWidget(m_url);
        m_urlWindow = windowOptions(*panel, *layout, {SameWindowCaption, NewWindowCaption}, QStringLiteral("urlWindow"));
    }

    {
        QWidget *panel = newPanel(Link::Email, QStringLiteral("Invia un messaggio all'indirizzo:"));
        auto *layout = static_cast<QVBoxLayout *>(panel->layout());
        m_email = new QLineEdit(panel);
        m_email->setObjectName(QStringLiteral("email"));
        FilterTextField(*m_email, KeyFilterValidator::MarkupAndSeparatorsRefused);
        layout->addWidget(m_email);
        auto *note = new QGroupBox(QStringLiteral("Nota"), panel);
        auto *noteLayout = new QVBoxLayout(note);
        noteLayout->addWidget(
            wrappedLabel(QStringLiteral("Ricorda che un indirizzo di posta non può contenere spazi o virgole."), note));
        layout->addSpacing(PanelSpacing * 2);
        layout->addWidget(note);
    }

    newPanel(Link::Print, QStringLiteral("Stampa il contenuto della pagina corrente."));

    {
        QWidget *panel = newPanel(Link::AddToFav,
                                  QStringLiteral("Aggiunge un sito Internet alla lista dei siti preferiti dall'utente."));
        auto *layout = static_cast<QVBoxLayout *>(panel->layout());
        layout->addSpacing(PanelSpacing);
        layout->addWidget(new QLabel(QStringLiteral("Indirizzo Internet:"), panel));
        m_favUrl = new QLineEdit(panel);
        m_favUrl->setObjectName(QStringLiteral("favUrl"));
        m_favUrl->setValidator(new LinkFieldValidator(KeyFilterValidator::WebAddressRefused, m_favUrl));
        layout->addWidget(m_favUrl);
        layout->addWidget(new QLabel(QStringLiteral("Titolo del sito:"), panel));
        m_favTitle = new QLineEdit(panel);
        m_favTitle->setObjectName(QStringLiteral("favTitle"));
        m_favTitle->setValidator(new LinkFieldValidator(KeyFilterValidator::MarkupRefused, m_favTitle));
        layout->addWidget(m_favTitle);
    }

    {
        QWidget *panel = newPanel(
            Link::Alert, QStringLiteral("Visualizza un messaggio di avviso all'interno di una finestra di dialogo."));
        auto *layout = static_cast<QVBoxLayout *>(panel->layout());
        layout->addSpacing(PanelSpacing);
        layout->addWidget(new QLabel(QStringLiteral("Testo del messaggio:"), panel));
        m_alert = new QLineEdit(panel);
        m_alert->setObjectName(QStringLiteral("alert"));
        FilterTextField(*m_alert, KeyFilterValidator::AnyKey);
        layout->addWidget(m_alert);
    }

    {
        QWidget *panel = newPanel(Link::SlideShow,
                                  QStringLiteral("Scegli lo SlideShow da avviare tra quelli presenti nel sito:"));
        auto *layout = static_cast<QVBoxLayout *>(panel->layout());
        // It stays empty here, because its entries come from the site and are filled in by
        // setSite.
        m_slideShows = new QComboBox(panel);
        m_slideShows->setObjectName(QStringLiteral("slideShows"));
        layout->addWidget(m_slideShows);
        auto *note = new QGroupBox(QStringLiteral("Nota"), panel);
        auto *noteLayout = new QVBoxLayout(note);
        noteLayout->addWidget(wrappedLabel(
            QStringLiteral("E' necessario creare prima una pagina contenente un oggetto SlideShow a pieno schermo."),
            note));
        layout->addSpacing(PanelSpacing * 2);
        layout->addWidget(note);
    }

    {
        QWidget *panel = newPanel(
            Link::DefaultPage,
            QStringLiteral("Imposta l'indirizzo specificato come pagina di default per il browser Internet."));
        auto *layout = static_cast<QVBoxLayout *>(panel->layout());
        layout->addSpacing(PanelSpacing);
        layout->addWidget(new QLabel(QStringLiteral("Indirizzo Internet:"), panel));
        m_defaultPage = new QLineEdit(panel);
        m_defaultPage->setObjectName(QStringLiteral("defaultPage"));
        // An address: the filter of the other address boxes, which lets "/"
        // and a query's "?" through.
        FilterTextField(*m_defaultPage, KeyFilterValidator::WebAddressRefused);
        layout->addWidget(m_defaultPage);
    }

    // The stretch takes the height left over, so that the contents of a short panel stay together
    // at the top. It has to come after the last widget of each panel.
    for (QWidget *panel : m_panels)
        static_cast<QVBoxLayout *>(panel->layout())->addStretch();
}

void LinkEditorDialog::buildOptionsTab()
{
    auto *frame = new QGroupBox(QStringLiteral("Descrizione"), m_optionsTab);
    frame->setGeometry(TwipsToPixels(descriptionPlace));
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(PanelSpacing * 3);
    grid->setVerticalSpacing(PanelSpacing);

    auto *text = new QVBoxLayout;
    text->setSpacing(PanelSpacing);
    text->addWidget(new QLabel(QStringLiteral("Testo descrizione:"), frame));
    m_description = new QPlainTextEdit(frame);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_description->setTabChangesFocus(true);
    // It refuses what its key filter refuses, typed or pasted, as a one-line
    // box with a KeyFilterValidator does.
    FilterTextArea(*m_description, KeyFilterValidator::MarkupRefused);
    text->addWidget(m_description);
    // The text spans rows 0 to 5 of the first column. The labels and controls beside it use rows 0
    // to 4, and row 5 takes the spare height so that they keep close together.
    grid->addLayout(text, 0, 0, 6, 1);
    grid->setColumnStretch(0, 1);

    // Makes a labelled colour button in the given row and returns it, so the caller can keep it in
    // a member. The button itself holds the colour, and toolTipControls reads it from there.
    const auto colourRow = [&](int row, const QString &caption, const QString &name) {
        auto *button = new ColorButton(frame);
        button->setObjectName(name);
        button->setFixedWidth(ColourButtonWidth);
        button->setAutoDefault(false);
        SetColorButton(*button, LoadedColour);
        grid->addWidget(new QLabel(caption, frame), row, 1);
        grid->addWidget(button, row, 2);
        // button is captured by value, because the click comes long after this function and its
        // local variables are gone.
        connect(button, &QPushButton::clicked, this, [this, button] { pickColour(*button); });
        return button;
    };
    m_backColour = colourRow(0, QStringLiteral("Colore sfondo:"), QStringLiteral("backColour"));
    m_textColour = colourRow(1, QStringLiteral("Colore testo:"), QStringLiteral("textColour"));
    m_borderColour = colourRow(2, QStringLiteral("Colore bordo:"), QStringLiteral("borderColour"));
    m_fade = new QCheckBox(QStringLiteral("Effetto dissolvenza"), frame);
    m_fade->setObjectName(QStringLiteral("fade"));
    grid->addWidget(m_fade, 3, 1, 1, 2);
    m_textSize = new QComboBox(frame);
    m_textSize->setObjectName(QStringLiteral("textSize"));
    for (int size = 1; size <= TextSizes; ++size)
        m_textSize->addItem(QString::number(size));
    // Adding the first item to an empty box selects it, so the choice is taken back: no size is
    // chosen until one is set.
    m_textSize->setCurrentIndex(-1);
    grid->addWidget(new QLabel(QStringLiteral("Dimensione testo:"), frame), 4, 1);
    grid->addWidget(m_textSize, 4, 2);
    grid->setRowStretch(5, 1);
}

// --------------------------------------------------------- fields and kinds

void LinkEditorDialog::connectFields()
{
    // Row -1, no selection, becomes kind 0. The panels are switched only when ShowKind answers
    // true.
    connect(m_kinds, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_fields.ShowKind(row + 1))
            showPanel();
    });
    // A change of option sends two signals, one for the button that goes off and one for the
    // button that goes on. Only the second carries the new option, here and in the two other
    // groups.
    connect(m_pageWindow, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            m_fields.page.window = id;
    });
    connect(m_fileWindow, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            m_fields.file.window = id;
            updatePopUpGroup();
        }
    });
    // The sizes follow the bars alone, which is why confirm brings the bars up to date with the
    // typed text before it validates.
    connect(m_popWidthBar, &NumberBar::valueChanged, this, [this](int value) { m_fields.file.width = value; });
    connect(m_popHeightBar, &NumberBar::valueChanged, this, [this](int value) { m_fields.file.height = value; });
    connect(m_popScroll, &QCheckBox::toggled, this, [this](bool on) { m_fields.file.scroll = on ? 1 : 0; });
    connect(m_url, &QLineEdit::textChanged, this, [this](const QString &text) { m_fields.url.address = text; });
    connect(m_urlWindow, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            m_fields.url.window = id;
    });
    connect(m_email, &QLineEdit::textChanged, this, [this](const QString &text) { m_fields.email = text; });
    connect(m_favUrl, &QLineEdit::textChanged, this, [this](const QString &text) { m_fields.favourite.address = text; });
    connect(m_favTitle, &QLineEdit::textChanged, this, [this](const QString &text) { m_fields.favourite.title = text; });
    connect(m_alert, &QLineEdit::textChanged, this, [this](const QString &text) { m_fields.alert = text; });
    // The index is a position in m_fields.SlideShowPages(), since setSite lists the titles in that
    // order; -1 means that none is chosen.
    connect(m_slideShows, &QComboBox::currentIndexChanged, this, [this](int index) { m_fields.slideShow = index; });
    connect(m_defaultPage, &QLineEdit::textChanged, this, [this](const QString &text) { m_fields.defaultPage = text; });
    connect(m_choosePage, &QPushButton::clicked, this, &LinkEditorDialog::choosePage);
    connect(m_chooseFile, &QPushButton::clicked, this, &LinkEditorDialog::chooseFile);
}

// Copies m_fields into the controls of all kinds, not just the one shown, so that changing the
// kind needs no refilling. After connectFields has run, the controls' signals write to m_fields
// while this runs, each to the field its control was just filled from.
void LinkEditorDialog::showFields()
{
    m_pagePath->setText(m_fields.page.path);
    checkOption(*m_pageWindow, m_fields.page.window);
    m_filePath->setText(m_fields.file.path);
    checkOption(*m_fileWindow, m_fields.file.window);
    m_popWidthBar->setValue(m_fields.file.width);
    m_popHeightBar->setValue(m_fields.file.height);
    // Only 1 ticks the box; any other stored number shows it clear.
    m_popScroll->setChecked(m_fields.file.scroll == 1);
    setStoredText(*m_url, m_fields.url.address);
    checkOption(*m_urlWindow, m_fields.url.window);
    setStoredText(*m_email, m_fields.email);
    setStoredText(*m_favUrl, m_fields.favourite.address);
    setStoredText(*m_favTitle, m_fields.favourite.title);
    setStoredText(*m_alert, m_fields.alert);
    m_slideShows->setCurrentIndex(m_fields.slideShow);
    setStoredText(*m_defaultPage, m_fields.defaultPage);
    // Called directly, because no toggle signal comes when the stored option was already the
    // checked one, nor while the constructor has not yet connected the group.
    updatePopUpGroup();
}

void LinkEditorDialog::showPanel()
{
    // m_fields decides which kind is shown, so the list and the panels both follow it. With NoKind
    // no panel is visible and no row is selected.
    const int shown = m_fields.ShownKind();
    for (int kind = LinkFields::FirstKind; kind <= LinkFields::LastKind; ++kind)
        m_panels[kind - 1]->setVisible(kind == shown);
    // Selecting the row would otherwise send currentRowChanged and come back here through
    // ShowKind.
    const QSignalBlocker quiet(m_kinds);
    m_kinds->setCurrentRow(shown == LinkFields::NoKind ? -1 : shown - 1);
}

void LinkEditorDialog::updatePopUpGroup()
{
    // Disabling leaves the numbers in place, so a user who switches to another window option and
    // back finds the same size again.
    const bool popUp = m_fields.file.window == LinkFields::PopUpWindow;
    for (QWidget *control : std::initializer_list<QWidget *>{m_popWidthLabel, m_popWidth, m_popWidthBar,
                                                             m_popHeightLabel, m_popHeight, m_popHeightBar, m_popScroll})
        control->setEnabled(popUp);
}

// ------------------------------------------------------------ LinkEditor

void LinkEditorDialog::setSite(Site &site)
{
    // Only the address is kept, so the site must outlive its use by this dialog. Until it is set,
    // SetLink skips the search for a deleted page and choosePage does nothing.
    m_site = &site;
    m_fields.LoadSlideShowPages(site);
    // Clearing and refilling the box changes its index, first to -1 and then to 0 with the first
    // title. Unblocked, those signals would overwrite m_fields.slideShow before it is shown again
    // below.
    const QSignalBlocker quiet(m_slideShows);
    m_slideShows->clear();
    for (const LinkFields::SlideShowPage &page : m_fields.SlideShowPages())
        m_slideShows->addItem(page.title);
    m_slideShows->setCurrentIndex(m_fields.slideShow);
}

void LinkEditorDialog::SetLink(const Link &link)
{
    m_fields.SetLink(link);
    // The check comes before showFields, so that the boxes show the fields as they are after a
    // deleted page was dropped. The message waits until the controls are filled.
    const bool pageGone = m_site && m_fields.DropDeletedPage(*m_site);
    showFields();
    showPanel();
    // As the form and reserved-area editors tell of their deleted pages.
    if (pageGone)
        Prompter::current().inform(GetResText(LinkFields::PageGoneText));
}

void LinkEditorDialog::GetLink(Link &link)
{
    // Nothing has to be collected from the controls here, as their signals have already stored
    // each change. The typed pop-up sizes are brought in by confirm.
    m_fields.GetLink(link);
}

LinkEditor::ToolTipControls LinkEditorDialog::toolTipControls() const
{
    ToolTipControls controls;
    // The box separates lines with a single line feed, while the stored text uses CR LF. This
    // undoes what descriptionForBox did to the pairs.
    controls.txtDescr = m_description->toPlainText().replace(QLatin1Char('\n'), CRLF);
    controls.cmdBackgColor = m_backColour->BackColor();
    controls.cmdTextColor = m_textColour->BackColor();
    controls.cmdBorderColor = m_borderColour->BackColor();
    controls.chkDoFade = m_fade->isChecked() ? 1 : 0;
    // The index is handed out, not the size: the entry "3" gives 2, and -1 means no choice.
    controls.cboSize = m_textSize->currentIndex();
    return controls;
}

void LinkEditorDialog::setToolTipControls(const ToolTipControls &controls)
{
    {
        // As stored: the filter judges only what the user types or pastes.
        const QSignalBlocker asStored(m_description);
        m_description->setPlainText(descriptionForBox(controls.txtDescr));
    }
    SetColorButton(*m_backColour, controls.cmdBackgColor);
    SetColorButton(*m_textColour, controls.cmdTextColor);
    SetColorButton(*m_borderColour, controls.cmdBorderColor);
    // As with the scroll bar option, only 1 counts as ticked, and toolTipControls gives back just
    // 0 or 1.
    m_fade->setChecked(controls.chkDoFade == 1);
    // -1 is let through, as it stands for no choice, and so are the indexes 0 to 6. A value of 9
    // selects index 2, the entry "3", and toolTipControls then returns 2.
    const bool listed = controls.cboSize >= -1 && controls.cboSize < TextSizes;
    m_textSize->setCurrentIndex(listed ? controls.cboSize : DefaultTextSize);
}

void LinkEditorDialog::removeOptionsTab()
{
    const int at = m_tabs->indexOf(m_optionsTab);
    // Once the tab is gone indexOf gives -1, so a second call does nothing. removeTab does not
    // delete the page, so its controls still exist and the tool tip methods keep working on them.
    if (at >= 0)
        m_tabs->removeTab(at);
}

QString LinkEditorDialog::showModal(QWidget *owner)
{
    // The flags are passed along because setParent without them would turn the dialog into a plain
    // child widget inside the owner. It is done before centring and showing, as a change of parent
    // hides the window.
    if (owner != nullptr)
        setParent(owner, windowFlags());
    CenterForm(*this);
    Prompter::current().showModal(*this);
    // The dialog is detached again, so that the owner does not delete it when it is destroyed
    // itself. This also ends any parent given to the constructor.
    if (owner != nullptr)
        setParent(nullptr, windowFlags());
    // Set by confirm or reject, whichever closed the window.
    return m_tag;
}

// ----------------------------------------------------------------- actions

void LinkEditorDialog::choosePage()
{
    if (m_site == nullptr)
        return;
    // The present key is handed to the picker. An empty result means that no page was picked, and
    // both path and key then stay as they were.
    const auto choice = PagePickerDialog::Choose(this, *m_site, m_fields.page.key);
    if (!choice)
        return;
    // Path and key are replaced together, since they name the same page. The read-only box has no
    // connection to m_fields, so its text is set separately.
    m_fields.page.path = LinkFields::PathForData(choice->pathText);
    m_fields.page.key = choice->key;
    m_pagePath->setText(m_fields.page.path);
}

void LinkEditorDialog::chooseFile()
{
    const QString filter = FileFilter({{GetResText(AllFilesText), QStringLiteral("*.*")}});
    const QString chosen = ShowOpenDialog(filter, GetResText(FileDialogTitleText));
    // An empty name means that no file was chosen, and the earlier path is kept.
    if (chosen.isEmpty())
        return;
    m_fields.file.path = chosen;
    m_filePath->setText(chosen);
}

void LinkEditorDialog::pickColour(ColorButton &button)
{
    // The picker paints the button with the chosen colour, which is where
    // the caller reads it.
    PickButtonColor(button, ColorPicker::InvisibleEntry::Hidden);
}

void LinkEditorDialog::confirm()
{
    // Enter in a number box presses Ok without leaving the box first.
    SyncScrollFromText(*m_popWidth, *m_popWidthBar);
    SyncScrollFromText(*m_popHeight, *m_popHeightBar);
    // Comes after the two syncs, because the bars' signals have put the typed sizes into m_fields
    // by then. A refusal shows its message and leaves the window open with everything entered, and
    // the tag unchanged.
    const LinkFields::Refusal refusal = m_fields.ValidateLink();
    if (refusal != LinkFields::Passes) {
        Prompter::current().warn(m_fields.RefusalMessage(refusal));
        return;
    }
    // Stored before accept, so that the result is already there when the window closes.
    m_tag = QStringLiteral("1");
    accept();
}

// Cancel, Escape and the window's close button all end here, so each of them gives "2". The edited
// fields are not put back; the caller tells a cancel by the result.
void LinkEditorDialog::reject()
{
    m_tag = QStringLiteral("2");
    QDialog::reject();
}

bool LinkEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Backspace or Delete empties a chosen path, which cannot be typed.
    if (event->type() == QEvent::KeyPress && (watched == m_pagePath || watched == m_filePath)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            if (watched == m_pagePath) {
                m_fields.page.path.clear();
                // The key goes with the path, otherwise the link would still point to the page
                // whose path was emptied.
                m_fields.page.key.clear();
                m_pagePath->clear();
            } else {
                m_fields.file.path.clear();
                m_filePath->clear();
            }
            // The key is used up here even when the path was already empty. Other keys go on to
            // the box, so moving the cursor and copying still work.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
