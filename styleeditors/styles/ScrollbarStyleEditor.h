#pragma once

#include "HostedEditor.h"

#include <array>
#include <memory>

class ColorButton;
class PreviewView;
class QCheckBox;
class ScrollbarSample;
class ScrollbarStyle;

// The editor of the site's scroll-bar colours (the site's ScrollBarStyle):
// whether the pages colour the browser's scroll bars, and the seven colours
// of the bar's parts.  Its preview writes the page with those colours and
// shows it with a sample scroll bar drawn in them (or in the plain grey of
// a browser's own bar while they are off).  A click on a colour turns the
// colours on, even when the picker is then closed without a choice.
class ScrollbarStyleEditor : public HostedEditor
{
    Q_OBJECT
public:
    explicit ScrollbarStyleEditor(QWidget *parent = nullptr);
    ~ScrollbarStyleEditor() override;

    void SetData(const EditedObject &object) override;
    void GetData(const EditedObject &object) override;

private:
    void ShowPreview();
    void colorClicked(int index);

    std::unique_ptr<ScrollbarStyle> m_copy;
    bool m_loaded = false;
    bool m_navigated = false;

    QCheckBox *m_custom;
    // By the order of ScrollbarPreviewPage::Colours.
    std::array<ColorButton *, 7> m_colors{};
    PreviewView *m_preview;
    ScrollbarSample *m_sample;
};
