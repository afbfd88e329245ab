#pragma once

#include "PanelWidget.h"
#include "SiteSettingsFields.h"

class QLineEdit;
class QPushButton;

// Panel 2: the site's general settings (title, author, e-mail, description,
// keywords, footer note, icon).  The typed boxes refuse the characters of
// markup and paths (the e-mail box also blanks and list separators) and
// those the project file cannot hold, typed or pasted; the icon is chosen
// with "..." and emptied with Backspace or Delete.
class SiteSettingsPanel : public PanelWidget
{
    Q_OBJECT
public:
    SiteSettingsPanel(PanelWizard &wizard, QWidget *parent);

    // The seven boxes from the site.
    void LoadSite(Site &site) override;
    // Focus to the title box.
    void EnterPanel() override;
    // The e-mail check (text 1005) and the fields into the site.
    bool StorePanel() override;

    SiteSettingsFields fields() const;
    QLineEdit &titleBox() const { return *m_title; }
    QLineEdit &authorBox() const { return *m_author; }
    QLineEdit &emailBox() const { return *m_email; }
    QLineEdit &descriptionBox() const { return *m_description; }
    QLineEdit &keywordsBox() const { return *m_keywords; }
    QLineEdit &noteBox() const { return *m_note; }
    QLineEdit &iconBox() const { return *m_icon; }
    QPushButton &iconButton() const { return *m_chooseIcon; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addRow(int row, const QString &label, const QString &name);
    void cmdIcon_Click();

    QLineEdit *m_title;
    QLineEdit *m_author;
    QLineEdit *m_email;
    QLineEdit *m_description;
    QLineEdit *m_keywords;
    QLineEdit *m_note;
    QLineEdit *m_icon;
    QPushButton *m_chooseIcon;
};
