/*
 * Stores, edits and copies one slide, passing its link's share of each task to the link itself.
 * The read and write methods must keep the same field order, since the record is read back in
 * sequence.
 */
#include "SlideItem.h"

#include "BuildContext.h"
#include "ProjectFileCollector.h"
#include "ProjectString.h"
#include "SlideDialog.h"

void SlideItem::PutInFile(ByteWriter &file) const
{
    PutString(file, m_fileName);
    PutString(file, m_description);
    m_link.PutInFile(file);
}

void SlideItem::GetFromFile(ByteReader &file)
{
    GetString(file, m_fileName);
    GetString(file, m_description);
    m_link.GetFromFile(file);
}

void SlideItem::GetFromFile_v3(ByteReader &file)
{
    GetString(file, m_fileName);
}

void SlideItem::CopyProperties(const SlideItem &source)
{
    m_fileName = source.m_fileName;
    m_description = source.m_description;
    m_link.CopyProperties(source.m_link);
}

bool SlideItem::ShowDialog(QWidget *, Site &site)
{
    const std::unique_ptr<SlideDialog> dialog = SlideDialog::load();
    SlideDialog::Controls controls{m_description, m_link.GetDescription()};
    dialog->SetLink(m_link);
    dialog->setSite(site);
    // A tag that is not a number converts to 0 and so counts as a cancel; the slide is written to
    // only after this test.
    if (dialog->showModal(controls).toInt() != 1)
        return false;
    m_description = controls.txtDescr;
    dialog->GetLink(m_link);
    return true;
}

void SlideItem::ClaimWebNames(BuildContext &context) const
{
    if (!m_fileName.isEmpty())
        context.webNameFor(m_fileName);
    m_link.ClaimWebNames(context);
}

void SlideItem::GroupFile(ProjectFileCollector &collector)
{
    // The path Collect returns replaces the slide's own, so later saves refer to the collected
    // picture.
    m_fileName = collector.Collect(m_fileName);
    collector.Collect(m_link);
}
