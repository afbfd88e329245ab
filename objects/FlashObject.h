#pragma once

#include "PageObjectBase.h"

#include <QString>
#include <QtGlobal>

class ProjectFileCollector;

// A Flash animation on a page: the build copies the ".swf" file into the
// site's "images" folder under its web name and writes the player's object
// and embed elements, scaled down to the width the object's box offers.
class FlashObject : public PageObjectBase
{
public:
    static constexpr qint32 TypeCode = ObjKind::Flash;
    // The sizes the editor offers, and a new object's.
    static constexpr qint16 MinSize = 1;
    static constexpr qint16 MaxSize = 800;
    static constexpr qint16 DefaultSize = 150;

    FlashObject();

    // The animation's full path on the user's machine; "" for none.
    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // The wanted size in pixels.
    qint16 Width() const { return m_width; }
    void setWidth(qint16 width) { m_width = width; }
    qint16 Height() const { return m_height; }
    void setHeight(qint16 height) { m_height = height; }

    // The animation's web name.
    void ClaimWebNames(BuildContext &context) const override;
    // The animation goes into the group folder; FileName names the copy.
    void GroupFile(ProjectFileCollector &collector) override;

    // The player markup for the animation at movie ("images/intro.swf"),
    // width x height pixels.  Its elements are named namePrefix and "movie"
    // (an object on a page passes its NamePrefix(), so that several movies
    // on one page keep names of their own; a player alone, as the editor's
    // preview, passes none).
    static QString PlayerHTML(const QString &movie, qint16 width, qint16 height,
                              const QString &namePrefix = QString());
    // Refuses (AppError) a file that is no Flash animation: one that does
    // not start with the signature "FWS", "CWS" or "ZWS".
    static void CheckFlashFile(const QString &sourcePath);

protected:
    // Without FileName: no markup and False, Height_Content as it was.
    // Otherwise the player, fitted to the box, a warning that no current
    // browser plays it, and True; a file that is no animation or cannot be
    // copied gives the error box (at least at the player's height) instead,
    // a warning, and False.
    bool BuildContent(BuildContext &context) override;
    void CopyOwnProperties(const PageObject &source) override;
    // FileName (string), Width, Height (16-bit, clamped to the editor's
    // range); the previous layout holds the same fields.
    void PutOwnFields(ByteWriter &file) const override;
    void GetOwnFields(ByteReader &file) override;
    void GetOwnFields_v3(ByteReader &file) override;

private:
    QString m_fileName;
    qint16 m_width = DefaultSize;
    qint16 m_height = DefaultSize;
};
