#pragma once

#include <QList>
#include <QString>

class Link;
class Site;

// The link editor without its window: the fields of the ten kinds of link,
// the kind shown, the pages that hold a full-screen slide show, and the
// rules that join them to a link: Data unpacked into the shown kind's fields
// (SetLink), packed back from them (GetLink), and checked before Ok
// (ValidateLink).
//
// Each kind keeps its own fields, so switching kinds and back loses nothing;
// only the kind shown when the user confirms is stored.  A stored link that
// holds what the editor cannot show (an action outside 1 to 10, an option
// number out of range) opens as that kind's default, never as an error.
class LinkFields
{
public:
    // What a click does, as Link::LinkAction; NoKind before any is shown.
    static constexpr int NoKind = -1;
    static constexpr int FirstKind = 1;
    static constexpr int LastKind = 10;
    // The kinds' names are texts 3901 to 3910.
    static constexpr int KindTextBase = 3900;

    // The texts of ValidateLink's refusals; Passes when the link may be stored.
    enum Refusal : int {
        Passes = 0,
        NoUrlPageText = 1100,
        NoFileText = 1101,
        BadEmailText = 1102,
        NoPageText = 1103,
        NoFavouriteText = 1104,
        NotHttpText = 1105,
        NoAlertText = 1106,
        NoSlideShowText = 1116,
        NoDefaultPageText = 1125,
        // Data separates its fields with "|": a file whose path holds one
        // cannot be linked.
        FileWithBarText = 1161,
    };
    // Told when "|" was typed or pasted into a box whose text is one of
    // several fields of Data.
    static constexpr int BarRefusedText = 1160;
    // Told when a page link opens whose page was deleted (DropDeletedPage).
    static constexpr int PageGoneText = 1182;
    // Stands for "|" in a page's path text inside Data.
    static constexpr QChar BarInPath = QChar(0x00A6);

    // The pop-up window's size in pixels, as its spin bars offer it.
    static constexpr int MinPopWidth = 100;
    static constexpr int MaxPopWidth = 1280;
    static constexpr int MinPopHeight = 100;
    static constexpr int MaxPopHeight = 1024;
    static constexpr int PopSizeStep = 10;
    static constexpr int DefaultPopSize = 500;

    // Window options: 0 the same window, 1 a new one, 2 (files only) a pop-up.
    enum Window : int { SameWindow = 0, NewWindow = 1, PopUpWindow = 2 };

    struct PageFields
    {
        QString path; // what the page picker named the page
        QString key;
        int window = SameWindow;
        bool operator==(const PageFields &) const = default;
    };
    struct FileFields
    {
        QString path;
        int window = SameWindow;
        int width = DefaultPopSize;
        int height = DefaultPopSize;
        int scroll = 1; // the pop-up shows scroll bars
        bool operator==(const FileFields &) const = default;
    };
    struct UrlFields
    {
        QString address = QStringLiteral("http://");
        int window = SameWindow;
        bool operator==(const UrlFields &) const = default;
    };
    struct FavouriteFields
    {
        QString address = QStringLiteral("http://");
        QString title;
        bool operator==(const FavouriteFields &) const = default;
    };
    // A page offered by the slide-show kind.
    struct SlideShowPage
    {
        QString title;
        QString key;
        bool operator==(const SlideShowPage &) const = default;
    };

    // The fields of every kind, as a freshly loaded editor shows them.
    PageFields page;
    FileFields file;
    UrlFields url;
    QString email;
    FavouriteFields favourite;
    QString alert;
    int slideShow = -1; // position in SlideShowPages(); -1 for none
    QString defaultPage = QStringLiteral("http://");

    // The pages of the site (not the home page), in the collection's order,
    // that hold a slide show with a full-screen page; each once.
    void LoadSlideShowPages(const Site &site);
    const QList<SlideShowPage> &SlideShowPages() const { return m_slideShowPages; }

    int ShownKind() const { return m_shownKind; }
    // Shows kind (1 to 10); false when it was already shown or is no kind.
    bool ShowKind(int kind);

    // Shows the link's kind and fills that kind's fields from its Data; the
    // other kinds' fields stay as they are.
    void SetLink(const Link &link);
    // A page link whose page site no longer holds shows no page chosen, so
    // that Ok asks for one instead of keeping a link that leads nowhere.
    // True when it dropped one, which the user is told (PageGoneText).
    bool DropDeletedPage(const Site &site);
    // The shown kind into Action and its packed fields into Data; nothing else.
    void GetLink(Link &link) const;
    // The shown kind's fields packed as Data stores them.
    QString Data() const;

    // The shown kind's fields checked as Ok checks them: Passes, or the
    // first refusal.
    Refusal ValidateLink() const;
    // What the user is told of a refusal.
    QString RefusalMessage(Refusal refusal) const;

    // A page's path text as Data may hold it: every "|" becomes BarInPath,
    // so that the key after it stays the second field.
    static QString PathForData(const QString &path);

private:
    QList<SlideShowPage> m_slideShowPages;
    int m_shownKind = NoKind;
};
