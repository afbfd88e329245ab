#pragma once

#include "CustomModelDesign.h"
#include "PanelWidget.h"
#include "PathBox.h"

#include <optional>

class ColorButton;
class NumberBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Panel 14: the site's own model, designed area by area on a sketch of the
// page.  The area under the mouse lights up; a click makes it the current
// area, whose values the controls on the right show.  Values reach the
// custom model when another area is clicked or the panel is stored
// (CustomModelDesign holds the rules).
//
// The area's background picture is chosen with its "..." button or typed
// into its box (taken when the box is left, another area is clicked or the
// panel is stored), and judged either way as the build judges it: a
// picture that cannot be read, or the top bar's Flash animation that is no
// file, is refused with a message that says why, and the picture before
// stays.  Taking one chooses the picture background.
class CustomModelPanel : public PanelWidget
{
    Q_OBJECT
public:
    CustomModelPanel(PanelWizard &wizard, QWidget *parent);

    // The sketch redrawn for the site [RedrawCustomModel].
    void LoadSite(Site &site) override;
    // The frame "Informazioni".
    void DrawPanelFrames() override;
    // Start on the top bar [LoadCustomModel].
    void EnterPanel() override;
    // The current area into the custom model; a new top-bar width
    // rebuilds the site.
    bool StorePanel() override;

    // Redraws the sketch with the current area and the hovered one marked
    // (NoArea for none).
    void RedrawCustomModel(CustomArea current, CustomArea hovered);
    // The controls into the fields of an area.
    void StoreCustomModel(CustomArea area);
    // The controls of the current area, shown and loaded.
    void LoadCustomModel();

    // The pointer moved to or was pressed at a point of the sketch, in
    // pixels; it left the sketch.
    void SketchMouseMove(const QPoint &pixel);
    void SketchLeave();
    // A click on the sketch: the area under the mouse becomes the current
    // one.  A click beside every area changes nothing.
    void SketchClick(const QPoint &pixel);

    CustomArea CustomAreaCurrent() const { return m_current; }
    CustomArea CustomAreaHover() const { return m_hover; }
    // What the sketch shows.
    CustomArea drawnCurrent() const { return m_drawnCurrent; }
    CustomArea drawnHovered() const { return m_drawnHovered; }
    // The values the controls hold.
    CustomModelDesign::AreaValues controlValues() const;

    QWidget &sketch() const { return *m_sketch; }
    QLabel &areaCaption() const { return *m_caption; }
    QRadioButton &imageOption() const { return *m_imageOption; }
    QRadioButton &colorOption() const { return *m_colorOption; }
    QLineEdit &imageBox() const { return *m_image; }
    QPushButton &imageButton() const { return *m_chooseImage; }
    ColorButton &colorButton() const { return *m_color; }
    QLineEdit &widthBox() const { return *m_width; }
    NumberBar &widthBar() const { return *m_widthBar; }
    QLineEdit &shownWidthBox() const { return *m_shownWidth; }
    QLineEdit &heightBox() const { return *m_height; }
    NumberBar &heightBar() const { return *m_heightBar; }
    QCheckBox &shadowBox() const { return *m_shadow; }
    ColorButton &shadowButton() const { return *m_shadowColor; }
    QLineEdit &fontBox() const { return *m_fontName; }
    QPushButton &fontButton() const { return *m_chooseFont; }
    ColorButton &fontColorButton() const { return *m_fontColor; }
    QLabel &note() const { return *m_note; }

private:
    int menuType() const;
    void showValues(const CustomModelDesign::AreaValues &values);
    void showControlsOf(CustomArea area);
    void markModified();
    void cmdCustImg_Click();
    // Takes path, chosen or typed, as the current area's background
    // picture, or refuses it with a message.
    void takeImage(const QString &path);
    // Why the current area takes no background from path; nothing when it does.
    std::optional<QString> imageRefusal(const QString &path) const;
    void cmdCustCol_Click();
    void pickOtherColor(ColorButton &button);
    void cmdCustFont_Click();

    QWidget *m_sketch;
    QLabel *m_caption;
    QRadioButton *m_imageOption;
    PathBox *m_image;
    QPushButton *m_chooseImage;
    QRadioButton *m_colorOption;
    ColorButton *m_color;
    QLabel *m_widthLabel;
    QLineEdit *m_width;
    NumberBar *m_widthBar;
    QLineEdit *m_shownWidth;
    QLabel *m_heightLabel;
    QLineEdit *m_height;
    NumberBar *m_heightBar;
    QCheckBox *m_shadow;
    ColorButton *m_shadowColor;
    QLabel *m_fontLabel;
    QLineEdit *m_fontName;
    QPushButton *m_chooseFont;
    QLabel *m_fontColorLabel;
    ColorButton *m_fontColor;
    QLabel *m_note;

    CustomArea m_current = CustomArea::Body;
    CustomArea m_hover = CustomArea::NoArea;
    CustomArea m_drawnCurrent = CustomArea::NoArea;
    CustomArea m_drawnHovered = CustomArea::NoArea;
    // The font of the top bar or of the footer while its area is current.
    ::Font m_font;
};
