/*
 * Draws the program's borderless main window and passes its button clicks on to the main form. The
 * constructor lays four picture bars round a client area, puts the buttons on the bars and
 * connects them, then spreads a rounded outline over the whole; Load later places the window and
 * cuts its corners. A click travels from a QxButton through a connection to m_commands, and the
 * longer commands run between AppLock(true) and AppLock(false). The FrameControls methods work the
 * other way, changing the state, caption or visibility of buttons already built. The lock flag is
 * shared with closeEvent, which refuses to close while it is set, and the bars' mouse events are
 * filtered so that dragging a bar moves the window.
 */
#include "FrameWindow.h"

#include "ControlColors.h"
#include "FrameCommands.h"
#include "FramePictures.h"
#include "HostedEditor.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "QxButtonArray.h"
#include "ResourcePictures.h"
#include "ShellOpen.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

// The frame at its design size, in twips.
const QSize FrameDesignSize(11295, 8385);
// The bar sizes are in twips like the design size. At 15 twips to the pixel the frame is 753 by
// 559 pixels, the bars take 78 above, 49 below, 130 left and 11 right, and 612 by 432 remain for
// the client area.
constexpr int TopBarHeight = 1170;
constexpr int BottomBarHeight = 735;
constexpr int LeftBarWidth = 1950;
constexpr int RightBarWidth = 165;
constexpr double CornerDiameter = 25; // pixels
constexpr Colour White = 0x00FFFFFF;
constexpr Colour SectionDisabledColor = 0x00C0C0C0;
constexpr Colour CaptionColor = 0x00333333;
constexpr int MenuGap = 60; // twips between an arrow and its menu

// One row for each button that is not a section button. The rectangle is relative to the bar,
// because the button becomes a child of that bar.
struct Placement
{
    FrameWindow::Button button;
    FrameWindow::Bar bar;
    QRect twips;
    const char *caption; // nullptr: a picture button
};

// Order matters where rectangles overlap, as a later sibling lies above an earlier one: the save
// arrow starts at 7380 while "Salva" ends at 7395, and the close button starts at 10635 while the
// minimise button ends at 10665. "Annulla" has the very place of "Esci", and "Ok" overlaps
// "Avanti", so the two sets must not be visible together.
const std::array<Placement, 12> placements{{
    {FrameWindow::Button::Help, FrameWindow::Bar::Top, {5220, 420, 930, 480}, "Aiuto"},
    {FrameWindow::Button::Save, FrameWindow::Bar::Top, {6465, 420, 930, 480}, "Salva"},
    {FrameWindow::Button::PopUpSave, FrameWindow::Bar::Top, {7380, 540, 225, 240}, nullptr},
    {FrameWindow::Button::Test, FrameWindow::Bar::Top, {7905, 420, 930, 480}, "Prova"},
    {FrameWindow::Button::PopUpTest, FrameWindow::Bar::Top, {8835, 540, 225, 240}, nullptr},
    {FrameWindow::Button::Minimise, FrameWindow::Bar::Top, {10245, 135, 420, 360}, nullptr},
    {FrameWindow::Button::Close, FrameWindow::Bar::Top, {10635, 150, 510, 510}, nullptr},
    {FrameWindow::Button::Back, FrameWindow::Bar::Bottom, {6600, 195, 1290, 330}, "Indietro"},
    {FrameWindow::Button::Next, FrameWindow::Bar::Bottom, {8040, 195, 1290, 330}, "Avanti"},
    {FrameWindow::Button::Exit, FrameWindow::Bar::Bottom, {9660, 195, 1290, 330}, "Esci"},
    {FrameWindow::Button::Ok, FrameWindow::Bar::Bottom, {8220, 195, 1290, 330}, "Ok"},
    {FrameWindow::Button::Cancel, FrameWindow::Bar::Bottom, {9660, 195, 1290, 330}, "Annulla"},
}};

constexpr int SectionLeft = 75;
// Tops within the left bar, indexed by the section's number; a new section needs an entry here as
// well.
constexpr std::array<int, SectionCount> sectionTops{1275, 2205, 3180, 4155, 5115};
const QSize sectionSize(1650, 645);

QString objectNameOf(FrameWindow::Button button)
{
    // Indexed by the enum's value, so the names must stay in the order in which Button declares
    // its members. A value past the end makes at() throw.
    static const std::array<const char *, 12> names{"qxbHelp", "qxbSave", "qxbPopUpSave", "qxbTest",
                                                    "qxbPopUpTest", "qxbMin", "qxbClose", "qxbBack",
                                                    "qxbNext", "qxbExit", "qxbPopUpPanel0", "qxbPopUpPanel1"};
    return QString::fromLatin1(names.at(static_cast<int>(button)));
}

