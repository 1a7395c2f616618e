/*
 * Fills a workbook with rows and stores it with a password through an office session, which stays
 * in a member so that the destructor can ask it about open documents.
 */
#include "office/public/workbook_writer.h"

#include "office/connection/office_connector.h"
#include "office/workbooks/protected_workbook.h"

namespace tarbo::office {

ProtectedWorkbookWriter::ProtectedWorkbookWriter(const OfficeLaunch& launch)
    : connector_(std::make_unique<OfficeConnector>(launch))
{
}

// As a program that leaves; any document at all counts as the user's here.
ProtectedWorkbookWriter::~ProtectedWorkbookWriter()
{
    OfficeLife& life = connector_->life();
    const std::shared_ptr<OfficeProcess> started = life.beginLeaving();
    // A process that this run started but that has ended counts as no start: neither it nor the
    // session is passed on below.
    const bool ownStart = started && started->runs();
    const OfficeFacts facts{.occasion = OfficeFacts::Occasion::Leaving,
                            .startedBy = ownStart ? OfficeFacts::Starter::ThisRun : OfficeFacts::Starter::NoRun};
    // Reached before the office is asked about its documents, so that leaveWith already holds a
    // fate for an office that does not answer.
    const OfficeVerdict unanswered = officeVerdict(facts);
    life.leaveWith(ownStart ? started : nullptr, unanswered.fate,
                   QStringLiteral("should it not answer: ") + QString::fromLatin1(unanswered.why));
    settleLeaving(life, ownStart ? session_ : nullptr, facts,
                  [](const OfficeSession& asked) { return asked.holdsDocuments(); });
}

void ProtectedWorkbookWriter::write(const QString& path, const QList<QStringList>& rows, const QString& password)
{
    session_ = connector_->session();
    const ProtectedWorkbook workbook(*session_);
    workbook.fill(rows);
    workbook.store(path, password);
}

} // namespace tarbo::office
