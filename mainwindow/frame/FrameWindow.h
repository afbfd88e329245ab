#pragma once

#include "FrameControls.h"
#include "PanelNumber.h"

#include <QMap>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <array>

class FrameCommands;
class QLabel;
class QxButton;
class QxButtonArray;

// The program's one top-level window: a frameless window cut to a rounded
// rectangle, with four bars around its client area.  The top bar carries the
// logo (a link to the maker's web site), Aiuto, Salva and Prova with their
// menu arrows, minimise and close; the left bar the five section buttons; the
// bottom bar Indietro, Avanti and Esci, or Ok and Annulla while an editor is
// hosted.  The client area holds the main form or the hosted editor.
//
// The frame holds no data: every button forwards to the main form
// (FrameCommands), and the main form sets the buttons (FrameControls).  The
// bars move the window when pressed with any mouse button.
class FrameWindow : public QWidget, public FrameControls
{
    Q_OBJECT
public:
    enum class Bar { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    enum class Button { Help, Save, PopUpSave, Test, PopUpTest, Minimise, Close, Back, Next, Exit, Ok, Cancel };

    // Until the program has a web site of its own.
    static inline const QString MakerAddress = QStringLiteral("https://lumbra.example");
    static inline const QString Title = QStringLiteral("Vantrel Lumbra");

    explicit FrameWindow(QWidget *parent = nullptr);
    ~FrameWindow() override;

    // The main form that the buttons forward to (kept by the caller).
    void setCommands(FrameCommands *commands) { m_commands = commands; }

    // Loading the frame: centred on the screen and cut to its rounded shape;
    // nothing is shown yet.
    void Load();
    // The region the frame is cut to: a rectangle of size whose corners are
    // rounded with ellipses 25 pixels wide and high.
    static QRegion RoundedShape(const QSize &size);

    QWidget &clientArea() const { return *m_client; }
    QxButton &button(Button which) const { return *m_buttons.at(static_cast<int>(which)); }
    QxButton &sectionButton(Section section) const;
    QWidget &bar(Bar which) const { return *m_bars.at(static_cast<int>(which)); }
    QLabel &makerLink() const { return *m_makerLink; }
    bool isLocked() const { return m_locked; }

    // FrameControls
    void setSectionState(Section section, qint32 state) override;
    void setBackState(qint32 state) override;
    void setNextCaption(const QString &caption) override;
    void setSaveState(qint32 state) override;
    void setPopUpSaveState(qint32 state) override;
    void setTestState(qint32 state) override;
    void ShowPopupButtons(bool show) override;
    void AppLock(bool lock) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBars();
    void buildButtons();
    void buildSections();
    void connectButtons();
    void ShapeWindow();
    void runLocked(void (FrameCommands::*command)());
    void sectionClicked(int index);
    QPoint menuCorner(const QxButton &arrow) const;
    bool isBar(const QObject *object) const;

    FrameCommands *m_commands = nullptr;
    std::array<QWidget *, 4> m_bars{};
    QWidget *m_client = nullptr;
    QLabel *m_makerLink = nullptr;
    QWidget *m_outline = nullptr;
    std::array<QxButton *, 12> m_buttons{};
    std::array<QxButton *, SectionCount> m_sections{};
    QxButtonArray *m_sectionArray = nullptr;
    bool m_locked = false;
    // A move the platform would not make itself follows the mouse here.
    bool m_dragging = false;
    QPoint m_dragOffset;
};
