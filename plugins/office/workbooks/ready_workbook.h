#pragma once

// The workbook the user is likely to open next, loaded beforehand. Internal
// to the office layer.

#include "office/workbooks/workbook_loading.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tarbo::office {

// One workbook at a time, loaded hidden before it is asked for, so that
// opening it then only makes it editable, titles and shows it. It waits
// read-only: an editable workbook's view takes part in the work of every
// load after it, the user's among them (seen with the office's GTK look: a
// load three times as long). It holds nothing of the user's: hidden, nobody
// can change it, and it is closed when another takes its place and when the
// program leaves. Safe to use from several threads.
class ReadyWorkbook {
public:
    // On a thread beside the program's calls: loads `file` (a canonical path)
    // unless it is the one ready or the office holds it already, and closes
    // the one ready before. A workbook the office does not load is left to
    // its opening, which tells why.
    void prepare(OfficeSession& session, const QString& file, const WorkbookPasswords& passwords);
    // The workbook ready from `file`, now the caller's; while it is being
    // loaded, once it is. Nothing when none is ready from that file.
    std::optional<HiddenWorkbook> take(const QString& file);
    // On leaving: closes the one ready, now or once it is loaded, and makes
    // no other ready.
    void drop();

    // What runs when a workbook the program showed is gone (the user closed
    // its window): the one ready may be wanted again.
    void tellWhenShownGoes(std::function<void()> gone);
    std::function<void()> whenShownGoes();

private:
    // Closes a workbook nobody sees; one the office lost meanwhile is gone already.
    static void close(const std::optional<HiddenWorkbook>& workbook);

    std::mutex mutex_;
    std::condition_variable loaded_;
    QString loading_; // the file being loaded now
    std::optional<HiddenWorkbook> ready_;
    bool dropped_ = false;
    std::function<void()> shownGone_;
};

} // namespace tarbo::office
