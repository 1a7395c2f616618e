// Writes the sample installation's workbooks into <source dir>/data/Excel:
// one per topic of the catalogue and the versions index, each protected with
// the installation's workbook password (read from data/tarbo.ini).
//
//   make_sample_workbooks <source dir>

#include "handbook/catalogue.h"
#include "handbook/descriptions.h"
#include "office/public/workbook_writer.h"
#include "workbooks/workbook_password.h"

#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace tarbo;

namespace {

const QString kSampleLine = QStringLiteral("Libro de muestra de la instalación de TARBO.");

// "1000-Unidades" is the topic's number, then its title.
QStringList numberAndTitle(const CatalogueEntry& topic)
{
    const QString caption = QString::fromUtf8(topic.caption);
    // Only the first dash splits, so any later dash stays in the title. Without a dash, indexOf()
    // gives -1 and both cells hold the whole caption.
    const qsizetype dash = caption.indexOf(u'-');
    return {caption.left(dash), caption.mid(dash + 1)};
}

QList<QStringList> topicRows(const CatalogueEntry& topic)
{
    QList<QStringList> rows{numberAndTitle(topic), {}};
    // A topic without a description becomes an empty string, which splits into one empty line, so
    // its sheet still has the heading, blank rows and the sample line.
    for (const QString& line :
         topicDescription(QString::fromUtf8(topic.key)).value_or(QString()).split(QString::fromUtf16(kBreak)))
        rows.append(QStringList{line});
    rows.append(QStringList());
    rows.append(QStringList{kSampleLine});
    return rows;
}

QList<QStringList> versionsIndexRows(const QList<const CatalogueEntry*>& topics)
{
    QList<QStringList> rows{
        {QStringLiteral("0000"), QStringLiteral("Índice de versiones")},
        {kSampleLine},
        {},
        {QStringLiteral("Número"), QStringLiteral("Tema"), QStringLiteral("Libro"), QStringLiteral("Versión")}};
    // Cells are appended in the order of the header row above: number, title, workbook, version.
    for (const CatalogueEntry* topic : topics)
        rows.append(numberAndTitle(*topic) << QString::fromUtf8(topic->workbook) << QStringLiteral("1.0"));
    return rows;
}

// The workbooks of the sample installation, into data/Excel/ of the source
// folder.
int writeSampleWorkbooks(const QString& source)
{
    const QDir data(source + QStringLiteral("/data"));
    const WorkbookPasswords passwords = readWorkbookPasswords(data.path());
    // Checked before the folder is made, so a run without a password leaves nothing behind.
    if (!passwords.toOpen) {
        std::fprintf(stderr, "no workbook password in %s/tarbo.ini\n", qPrintable(data.path()));
        return 1;
    }
    data.mkpath(QStringLiteral("Excel"));

    // These point at the catalogue's own entries, which must stay alive until the index is
    // written.
    QList<const CatalogueEntry*> topics;
    for (const CatalogueEntry& entry : catalogue()) {
        if (entry.isTopic())
            topics.append(&entry);
    }
    // The first failure ends the run with 1; workbooks written before it are not removed.
    try {
        office::ProtectedWorkbookWriter writer;
        const QString password = *passwords.toOpen;
        // mid(1) drops the first character of the path: filePath() returns an absolute path
        // unchanged, so a leading slash would take the file out of data/.
        for (const CatalogueEntry* topic : topics)
            writer.write(data.filePath(workbookPath(QString::fromUtf8(topic->workbook)).mid(1)), topicRows(*topic),
                         password);
        writer.write(data.filePath(workbookPath(QStringLiteral("0000INDI.xls")).mid(1)), versionsIndexRows(topics),
                     password);
    } catch (const SpreadsheetError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    // The one added is the index: 12 topics are reported as 13 workbooks.
    std::printf("%lld workbooks written into %s\n", static_cast<long long>(topics.size() + 1),
                qPrintable(data.filePath(QStringLiteral("Excel"))));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return bench::runOnFolder<QCoreApplication>(argc, argv, "make_sample_workbooks <source dir>", writeSampleWorkbooks);
}
