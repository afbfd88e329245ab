#pragma once

#include "HostedEditor.h"

#include <memory>

class NumberBar;
class PageTransition;
class PreviewView;
class QLineEdit;
class QListWidget;
class TransitionPlayer;

// The editor of the transition a page plays when the browser enters it
// (the page's Effect), opened from the page grid: the list of the 26
// transitions, the duration in seconds with a decimal comma, and a preview
// that plays the chosen transition between the two sample pictures, taking
// turns, each time an entry of the list is chosen.  Changing the duration
// alone plays nothing; the next choice plays with it.
class PageTransitionEditor : public HostedEditor
{
    Q_OBJECT
public:
    explicit PageTransitionEditor(QWidget *parent = nullptr);
    ~PageTransitionEditor() override;

    void SetData(const EditedObject &object) override;
    void GetData(const EditedObject &object) override;

    // The entries of the list, by transition index.
    static QStringList Entries();

private:
    void ShowPreview();
    void durationLeft();

    std::unique_ptr<PageTransition> m_copy;
    // The sample picture of the last preview (0 or 1); flipped before each.
    int m_picture = 0;
    // The entry current when the mouse last went down on the list: a click
    // on it plays it again.
    int m_rowBeforePress = -1;

    QListWidget *m_list;
    QLineEdit *m_duration;
    NumberBar *m_durationBar;
    PreviewView *m_preview;
    TransitionPlayer *m_player;
};
