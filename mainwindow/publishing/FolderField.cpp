/*
 * Puts a label, a box and a button on a panel at fixed places, and funnels typing and picking into
 * one callback. The panel is the parent of the controls and of this object, so they go when it
 * goes.
 */
#include "FolderField.h"

#include "CommonDialogs.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int TextChooseFolder = 3007;
// The characters a folder name cannot hold: < > * ? " | , ;
constexpr int FolderKeyMode = 2;

const QRect labelTwips(1860, 1530, 5520, 240);
const QRect boxTwips(1860, 1800, 5520, 300);
// Starts where the box ends: 1860 + 5520 = 7380.
const QRect buttonTwips(7380, 1800, 375, 300);

} // namespace

FolderField::FolderField(QWidget &panel, const QString &caption, const QString &name, std::function<void()> changed)
    : QObject(&panel)
    , m_box(new QLineEdit(&panel))
    , m_choose(new QPushButton(QStringLiteral("..."), &panel))
    , m_changed(std::move(changed))
{
    auto *label = new QLabel(caption, &panel);
    label->setGeometry(TwipsToPixels(labelTwips));
    label->setBuddy(m_box);
    m_box->setObjectName(QStringLiteral("txt") + name);
    m_box->setGeometry(TwipsToPixels(boxTwips));
    m_choose->setObjectName(QStringLiteral("cmd") + name);
    m_choose->setGeometry(TwipsToPixels(buttonTwips));
    m_choose->setToolTip(QStringLiteral("Scegli..."));
    FilterTypedKeys(*m_box, FolderKeyMode);
    // textEdited is sent for the user's edits, not for setText, so filling the box from code
    // reports nothing. The callback is called untested and must not be empty.
    connect(m_box, &QLineEdit::textEdited, this, [this] { m_changed(); });
    connect(m_choose, &QPushButton::clicked, this, &FolderField::choose);
}

void FolderField::choose()
{
    const QString folder = BrowseForFolder(GetResText(TextChooseFolder));
    if (folder.isEmpty())
        return;
    m_box->setText(folder);
    // Reported by hand, because setText does not send textEdited.
    m_changed();
}
