/*
 * Lets the user click an area of a drawn page and edit its background, sizes, shadow and font with
 * one set of controls shared by all the areas. The controls hold the values of m_current, and the
 * model gets them when the sketch is clicked on an area or when StorePanel runs. A click therefore
 * stores first, then moves m_current, then loads the new area over the old values.
 * CustomModelDesign supplies the geometry and the rules, while the panel carries values between
 * it, the widgets and the wizard's site.
 */
#include "CustomModelPanel.h"

#include "AppError.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "CommonDialogs.h"
#include "CustomModel.h"
#include "ErrorWords.h"
#include "FileRoutines.h"
#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "PanelWizard.h"
#include "PathRoutines.h"
#include "Prompter.h"
#include "ResourcePictures.h"
#include "Site.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"
#include "WrappedLabel.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace CustomModelDesign;

constexpr int ImageDialogTitleText = 3008;
constexpr int FlashFilterText = 3011;
constexpr int ImagesFilterText = 3033;
constexpr Colour SketchBackColor = 0xFFFFFF;

// Places, in twips.
const QPoint sketchCorner(120, 1020);
constexpr int ModelLabelLeft = 5040;
constexpr int ModelLabelWidth = 1200;
constexpr int FieldLeft = 6300;
constexpr int ModelRowHeight = 300;
constexpr int PathWidth = 2400;
constexpr int ChooseLeft = 8700;
constexpr int ChooseWidth = 375;
constexpr int ColorWidth = 900;
constexpr int NumberWidth = 900;
constexpr int BarWidth = 255;
// The rows stand 420 twips apart and are 300 high, which leaves 120 between them; a new row should
// keep that step.
constexpr int CaptionTop = 1020;
constexpr int ImageTop = 1440;
constexpr int ColorTop = 1860;
constexpr int WidthTop = 2280;
constexpr int HeightTop = 2700;
constexpr int FontTop = 3120;
constexpr int FontColorTop = 3540;
// The shadow box and its colour use the row of the width boxes. That works because ControlsOf
// shows the shadow for the background alone, the one area that shows no width.
const QRect shadowBoxTwips(ModelLabelLeft, WidthTop, 3000, ModelRowHeight);
const QRect shadowColorTwips(8160, WidthTop, ColorWidth, ModelRowHeight);
const QRect infoFrameTwips(ModelLabelLeft, 3960, 4080, 1260);
const QRect noteTwips(5160, 4230, 3840, 900);

// A rectangle of the sketch, corners included, in pixels.
QRect pixelsOf(const QRect &twips)
{
    // Converts the corner points, as the outline's lines are converted, instead of a position and
    // a size. Fills and lines with the same twips thus land on the same pixels.
    return QRect(TwipsToPixel(twips.topLeft()), TwipsToPixel(twips.bottomRight()));
}

// The sketch of the page [picCustomModel]: drawn from what the panel last
// asked for, and handing the mouse to the panel.
class Sketch : public QWidget
{
public:
    explicit Sketch(CustomModelPanel &panel)
        : QWidget(&panel)
        , m_panel(panel)
    {
        // Without tracking, Qt reports moves only while a button is held, and the area under the
        // mouse could not be highlighted.
        setMouseTracking(true);
        setCursor(LoadResPic(QStringLiteral("CUR_Hand")).cursor());
        // Tells Qt not to clear the background first, so paintEvent has to cover the whole widget,
        // as its first fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Set by RedrawCustomModel before it asks for a repaint, so that the outline and the fills of
    // one painting use the same layout.
    int menuType = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(SketchBackColor));
        painter.setPen(ToQColor(OutlineColor));
        painter.setBrush(Qt::NoBrush);
        const QRect frame = pixelsOf(OutlineFrame());
        // With a one-pixel pen, drawRect draws its right and bottom edges one pixel beyond the
        // QRect. Taking one off both sizes puts them on the frame's own last pixels.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        for (const QLine &line : OutlineLines(menuType))
            painter.drawLine(TwipsToPixel(line.p1()), TwipsToPixel(line.p2()));
        // The hovered area is painted after the current one and would cover it, which is why
        // SketchMouseMove does not pass the current area as hovered. NoArea has no rectangles, so
        // nothing is painted for it.
        fill(painter, m_panel.drawnCurrent(), CurrentAreaColor);
        fill(painter, m_panel.drawnHovered(), HoveredAreaColor);
    }
    void mouseMoveEvent(QMouseEvent *event) override { m_panel.SketchMouseMove(event->position().toPoint()); }
    void leaveEvent(QEvent *) override { m_panel.SketchLeave(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A click counts on release and inside the sketch, so the user can still drag off it to
        // change their mind.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_panel.SketchClick(event->position().toPoint());
    }

private:
    void fill(QPainter &painter, CustomArea area, Colour colour) const
    {
        for (const QRect &twips : AreaRects(area, menuType))
            painter.fillRect(pixelsOf(twips), ToQColor(colour));
    }

    CustomModelPanel &m_panel;
};

