/*
 * Edits a page object through a private working copy. SetData fills the copy and has the derived
 * editor load its controls; GetData commits typed text, has the controls stored into the copy and
 * only then writes the copy over the model. Beside that data path, the panel code keeps pages,
 * option buttons and the help line in step, with ShowPanel as the one place that switches them.
 * Panel numbers are indexes into one list, so the order of the addPanel calls fixes them.
 */
#include "ObjectEditor.h"

#include "EditedObject.h"
#include "NumberBox.h"
#include "Page.h"
#include "PathBox.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WaitCursor.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr Colour PanelCaptionColor = 0x00333333;
// The option buttons of the panels, right-aligned in a row at the top.
constexpr int PanelButtonWidth = 1200;  // twips
constexpr int PanelButtonHeight = 345;
constexpr int PanelButtonTop = 60;
constexpr int PanelButtonGap = 30;
constexpr int PanelButtonsRight = 60; // from the editor's right edge

} // namespace

ObjectEditor::ObjectEditor(Site &site, qint32 objType, QWidget *parent)
    : HostedEditor(parent)
    , m_site(site)
    , m_objType(objType)
    , m_panelButtons(new QxButtonArray(this))
{
    // Out of sight until the host places it, filled.
    move(-width(), -height());
    connect(m_panelButtons, &QxButtonArray::Click, this, [this](int k) {
        const WaitCursor busy;
        ShowPanel(k);
    });
}

ObjectEditor::~ObjectEditor() = default;

void ObjectEditor::SetData(const EditedObject &object)
{
    const PageObject *model = object.as<PageObject>();
    // The kind is checked as well as the class, because NewObject makes one particular model class
    // and the derived editor casts the copy to it.
    if (model == nullptr || model->ObjType() != m_objType)
        throw AppError(AppError::TypeMismatch);
    // The new copy is filled before it replaces the old one, so an exception in CopyProperties
    // leaves the earlier working copy in place.
    std::unique_ptr<PageObject> copy = NewObject();
    copy->CopyProperties(*model);
    m_copy = std::move(copy);
    LoadControls();
}

void ObjectEditor::GetData(const EditedObject &object)
{
    PageObject *model = object.as<PageObject>();
    if (model == nullptr || !m_copy)
        throw AppError(AppError::InvalidCall);
    // Has to come before StoreControls, which reads the number boxes' bars and would otherwise
    // store the values from before the last typing.
    commitTypedBoxes();
    const bool filled = StoreControls();
    m_copy->setFilled(filled);
    m_copy->setReBuild(true);
    // The model's first change comes here; an exception from storing the controls leaves it as it
    // was. The copy stays alive, so GetData can run again.
    model->CopyProperties(*m_copy);
}

void ObjectEditor::commitTypedBoxes()
{
    // findChildren searches the whole tree below the editor, so boxes on hidden panels are
    // committed too, not just those on the panel shown.
    for (NumberBox *each : findChildren<NumberBox *>())
        each->commitTypedText();
    for (PathBox *each : findChildren<PathBox *>())
        each->commitTypedPath();
}

qint16 ObjectEditor::ContentWidth() const
{
    ::Page *page = m_copy ? m_copy->Page() : nullptr;
    // The width is also 0 before SetData, when there is no copy to ask for its page.
    return page ? page->GetObjectWidth(*m_copy) : qint16(0);
}

QWidget *ObjectEditor::dialogOwner() const
{
    return window();
}

void ObjectEditor::RefreshPanel(int)
{
}

// ------------------------------------------------------------------ panels