// The captions' font, the one a new button has.
Font captionFont()
{
    Font font;
    font.name = QStringLiteral("Tahoma");
    font.size = 8.25;
    return font;
}

// The caption's top that centres one line of it in the button, in twips.
qint16 centredTextTop(const QSize &pixels)
{
    const int lineHeight = QFontMetrics(captionFont().toQFont()).height();
    // For a button of 32 pixels and a line of 13, (32 - 13) / 2 gives 9 pixels, or 135 twips at 15
    // to the pixel. A line taller than the button starts at 0 instead of above it.
    return static_cast<qint16>(PixelToTwips(std::max(0, (pixels.height() - lineHeight) / 2)));
}

// The bars are pictures: a plain widget that paints its picture.
class PictureBar : public QWidget
{
public:
    PictureBar(QWidget *parent, QPixmap (*draw)(const QSize &))
        : QWidget(parent)
        , m_draw(draw)
    {
        // Tells Qt not to clear the background before painting, which avoids flicker but obliges
        // paintEvent to cover the whole widget.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The picture is drawn once and kept until the size changes. The first paint finds a null
        // pixmap of size 0 by 0 and so draws it.
        if (m_picture.size() != size())
            m_picture = m_draw(size());
        QPainter(this).drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap (*m_draw)(const QSize &);
    QPixmap m_picture;
};

// The thin outline along the rounded edge, above everything else.
class FrameOutline : public QWidget
{
public:
    explicit FrameOutline(QWidget *parent)
        : QWidget(parent)
    {
        // The outline covers the entire window, so without this it would take the clicks meant for
        // the buttons beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(FramePictures::Outline);
        painter.setBrush(Qt::NoBrush);
        const qreal radius = CornerDiameter / 2;
        // Half a pixel inwards puts the one-pixel pen on pixel centres, so the straight edges stay
        // sharp and inside the widget. The radius shrinks by the same half, from 12.5 to 12, to
        // stay parallel to the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
};

// The logo's link: a press on it opens the maker's site instead of moving
// the window.
class LinkLabel : public QLabel
{
public:
    explicit LinkLabel(QWidget *parent)
        : QLabel(parent)
    {
    }

protected:
    // An ignored press would pass on to the parent bar, whose event filter would begin a window
    // move. Accepting it also makes this label receive the matching release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // The link opens on release, and only if the pointer is still over the label, so dragging
        // off it cancels the click.
        if (rect().contains(event->position().toPoint()))
            ShellOpen(FrameWindow::MakerAddress);
    }
};

QCursor handCursor()
{
    return LoadResPic(QStringLiteral("CUR_Hand")).cursor();
}

} // namespace

// The order of the steps counts. The fixed size comes first because buildBars measures the window,
// the bars must exist before buttons can be placed on them, and connectButtons needs both the
// buttons and the section array. The outline is made last and raised to lie above the bars and the
// client area.
FrameWindow::FrameWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(Title);
    setWindowIcon(FramePictures::WindowIcon());
    setFixedSize(TwipsToPixel(FrameDesignSize));
    QPalette shade = palette();
    shade.setColor(QPalette::Window, ControlColor(HostedEditor::EditorBackColor));
    setPalette(shade);
    setAutoFillBackground(true);
    buildBars();
    buildButtons();
    buildSections();
    connectButtons();
    m_outline = new FrameOutline(this);
    m_outline->setGeometry(rect());
    m_outline->raise();
}

// Left to QWidget's destructor, the client area would be deleted only after this class's own
// members were gone. Deleting it here takes it off the list of children, so it is not deleted a
// second time.
FrameWindow::~FrameWindow()
{
    // The main form (or an editor) goes while the frame it forwards to is
    // still whole.
    delete m_client;
}

