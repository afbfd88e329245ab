/*
 * Builds sites with something in nearly every place a project file stores, so that a test can
 * write one, read it back and compare. FillFullSite sets the site's own fields and styles first,
 * then hangs pages in the tree through AddPage and objects on them through AddFileObject. Each
 * such object writes and reads its own record field by field; the record carries no field names,
 * so writer and readers must keep the same order. While a FileObjectDoubleKinds lives, CreateNew
 * makes these doubles too, which gives a reader the objects to fill.
 */
#pragma once

#include "ByteReader.h"
#include "ByteWriter.h"
#include "PageObject.h"
#include "PageObjectDouble.h"
#include "PageObjectFactory.h"
#include "ProjectFileCollector.h"
#include "ProjectString.h"
#include "SiteTestPages.h"
#include "BoxStyle.h"
#include "Links.h"
#include "Site.h"

#include <memory>

// A page object of any kind that holds what the real kinds hold of the
// project: its box style, a file, one link of its own and a list of links,
// stored after the common head as the real kinds store theirs.  Its record:
// the head (Filled, Index, Key, Hor, Ver), the box-style record, FileName
// (string), the link's record, the links record.  The previous layout's
// record puts the two box alignments after the key and the box style's
// shorter record in its place.
class FileObjectDouble : public PageObject
{
public:
    explicit FileObjectDouble(qint32 kind) : m_kind(kind) {}

    qint32 ObjType() const override { return m_kind; }
    // Points into this object, so the pointer is good only as long as the object lives.
    // PageObjectDouble answers null here instead.
    BoxStyle *Aspect() override { return &aspect; }
    bool Build_HTML(BuildContext &) override { return true; }
    void CopyProperties(const PageObject &source) override
    {
        // The source must itself be a FileObjectDouble, since its own fields are read below. The
        // kind is not copied: the target keeps the one it was made with.
        const auto &same = SourceOfKind<FileObjectDouble>(source);
        CopyCommonProperties(same);
        aspect.CopyProperties(same.aspect);
        fileName = same.fileName;
        link.CopyProperties(same.link);
        links.CopyProperties(same.links);
    }
    void PutInFile(ByteWriter &file) const override
    {
        // The head holds no kind, so whoever reads the record must already have made an object of
        // the right one. A field added here needs its counterpart at the same place in
        // GetFromFile, or all the fields after it are read from the wrong bytes.
        PutRecordHead(file, *this);
        file.writeInt16(Hor());
        file.writeInt16(Ver());
        aspect.PutInFile(file);
        PutOwnFields(file);
    }
    void GetFromFile(ByteReader &file) override
    {
        GetRecordHead(file, *this);
        setHor(file.readInt16());
        setVer(file.readInt16());
        aspect.GetFromFile(file);
        GetOwnFields(file);
    }
    void GetFromFile_v3(ByteReader &file) override
    {
        GetRecordHead(file, *this);
        // The alignments come before Hor and Ver in this layout, and all four are plain 16-bit
        // numbers, so a wrong order would raise no error. The picture of FillFullSite would have
        // 2, 1, 2, 3 here: horizontal and vertical alignment, then Hor and Ver.
        aspect.setAlignHorizontal(file.readInt16());
        aspect.setAlignVertical(file.readInt16());
        setHor(file.readInt16());
        setVer(file.readInt16());
        aspect.GetFromFile_v3(file);
        GetOwnFields(file);
    }
    void GroupFile(ProjectFileCollector &collector) override
    {
        // The collector hands back the path to keep, which replaces the old one. The link and the
        // list are passed as they are, and nothing is assigned back.
        fileName = collector.Collect(fileName);
        collector.Collect(link);
        collector.Collect(links);
    }

    BoxStyle aspect;
    QString fileName;
    Link link;
    Links links;

private:
    // The tail of the record, the same in both layouts: GetOwnFields serves GetFromFile and
    // GetFromFile_v3 alike. A field added to this pair therefore changes what is expected of a
    // record of the previous layout as well.
    void PutOwnFields(ByteWriter &file) const
    {
        PutString(file, fileName);
        link.PutInFile(file);
        links.PutInFile(file);
    }
    void GetOwnFields(ByteReader &file)
    {
        GetString(file, fileName);
        link.GetFromFile(file);
        links.GetFromFile(file);
    }

    // Set once at construction; neither copying nor reading a record changes it.
    qint32 m_kind;
};