QLabel *label(QWidget *parent, const QString &text, const QString &name, const QRect &twips)
{
    auto *shown = new QLabel(text, parent);
    shown->setObjectName(name);
    shown->setGeometry(TwipsToPixels(twips));
    shown->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return shown;
}

// Hands back the pointer with its own type, so a control can be made, named, placed and assigned
// to its member in one expression.
template <typename Control>
Control *control(Control *made, const QString &name, const QRect &twips)
{
    made->setObjectName(name);
    made->setGeometry(TwipsToPixels(twips));
    return made;
}

} // namespace

CustomModelPanel::CustomModelPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::CustomModel, wizard, parent)
{
    m_sketch = control(new Sketch(*this), QStringLiteral("picCustomModel"), QRect(sketchCorner, SketchTwips));

    m_caption = label(this, QString(), QStringLiteral("lblCurItem"), {ModelLabelLeft, CaptionTop, 4080, ModelRowHeight});
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);

    m_imageOption = control(new QRadioButton(QStringLiteral("Immagine:"), this), QStringLiteral("otpCust0"),
                            {ModelLabelLeft, ImageTop, ModelLabelWidth, ModelRowHeight});
    m_image = control(new PathBox(this), QStringLiteral("txtCusImg"), {FieldLeft, ImageTop, PathWidth, ModelRowHeight});
    m_image->takeTypedPaths();
    m_chooseImage = control(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdCustImg"),
                            {ChooseLeft, ImageTop, ChooseWidth, ModelRowHeight});
    m_colorOption = control(new QRadioButton(QStringLiteral("Colore:"), this), QStringLiteral("otpCust1"),
                            {ModelLabelLeft, ColorTop, ModelLabelWidth, ModelRowHeight});
    m_color = control(new ColorButton(this), QStringLiteral("cmdCustCol"), {FieldLeft, ColorTop, ColorWidth, ModelRowHeight});

    m_widthLabel = label(this, QStringLiteral("Larghezza:"), QStringLiteral("lblCustom1"),
                         {ModelLabelLeft, WidthTop, ModelLabelWidth, ModelRowHeight});
    m_width = control(new QLineEdit(this), QStringLiteral("txtCustWidth"), {FieldLeft, WidthTop, NumberWidth, ModelRowHeight});
    m_widthBar = control(new NumberBar(this), QStringLiteral("vsbCustWidth"),
                         {FieldLeft + NumberWidth, WidthTop, BarWidth, ModelRowHeight});
    m_widthBar->setRange(MinTopWidth, MaxTopWidth);
    // Lies exactly over the top bar's width box. showControlsOf shows one or the other, and this
    // one stays disabled because its number is worked out, not entered.
    m_shownWidth = control(new QLineEdit(this), QStringLiteral("txtCustWidthLbl"),
                           {FieldLeft, WidthTop, NumberWidth, ModelRowHeight});
    m_shownWidth->setEnabled(false);

    m_heightLabel = label(this, QStringLiteral("Altezza:"), QStringLiteral("lblCustom0"),
                          {ModelLabelLeft, HeightTop, ModelLabelWidth, ModelRowHeight});
    m_height = control(new QLineEdit(this), QStringLiteral("txtCustHeight"), {FieldLeft, HeightTop, NumberWidth, ModelRowHeight});
    m_heightBar = control(new NumberBar(this), QStringLiteral("vsbCusHeight"),
                          {FieldLeft + NumberWidth, HeightTop, BarWidth, ModelRowHeight});
    m_heightBar->setRange(MinAreaHeight, MaxAreaHeight);

    m_shadow = control(new QCheckBox(QStringLiteral("Visualizza ombra sullo sfondo"), this),
                       QStringLiteral("chkCustShadow"), shadowBoxTwips);
    m_shadowColor = control(new ColorButton(this), QStringLiteral("cmdCustShadow"), shadowColorTwips);

    m_fontLabel = label(this, QStringLiteral("Font del titolo:"), QStringLiteral("lblCustom2"),
                        {ModelLabelLeft, FontTop, ModelLabelWidth, ModelRowHeight});
    // Read-only because the text is just a caption of m_font; the font itself changes through the
    // dialog or by loading an area.
    m_fontName = control(new QLineEdit(this), QStringLiteral("txtCusFont"), {FieldLeft, FontTop, PathWidth, ModelRowHeight});
    m_fontName->setReadOnly(true);
    m_chooseFont = control(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdCustFont"),
                           {ChooseLeft, FontTop, ChooseWidth, ModelRowHeight});
    m_fontColorLabel = label(this, QStringLiteral("Colore font:"), QStringLiteral("lblCustom3"),
                             {ModelLabelLeft, FontColorTop, ModelLabelWidth, ModelRowHeight});
    m_fontColor = control(new ColorButton(this), QStringLiteral("cmdCustFontColor"),
                          {FieldLeft, FontColorTop, ColorWidth, ModelRowHeight});

    m_note = new WrappedLabel(QString(), this);
    m_note->setObjectName(QStringLiteral("lblCusNote"));
    m_note->setGeometry(TwipsToPixels(noteTwips));

    for (QLineEdit *number : {m_width, m_height})
        FilterTextField(*number, KeyFilterValidator::DigitsOnly);
    // The bars hold the numbers that count: controlValues reads them and showValues sets them, not
    // the text boxes.
    BindNumberBox(*m_width, *m_widthBar);
    BindNumberBox(*m_height, *m_heightBar);

    connect(m_chooseImage, &QPushButton::clicked, this, &CustomModelPanel::cmdCustImg_Click);
    connect(m_image, &PathBox::pathTyped, this, &CustomModelPanel::takeImage);
    connect(m_color, &QPushButton::clicked, this, &CustomModelPanel::cmdCustCol_Click);
    connect(m_shadowColor, &QPushButton::clicked, this, [this] { pickOtherColor(*m_shadowColor); });
    connect(m_fontColor, &QPushButton::clicked, this, [this] { pickOtherColor(*m_fontColor); });
    connect(m_chooseFont, &QPushButton::clicked, this, &CustomModelPanel::cmdCustFont_Click);
    // The colours and the font have no connection here, since their click handlers call
    // markModified themselves once a choice is made.
    connect(m_widthBar, &NumberBar::valueChanged, this, &CustomModelPanel::markModified);
    connect(m_heightBar, &NumberBar::valueChanged, this, &CustomModelPanel::markModified);
    connect(m_image, &QLineEdit::textChanged, this, &CustomModelPanel::markModified);
    // One of the two options is enough: radio buttons with the same parent exclude each other, so
    // choosing the colour also toggles this one.
    connect(m_imageOption, &QRadioButton::toggled, this, &CustomModelPanel::markModified);
    connect(m_shadow, &QCheckBox::toggled, this, &CustomModelPanel::markModified);
    m_imageOption->setChecked(true);
}

