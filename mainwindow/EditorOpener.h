#pragma once

class BoxStyle;
class PageObject;
class PageTransition;

// Opening a hosted editor from the page grid [OpenEditor]: the editor shows
// in the frame in place of the main form, and its Ok and Annulla are the
// host's (EditorHost).  The grid stores itself before it calls, and marks
// nothing modified on its own: an Ok does.
class EditorOpener
{
public:
    virtual ~EditorOpener() = default;

    // The editor of a page object of the current page (its kind's editor).
    virtual void OpenEditor(PageObject &object) = 0;
    // The box-style editor of owner's box; Ok sets owner's ReBuild when the
    // box's GetWidth changed.
    virtual void OpenEditor(BoxStyle &aspect, PageObject &owner) = 0;
    // The page transition editor of the current page's Effect.
    virtual void OpenEditor(PageTransition &effect) = 0;
};
