#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The fonts a built site carries, so that every visitor's browser draws
// its pages with the metrics the program measured them with.  For each
// family a page, a style sheet or an object of the site names ("Tahoma",
// "Arial"...), the site's style sheet "res/fonts.css" declares faces under
// that family's name whose sources are the visitor's own face first
// (local()) and then a WOFF2 file of the free face of the same metrics that
// the program pins the family to; those files and their licence texts are
// copied into "res/fonts" only for the families the site uses.  A visitor
// with the real face keeps it.
class WebFonts
{
public:
    WebFonts();

    // Notes every family of the table that text (a page, a style sheet)
    // names.  Cheap once a family is found: it is not looked for again.
    void noteText(const QString &text);
    // Notes every family of the table.
    void noteEvery();
    // Notes the families that an earlier build's "res/fonts.css" declared,
    // so that a build of one page keeps the faces the other pages use.
    void noteStyleSheet(const QString &css);
    // Notes the families other noted.
    void noteFamiliesOf(const WebFonts &other);

    // The families noted, in the table's order.
    QStringList families() const;
    // The @font-face rules of the families noted.  A face whose file is
    // missing from fontFolder keeps only its local() sources.
    QString styleSheet(const QString &fontFolder) const;
    // The files, in fontFolder, that the families noted need: their faces
    // and their licence texts.  Missing ones are left out.
    QStringList files(const QString &fontFolder) const;

    // The program's folder of web fonts: "fonts/web" in its own folder.
    static QString programFontFolder();

    static constexpr const char *StyleSheetName = "res/fonts.css";
    static constexpr const char *FontFolderName = "res/fonts";

private:
    std::vector<bool> m_used;
};