int CustomModelPanel::menuType() const
{
    const Site *site = wizard().site();
    // Without a site the sketch falls back to 0, the vertical menu, so it can be drawn before a
    // project is open.
    return site ? site->MenuType() : 0;
}

void CustomModelPanel::markModified()
{
    wizard().SetModified(true);
}

// ------------------------------------------------------------- the sketch

void CustomModelPanel::RedrawCustomModel(CustomArea current, CustomArea hovered)
{
    // The areas are kept because update() only schedules the painting; paintEvent asks for them
    // later. They are separate from m_current and m_hover, which say what is being edited and what
    // is under the mouse.
    m_drawnCurrent = current;
    m_drawnHovered = hovered;
    // The cast holds because the constructor makes m_sketch as a Sketch; putting another widget
    // there would break it.
    static_cast<Sketch *>(m_sketch)->menuType = menuType();
    m_sketch->update();
}

void CustomModelPanel::SketchMouseMove(const QPoint &pixel)
{
    const CustomArea area = HitTest(QPoint(PixelToTwips(pixel.x()), PixelToTwips(pixel.y())), menuType());
    // The mouse sends many moves within one area; only crossing into another needs a redraw.
    if (area == m_hover)
        return;
    m_hover = area;
    // The current area keeps its own colour under the mouse. m_hover still records it, so that
    // SketchClick knows where the click fell.
    RedrawCustomModel(m_current, area == m_current ? CustomArea::NoArea : area);
}