// Top and bottom bars span the full width, while the side bars fill only the height between them.
// The rectangles are computed from the rounded pixel sizes, not converted one by one, so no gap or
// overlap arises between bars and client area.
void FrameWindow::buildBars()
{
    const int width = this->width();
    const int top = TwipsToPixel(TopBarHeight);
    const int bottom = TwipsToPixel(BottomBarHeight);
    const int left = TwipsToPixel(LeftBarWidth);
    const int right = TwipsToPixel(RightBarWidth);
    const int middle = height() - top - bottom;
    const std::array<std::pair<QRect, QPixmap (*)(const QSize &)>, 4> bars{{
        {QRect(0, 0, width, top), &FramePictures::TopBar},
        {QRect(0, height() - bottom, width, bottom), &FramePictures::BottomBar},
        {QRect(0, top, left, middle), &FramePictures::LeftBar},
        {QRect(width - right, top, right, middle), &FramePictures::RightBar},
    }};
    static const std::array<const char *, 4> names{"picLayout0", "picLayout1", "picLayout2", "picLayout3"};
    for (int index = 0; index < 4; ++index) {
        auto *bar = new PictureBar(this, bars[index].second);
        bar->setObjectName(QString::fromLatin1(names[index]));
        bar->setGeometry(bars[index].first);
        // Lets eventFilter see presses on the bar itself as well as those its children ignore and
        // pass up.
        bar->installEventFilter(this);
        m_bars[index] = bar;
    }
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setGeometry(left, top, width - left - right, middle);

    m_makerLink = new LinkLabel(&bar(Bar::Top));
    m_makerLink->setObjectName(QStringLiteral("lblQxLink"));
    m_makerLink->setGeometry(TwipsToPixels(QRect(60, 180, 2145, 630)));
    m_makerLink->setCursor(handCursor());
}

// Creates the buttons of the placement table and configures each through one ReadProperties call.
// Those with a caption get text settings, the others get pictures made for their exact pixel size.
void FrameWindow::buildButtons()
{
    for (const Placement &place : placements) {
        auto *button = new QxButton(&bar(place.bar));
        button->setObjectName(objectNameOf(place.button));
        const QRect geometry = TwipsToPixels(place.twips);
        button->setGeometry(geometry);
        QVariantMap settings{{QStringLiteral("BackColor"), uint(White)}};
        if (place.caption != nullptr) {
            settings.insert(QStringLiteral("Caption"), QString::fromUtf8(place.caption));
            settings.insert(QStringLiteral("TextWidth"), place.twips.width());
            settings.insert(QStringLiteral("TextY"), centredTextTop(geometry.size()));
            settings.insert(QStringLiteral("ForeColor"), uint(CaptionColor));
            settings.insert(QStringLiteral("DisabledColor"), uint(SectionDisabledColor));
            settings.insert(QStringLiteral("UnderlineOver"), true);
        } else {
            FramePictures::ButtonLooks looks;
            switch (place.button) {
            case Button::Minimise: looks = FramePictures::MinimiseButton(geometry.size()); break;
            case Button::Close: looks = FramePictures::CloseButton(geometry.size()); break;
            // Here the default means the two menu arrows, the only other rows without a caption; a
            // new picture button would get the arrow too unless it has its own case.
            default: looks = FramePictures::MenuArrow(geometry.size()); break;
            }
            settings.insert(QStringLiteral("Caption"), QString());
            settings.insert(QStringLiteral("XPStyle"), false);
            settings.insert(QStringLiteral("ImageUp"), looks.up);
            settings.insert(QStringLiteral("ImageOver"), looks.over);
            settings.insert(QStringLiteral("ImageDown"), looks.over);
            settings.insert(QStringLiteral("ImageDisabled"), looks.disabled);
            settings.insert(QStringLiteral("TextDelta"), 0);
        }
        button->ReadProperties(settings);
        m_buttons[static_cast<int>(place.button)] = button;
    }
    // The frame starts in wizard mode; ShowPopupButtons(true) later swaps this pair with Back,
    // Next and Exit.
    button(Button::Ok).hide();
    button(Button::Cancel).hide();
}

