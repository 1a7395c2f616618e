/*
 * Gives the window tests their shared data columns and the checks that compare a live window with
 * what is expected of it. A failed QCOMPARE or QVERIFY returns from the checking function at once,
 * so the checks after it are not reached.
 */
#include "support/window_checks.h"

#include "support/find_child.h"
#include "support/window_fixture.h"

#include <QLabel>
#include <QtTest>

namespace tarbo::test {

void labelTable(const QList<ExpectedLabel>& labels)
{
    // The column's name and type must agree with the QFETCH in verifyLabelOfRow.
    QTest::addColumn<ExpectedLabel>("label");
    for (const ExpectedLabel& label : labels)
        QTest::newRow(qPrintable(label.name)) << label;
}

void verifyLabel(const QWidget* window, const ExpectedLabel& expected)
{
    const auto* label = childNamed<QLabel>(window, expected.name);
    // A width or a height of zero or less is enough to count as empty; then just the corner is
    // pinned and the size is left to the text and font.
    if (expected.place.size().isEmpty()) {
        QCOMPARE(label->pos(), expected.place.topLeft());
        QCOMPARE(label->size(), label->sizeHint());
    } else {
        QCOMPARE(label->geometry(), expected.place);
    }
    QCOMPARE(label->text(), expected.text);

    if (expected.family.isEmpty())
        QCOMPARE(label->font(), window->font());
    else
        QCOMPARE(label->font().family(), expected.family);
    QCOMPARE(label->font().pointSizeF(), expected.points);
    // The style is a set of bits, so each one is masked out and turned into a bool before it is
    // compared.
    QCOMPARE(label->font().bold(), bool(expected.style & font::Bold));
    QCOMPARE(label->font().italic(), bool(expected.style & font::Italic));
    QCOMPARE(label->palette().color(QPalette::WindowText), expected.colour);

    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, expected.alignment);
    QVERIFY(label->alignment() & Qt::AlignTop);
    QCOMPARE(label->wordWrap(), expected.wordWrap);
    // The height that wrapped text needs depends on the width: if it takes 45 pixels at the
    // label's width, a label 40 high fails.
    if (expected.wordWrap)
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
    QVERIFY(!label->autoFillBackground()); // transparent on the window's ground
    QCOMPARE(label->cursor().shape(), expected.cursor);
}

void spoiledPicturesTable()
{
    QTest::addColumn<Pictures>("pictures");
    QTest::newRow("files missing") << Pictures::Missing;
    QTest::newRow("files empty") << Pictures::Empty;
}

void centringColumns()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("position");
}

void verifyFixedSingleBorder(const QWidget* window)
{
    QVERIFY(window->isWindow());
    // Equal minimum and maximum sizes leave the user no other size to drag the window to.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
}

} // namespace tarbo::test
