#pragma once

#include "widgets/window_parts.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>

class QWidget;

// What the window tests check alike.
namespace tarbo::test {

// How a label of a window looks. A place with no size stands for a label
// that keeps its top left corner and takes the size of its text.
struct ExpectedLabel {
    QString name;
    QRect place;
    QString text;
    qreal points = 0;
    int style = font::Regular;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft; // across; every label's text starts at the top
    bool wordWrap = false;
    QString family = QStringLiteral("Arial"); // empty: the window's own font
    Qt::CursorShape cursor = Qt::ArrowCursor;
};

// The test data: one row a label, tagged with its name, in a column "label".
void labelTable(const QList<ExpectedLabel>& labels);

// Finds the label in the window by its name and compares what it shows with
// what is expected. The label is transparent on the window's ground, and a
// label that breaks its text into lines has room for all of them.
void verifyLabel(const QWidget* window, const ExpectedLabel& expected);

// The label of the current row of a labelTable, in a window built afresh.
template <typename Fixture>
void verifyLabelOfRow()
{
    QFETCH(ExpectedLabel, label);
    Fixture fixture;
    verifyLabel(fixture.window, label);
}

// The test data for a window built without the installation's pictures:
// a column "pictures", the files missing or empty.
void spoiledPicturesTable();

// The test data for a window centred at its load: columns "screen", the
// screen's size, and "position", where the window's top left corner goes.
void centringColumns();

// The window built for the current row's screen stands at the row's
// position, with the size it has on any screen.
template <typename Fixture>
void verifyCentringOfRow(QSize windowSize)
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, position);
    Fixture fixture({.screen = screen});
    QCOMPARE(fixture.window->pos(), position);
    QCOMPARE(fixture.window->size(), windowSize); // moved, not resized
}

// A window with a fixed single border: a title bar with a close box and no
// minimise or maximise button, and a size the user cannot change.
void verifyFixedSingleBorder(const QWidget* window);

} // namespace tarbo::test

Q_DECLARE_METATYPE(tarbo::test::ExpectedLabel)