QWidget &ObjectEditor::addPanel(const QString &caption, int helpLineText)
{
    const int k = PanelCount();
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("picPanel%1").arg(k));
    page->setGeometry(rect());
    // Kept at the bottom of the stack because the page covers the whole editor and would otherwise
    // hide the option buttons, title and help line.
    page->lower();
    page->setVisible(false);

    auto *button = new QxButton(this);
    button->setObjectName(QStringLiteral("qxbPanel%1").arg(k));
    button->resize(TwipsToPixel(QSize(PanelButtonWidth, PanelButtonHeight)));
    // Half the height left over by the label, so that the caption stands in the middle of the
    // button; the std::max below keeps it from starting above the top edge when the label is the
    // taller.
    const int captionTop = (TwipsToPixel(PanelButtonHeight) - button->label().sizeHint().height()) / 2;
    button->ReadProperties({{QStringLiteral("Style"), QxButton::OptionStyle},
                            {QStringLiteral("XPStyle"), true},
                            {QStringLiteral("Caption"), caption},
                            {QStringLiteral("BackColor"), uint(EditorBackColor)},
                            {QStringLiteral("ForeColor"), uint(PanelCaptionColor)},
                            {QStringLiteral("MouseIcon"), QStringLiteral("CUR_Hand")},
                            {QStringLiteral("TextX"), 0},
                            {QStringLiteral("TextY"), PixelToTwips(std::max(0, captionTop))},
                            {QStringLiteral("TextWidth"), PanelButtonWidth},
                            {QStringLiteral("TextDelta"), 15}});
    button->label().setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_panelButtons->add(*button, k);
    m_panels.append(Panel{page, button, helpLineText});
    // Runs after each addition because the row is aligned to the right: a new button takes the
    // right end and pushes the earlier ones left.
    layOutPanels();
    // The first panel is up from the start.
    if (k == 0)
        ShowPanel(0);
    return *page;
}

void ObjectEditor::placeOnPanel(int k, QWidget &child, const QRect &twips) const
{
    QWidget &page = panel(k);
    if (child.parentWidget() != &page)
        child.setParent(&page);
    // Editor coordinates serve unchanged here, since layOutPanels gives each page the editor's
    // full rectangle.
    child.setGeometry(TwipsToPixels(twips));
}

QWidget &ObjectEditor::panel(int k) const
{
    return *m_panels.at(k).page;
}

QxButton &ObjectEditor::panelButton(int k) const
{
    return *m_panels.at(k).button;
}

// An index out of range is ignored. Showing the current panel again is allowed and refreshes it
// without hiding it.
void ObjectEditor::ShowPanel(int k)
{
    if (k < 0 || k >= PanelCount())
        return;
    QWidget &shown = panel(k);
    shown.lower();
    shown.setVisible(true);
    // CurrentPanel() still gives the previous panel during this call, or -1 the first time. For
    // panel 0 it first runs inside addPanel, before the page has any controls, so an override must
    // cope with that.
    RefreshPanel(k);
    if (m_currentPanel >= 0 && m_currentPanel != k)
        panel(m_currentPanel).setVisible(false);
    m_currentPanel = k;
    // Buttons are matched to the panel here because ShowPanel can also be called from code,
    // without a click that pressed one.
    for (int each = 0; each < PanelCount(); ++each) {
        if (panelButton(each).Value() != (each == k))
            panelButton(each).setValue(each == k);
    }
    showHelpLine(k);
}

// Panel 0 is skipped only while no line is up yet; after another panel's line has been shown,
// going back to panel 0 sets its own text again.
void ObjectEditor::showHelpLine(int k)
{
    // The host gives the first panel's line; the others bring their own.
    if (explanationLabel().text().isEmpty() && k == 0)
        return;
    setTexts(titleLabel().text(), GetResText(m_panels.at(k).helpLineText));
}

// Places the buttons from the right, last added first. In twips, before rounding to pixels, the
// last one ends 60 from the editor's right edge and the one before it ends 60 + 1200 + 30 = 1290
// from it.
void ObjectEditor::layOutPanels()
{
    int right = width() - TwipsToPixel(PanelButtonsRight);
    for (auto it = m_panels.crbegin(); it != m_panels.crend(); ++it) {
        QxButton &button = *it->button;
        button.move(right - button.width(), TwipsToPixel(PanelButtonTop));
        right -= button.width() + TwipsToPixel(PanelButtonGap);
    }
    for (const Panel &each : m_panels)
        each.page->setGeometry(rect());
}

void ObjectEditor::resizeEvent(QResizeEvent *event)
{
    HostedEditor::resizeEvent(event);
    layOutPanels();
}

// ------------------------------------------------------------------- keys

void ObjectEditor::setDeleteAction(std::function<void()> action, std::function<bool()> enabled)
{
    m_deleteAction = std::move(action);
    m_deleteEnabled = std::move(enabled);
}

void ObjectEditor::keyPressEvent(QKeyEvent *event)
{
    // Reaches the editor only when the control with the focus left the key
    // alone: a text box keeps its own Delete.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && m_deleteAction &&
        (!m_deleteEnabled || m_deleteEnabled())) {
        m_deleteAction();
        event->accept();
        return;
    }
    HostedEditor::keyPressEvent(event);
}
