#pragma once

// Answers the office's questions while one workbook loads.

#include "spreadsheet/spreadsheet_link.h"

#include <com/sun/star/task/XInteractionHandler.hpp>
#include <cppuhelper/implbase1.hxx>

#include <atomic>

namespace tarbo::office {

// Each kind of password question (to open, to modify) is answered once with
// the program's password; asking again means the password was wrong, and the
// question is refused so that no dialog is left waiting. A lock left beside
// the workbook by the same user (an office that died) is passed over. Every
// other question goes to the office's own dialogs, among them a lock held by
// someone else and the password questions when the program has no password.
class LoadAnswerer : public cppu::WeakImplHelper1<css::task::XInteractionHandler> {
public:
    LoadAnswerer(const WorkbookPasswords& passwords, css::uno::Reference<css::task::XInteractionHandler> officeHandler);

    void SAL_CALL handle(const css::uno::Reference<css::task::XInteractionRequest>& request) override;

    // True once a password question was refused.
    bool refusedPassword() const { return refused_; }

private:
    bool answerPassword(const css::uno::Reference<css::task::XInteractionRequest>& request);

    WorkbookPasswords passwords_;
    css::uno::Reference<css::task::XInteractionHandler> officeHandler_;
    bool openAnswered_ = false;
    bool modifyAnswered_ = false;
    std::atomic<bool> refused_ = false;
};

} // namespace tarbo::office