void CustomModelPanel::SketchLeave()
{
    if (m_hover == CustomArea::NoArea)
        return;
    m_hover = CustomArea::NoArea;
    RedrawCustomModel(m_current, CustomArea::NoArea);
}

void CustomModelPanel::SketchClick(const QPoint &pixel)
{
    // Brings m_hover up to the point of release, as a click may arrive without a move to that spot
    // before it.
    SketchMouseMove(pixel);
    // Beside every area there is nothing to choose: the current area stays.
    if (m_hover == CustomArea::NoArea)
        return;
    // Must run while m_current still names the old area: the controls hold that area's values, and
    // imageRefusal judges a path by m_current. Changing it first would write the top bar's values,
    // say, into the menu.
    StoreCustomModel(m_current);
    RedrawCustomModel(m_hover, CustomArea::NoArea);
    m_current = m_hover;
    LoadCustomModel();
}

// ------------------------------------------------------------- the values

CustomModelDesign::AreaValues CustomModelPanel::controlValues() const
{
    // Takes a snapshot of all the controls, shown or hidden. Store then picks the fields its area
    // has, so leftovers from another area do no harm.
    AreaValues values;
    values.type = m_imageOption->isChecked() ? CustomModel::ImageBackground : CustomModel::ColorBackground;
    values.image = m_image->text();
    values.color = m_color->BackColor();
    values.shadow = m_shadow->isChecked();
    values.shadowColor = m_shadowColor->BackColor();
    values.width = m_widthBar->value();
    values.height = m_heightBar->value();
    // Comes from the member because the font box holds just a caption, from which size, bold and
    // italic could not be read back.
    values.font = m_font;
    values.fontColor = m_fontColor->BackColor();
    return values;
}

// The counterpart of controlValues: a value added to one needs adding to the other. A type other
// than ImageBackground is shown as a colour.
void CustomModelPanel::showValues(const AreaValues &values)
{
    (values.type == CustomModel::ImageBackground ? m_imageOption : m_colorOption)->setChecked(true);
    m_image->setText(values.image);
    SetColorButton(*m_color, values.color);
    m_shadow->setChecked(values.shadow);
    SetColorButton(*m_shadowColor, values.shadowColor);
    m_widthBar->setValue(values.width);
    m_heightBar->setValue(values.height);
    m_font = values.font;
    // A loaded font is shown by name alone, so the size added after the font dialog disappears
    // when an area is loaded again.
    m_fontName->setText(FontCaption(m_font, false));
    SetColorButton(*m_fontColor, values.fontColor);
}

void CustomModelPanel::showControlsOf(CustomArea area)
{
    // The image and colour rows are left out below because all six areas have them.
    const AreaControls shown = ControlsOf(area);
    m_shadow->setVisible(shown.shadow);
    m_shadowColor->setVisible(shown.shadow);
    for (QWidget *each : {static_cast<QWidget *>(m_heightLabel), static_cast<QWidget *>(m_height),
                          static_cast<QWidget *>(m_heightBar)})
        each->setVisible(shown.height);
    m_widthLabel->setVisible(shown.widthLabel);
    m_width->setVisible(shown.width);
    m_widthBar->setVisible(shown.width);
    m_shownWidth->setVisible(shown.widthShown);
    for (QWidget *each : {static_cast<QWidget *>(m_fontLabel), static_cast<QWidget *>(m_fontName),
                          static_cast<QWidget *>(m_chooseFont), static_cast<QWidget *>(m_fontColorLabel),
                          static_cast<QWidget *>(m_fontColor)})
        each->setVisible(shown.font);
}

void CustomModelPanel::StoreCustomModel(CustomArea area)
{
    // A path typed just before, with no other control taking the focus
    // (the sketch takes none), is judged first.
    m_image->commitTypedPath();
    if (Site *site = wizard().site())
        Store(site->Custom(), area, controlValues());
}

void CustomModelPanel::LoadCustomModel()
{
    Site *site = wizard().site();
    // Stops NoArea before CaptionText, which has no text for it.
    if (site == nullptr || m_current == CustomArea::NoArea)
        return;
    m_caption->setText(GetResText(CaptionText(m_current)));
    showControlsOf(m_current);
    m_note->setText(GetResText(NoteText(m_current)));
    const CustomModel &model = site->Custom();
    // The present control values go in as the base, so what the new area lacks passes through
    // unchanged instead of falling back to defaults.
    showValues(Load(model, m_current, controlValues()));
    // Uses the model's page width, which SketchClick has just stored. After 1000 is entered for
    // the top bar, clicking the content beside a vertical menu shows 870.
    m_shownWidth->setText(QString::number(ShownWidth(m_current, site->MenuType(), model.TopWidth())));
}

