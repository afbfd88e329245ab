#pragma once

#include "BuildContext.h"
#include "FlashObject.h"
#include "HTMLObject.h"
#include "PageObjectKinds.h"
#include "SiteInBuildFolder.h"
#include "StringRoutines.h"
#include "VideoObject.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>

// Lines of markup as the build writes them, each ended by CR LF.
inline QString lines(const QStringList &list)
{
    return list.join(CRLF) + CRLF;
}

// A site whose home page has a grid of two columns of a given width, built
// object by object into a fresh current folder with "images" and "res", in
// a build context of a given kind; source files live in a folder of their
// own.
class ObjectBuildFixture : public SiteInBuildFolder
{
protected:
    ObjectBuildFixture()
    {
        RegisterPageObjectKinds();
        QDir(out.path()).mkpath(QStringLiteral("images"));
        setColumnWidth(200);
    }

    // Two columns of width pixels each, 10 apart, on a plain box.
    void setColumnWidth(qint16 width)
    {
        site.SetModelWidths(static_cast<qint16>(2 * width + 10), 756, 0);
        site.PageHome().setCols(2);
    }

public:
    // A new object of Kind on the home page under key, at cell 0.
    template <typename Kind>
    Kind &place(const QString &key)
    {
        auto object = std::make_unique<Kind>();
        object->setKey(key);
        object->setFilled(true);
        object->setPage(&site.PageHome());
        Kind &placed = *object;
        site.PageHome().Objects().Add(std::move(object));
        return placed;
    }

protected:
    // Builds object in a build of kind into the current folder; its result.
    bool build(PageObject &object, BuildContext::Kind kind = BuildContext::Kind::Test)
    {
        context.emplace(out.path(), kind);
        return object.Build_HTML(*context);
    }

    QString source(const QString &name, const QByteArray &bytes) { return sources.write(name, bytes); }

    TestFolder sources;
    std::optional<BuildContext> context;
};

// The first bytes of a Flash movie, uncompressed.
inline QByteArray FlashBytes(const QByteArray &rest = "movie")
{
    return QByteArray("FWS\x06", 4) + rest;
}
