#pragma once

#include "LinkEditor.h"
#include "LinkFields.h"

#include <QDialog>
#include <array>

class ColorButton;
class NumberBar;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Inserimento collegamento": the modal window in which the user edits one
// link, the program's LinkEditor.  The "Azione" tab lists the ten kinds of
// link, each with its own panel of fields beside the list; the "Opzioni" tab
// holds the tool tip, which a caller without tool tips takes away.  Ok (the
// default button, so also Enter outside the description) stores the shown
// kind once its fields pass LinkFields::ValidateLink; Annulla, Esc and the
// close box store nothing.  F1 opens the link editor's help topic.
//
// The fields and their rules are LinkFields'; the window shows them and
// hands every edit to them.
class LinkEditorDialog : public QDialog, public LinkEditor
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 1500;
    static constexpr int FileDialogTitleText = 3012;
    static constexpr int AllFilesText = 3013;
    // The tool tip's colours before the caller fills them.
    static constexpr Colour LoadedColour = 0x808000;

    explicit LinkEditorDialog(QWidget *owner = nullptr);

    void setSite(Site &site) override;
    void SetLink(const Link &link) override;
    void GetLink(Link &link) override;
    ToolTipControls toolTipControls() const override;
    void setToolTipControls(const ToolTipControls &controls) override;
    void removeOptionsTab() override;
    QString showModal(QWidget *owner) override;

    // "1" after Ok; "2" when loaded and after Annulla, Esc or closing.
    const QString &Tag() const { return m_tag; }
    const LinkFields &fields() const { return m_fields; }

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActionTab();
    void buildOptionsTab();
    QWidget *newPanel(int kind, const QString &caption);
    void connectFields();
    // The shown kind's panel, its list entry, and its fields.
    void showKind(int kind);
    void showPanel();
    void showFields();
    void updatePopUpGroup();
    void choosePage();
    void chooseFile();
    void pickColour(ColorButton &button);
    void confirm();

    LinkFields m_fields;
    Site *m_site = nullptr;
    QString m_tag = QStringLiteral("2");

    QTabWidget *m_tabs;
    QWidget *m_actionTab;
    QWidget *m_optionsTab;
    QListWidget *m_kinds;
    std::array<QWidget *, LinkFields::LastKind> m_panels{};

    QLineEdit *m_pagePath = nullptr;
    QPushButton *m_choosePage = nullptr;
    QButtonGroup *m_pageWindow = nullptr;
    QLineEdit *m_filePath = nullptr;
    QPushButton *m_chooseFile = nullptr;
    QButtonGroup *m_fileWindow = nullptr;
    QLabel *m_popWidthLabel = nullptr;
    QLineEdit *m_popWidth = nullptr;
    NumberBar *m_popWidthBar = nullptr;
    QLabel *m_popHeightLabel = nullptr;
    QLineEdit *m_popHeight = nullptr;
    NumberBar *m_popHeightBar = nullptr;
    QCheckBox *m_popScroll = nullptr;
    QLineEdit *m_url = nullptr;
    QButtonGroup *m_urlWindow = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_favUrl = nullptr;
    QLineEdit *m_favTitle = nullptr;
    QLineEdit *m_alert = nullptr;
    QComboBox *m_slideShows = nullptr;
    QLineEdit *m_defaultPage = nullptr;

    QPlainTextEdit *m_description = nullptr;
    ColorButton *m_backColour = nullptr;
    ColorButton *m_textColour = nullptr;
    ColorButton *m_borderColour = nullptr;
    QCheckBox *m_fade = nullptr;
    QComboBox *m_textSize = nullptr;

    QPushButton *m_ok;
    QPushButton *m_cancel;
};
