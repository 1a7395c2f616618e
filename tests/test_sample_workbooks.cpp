#include "handbook/catalogue.h"
#include "support/test_installation.h"

#include <QFile>
#include <QtTest>

using namespace tarbo;

// The installation's workbooks: one per topic and the versions index, all
// protected (their text is encrypted, so it never shows in the file).
class SampleWorkbooksTest : public QObject {
    Q_OBJECT

private slots:
    void everyWorkbookIsThereAndEncrypted_data();
    void everyWorkbookIsThereAndEncrypted();
};

void SampleWorkbooksTest::everyWorkbookIsThereAndEncrypted_data()
{
    QTest::addColumn<QString>("file");
    for (const CatalogueEntry& entry : catalogue()) {
        if (entry.isTopic())
            QTest::newRow(entry.workbook) << QString::fromUtf8(entry.workbook);
    }
    QTest::newRow("versions index") << QStringLiteral("0000INDI.xls");
}

void SampleWorkbooksTest::everyWorkbookIsThereAndEncrypted()
{
    QFETCH(QString, file);
    QFile workbook(QStringLiteral(TARBO_SOURCE_DIR "/data") + workbookPath(file));
    QVERIFY2(workbook.open(QIODevice::ReadOnly), qPrintable(workbook.fileName()));
    const QByteArray bytes = workbook.readAll();

    QVERIFY(bytes.startsWith("\xD0\xCF\x11\xE0")); // a compound document, as .xls files are
    const QString sampleLine = QStringLiteral("Libro de muestra");
    QVERIFY(!bytes.contains(sampleLine.toLatin1()));
    QVERIFY(!bytes.contains(QByteArray(reinterpret_cast<const char*>(sampleLine.utf16()), sampleLine.size() * 2)));
}

QTEST_GUILESS_MAIN(SampleWorkbooksTest)
#include "test_sample_workbooks.moc"
