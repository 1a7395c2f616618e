#pragma once

// Answers the office's password questions while one workbook loads.

#include "platform/spreadsheet_link.h"

#include <com/sun/star/task/XInteractionHandler.hpp>
#include <cppuhelper/implbase1.hxx>

#include <atomic>

namespace tarbo::office {

// Each kind of password question (to open, to modify) is answered once with
// the program's password; asking again means the password was wrong, and the
// question is refused so that no dialog is left waiting. Every other
// question goes to the office's own dialogs, as do password questions when
// the program has no password.
class PasswordAnswerer : public cppu::WeakImplHelper1<css::task::XInteractionHandler> {
public:
    PasswordAnswerer(const WorkbookPasswords& passwords,
                     css::uno::Reference<css::task::XInteractionHandler> officeHandler);

    void SAL_CALL handle(const css::uno::Reference<css::task::XInteractionRequest>& request) override;

    // True once a password question was refused.
    bool refusedPassword() const { return refused_; }

private:
    WorkbookPasswords passwords_;
    css::uno::Reference<css::task::XInteractionHandler> officeHandler_;
    bool openAnswered_ = false;
    bool modifyAnswered_ = false;
    std::atomic<bool> refused_ = false;
};

} // namespace tarbo::office
