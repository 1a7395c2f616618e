#include "office/workbooks/warm_up.h"

#include "office/office_texts.h"
#include "office/public/recent_files.h"
#include "office/public/uno_border.h"
#include "office/uno/guarded.h"
#include "office/workbooks/protected_workbook.h"
#include "office/workbooks/workbook_loading.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace tarbo::office {

// The first spreadsheet loads the office's spreadsheet code, which the
// user's first workbook needs most; writing the workbook and loading it
// follow.
void warmUpOffice(const std::shared_ptr<OfficeSession>& session, const std::function<bool()>& wanted)
{
    if (wanted())
        return;
    session->waitWhileOfficeAwaitsUser();
    const QTemporaryDir folder(QDir::tempPath() + QLatin1Char('/') + QLatin1String(kWarmUpFolderPrefix)
                               + QStringLiteral("XXXXXX"));
    const QString file = folder.filePath(QLatin1String(kWarmUpFileName));
    // The .xls format keeps 15 characters of a password to modify.
    const QString password = QUuid::createUuid().toString(QUuid::Id128).left(15);
    const ProtectedWorkbook workbook(*session);
    if (wanted())
        return;
    workbook.store(file, password);
    if (wanted())
        return;
    const OfficeWorkbook loaded = loadWorkbook(*session, file, {password, password});
    guarded(texts::kNoAnswer, [&] { closeWorkbook(loaded); });
}

} // namespace tarbo::office