// Makes CreateNew answer with FileObjectDouble for every kind while it lives.
using FileObjectDoubleKinds = PageObjectKindsScope<FileObjectDouble>;

// The description stays as a new Link has it; a caller that wants one sets it afterwards, as
// FillFullSite does for the picture.
inline Link MakeLink(qint32 action, const QString &data, qint16 id = 0)
{
    Link link;
    link.setAction(action);
    link.setData(data);
    link.setId(id);
    return link;
}

// Appends a copy of link to links (the collection adds links only through
// its editor or its record).
inline void AppendLink(Links &links, const Link &link)
{
    // Writes by hand the record of a list of one link, the count 1 and then the link, and lets the
    // list read it. This relies on Links::GetFromFile adding to the links already there instead of
    // replacing them, and on the count staying a 16-bit number at the front.
    ByteWriter record;
    record.writeInt16(1);
    link.PutInFile(record);
    ByteReader reader(record.bytes());
    links.GetFromFile(reader);
}

inline FileObjectDouble &AddFileObject(Page &page, qint32 kind, const QString &key, qint16 index)
{
    auto object = std::make_unique<FileObjectDouble>(kind);
    object->setKey(key);
    object->setIndex(index);
    object->setFilled(true);
    object->setPage(&page);
    // Taken before the move, which leaves object null. The move passes on the pointer and not the
    // object itself, so the reference stays good while the page keeps the object.
    FileObjectDouble &added = *object;
    page.Objects().Add(std::move(object));
    return added;
}

inline ::Font MakeFont(const QString &name, double size, bool bold, bool italic)
{
    ::Font font;
    font.name = name;
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    return font;
}

