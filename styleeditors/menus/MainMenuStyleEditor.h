#pragma once

#include "Font.h"
#include "HostedEditor.h"
#include "MenuButtonPreview.h"
#include "TextMeter.h"

#include <array>
#include <memory>

class ColorButton;
class MenuButtonStyle;
class NumberBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QxButton;
class QxButtonArray;
class RenderHost;

// The editor of the style of the main menu's buttons [frmMenuMain], on four
// tabs: "Generale" (the user's own settings, buttons as pictures, border,
// margin), "Testo" (font, alignment, caption effect, antialiasing),
// "Colori" and "Grafica" (the 3-D button settings, for pictures only).  Four
// items of the menu follow every change (MenuButtonPreview), and every
// change that redraws them ticks "Attiva impostazioni personalizzate", so
// that the model's settings no longer replace the style.  Ok writes the
// style back with the button height of its font and has the button
// pictures drawn again at the next build.
class MainMenuStyleEditor : public HostedEditor
{
    Q_OBJECT
public:
    // menuType: the site's, 0 vertical, 1 horizontal (the items then stand
    // side by side, the tabs below them).  Measures text on host (the
    // site's render host; nullptr: one of its own).
    MainMenuStyleEditor(qint32 menuType, RenderHost *host, QWidget *parent = nullptr);
    ~MainMenuStyleEditor() override;

    qint32 MenuType() const { return m_menuType; }

    void SetData(const EditedObject &object) override;
    void GetData(const EditedObject &object) override;

    // Redraws the items; tick also ticks the custom-settings box.
    void DrawPreview(bool tick);
    void ShowPanel(int panel);
    int shownPanel() const { return m_panel; }
    // The item height the style gets on Ok, in pixels: a line of the
    // preview's font and 8.
    qint16 ItemHeight();

    // The controls, for tests.
    QxButton &panelButton(int panel) const { return *m_tabs[static_cast<std::size_t>(panel)]; }
    QWidget &panel(int panel) const { return *m_panels[static_cast<std::size_t>(panel)]; }
    QCheckBox &customBox() const { return *m_custom; }
    QCheckBox &backImageBox() const { return *m_backImage; }
    QLineEdit &borderWidthBox() const { return *m_borderWidth; }
    NumberBar &borderWidthBar() const { return *m_borderWidthBar; }
    QLabel &borderWidthLabel() const { return *m_borderWidthLabel; }
    ColorButton &borderColorButton() const { return *m_borderColor; }
    QLabel &borderColorLabel() const { return *m_borderColorLabel; }
    QLineEdit &marginBox() const { return *m_margin; }
    NumberBar &marginBar() const { return *m_marginBar; }
    QLineEdit &fontBox() const { return *m_fontName; }
    QPushButton &fontButton() const { return *m_chooseFont; }
    QComboBox &alignList() const { return *m_align; }
    QComboBox &fontStyleList() const { return *m_fontStyle; }
    QCheckBox &antiAliasBox() const { return *m_antiAlias; }
    ColorButton &backColorButton() const { return *m_back; }
    ColorButton &backOverColorButton() const { return *m_backOver; }
    ColorButton &fontColorButton() const { return *m_fontColor; }
    ColorButton &fontOverColorButton() const { return *m_fontOver; }
    ColorButton &transparentColorButton() const { return *m_transparent; }
    QLabel &transparentLabel() const { return *m_transparentLabel; }
    QComboBox &shapeList() const { return *m_shape; }
    QCheckBox &oneShapeBox() const { return *m_oneShape; }
    QComboBox &styleList() const { return *m_style; }
    QComboBox &borderList() const { return *m_border; }
    QCheckBox &swapColorBox() const { return *m_swapColor; }
    QComboBox &lightList() const { return *m_light; }
    QLineEdit &cornerBox() const { return *m_corner; }
    NumberBar &cornerBar() const { return *m_cornerBar; }
    QLineEdit &gradientBox() const { return *m_gradient; }
    NumberBar &gradientBar() const { return *m_gradientBar; }
    MenuButtonPreview &preview() const { return *m_preview; }
    // The frame of the preview [shpPreview], in twips.
    const QRect &previewFrame() const { return m_previewFrame; }

private:
    void layOutForRow();
    void buildGeneralPanel(QWidget &panel);
    void buildTextPanel(QWidget &panel);
    void buildColourPanel(QWidget &panel);
    void buildGraphicsPanel(QWidget &panel);
    void connectHandlers();
    MenuButtonPreview::Settings settings() const;
    void applyEnabling();
    void hidePreviewAndDraw();
    void pickColor(ColorButton &button, bool offerNoColor, bool hidePreview);

    qint32 m_menuType;
    TextMeter m_meter;
    std::unique_ptr<MenuButtonStyle> m_copy;
    // The preview's font [picPreview.Font], edited by the font dialog.
    Font m_font;
    bool m_loaded = false;
    int m_panel = 0;
    QRect m_previewFrame;

    QxButtonArray *m_tabGroup;
    std::array<QxButton *, 4> m_tabs{};
    std::array<QWidget *, 4> m_panels{};

    QCheckBox *m_custom = nullptr;
    QCheckBox *m_backImage = nullptr;
    QLabel *m_borderWidthLabel = nullptr;
    QLineEdit *m_borderWidth = nullptr;
    NumberBar *m_borderWidthBar = nullptr;
    QLabel *m_borderColorLabel = nullptr;
    ColorButton *m_borderColor = nullptr;
    QLineEdit *m_margin = nullptr;
    NumberBar *m_marginBar = nullptr;

    QLineEdit *m_fontName = nullptr;
    QPushButton *m_chooseFont = nullptr;
    QComboBox *m_align = nullptr;
    QComboBox *m_fontStyle = nullptr;
    QCheckBox *m_antiAlias = nullptr;

    ColorButton *m_back = nullptr;
    ColorButton *m_backOver = nullptr;
    ColorButton *m_fontColor = nullptr;
    ColorButton *m_fontOver = nullptr;
    QLabel *m_transparentLabel = nullptr;
    ColorButton *m_transparent = nullptr;

    QComboBox *m_shape = nullptr;
    QCheckBox *m_oneShape = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_border = nullptr;
    QCheckBox *m_swapColor = nullptr;
    QComboBox *m_light = nullptr;
    QLineEdit *m_corner = nullptr;
    NumberBar *m_cornerBar = nullptr;
    QLineEdit *m_gradient = nullptr;
    NumberBar *m_gradientBar = nullptr;

    MenuButtonPreview *m_preview = nullptr;
};
