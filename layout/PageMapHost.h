#pragma once

class Page;
class Site;

// What the page map needs of the main form: the open site, the page of the
// page grid, the modified flag, the store of the panel and the way to the
// page grid.  The panel answers through the wizard's engine; tests answer
// with a double.
class PageMapHost
{
public:
    virtual ~PageMapHost() = default;

    // The open site; nullptr before a project was created or opened.
    virtual Site *site() const = 0;
    // The page of the page grid [CurrentPage].
    virtual Page *CurrentPage() const = 0;
    virtual void setCurrentPage(Page *page) = 0;
    // Every change made on the map [SetModified(True)].
    virtual void SetModified() = 0;
    // Stores the panel, as leaving it does [Panels_GetData(True)]; false
    // when the map refused.
    [[nodiscard]] virtual bool StorePanelFirst() = 0;
    // Shows the page grid for the current page [ShowPanel(7)].
    virtual void ShowPageGrid() = 0;
};
