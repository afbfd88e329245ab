#pragma once

#include <QString>
#include <variant>

class BoxStyle;
class IntroPage;
class LinkStyle;
class MenuButtonStyle;
class MenuLevelStyle;
class PageObject;
class PageTransition;
class ReservedArea;
class ScrollbarStyle;
class SubMenuStyle;
class TitleBarStyle;

// The model object a hosted editor is opened on, with the name of its class,
// by which the host picks the editor (EditorTable).  The editor fills its
// working copy from the object and, on Ok, writes the copy back into the same
// object.  Not owned: the object belongs to the open site.
//
// A page object goes by the name of its kind ("TextObject" ... "FormObject");
// a box style is opened as the box of a page object, which Ok marks for a new
// build when the box's width changes.
class EditedObject
{
public:
    explicit EditedObject(PageObject &object);
    explicit EditedObject(PageTransition &effect);
    explicit EditedObject(MenuButtonStyle &style);
    explicit EditedObject(MenuLevelStyle &style);
    explicit EditedObject(SubMenuStyle &style);
    explicit EditedObject(::LinkStyle &style);
    explicit EditedObject(TitleBarStyle &style);
    explicit EditedObject(ScrollbarStyle &style);
    explicit EditedObject(IntroPage &page);
    explicit EditedObject(ReservedArea &area);
    // The box style of a page object.
    static EditedObject BoxOf(PageObject &object);

    // The class name the editor table knows it by; "" for a page object of a
    // kind the program does not know.
    const QString &ClassName() const { return m_className; }
    // The object as Model; nullptr when it is of another class.
    template <typename Model>
    Model *as() const
    {
        Model *const *held = std::get_if<Model *>(&m_target);
        return held ? *held : nullptr;
    }
    // The page object whose box this is; nullptr for anything but a box.
    PageObject *BoxOwner() const { return m_boxOwner; }

    // The class names of the page objects' kinds, by ObjType; "" for another
    // number.
    static QString PageObjectClassName(qint32 objType);

private:
    using Target = std::variant<PageObject *, BoxStyle *, PageTransition *, MenuButtonStyle *, MenuLevelStyle *,
                                SubMenuStyle *, ::LinkStyle *, TitleBarStyle *, ScrollbarStyle *, IntroPage *,
                                ReservedArea *>;
    EditedObject(Target target, QString className, PageObject *boxOwner = nullptr);

    Target m_target;
    QString m_className;
    PageObject *m_boxOwner = nullptr;
};