// The array index, the place in m_sections and the Section value are the same number.
// sectionClicked relies on this when it turns the clicked index back into a section.
void FrameWindow::buildSections()
{
    m_sectionArray = new QxButtonArray(this);
    const QSize size = TwipsToPixel(sectionSize);
    const QFontMetrics metrics(captionFont().toQFont());
    for (int index = 0; index < SectionCount; ++index) {
        const auto section = static_cast<Section>(index);
        auto *button = new QxButton(&bar(Bar::Left));
        button->setObjectName(QStringLiteral("qxbSection%1").arg(index));
        button->setGeometry(QRect(TwipsToPixel(QPoint(SectionLeft, sectionTops[index])), size));
        const FramePictures::ButtonLooks looks = FramePictures::SectionButton(index + 1, size);
        const QString caption = PanelTable::SectionCaption(section);
        constexpr int textLeft = 36; // pixels, right of the badge
        const int textWidth = size.width() - textLeft - 4;
        // Measures the caption as it will wrap beside the badge, so that a caption of one or two
        // lines can be centred vertically. With a button of 110 by 43 pixels the text gets 110 -
        // 36 - 4 = 70 pixels of width, and a box 26 high starts at (43 - 26) / 2 = 8.
        const QRect textBox = metrics.boundingRect(QRect(0, 0, textWidth, size.height()), Qt::TextWordWrap, caption);
        button->ReadProperties({{QStringLiteral("Style"), QxButton::FlatStyle},
                                {QStringLiteral("Caption"), caption},
                                {QStringLiteral("BackColor"), uint(White)},
                                {QStringLiteral("ForeColor"), uint(CaptionColor)},
                                {QStringLiteral("DisabledColor"), uint(SectionDisabledColor)},
                                {QStringLiteral("MouseIcon"), QStringLiteral("CUR_Hand")},
                                {QStringLiteral("ImageUp"), looks.up},
                                {QStringLiteral("ImageOver"), looks.over},
                                {QStringLiteral("ImageDisabled"), looks.disabled},
                                {QStringLiteral("TextX"), PixelToTwips(textLeft)},
                                {QStringLiteral("TextY"), PixelToTwips((size.height() - textBox.height()) / 2)},
                                {QStringLiteral("TextWidth"), PixelToTwips(textWidth)},
                                {QStringLiteral("State"), QxButton::DisabledState}});
        // TextY already holds the centring, so the label must align to the top or the text would
        // be shifted twice.
        button->label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The panel this section leads to, kept as text; sectionClicked reads it back as a number.
        button->setProperty("Tag", QString::number(number(PanelTable::SectionPanel(section))));
        m_sectionArray->add(*button, index);
        m_sections[index] = button;
    }
}

// The lambdas look at m_commands when the click comes, not now, so the commands may be set after
// construction, and a click before that does nothing.
void FrameWindow::connectButtons()
{
    connect(&button(Button::Back), &QxButton::Click, this, [this] { runLocked(&FrameCommands::Panels_GoBack); });
    connect(&button(Button::Next), &QxButton::Click, this, [this] { runLocked(&FrameCommands::Panels_GoNext); });
    connect(&button(Button::Save), &QxButton::Click, this, [this] { runLocked(&FrameCommands::Site_Save); });
    connect(&button(Button::Test), &QxButton::Click, this, [this] { runLocked(&FrameCommands::Site_Test); });
    connect(m_sectionArray, &QxButtonArray::Click, this, &FrameWindow::sectionClicked);
    connect(&button(Button::Ok), &QxButton::Click, this, [this] {
        // The editor is unloaded only if its data was taken; when PopUp_GetData returns false it
        // stays open. "Annulla" unloads without asking for the data.
        if (m_commands && m_commands->PopUp_GetData())
            m_commands->PopUp_Unload();
    });
    connect(&button(Button::Cancel), &QxButton::Click, this, [this] {
        if (m_commands)
            m_commands->PopUp_Unload();
    });
    connect(&button(Button::Help), &QxButton::Click, this, [this] {
        if (m_commands)
            m_commands->Help();
    });
    connect(&button(Button::PopUpSave), &QxButton::Click, this, [this] {
        if (m_commands)
            m_commands->PopUpSaveMenu(menuCorner(button(Button::PopUpSave)));
    });
    connect(&button(Button::PopUpTest), &QxButton::Click, this, [this] {
        if (m_commands)
            m_commands->PopUpTestMenu(menuCorner(button(Button::PopUpTest)));
    });
    connect(&button(Button::Minimise), &QxButton::Click, this, &QWidget::showMinimized);
    // Both buttons go through close(), so closeEvent decides here just as it does when the window
    // system asks.
    connect(&button(Button::Exit), &QxButton::Click, this, &QWidget::close);
    connect(&button(Button::Close), &QxButton::Click, this, &QWidget::close);
}

// Separate from the constructor, which neither centres the window nor gives it its mask.
void FrameWindow::Load()
{
    CenterForm(*this);
    ShapeWindow();
}

QRegion FrameWindow::RoundedShape(const QSize &size)
{
    // Row by row: the corner rows are cut back where they leave the corner
    // circles, the rows between them are whole.
    const double radius = CornerDiameter / 2;
    const int cornerRows = static_cast<int>(std::ceil(radius));
    QRegion shape;
    // The second condition stops at the middle row, so in a window lower than two corners the top
    // rows and their mirrored bottom rows do not cross.
    for (int row = 0; row < cornerRows && row < (size.height() + 1) / 2; ++row) {
        // Distance from the middle of this pixel row to the level of the circle's centre. For row
        // 0 it is 12, so the inset is 12.5 - sqrt(156.25 - 144) = 9 and nine pixels are cut from
        // each end; in row 12 it is 0 and nothing is cut.
        const double fromCentre = radius - (row + 0.5);
        const double inset = radius - std::sqrt(std::max(0.0, radius * radius - fromCentre * fromCentre));
        const int cut = static_cast<int>(std::lround(inset));
        const int width = size.width() - 2 * cut;
        if (width <= 0)
            continue;
        shape += QRect(cut, row, width, 1);
        shape += QRect(cut, size.height() - 1 - row, width, 1);
    }
    // The 13 corner rows at the top and at the bottom are already in; a height of 559 leaves 533
    // full rows.
    const int middle = size.height() - 2 * cornerRows;
    if (middle > 0)
        shape += QRect(0, cornerRows, size.width(), middle);
    return shape;
}