// ------------------------------------------------------------------ panel

void CustomModelPanel::LoadSite(Site &)
{
    // Redraws for the new site's menu type; the controls are filled later, by EnterPanel.
    RedrawCustomModel(m_current, CustomArea::NoArea);
}

void CustomModelPanel::DrawPanelFrames()
{
    DrawFrame(*this, infoFrameTwips, QStringLiteral("Informazioni"));
}

void CustomModelPanel::EnterPanel()
{
    m_hover = CustomArea::NoArea;
    // The panel opens on the top bar whichever area was edited last. This has to be set before
    // LoadCustomModel, which loads whatever m_current names.
    m_current = CustomArea::Top;
    RedrawCustomModel(CustomArea::Top, CustomArea::NoArea);
    LoadCustomModel();
}

bool CustomModelPanel::StorePanel()
{
    Site *site = wizard().site();
    // With no site there is nothing to store, and that is no reason to hold the user on the panel.
    if (site == nullptr)
        return true;
    const qint16 width = site->Custom().TopWidth();
    StoreCustomModel(m_current);
    // The page's width moves every page's content: the whole site is built anew.
    if (site->Custom().TopWidth() != width)
        site->setReBuild(true);
    return true;
}

// ---------------------------------------------------------------- choices

void CustomModelPanel::cmdCustImg_Click()
{
    // Chosen before the dialog opens, so the image option stays selected even if the dialog is
    // cancelled.
    m_imageOption->setChecked(true);
    // The filter is a run of pairs, a description and its patterns, with a null character after
    // both parts. They are added as QChar(0) so that they become part of the string.
    QString filter = GetResText(ImagesFilterText) + QChar(0) + QStringLiteral("*.jpg;*.gif;*.png") + QChar(0);
    if (m_current == CustomArea::Top)
        filter += GetResText(FlashFilterText) + QChar(0) + QStringLiteral("*.swf") + QChar(0);
    const QString chosen = ShowOpenDialog(filter, GetResText(ImageDialogTitleText));
    if (!chosen.isEmpty())
        takeImage(chosen);
}

// The common way in for a path typed or picked in the dialog, so both pass the same check. A
// refused path leaves the option and the box as they were.
void CustomModelPanel::takeImage(const QString &path)
{
    if (Prompter::current().refused(imageRefusal(path)))
        return;
    m_imageOption->setChecked(true);
    m_image->setText(path);
}

// Returns the message for a path that can't be used, or nothing when it can. The answer depends on
// m_current, since an swf file is accepted for the top bar alone.
std::optional<QString> CustomModelPanel::imageRefusal(const QString &path) const
{
    // The build looks for the file from the site's folder: a name without
    // its own folder would be missing there, whatever shows here.
    if (QDir::isRelativePath(path))
        return ErrorWords::FileNotLoaded(path, AppError::FileNotFound);
    // Outside the top bar an swf file goes through the picture check like any other file.
    if (m_current != CustomArea::Top || GetFileExt(path) != QLatin1String("swf"))
        return ErrorWords::PictureRefusal(path);
    // The top bar's animation is copied as it is: it must be a file that
    // can be read.
    try {
        // The result is dropped: the call is made for the AppError it throws when the file can't
        // be read, whose number then goes into the message.
        ReadFileStart(path, 0);
    } catch (const AppError &error) {
        return ErrorWords::FileNotLoaded(path, error.number());
    }
    return std::nullopt;
}

void CustomModelPanel::cmdCustCol_Click()
{
    m_colorOption->setChecked(true);
    // The background's picker offers the invisible entry, while pickOtherColor hides it for the
    // shadow and the font. The option above changes even when no colour is picked.
    if (PickColor(window(), *m_color, ColorPicker::InvisibleEntry::Shown, m_color->BackColor()))
        markModified();
}

void CustomModelPanel::pickOtherColor(ColorButton &button)
{
    if (PickColor(window(), button, ColorPicker::InvisibleEntry::Hidden, button.BackColor()))
        markModified();
}

void CustomModelPanel::cmdCustFont_Click()
{
    // The dialog works on m_font directly, and the model gets the font at the next store. If it
    // returns false, the caption stays and nothing is marked.
    if (!ShowFontDialog(m_font))
        return;
    m_fontName->setText(FontCaption(m_font, true));
    markModified();
}
