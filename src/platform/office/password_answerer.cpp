/*
 * Sorts each request the office raises by its type and by the password it wants, then hands it on,
 * answers it or aborts it. The answered flags persist between calls, so a repeated question is
 * recognised and one object suits one load only.
 */
#include "platform/office/password_answerer.h"

#include "platform/office/uno_support.h"

#include <com/sun/star/task/DocumentMSPasswordRequest2.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionPassword2.hpp>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;

namespace {

// Queries each offered continuation for the wanted interface; empty when none has it, so callers
// test is() first.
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

OUString textOf(const std::optional<QString>& password)
{
    return toOUString(password.value_or(QString()));
}

} // namespace

PasswordAnswerer::PasswordAnswerer(const WorkbookPasswords& passwords,
                                   Reference<task::XInteractionHandler> officeHandler)
    : passwords_(passwords), officeHandler_(std::move(officeHandler))
{
}

void PasswordAnswerer::handle(const Reference<task::XInteractionRequest>& request)
{
    task::DocumentMSPasswordRequest2 question;
    // On any other request type the extraction fails and question keeps its defaults, so
    // havePassword counts only together with isPasswordQuestion.
    const bool isPasswordQuestion = request->getRequest() >>= question;
    const bool havePassword = question.IsRequestPasswordToModify ? passwords_.toModify.has_value()
                                                                 : passwords_.toOpen.has_value();
    if (!isPasswordQuestion || !havePassword) {
        officeHandler_->handle(request);
        return;
    }

    // A reference, so that setting it below marks this kind alone: after an open question, a first
    // modify question is still answered.
    bool& answered = question.IsRequestPasswordToModify ? modifyAnswered_ : openAnswered_;
    const Reference<task::XInteractionPassword2> answer = findContinuation<task::XInteractionPassword2>(request);
    if (answered || question.Mode == task::PasswordRequestMode_PASSWORD_REENTER || !answer.is()) {
        refused_ = true;
        const Reference<task::XInteractionAbort> abort = findContinuation<task::XInteractionAbort>(request);
        if (abort.is())
            abort->select();
        return;
    }
    // Set before select(), so a second question of this kind is refused. Both passwords go along
    // whichever was asked, a missing one as empty text.
    answered = true;
    answer->setPassword(textOf(passwords_.toOpen));
    answer->setPasswordToModify(textOf(passwords_.toModify));
    answer->select();
}

} // namespace tarbo::office
