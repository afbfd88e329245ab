#pragma once

#include "GridTestObject.h"
#include "Page.h"
#include "PageGrid.h"
#include "PageGridCommands.h"
#include "ScriptedPrompter.h"

#include <QPointF>
#include <gtest/gtest.h>

// A page of rows by cols cells on a grid with its commands; counts the
// changes the grid reports.
class GridFixture : public ::testing::Test
{
protected:
    void SetUpGrid(qint16 rows, qint16 cols)
    {
        page.setKey(QStringLiteral("pg001"));
        page.setRows(rows);
        page.setCols(cols);
        grid.setCurrentPage(&page);
        grid.DrawPageGrid();
    }

    // An object already on the page (then drawn again).
    GridTestObject &AddObject(qint32 kind, const QString &key, int index, int hor = 1, int ver = 1,
                              bool filled = true)
    {
        auto object = std::make_unique<GridTestObject>(kind);
        object->setKey(key);
        object->setIndex(static_cast<qint16>(index));
        object->setHor(static_cast<qint16>(hor));
        object->setVer(static_cast<qint16>(ver));
        object->setFilled(filled);
        object->content = QStringLiteral("content of ") + key;
        object->setPage(&page);
        object->setReBuild(false);
        GridTestObject &added = *object;
        page.Objects().Add(std::move(object));
        grid.DrawPageGrid();
        return added;
    }

    GridTestObject &Object(const QString &key) { return static_cast<GridTestObject &>(page.Objects().Item(key)); }

    GridGeometry Geometry() const { return grid.Geometry(); }
    // Points of a cell: its middle, and near its edges and corners (inside
    // the sixth next to them).
    QPointF Centre(int row, int column) const
    {
        return {Geometry().CellCentreX(column), Geometry().CellCentreY(row)};
    }
    QPointF Near(int row, int column, int across, int down) const
    {
        const QPointF middle = Centre(row, column);
        return {middle.x() + across * (Geometry().ColWidth() / 2.0 - 30),
                middle.y() + down * (Geometry().RowHeight() / 2.0 - 30)};
    }
    // The spans of the drop target shown.
    QSize TargetSpan() const
    {
        return {Geometry().HorOf(grid.SelectionFrame()), Geometry().VerOf(grid.SelectionFrame())};
    }

    // A palette kind dragged to a point and released there.
    void DropKind(qint32 kind, const QPointF &at)
    {
        grid.PalettePress(kind);
        grid.GridMove(at.x(), at.y());
        (void)grid.GridRelease(at.x(), at.y(), Qt::LeftButton);
    }
    // The object of frame from (its picture's middle) dragged to a point.
    void DragFrame(int frame, const QPointF &to)
    {
        const QPointF from = GridGeometry::IconRect(grid.Frame(frame).rect).center();
        grid.GridMove(from.x(), from.y());
        grid.GridPress(from.x(), from.y(), Qt::LeftButton);
        grid.GridMove(to.x(), to.y());
        (void)grid.GridRelease(to.x(), to.y(), Qt::LeftButton);
    }
    void Click(const QPointF &at, Qt::MouseButton button = Qt::LeftButton)
    {
        grid.GridMove(at.x(), at.y());
        grid.GridPress(at.x(), at.y(), button);
        (void)grid.GridRelease(at.x(), at.y(), button);
    }

    QStringList Shown() const
    {
        QStringList texts;
        for (const Prompter::Message &message : prompter.shown())
            texts.append(message.text);
        return texts;
    }

    GridTestKinds kinds;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    Page page;
    int changes = 0;
    PageGrid grid{[this] { ++changes; }};
    PageGridCommands commands{grid, [this] { ++changes; }};
};
