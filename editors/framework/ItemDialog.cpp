/*
 * Runs a modal dialog whose outcome is a string tag, which starts out as cancelled. Every way of
 * closing passes through done, but only confirm writes the Ok tag, just before it accepts, so done
 * has to mark nothing but rejections. showModal returns the tag once the prompter comes back,
 * while the dialog and its controls still exist to be read.
 */
#include "ItemDialog.h"

#include "HelpWindow.h"
#include "NumberBox.h"
#include "Prompter.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QKeyEvent>
#include <QPushButton>

ItemDialog::ItemDialog(const QString &caption, int helpTopic, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_helpTopic(helpTopic)
    , m_ok(new QPushButton(QStringLiteral("&Ok"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(caption);
    setFont(WindowFont());
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel->setObjectName(QStringLiteral("cmdKO"));
    m_ok->setDefault(true);
    // Qt lets a focused auto-default button take over as the default; with this off, Enter presses
    // Ok even while Annulla has the focus.
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &ItemDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString ItemDialog::showModal()
{
    CenterForm(*this);
    Prompter::current().showModal(*this);
    return m_tag;
}

bool ItemDialog::AcceptOk()
{
    return true;
}

void ItemDialog::confirm()
{
    // A number typed just before Enter counts, as if its box had been left.
    for (NumberBox *each : findChildren<NumberBox *>())
        each->commitTypedText();
    // A refusal leaves the dialog open and the tag unchanged; the numbers committed above stay
    // committed, so AcceptOk can check them through value().
    if (!AcceptOk())
        return;
    m_tag = TagOk;
    accept();
}

void ItemDialog::done(int result)
{
    // Annulla, Esc and the close button all end here with Rejected.
    if (result != QDialog::Accepted)
        m_tag = TagCancel;
    QDialog::done(result);
}

void ItemDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp(m_helpTopic);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ItemDialog::setClientSize(const QSize &twips)
{
    setFixedSize(TwipsToPixel(twips));
}

void ItemDialog::placeButtons(const QRect &okTwips, const QRect &cancelTwips)
{
    place(*m_ok, okTwips);
    place(*m_cancel, cancelTwips);
}

void ItemDialog::drawBackground(const QRect &twips)
{
    DrawRaisedFrame(*this, twips);
}

void ItemDialog::place(QWidget &child, const QRect &twips)
{
    child.setGeometry(TwipsToPixels(twips));
}