// A site in which every stored field differs from a new site's: a tree of
// two levels with hidden and locked pages, every style, the reserved area,
// the intro page, and objects with box styles and links on the home page
// and a page.
inline void FillFullSite(Site &site)
{
    // The è here and the © in the note lie outside ASCII, so a text written in one character set
    // and read in another comes back changed.
    site.setTitle(QStringLiteral("Il mio sito è bello"));
    site.setAuthorName(QStringLiteral("Autore"));
    site.setAuthorEmail(QStringLiteral("autore@example.it"));
    site.setDescription(QStringLiteral("Descrizione"));
    site.setKeywords(QStringLiteral("uno, due"));
    site.setNote(QStringLiteral("© nota"));
    site.setIcon(QStringLiteral("/img/icona.ico"));
    site.setMenuType(1);
    site.setModelPath(QStringLiteral("Classico"));
    site.setModelColor(QStringLiteral("Blu"));
    site.setExportFolder(QStringLiteral("/export/qui"));
    site.setGroupFolder(QStringLiteral("/gruppo/qui"));

    MenuButtonStyle &main = site.MenuMain();
    main.setCustom(true);
    main.setMARGIN(3);
    main.setBorderWidth(2);
    // The colours count upwards through the whole function, from 0x010203 here to 0x7F8081 in the
    // picture's box style, and no byte occurs twice. Two fields swapped, or the bytes of one
    // turned round, thus give a value that belongs nowhere. A new colour can go on from 0x828384.
    main.setBorderColor(0x010203);
    main.setBackColor(0x040506);
    main.setBackOverColor(0x070809);
    main.setSwapColor(true);
    main.setFontColor(0x0A0B0C);
    main.setFontOverColor(0x0D0E0F);
    main.setTransparentColor(0x101112);
    // Bold without italic here and italic without bold in the level's font below, so that
    // exchanging the two flags shows.
    main.Font() = MakeFont(QStringLiteral("Verdana"), 11, true, false);
    main.setAlign(2);
    main.setFontStyle(1);
    main.setAntiAlias(true);
    main.setBackAsImage(true);
    main.setShape(5);
    main.setStyle(4);
    main.setBorder(3);
    main.setLight(6);
    main.setOneShape(true);
    main.setCorner(7);
    main.setGradient(8);
    main.setHeight(33);

    MenuLevelStyle &level = site.MenuLevel();
    level.setCustom(true);
    level.setBorderWidth(4);
    level.setBorderColor(0x131415);
    level.setBackColor(0x161718);
    level.setBackOverColor(0x191A1B);
    level.setFontColor(0x1C1D1E);
    level.setFontOverColor(0x1F2021);
    level.Font() = MakeFont(QStringLiteral("Georgia"), 9, false, true);
    level.setAlpha(80);
    level.setWidth(150);

    SubMenuStyle &sub = site.MenuSub();
    sub.setEnabled(true);
    sub.setCustom(true);
    sub.setLineWidth(2);
    sub.setLineColor(0x222324);
    sub.setBackColor(0x252627);
    sub.setBackOverColor(0x28292A);
    sub.setFontColor(0x2B2C2D);
    sub.setFontOverColor(0x2E2F30);
    sub.Font() = MakeFont(QStringLiteral("Arial"), 10, true, true);
    sub.setBullet(QStringLiteral("/img/punto.gif"));

    LinkStyle &linkStyle = site.LinkStyle();
    linkStyle.setActiveColor(0x313233);
    linkStyle.setVisitedColor(0x343536);
    linkStyle.setOverColor(0x373839);
    linkStyle.setOverBackColor(0x3A3B3C);
    // A value equal to a new site's would let a field that is never stored pass unnoticed, which
    // is why some flags are set to false and others to true.
    linkStyle.setUnderline(false);
    linkStyle.setIcon(QStringLiteral("/img/mano.cur"));

    ScrollbarStyle &scroll = site.ScrollBarStyle();
    scroll.setDefault(false);
    scroll.setFace(0x3D3E3F);
    scroll.setArrow(0x404142);
    scroll.setTrack(0x434445);
    scroll.setShadow(0x464748);
    scroll.setHighLight(0x494A4B);
    scroll.setLight3d(0x4C4D4E);
    scroll.setDarkShadow(0x4F5051);

    TitleBarStyle &title = site.PagesTitle();
    title.setColor(0x525354);
    title.setPathColor(0x555657);
    title.setVisible(false);
    title.setPathVisible(false);
    title.Font() = MakeFont(QStringLiteral("Courier New"), 14, true, false);
    title.PathFont() = MakeFont(QStringLiteral("Times New Roman"), 7, false, true);
    title.setAlign(2);

    CustomModel &custom = site.Custom();
    custom.setBodyType(1);
    custom.setBodyImage(QStringLiteral("/img/corpo.jpg"));
    custom.setBodyColor(0x58595A);
    custom.setBodyShadow(true);
    custom.setBodyShadowColor(0x5B5C5D);
    custom.setTopType(1);
    custom.setTopImage(QStringLiteral("/img/testa.jpg"));
    custom.setTopColor(0x5E5F60);
    custom.TopFont() = MakeFont(QStringLiteral("Impact"), 20, true, true);
    custom.setTopFontColor(0x616263);
    custom.setTopHeight(120);
    custom.setTopWidth(1024);
    custom.setMenuType(1);
    custom.setMenuImage(QStringLiteral("/img/menu.jpg"));
    custom.setMenuColor(0x646566);
    custom.setMainType(1);
    custom.setMainImage(QStringLiteral("/img/main.jpg"));
    custom.setMainColor(0x676869);
    custom.setBottomType(1);
    custom.setBottomImage(QStringLiteral("/img/piede.jpg"));
    custom.setBottomColor(0x6A6B6C);
    custom.BottomFont() = MakeFont(QStringLiteral("Tahoma"), 12, false, true);
    custom.setBottomFontColor(0x6D6E6F);
    custom.setBottomHeight(40);

    site.setFTPAddress(QStringLiteral("ftp.example.it"));
    site.setFTPLogin(QStringLiteral("utente"));
    site.setFTPSavePassword(true);
    site.setFTPPassword(QStringLiteral("segreta"));

    ReservedArea &locked = site.PagesLocked();
    locked.setDescription(QStringLiteral("Scrivi a admin@example.it"));
    // Only the key of a page; the page itself is added near the end, and its key there must stay
    // the same as this one.
    locked.setPageToJump(QStringLiteral("pg3"));
    locked.Font() = MakeFont(QStringLiteral("Verdana"), 13, true, true);
    locked.setFontColor(0x707172);
    locked.setBackColor(0x737475);
    locked.setBtnFontColor(0x767778);
    locked.setBtnBackColor(0x797A7B);
    // A user's name and password share a slot number. Two slots are filled, so a mix-up between
    // slots shows.
    locked.setUser(0, QStringLiteral("capo"));
    locked.setPsw(0, QStringLiteral("$2y$10$hash0"));
    locked.setUser(1, QStringLiteral("ospite"));
    locked.setPsw(1, QStringLiteral("$2y$10$hash1"));

    IntroPage &intro = site.PageIntro();
    intro.setDefault(false);
    intro.setColor(0x7C7D7E);
    intro.setFileName(QStringLiteral("/media/intro.swf"));
    intro.setTime(12);
    intro.setWidth(640);
    intro.setHeight(480);
    intro.setSound(QStringLiteral("/media/musica.mid"));
    intro.setDoLoop(false);
    for (int language = 0; language < IntroPage::LanguageCount; ++language) {
        // Even languages are on and odd ones off, so both values of the flag occur and a shift by
        // one language shows. Each file name carries its number: language 2 is on and has
        // /flags/lingua2.gif.
        intro.setLangEnabled(language, language % 2 == 0);
        intro.setLangFile(language, QStringLiteral("/flags/lingua%1.gif").arg(language));
    }

    Page &home = site.PageHome();
    home.setTitle(QStringLiteral("Benvenuti"));
    home.setRows(3);
    home.setCols(4);
    home.Effect().setIndex(1);
    home.Effect().setTime(6);
    // Index 5 fits the grid of 3 rows and 4 columns set above, which has 12 cells.
    FileObjectDouble &picture = AddFileObject(home, ObjKind::Image, QStringLiteral("1_01"), 5);
    picture.setHor(2);
    picture.setVer(3);
    picture.fileName = QStringLiteral("/img/foto.jpg");
    picture.link = MakeLink(Link::File, QStringLiteral("/doc/guida.pdf|1|300|200|0"));
    picture.link.setDescription(QStringLiteral("Guida"));
    picture.aspect.setBackColor(0x7F8081);
    picture.aspect.setBorderWidth(2);
    picture.aspect.setTitle(QStringLiteral("Titolo del riquadro"));
    picture.aspect.TitleFont() = MakeFont(QStringLiteral("Arial"), 12, true, false);
    picture.aspect.setTitleAsImage(true);
    picture.aspect.setTitleShape(3);
    picture.aspect.setDescription(QStringLiteral("Sotto"));
    picture.aspect.setDescriptionAlign(3);
    // These differ from each other, as Hor and Ver do above, so that a reader taking either pair
    // in the wrong order is caught.
    picture.aspect.setAlignHorizontal(2);
    picture.aspect.setAlignVertical(1);
    FileObjectDouble &text = AddFileObject(home, ObjKind::Text, QStringLiteral("0_02"), 0);
    // AddFileObject marks every object as filled, so this must follow it. The links are still
    // written, because PutInFile does not look at the flag.
    text.setFilled(false);
    // The ids 1 and 2 tell the two links apart and show whether their order is kept.
    AppendLink(text.links, MakeLink(Link::Url, QStringLiteral("http://example.it/|1"), 1));
    AppendLink(text.links, MakeLink(Link::File, QStringLiteral("/doc/listino.xls|0"), 2));

    // The false makes this a level and not a page. Parents are added before what they hold: lv1
    // under the menu, then pg2, pg3 and lv4 under lv1, then pg5 under lv4.
    AddPage(site, QStringLiteral("lv1"), QStringLiteral("menu"), 1, QStringLiteral("Chi siamo"), false);
    Page &history = AddPage(site, QStringLiteral("pg2"), QStringLiteral("lv1"), 2, QStringLiteral("Storia"));
    history.setRows(1);
    history.setCols(1);
    history.Effect().setIndex(4);
    history.Effect().setTime(2);
    // The returned reference is to the object the page now holds, so setting the file name after
    // the call still reaches the site.
    AddFileObject(history, ObjKind::Table, QStringLiteral("4_01"), 0).fileName = QStringLiteral("/img/tabella.png");
    AddFileObject(history, ObjKind::HTML, QStringLiteral("7_02"), 0);
    Page &reserved = AddPage(site, QStringLiteral("pg3"), QStringLiteral("lv1"), 3, QStringLiteral("Riservata"));
    reserved.setLocked(true);
    reserved.setIsSingle(true);
    AddPage(site, QStringLiteral("lv4"), QStringLiteral("lv1"), 4, QStringLiteral("Sotto livello"), false);
    // The second level of the tree. The hidden flag of pg5 below comes after the child flag, so
    // the usual true has to be written out there.
    AddPage(site, QStringLiteral("pg5"), QStringLiteral("lv4"), 5, QStringLiteral("Nascosta"), true, true);
    AddPage(site, QStringLiteral("pg6"), QStringLiteral("menu"), 6, QStringLiteral("Contatti"));
}
