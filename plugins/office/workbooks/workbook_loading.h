#pragma once

// Loading a workbook into the office, and closing it again. Internal to the
// office layer.

#include "office/connection/office_session.h"
#include "office/workbooks/load_answerer.h"
#include "spreadsheet/spreadsheet_link.h"

#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/util/XCloseListener.hpp>
#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

namespace tarbo::office {

// Learns that a workbook went away: the user closed its window, or the office
// closed the document.
class ClosingWatch : public cppu::WeakImplHelper1<css::util::XCloseListener> {
public:
    bool closed() const { return closed_; }
    // `gone` runs once the document is gone for good, on the thread that the
    // office tells it on (at once when it is gone already). It must return at
    // once, and call nothing of the office's.
    void callWhenGone(std::function<void()> gone);

    void SAL_CALL queryClosing(const css::lang::EventObject&, sal_Bool) override {}
    void SAL_CALL notifyClosing(const css::lang::EventObject&) override { closed_ = true; }
    void SAL_CALL disposing(const css::lang::EventObject&) override;

private:
    std::atomic<bool> closed_ = false;
    std::mutex goneMutex_;
    bool gone_ = false;
    std::function<void()> whenGone_;
};

// A workbook window of the office, as the program holds it.
struct OfficeWorkbook {
    QString file; // canonical path
    css::uno::Reference<css::frame::XFrame> frame;
    rtl::Reference<ClosingWatch> watch;
    bool adopted = false; // there before the program asked for it
};

// A workbook loaded hidden, as the office opens it: read-only when it has a
// password to modify. The answerer of the office's questions stays with it,
// for the question that making it editable puts.
struct HiddenWorkbook {
    OfficeWorkbook workbook;
    rtl::Reference<LoadAnswerer> answerer;
    bool editable;
};

// Loads `file` (a canonical path) hidden with the passwords, in a frame named
// as the program's and watched for its closing. Throws SpreadsheetError, with
// the reason, when the office does not load it.
HiddenWorkbook loadHidden(OfficeSession& session, const QString& file, const WorkbookPasswords& passwords);
// Makes it editable with its password to modify; one whose password is
// refused is closed, and throws SpreadsheetError. Still hidden, untitled.
OfficeWorkbook madeEditable(OfficeSession& session, const HiddenWorkbook& hidden);
// Both: the workbook ready to be titled and shown.
OfficeWorkbook loadWorkbook(OfficeSession& session, const QString& file, const WorkbookPasswords& passwords);

// Closes the workbook, with the office's own question to the user when it
// has unsaved changes; false when the user answered Cancel. Throws
// css::uno::Exception when the office fails.
bool closeWorkbook(const OfficeWorkbook& workbook);

} // namespace tarbo::office
