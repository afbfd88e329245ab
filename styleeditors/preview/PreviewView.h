#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

// The view in which the editors preview a page: it reads a page file and
// draws it as the visitors' browser lays it out (the site measurer's layout
// engine and the pinned fonts), with ":hover" following the mouse.  A page
// may come only from the process's preview folder (PreviewFolder) or from
// the program's data, and reads pictures and style sheets only from there:
// nothing else on disk or on the network is loaded, no script runs and no
// link is followed.  Anything else, and a page that cannot be read, shows
// an error page instead.
class PreviewView : public QWidget
{
    Q_OBJECT
public:
    // How a page came to be shown: opened, or read again from its file.
    enum class Load { Navigate, Refresh };

    explicit PreviewView(QWidget *parent = nullptr);
    ~PreviewView() override;

    // Opens the page file at path and draws it.
    void Navigate(const QString &path);
    // Reads the page shown again from its file; nothing while none is shown.
    void Refresh();

    // Writes pageText as the preview page (PreviewFolder::PageName()) of
    // the process's preview folder, then opens it (Load::Navigate) or reads
    // it again (Load::Refresh).  A page that cannot be written shows the
    // error page, never the page written before.
    void showPage(const QString &pageText, Load how);

    // Shows the error page, telling why there is no preview.
    void showError(const QString &reason);

    // The page file shown; "" while the error page or nothing is shown.
    QString location() const;
    bool showsError() const;
    // What the view shows now, as drawn.
    QImage rendered() const;

signals:
    // A page was read and drawn (not the error page).
    void pageShown(PreviewView::Load how);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Engine;

    bool load(const QString &path, Load how);
    void showDocument(const QString &html, const QString &folder);
    void layOut();
    void redraw();
    void followCursor();

    std::unique_ptr<Engine> m_engine;
    QString m_location;
    bool m_error = false;
    QImage m_frame;
};
