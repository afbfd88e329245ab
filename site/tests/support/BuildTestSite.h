#pragma once

#include "BuildContext.h"
#include "FakePageObject.h"
#include "Links.h"
#include "SiteTestPages.h"
#include "Site.h"
#include "RenderHost.h"

#include <memory>

// Gives every site made while it lives a real render host.
class RenderHostScope
{
public:
    RenderHostScope()
    {
        Site::setRenderHostMaker([](Site &) { return std::make_shared<RenderHost>(); });
    }
    ~RenderHostScope() { Site::setRenderHostMaker(nullptr); }
    RenderHostScope(const RenderHostScope &) = delete;
    RenderHostScope &operator=(const RenderHostScope &) = delete;
};

// A page object whose content has a fixed height; it counts how often it was
// built and can be made to fail.
class SizedObject : public FakePageObject
{
public:
    SizedObject(const QString &key, qint16 index, qint16 contentHeight, qint16 hor = 1, qint16 ver = 1)
        : FakePageObject(0, key), m_contentHeight(contentHeight)
    {
        setIndex(index);
        setHor(hor);
        setVer(ver);
        setFilled(true);
    }

    bool Build_HTML(BuildContext &) override
    {
        ++builds;
        SetBuiltContent(QStringLiteral("<p>") + Key() + QStringLiteral("</p>"), m_contentHeight);
        return succeeds;
    }

    int builds = 0;
    bool succeeds = true;

private:
    qint16 m_contentHeight;
};

// Places a sized object on page and returns it.
inline SizedObject &Place(Page &page, const QString &key, qint16 index, qint16 contentHeight, qint16 hor = 1,
                          qint16 ver = 1)
{
    auto object = std::make_unique<SizedObject>(key, index, contentHeight, hor, ver);
    object->setPage(&page);
    SizedObject &placed = *object;
    page.Objects().Add(std::move(object));
    return placed;
}

// A page object that shows a picture and holds links, as the image object
// does: it claims the picture's web name and its links' and, when built,
// copies the picture into "images" under that name.
class PictureObject : public SizedObject
{
public:
    PictureObject(const QString &key, qint16 index, const QString &picture)
        : SizedObject(key, index, 50), fileName(picture)
    {
    }

    void ClaimWebNames(BuildContext &context) const override
    {
        context.webNameFor(fileName);
        links.ClaimWebNames(context);
    }

    bool Build_HTML(BuildContext &context) override
    {
        ++builds;
        QString html = QStringLiteral("<img src=\"")
                       + context.copyIntoSite(fileName, QStringLiteral("images"), BuildContext::WarningKind::ObjectFile)
                       + QStringLiteral("\">");
        for (const Link &link : links)
            html += link.Build_HTML(context, *this) + QStringLiteral("</a>");
        SetBuiltContent(html, 50);
        return true;
    }

    QString fileName;
    Links links;
};

// Places a picture object on page and returns it.
inline PictureObject &PlacePicture(Page &page, const QString &key, qint16 index, const QString &picture)
{
    auto object = std::make_unique<PictureObject>(key, index, picture);
    object->setPage(&page);
    PictureObject &placed = *object;
    page.Objects().Add(std::move(object));
    return placed;
}
