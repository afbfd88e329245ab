#pragma once

#include "PictureRoutines.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ImagingView;
class PictureItems;
class PictureListModel;
class QLabel;
class QTreeView;
class QWidget;
class QxButton;

// The list panel the slide-show and gallery editors share ("Elenco"): the
// pictures of the working copy in a list (PictureListModel) with the
// buttons "Aggiungi...", "Rimuovi", "Sposta sopra", "Sposta sotto" and
// "Proprietà...", and the chosen picture's preview in the frame
// "Anteprima".
//
//   Aggiungi...   the file chooser with several files at once; the chosen
//                 paths are taken as the chooser gives them, one by one (a
//                 name may hold any character).  A file that cannot be read
//                 as a picture is not added: one message names each such
//                 file and says why, as the image editor does.
//   Proprietà...  (or a double click on an entry) the editor's own item
//                 dialog, through the action the editor gives; the entry's
//                 text follows what it changed.
//   Delete        removes the chosen picture, only while the list has the
//                 focus; in any other box the key does what it does there.
//
// After every change the chosen entry is treated as clicked: the buttons
// follow it and the preview shows its picture, fitted into the frame,
// never enlarged.  The preview loads a picture only when it is another one
// than it shows; a file that cannot be shown leaves the preview hidden (its
// failure goes to the error log) and keeps its entry.
class PictureListPanel : public QObject
{
    Q_OBJECT
public:
    // The controls go on panel; the preview's frame stands at frameTwips
    // (twips of the editor, as the panel covers it).
    PictureListPanel(QWidget &panel, const QRect &frameTwips, QObject *parent = nullptr);
    ~PictureListPanel() override;

    // Fills the list from items and chooses the first entry [FillItemList].
    void setItems(std::unique_ptr<PictureItems> items);
    // What "Proprietà..." does for the item at row; true when it changed it.
    void setPropertiesAction(std::function<bool(int row)> action) { m_properties = std::move(action); }

    // The buttons' actions.
    void AddPictures();
    void RemovePicture();
    void MoveUp();
    void MoveDown();
    void Properties();

    int SelectedRow() const;
    // Chooses row (-1: none) and treats it as clicked.
    void selectRow(int row);
    int count() const;

    // Shows file in the preview [ShowItemPreview]; "" empties it.
    void ShowItemPreview(const QString &file);
    // The file the preview shows; "" for none.
    const QString &shownFile() const { return m_shown; }

    PictureListModel &model() const { return *m_model; }
    QTreeView &list() const { return *m_list; }
    QxButton &addButton() const { return *m_add; }
    QxButton &removeButton() const { return *m_remove; }
    QxButton &upButton() const { return *m_up; }
    QxButton &downButton() const { return *m_down; }
    QxButton &settingsButton() const { return *m_settings; }
    ImagingView &preview() const { return *m_preview; }
    const QRect &frameTwips() const { return m_frame; }

    // The text of the file chooser's title and of its filter.
    static constexpr int ChooseTitleText = 3008;
    static constexpr int PictureFilesText = 3009;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The paths that can be read as pictures; the others are named in a
    // message that says why.  Each file is read once: the list's small
    // picture of it comes from that reading, and so does the preview of the
    // last of them, the one chosen afterwards.
    QStringList ReadablePictures(const QStringList &paths);
    // Keeps read, the reading of the file at path, for the preview that
    // shows it next, and gives the list its small picture from it.
    void readAhead(const QString &path, PictureFileRead read);
    void readAhead(const QString &path);
    // The chosen entry is treated as clicked [lvwList_ItemClick].
    void itemClicked();
    void setButtons();

    QRect m_frame;
    PictureListModel *m_model;
    QTreeView *m_list;
    QxButton *m_add;
    QxButton *m_remove;
    QxButton *m_up;
    QxButton *m_down;
    QxButton *m_settings;
    ImagingView *m_preview;
    QString m_shown;
    // The file read ahead of its preview and its reading, until the preview
    // shows a file.
    QString m_readAheadFile;
    PictureFileRead m_readAhead;
    std::function<bool(int row)> m_properties;
};
