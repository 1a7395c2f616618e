/*
 * Checks that readWorkbookPasswords takes one password from Contrasena under [Libros] in the
 * tarbo.ini of the folder it is given, and returns it as both toOpen and toModify. Each row of
 * settings text is written to a fresh temporary folder and read back from there. A folder without
 * the file and the sample installation are read the same way. Having no password means an optional
 * without a value, not an empty string.
 */
#include "support/test_installation.h"
#include "workbooks/workbook_password.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarbo;

class WorkbookPasswordTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheSettingsFileOfTheFolder_data();
    void readsTheSettingsFileOfTheFolder();
    void aMissingFileGivesNoPassword();
    void theSampleInstallationShipsOnePasswordForBoth();
};

void WorkbookPasswordTest::readsTheSettingsFileOfTheFolder_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("expected"); // empty: no password

    QTest::newRow("set") << QByteArray("[Libros]\nContrasena=clave-de-prueba\n") << "clave-de-prueba";
    // The expected text has lost its quotes but keeps the comma and the space after it, as one
    // string.
    QTest::newRow("quoted, with a comma") << QByteArray("[Libros]\nContrasena=\"uno, dos\"\n") << "uno, dos";
    // A reader that ignored groups could return "otra", which comes first, instead of "clave".
    QTest::newRow("among other settings")
        << QByteArray("[General]\nContrasena=otra\n[Libros]\nOtra=1\nContrasena=clave\n") << "clave";
    QTest::newRow("empty value") << QByteArray("[Libros]\nContrasena=\n") << "";
    QTest::newRow("in another group") << QByteArray("[General]\nContrasena=clave\n") << "";
    QTest::newRow("key of another letter case") << QByteArray("[Libros]\ncontrasena=clave\n") << "";
}

void WorkbookPasswordTest::readsTheSettingsFileOfTheFolder()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("tarbo.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    // Closing flushes the buffered text, so the reader, which opens the file by itself, finds all
    // of it.
    file.close();

    const WorkbookPasswords passwords = readWorkbookPasswords(folder.path());

    if (expected.isEmpty()) {
        QVERIFY(!passwords.toOpen.has_value());
        QVERIFY(!passwords.toModify.has_value());
    } else {
        QCOMPARE(passwords.toOpen, std::optional<QString>(expected));
        QCOMPARE(passwords.toModify, std::optional<QString>(expected));
    }
}

void WorkbookPasswordTest::aMissingFileGivesNoPassword()
{
    QTemporaryDir folder;
    const WorkbookPasswords passwords = readWorkbookPasswords(folder.path());
    QVERIFY(!passwords.toOpen.has_value());
    QVERIFY(!passwords.toModify.has_value());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("tarbo.ini")))); // reading never writes it
}

void WorkbookPasswordTest::theSampleInstallationShipsOnePasswordForBoth()
{
    const WorkbookPasswords passwords = readWorkbookPasswords(test::sampleInstallation());
    QVERIFY(passwords.toOpen.has_value());
    QVERIFY(!passwords.toOpen->isEmpty());
    // The password is not repeated here, so the sample's can change without touching this test.
    QCOMPARE(passwords.toModify, passwords.toOpen);
}

QTEST_GUILESS_MAIN(WorkbookPasswordTest)
#include "test_workbook_password.moc"
