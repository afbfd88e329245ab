#pragma once

#include "Link.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class Site;

// One loaded instance of the modal dialog "Opzioni miniatura" that edits one
// picture of a gallery: its title, the description of its pop-up window and
// its link.  The editors library makes the real window; the program installs
// its maker at start-up and tests install a scripted dialog, so the item's
// ShowDialog runs headless.  A caller loads a fresh instance for each use and
// drops it afterwards.
//
// The dialog keeps a private copy of the link (SetLink): its link button
// edits that copy in the link editor, offering the pages of the site given
// with setSite, and shows the new link's kind in txtLink; GetLink hands the
// copy back once the user confirmed.
class GalleryItemDialog
{
public:
    // What showModal returns: its Tag after Ok, and after Annulla, Esc or
    // closing.
    static inline const QString TagOk = QStringLiteral("1");
    static inline const QString TagCancel = QStringLiteral("2");
    // The most characters the boxes take.
    static constexpr int MaxTitleLength = 255;
    static constexpr int MaxDescriptionLength = 1024;

    // The controls as the caller fills and reads them.
    struct Controls
    {
        QString txtTitle;
        QString txtDescr;
        // The link's kind (Link::GetDescription); read only.
        QString txtLink;
        // The description box and its label take input; a disabled box still
        // shows its text and gives it back unchanged.
        bool descriptionEnabled = true;

        bool operator==(const Controls &) const = default;
    };

    using Maker = std::function<std::unique_ptr<GalleryItemDialog>()>;

    virtual ~GalleryItemDialog();

    // A freshly loaded dialog (Tag "2").  Throws AppError(InvalidCall) when
    // no maker is installed.
    static std::unique_ptr<GalleryItemDialog> load();
    // Installs the maker; an empty one takes it away.
    static void setMaker(Maker maker);

    // Keeps a private copy of link for the link button.
    void SetLink(const Link &link) { m_link.CopyProperties(link); }
    // Copies the private link, as the link button left it, into link.
    void GetLink(Link &link) const { link.CopyProperties(m_link); }
    // The site whose pages the link editor offers.
    void setSite(Site &site) { m_site = &site; }

    // Shows the dialog modally over owner with its controls set from
    // controls; once it has hidden itself, controls hold what its controls
    // show and the result is its Tag.
    virtual QString showModal(QWidget *owner, Controls &controls) = 0;

protected:
    GalleryItemDialog() = default;

    // The private link the link button edits, and the site it offers.
    Link &privateLink() { return m_link; }
    Site *site() const { return m_site; }

private:
    Link m_link;
    Site *m_site = nullptr;
};
