/*
 * Settles the questions raised during a load by selecting one of the continuations that each
 * request carries. The password answer is tried first, then the lock answer; a true result ends
 * the matter, and what both decline goes to the office's handler. The answered flags are never
 * reset, so a second load through the same object would have its password question refused.
 */
#include "office/workbooks/load_answerer.h"

#include "office/public/uno_border.h"

#include <com/sun/star/document/OwnLockOnDocumentRequest.hpp>
#include <com/sun/star/task/DocumentMSPasswordRequest2.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionDisapprove.hpp>
#include <com/sun/star/task/XInteractionPassword2.hpp>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;

namespace {

// Queries each continuation for the wanted interface; the result is empty when none has it, so
// callers test it before use.
template <typename Continuation>
Reference<Continuation> findContinuation(const Reference<task::XInteractionRequest>& request)
{
    for (const Reference<task::XInteractionContinuation>& each : request->getContinuations()) {
        Reference<Continuation> wanted(each, uno::UNO_QUERY);
        if (wanted.is())
            return wanted;
    }
    return {};
}

// An absent password becomes an empty text, since both passwords are set whichever one was asked
// for.
OUString textOf(const std::optional<QString>& password)
{
    return toOUString(password.value_or(QString()));
}

// A lock of the same user, which the office asks about when another machine
// or another profile left it: most often an office that died. Its
// "Disapprove" opens the workbook for editing anyway (its "Approve" opens it
// read-only).
bool passOverOwnLock(const Reference<task::XInteractionRequest>& request)
{
    document::OwnLockOnDocumentRequest lock;
    if (!(request->getRequest() >>= lock))
        return false;
    const Reference<task::XInteractionDisapprove> openAnyway = findContinuation<task::XInteractionDisapprove>(request);
    if (!openAnyway.is())
        return false;
    openAnyway->select();
    return true;
}

} // namespace

LoadAnswerer::LoadAnswerer(const WorkbookPasswords& passwords, Reference<task::XInteractionHandler> officeHandler)
    : passwords_(passwords), officeHandler_(std::move(officeHandler))
{
}

void LoadAnswerer::handle(const Reference<task::XInteractionRequest>& request)
{
    if (!answerPassword(request) && !passOverOwnLock(request))
        officeHandler_->handle(request);
}

bool LoadAnswerer::answerPassword(const Reference<task::XInteractionRequest>& request)
{
    task::DocumentMSPasswordRequest2 question;
    if (!(request->getRequest() >>= question))
        return false;
    const bool havePassword =
        question.IsRequestPasswordToModify ? passwords_.toModify.has_value() : passwords_.toOpen.has_value();
    if (!havePassword)
        return false;

    // A reference, so that setting it below marks only the kind asked: after an answer to open,
    // the first question to modify still gets its own.
    bool& answered = question.IsRequestPasswordToModify ? modifyAnswered_ : openAnswered_;
    const Reference<task::XInteractionPassword2> answer = findContinuation<task::XInteractionPassword2>(request);
    if (answered || question.Mode == task::PasswordRequestMode_PASSWORD_REENTER || !answer.is()) {
        refused_ = true;
        const Reference<task::XInteractionAbort> abort = findContinuation<task::XInteractionAbort>(request);
        if (abort.is())
            abort->select();
        // Handled even without an abort continuation: returning false would pass the question on
        // to the office's dialog.
        return true;
    }
    answered = true;
    answer->setPassword(textOf(passwords_.toOpen));
    answer->setPasswordToModify(textOf(passwords_.toModify));
    answer->select();
    return true;
}

} // namespace tarbo::office
