/*
 * Checks the desktop layer against real Qt widgets: the message box with its Spanish labels, and
 * the application-wide wait cursor. The translations are installed once, before the cases run. The
 * message box case runs once per row of its table; since show() returns only when the box has been
 * answered, a timer started beforehand reads the box and answers it, leaving what it saw in local
 * variables that are compared afterwards.
 */
#include "desktop/desktop.h"
#include "desktop/message_boxes.h"
#include "desktop/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace tarbo;

// The desktop's own message boxes and pointer, as the windows use them.
class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void messageBoxShowsWhatItIsAskedInSpanish_data();
    void messageBoxShowsWhatItIsAskedInSpanish();
    void hourglassIsAStateNotAStack();
};

void PlatformTest::initTestCase()
{
    QVERIFY(installSpanishTranslations(*QCoreApplication::instance()));
}

void PlatformTest::messageBoxShowsWhatItIsAskedInSpanish_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("press"); // a QMessageBox::StandardButton; none: the box is closed
    QTest::addColumn<MessageAnswer>("answer");

    const Message information{"No tiene ninguna Edición Corporativa instalada en el ordenador.",
                              "TARBO Ed. Corporativas", MessageIcon::Information, MessageButtons::Ok};
    const Message question{"¿Realmente desea salir de TARBO?", "SALIR", MessageIcon::None, MessageButtons::OkCancel};
    const int ok = QMessageBox::Ok, cancel = QMessageBox::Cancel, closed = QMessageBox::NoButton;
    QTest::newRow("information, OK") << information << QStringList{"Aceptar"} << ok << MessageAnswer::Ok;
    QTest::newRow("question, OK") << question << QStringList{"Aceptar", "Cancelar"} << ok << MessageAnswer::Ok;
    QTest::newRow("question, Cancel") << question << QStringList{"Aceptar", "Cancelar"} << cancel
                                      << MessageAnswer::Cancel;
    // Closing the box counts as Cancel. NoButton matches no button of the box, so box->button()
    // gives null and the answerer calls reject().
    QTest::newRow("question, closed") << question << QStringList{"Aceptar", "Cancelar"} << closed
                                      << MessageAnswer::Cancel;
}

void PlatformTest::messageBoxShowsWhatItIsAskedInSpanish()
{
    QFETCH(Message, message);
    QFETCH(QStringList, buttons);
    QFETCH(int, press);
    QFETCH(MessageAnswer, answer);

    QStringList shownButtons;
    QString shownTitle, shownText, shownIconName;
    // Starts as an icon no row expects, so a box that was never read fails the comparison.
    QMessageBox::Icon shownIcon = QMessageBox::Critical;
    // Answers as the user would, once the box is on screen.
    QTimer answerer;
    // Runs inside show()'s event loop; the captured locals outlive it because show() returns
    // before they go out of scope.
    connect(&answerer, &QTimer::timeout, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            box = box ? box : qobject_cast<QMessageBox*>(window->isVisible() ? window : nullptr);
        // Not on screen yet: the timer repeats, so the next tick looks again.
        if (!box)
            return;
        // Stopped before answering, so that no later tick reads or answers a second time.
        answerer.stop();
        shownTitle = box->windowTitle();
        shownText = box->text();
        shownIcon = box->icon();
        // A screen reader meets the icon too.
        if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")); icon && icon->isVisible())
            shownIconName = icon->accessibleName();
        // The label may carry a keyboard mnemonic: "&Cancelar" is compared as "Cancelar".
        for (QAbstractButton* button : box->buttons())
            shownButtons << button->text().remove('&');
        if (QAbstractButton* button = box->button(QMessageBox::StandardButton(press)))
            button->click();
        else
            box->reject(); // closed without a choice
    });
    // Has to come before show(), which does not return until the box is answered.
    answerer.start(10);

    QtMessageBoxes boxes;
    QCOMPARE(boxes.show(nullptr, message), answer);
    QCOMPARE(shownTitle, message.title);
    QCOMPARE(shownText, message.text);
    QCOMPARE(shownIcon, message.icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon);
    QCOMPARE(shownIconName, message.icon == MessageIcon::Information ? QStringLiteral("Información") : QString());
    // The order of the buttons depends on the platform's layout; sorted, they match the
    // alphabetical lists of the table.
    shownButtons.sort();
    QCOMPARE(shownButtons, buttons);
}

void PlatformTest::hourglassIsAStateNotAStack()
{
    QtMousePointer pointer;
    pointer.setHourglass();
    // Qt stacks override cursors. Were each call to push one, the single setDefault() below would
    // leave an hourglass behind.
    pointer.setHourglass();
    QVERIFY(pointer.isHourglass());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    pointer.setDefault();
    QVERIFY(!pointer.isHourglass());
    QVERIFY(!QApplication::overrideCursor());
    pointer.setDefault(); // already the default: nothing to undo
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(PlatformTest)
#include "test_platform.moc"
