#pragma once

#include "CustomModelDesign.h"
#include "PanelWidget.h"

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int menuType() const;
    void showValues(const CustomModelDesign::AreaValues &values);
    void showControlsOf(CustomArea area);
    void markModified();
    void cmdCustImg_Click();
    void cmdCustCol_Click();
    void pickOtherColor(ColorButton &button);
    void cmdCustFont_Click();

    QWidget *m_sketch;
    QLabel *m_caption;
    QRadioButton *m_imageOption;
    QLineEdit *m_image;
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