void FrameWindow::ShapeWindow()
{
    setMask(RoundedShape(size()));
}

QxButton &FrameWindow::sectionButton(Section section) const
{
    return *m_sections.at(number(section));
}

// ------------------------------------------------------------ FrameControls

void FrameWindow::setSectionState(Section section, qint32 state)
{
    // None has no button, so it is passed over here before it could serve as an index.
    if (section != Section::None)
        sectionButton(section).setState(state);
}

void FrameWindow::setBackState(qint32 state)
{
    button(Button::Back).setState(state);
}

void FrameWindow::setNextCaption(const QString &caption)
{
    button(Button::Next).setCaption(caption);
}

void FrameWindow::setSaveState(qint32 state)
{
    button(Button::Save).setState(state);
}

void FrameWindow::setPopUpSaveState(qint32 state)
{
    button(Button::PopUpSave).setState(state);
}

void FrameWindow::setTestState(qint32 state)
{
    button(Button::Test).setState(state);
}

// Both sets occupy the same stretch of the bottom bar, so each call sets all five and leaves
// exactly one set showing.
void FrameWindow::ShowPopupButtons(bool show)
{
    button(Button::Back).setVisible(!show);
    button(Button::Next).setVisible(!show);
    button(Button::Exit).setVisible(!show);
    button(Button::Ok).setVisible(show);
    button(Button::Cancel).setVisible(show);
}

void FrameWindow::AppLock(bool lock)
{
    m_locked = lock;
    if (lock)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    // Disabling a bar disables the buttons on it too. The client area is not touched, so a hosted
    // editor is not disabled by the lock.
    for (QWidget *each : m_bars)
        each->setEnabled(!lock);
}

// ------------------------------------------------------------------ events

void FrameWindow::runLocked(void (FrameCommands::*command)())
{
    if (!m_commands)
        return;
    AppLock(true);
    (m_commands->*command)();
    AppLock(false);
}

void FrameWindow::sectionClicked(int index)
{
    if (!m_commands)
        return;
    // The tag is turned back into a panel before the lock is taken, so a number that matches no
    // panel returns with the frame still unlocked.
    const std::optional<PanelNumber> panel = PanelTable::PanelOf(sectionButton(static_cast<Section>(index)).property("Tag").toInt());
    if (!panel)
        return;
    AppLock(true);
    m_commands->Section_GoTo(*panel);
    AppLock(false);
}

QPoint FrameWindow::menuCorner(const QxButton &arrow) const
{
    const QPoint below = arrow.mapToGlobal(QPoint(0, arrow.height() + TwipsToPixel(MenuGap)));
    // The menu's right edge follows the mouse pointer, while its top lies 60 twips, 4 pixels at 15
    // to the pixel, below the arrow.
    return QPoint(QCursor::pos().x(), below.y());
}

void FrameWindow::closeEvent(QCloseEvent *event)
{
    // A build or an upload is running (its progress window lets the window
    // system's events through): the program closes once it is done.
    if (m_locked || (m_commands && !m_commands->QueryUnload())) {
        event->ignore();
        return;
    }
    event->accept();
}

bool FrameWindow::isBar(const QObject *object) const
{
    // Compares addresses only, so the object need not be a widget.
    return std::find(m_bars.begin(), m_bars.end(), object) != m_bars.end();
}

// Makes the bars serve as a title bar, which a frameless window lacks. Returning true ends the
// event here; what is not part of a drag goes on to the bar as usual.
bool FrameWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!isBar(watched))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The window system moves the window while the button is held; where
        // it will not, the window follows the mouse itself.
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        // Reached only when the system did not take over the move, so the two branches below stay
        // idle during a system move.
        m_dragging = true;
        // Where the window was gripped, measured from its top left corner. With the window at
        // (420, 260) and a press at (500, 300) the offset is (80, 40); when the mouse reaches
        // (510, 330) the window moves to (430, 290), and the grip stays under the pointer.
        m_dragOffset = mouse->globalPosition().toPoint() - pos();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
