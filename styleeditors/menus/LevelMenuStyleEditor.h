#pragma once

#include "HostedEditor.h"

#include <memory>

class ColorButton;
class MenuLevelStyle;
class NumberBar;
class PreviewView;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The editor of the pop-up menus' item style (the site's MenuLevel): cell
// width, border, colours, font and opacity, with five sample items in a
// preview that follows every change.  Any change the user makes ticks
// "Attiva impostazioni personalizzate", which keeps the style when the
// model's settings are loaded again; ticking or clearing it by hand changes
// nothing else.  Stored values outside the fields' ranges (30 to 150, 0 to
// 5, 1 to 100) are held to them when the editor opens.
class LevelMenuStyleEditor : public HostedEditor
{
    Q_OBJECT
public:
    explicit LevelMenuStyleEditor(QWidget *parent = nullptr);
    ~LevelMenuStyleEditor() override;

    void SetData(const EditedObject &object) override;
    void GetData(const EditedObject &object) override;

private:
    // The working copy as the controls show it.
    MenuLevelStyle controlsStyle() const;
    // Writes and shows the preview page; tick first ticks the custom box.
    // Does nothing while the editor is loading.
    void ShowPreview(bool tick);
    void pickColor(ColorButton &button, bool offerNoColor);
    void chooseFont();

    std::unique_ptr<MenuLevelStyle> m_copy;
    bool m_loaded = false;
    bool m_navigated = false;

    QCheckBox *m_custom;
    QLineEdit *m_width;
    NumberBar *m_widthBar;
    QLineEdit *m_borderWidth;
    NumberBar *m_borderWidthBar;
    ColorButton *m_borderColor;
    ColorButton *m_back;
    ColorButton *m_backOver;
    ColorButton *m_fontColor;
    ColorButton *m_fontOver;
    QLineEdit *m_fontName;
    QPushButton *m_chooseFont;
    QLineEdit *m_alpha;
    NumberBar *m_alphaBar;
    PreviewView *m_preview;
};
