#pragma once

#include "ScrollbarPreviewPage.h"

#include <QWidget>

// A vertical scroll bar drawn in the seven scroll-bar colours, the way the
// browsers that honour them drew it: raised arrow buttons and thumb on the
// face colour, edged with the 3-D light, highlight, shadow and dark shadow
// colours, arrows in the arrow colour, on the track colour.  No browser of
// today shows those colours, so the scroll-bar editor shows this instead of
// the browser's own bar.
class ScrollbarSample : public QWidget
{
    Q_OBJECT
public:
    // The width the browsers gave a scroll bar.
    static constexpr int BarWidth = 17;

    explicit ScrollbarSample(QWidget *parent = nullptr);

    // The colours, in the order of ScrollbarPreviewPage::Colours.
    void setColours(const ScrollbarPreviewPage::Colours &colours);
    const ScrollbarPreviewPage::Colours &colours() const { return m_colours; }
    // The colours a page shows when it sets none: the classic grey bar.
    static ScrollbarPreviewPage::Colours PlainColours();

    // The part of the page in view: the thumb is as long, in the track, as
    // visible is of content.
    void setProportion(int visible, int content);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScrollbarPreviewPage::Colours m_colours;
    int m_visible = 1;
    int m_content = 1;
};
