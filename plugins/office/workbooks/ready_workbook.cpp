/*
 * Keeps at most one hidden workbook loaded ahead and hands it to whoever opens that file. A
 * preparing thread marks the file as loading, loads it without holding the mutex, then publishes
 * the result and wakes those waiting to take it. The mutex guards the shared fields only, so slow
 * calls to the office hold nobody up. Once dropped, the object keeps no further workbook.
 */
#include "office/workbooks/ready_workbook.h"

#include "office/office_log.h"

#include <com/sun/star/uno/Exception.hpp>

#include <utility>

namespace tarbo::office {

void ReadyWorkbook::prepare(OfficeSession& session, const QString& file, const WorkbookPasswords& passwords)
{
    std::optional<HiddenWorkbook> replaced;
    {
        const std::lock_guard lock(mutex_);
        // A ready workbook that was closed meanwhile does not count and is loaded anew.
        if (dropped_ || (ready_ && ready_->workbook.file == file && !ready_->workbook.watch->closed()))
            return;
        // Emptying the slot and naming the file under one lock leaves no moment in which a taker
        // finds neither a workbook nor a load to wait for.
        replaced = std::exchange(ready_, std::nullopt);
        loading_ = file;
    }
    if (replaced)
        qCDebug(officeLog) << "closing the ready workbook" << replaced->workbook.file << "for" << file;
    close(replaced);
    std::optional<HiddenWorkbook> loaded;
    try {
        // The office's recovery, answered first, may bring the workbook back.
        session.waitWhileOfficeAwaitsUser();
        if (!session.openDocument(file).is()) {
            loaded = loadHidden(session, file, passwords);
            qCDebug(officeLog) << "made" << file << "ready";
        } else {
            qCDebug(officeLog) << file << "is open in the office already: none made ready";
        }
    } catch (const SpreadsheetError& error) {
        qCDebug(officeLog).noquote() << "could not make" << file << "ready, left to its opening:" << error.message();
    }
    bool dropped = false;
    {
        const std::lock_guard lock(mutex_);
        // Cleared after a failed load too, or a taker of this file would wait on. Reading dropped_
        // under the same lock settles who closes the workbook: drop, if it finds it in ready_, or
        // this call.
        loading_.clear();
        dropped = dropped_;
        if (!dropped)
            ready_ = loaded;
    }
    loaded_.notify_all();
    if (dropped && loaded) {
        qCDebug(officeLog) << "dropped the ready workbook" << file << "as the program leaves";
        close(loaded);
    }
}

std::optional<HiddenWorkbook> ReadyWorkbook::take(const QString& file)
{
    std::unique_lock lock(mutex_);
    // Waits only for this very file; a load of another one lets the caller go on at once.
    loaded_.wait(lock, [&] { return loading_ != file; });
    if (!ready_ || ready_->workbook.file != file || ready_->workbook.watch->closed())
        return std::nullopt;
    qCDebug(officeLog) << "opening the ready workbook" << file;
    return std::exchange(ready_, std::nullopt);
}

void ReadyWorkbook::drop()
{
    std::optional<HiddenWorkbook> dropped;
    {
        const std::lock_guard lock(mutex_);
        dropped_ = true;
        dropped = std::exchange(ready_, std::nullopt);
    }
    if (dropped)
        qCDebug(officeLog) << "dropped the ready workbook" << dropped->workbook.file << "as the program leaves";
    close(dropped);
}

void ReadyWorkbook::tellWhenShownGoes(std::function<void()> gone)
{
    const std::lock_guard lock(mutex_);
    shownGone_ = std::move(gone);
}

std::function<void()> ReadyWorkbook::whenShownGoes()
{
    const std::lock_guard lock(mutex_);
    // Returns a copy, so the caller runs it without holding the mutex.
    return shownGone_;
}

void ReadyWorkbook::close(const std::optional<HiddenWorkbook>& workbook)
{
    if (!workbook || workbook->workbook.watch->closed())
        return;
    try {
        closeWorkbook(workbook->workbook);
    } catch (const css::uno::Exception&) {
    }
}

} // namespace tarbo::office
