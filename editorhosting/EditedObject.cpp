/*
 * Pairs a pointer to a model object with the class name by which its editor is found. The public
 * constructors and BoxOf all lead to one private constructor, where the pointer's type selects the
 * variant's alternative that as() later asks for. The pointers are only borrowed, so the model
 * object must outlive this one.
 */
#include "EditedObject.h"

#include "PageObject.h"

#include <array>

namespace {

// The page objects' classes in the order of their kind numbers.
const std::array<const char *, ObjKind::Count> pageObjectClasses{
    "TextObject",      "ImageObject", "FlashObject", "VideoObject", "TableObject", "GalleryObject",
    "SlideShowObject", "HTMLObject",  "FormObject",
};

} // namespace

EditedObject::EditedObject(Target target, QString className, PageObject *boxOwner)
    : m_target(target)
    , m_className(std::move(className))
    , m_boxOwner(boxOwner)
{
}

// An object of unknown kind is still held and as<PageObject>() still returns it; only its class
// name is empty.
EditedObject::EditedObject(PageObject &object)
    : EditedObject(&object, PageObjectClassName(object.ObjType()))
{
}

EditedObject::EditedObject(PageTransition &effect)
    : EditedObject(&effect, QStringLiteral("PageTransition"))
{
}

EditedObject::EditedObject(MenuButtonStyle &style)
    : EditedObject(&style, QStringLiteral("MenuButtonStyle"))
{
}

EditedObject::EditedObject(MenuLevelStyle &style)
    : EditedObject(&style, QStringLiteral("MenuLevelStyle"))
{
}

EditedObject::EditedObject(SubMenuStyle &style)
    : EditedObject(&style, QStringLiteral("SubMenuStyle"))
{
}

EditedObject::EditedObject(::LinkStyle &style)
    : EditedObject(&style, QStringLiteral("LinkStyle"))
{
}

EditedObject::EditedObject(TitleBarStyle &style)
    : EditedObject(&style, QStringLiteral("TitleBarStyle"))
{
}

EditedObject::EditedObject(ScrollbarStyle &style)
    : EditedObject(&style, QStringLiteral("ScrollbarStyle"))
{
}

EditedObject::EditedObject(IntroPage &page)
    : EditedObject(&page, QStringLiteral("IntroPage"))
{
}

EditedObject::EditedObject(ReservedArea &area)
    : EditedObject(&area, QStringLiteral("ReservedArea"))
{
}

// The one path that sets a box owner, since a BoxStyle pointer alone doesn't tell which page
// object it belongs to.
EditedObject EditedObject::BoxOf(PageObject &object)
{
    return EditedObject(object.Aspect(), QStringLiteral("BoxStyle"), &object);
}

// The number indexes the array directly, so both ends are checked first. A new kind needs its name
// at its own position there; an element left out at the end would be a null pointer.
QString EditedObject::PageObjectClassName(qint32 objType)
{
    if (objType < 0 || objType >= ObjKind::Count)
        return QString();
    return QString::fromLatin1(pageObjectClasses[static_cast<std::size_t>(objType)]);
}
