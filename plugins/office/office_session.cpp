/*
 * Works with a running office over a UNO connection: asks whether it still answers, looks through
 * its open documents and ends it. The constructor gets the desktop from the component context, and
 * the document checks and the ending go through that desktop. The process handle kept beside it
 * may be null. An idle office is ended only when that handle still runs and no document is open.
 */
#include "office/office_session.h"

#include "office/uno_support.h"

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/task/InteractionHandler.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <functional>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;

namespace {

// Every document model the office holds. One that is closed meanwhile (the
// warm-up's, say) is passed over.
void forEachDocument(const Reference<frame::XDesktop2>& desktop, const std::function<void(const Reference<frame::XModel>&)>& visit)
{
    const Reference<container::XEnumeration> components = desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        // The try is inside the loop, so a document that closes while it is fetched or visited
        // costs only its own turn. Other exceptions end the walk and reach the caller.
        try {
            const Reference<frame::XModel> model(components->nextElement(), uno::UNO_QUERY);
            if (model.is())
                visit(model);
        } catch (const lang::DisposedException&) {
        } catch (const container::NoSuchElementException&) {
        }
    }
}

bool isModified(const Reference<frame::XModel>& model)
{
    const Reference<util::XModifiable> modifiable(model, uno::UNO_QUERY);
    return modifiable.is() && modifiable->isModified();
}

// Visible takes a controller, a frame and a visible container window; a document loaded hidden
// fails the last test.
bool isShown(const Reference<frame::XModel>& model)
{
    const Reference<frame::XController> controller = model->getCurrentController();
    if (!controller.is() || !controller->getFrame().is())
        return false;
    const Reference<awt::XWindow2> window(controller->getFrame()->getContainerWindow(), uno::UNO_QUERY);
    return window.is() && window->isVisible();
}

} // namespace

OfficeSession::OfficeSession(Reference<uno::XComponentContext> context, std::shared_ptr<OfficeProcess> process)
    : context_(std::move(context)), process_(std::move(process))
{
    desktop_ = guarded(kNoAnswer, [&] { return frame::Desktop::create(context_); });
}

void OfficeSession::checkConnected() const
{
    guarded(kNoAnswer, [&] { context_->getServiceManager(); });
}

// Seen on LibreOffice 7.4: while the office shows a modal dialog of its own
// (its save question, Text Import, Document in Use), this call on another
// connection is answered at once (within 25 ms), though it needs the
// office's main lock; a stopped office answers nothing on any connection.
void OfficeSession::checkAnswers() const
{
    guarded(kNoAnswer, [&] { desktop_->getFrames()->getCount(); });
}

Reference<task::XInteractionHandler> OfficeSession::officeInteractionHandler()
{
    // Created at the first request and then kept; if creation throws, the member stays empty and
    // the next call tries again.
    if (!officeHandler_.is())
        officeHandler_ = guarded(kNoAnswer, [&] {
            return Reference<task::XInteractionHandler>(task::InteractionHandler::createWithParent(context_, nullptr).get());
        });
    return officeHandler_;
}

void OfficeSession::noteWindowShown() const
{
    if (process_)
        process_->noteWindowShown();
}

std::shared_ptr<OfficeProcess> OfficeSession::ownProcess() const
{
    // A process that has ended gives null even while some office still answers, since that office
    // is then not this program's.
    return process_ && process_->runs() ? process_ : nullptr;
}

bool OfficeSession::holdsDocuments() const
{
    bool any = false;
    forEachDocument(desktop_, [&](const Reference<frame::XModel>&) { any = true; });
    return any;
}

bool OfficeSession::holdsUserWork() const
{
    bool inUse = false;
    guarded(kNoAnswer, [&] {
        forEachDocument(desktop_, [&](const Reference<frame::XModel>& model) {
            // Once one document counts, the remaining ones are not queried. A hidden, unmodified
            // document does not count as user work.
            inUse = inUse || isModified(model) || isShown(model);
        });
    });
    return inUse;
}

void OfficeSession::endOffice(OfficeProcess& process)
{
    bool terminated = true;
    try {
        terminated = desktop_->terminate();
    } catch (const lang::DisposedException&) {
        // The office ended before it could say so.
    } catch (const uno::Exception&) {
        terminated = false;
    }
    // A refused or failed request kills at once, without waiting. An accepted one has five
    // seconds: gone after two, nothing is killed; still there after five, the group is.
    if (!terminated || !process.waitGone(kEndingBound))
        process.kill();
}

void OfficeSession::endOfficeIfIdle()
{
    const std::shared_ptr<OfficeProcess> process = ownProcess();
    // Without a process of its own, the office is not even asked about its documents.
    if (process && !guarded(kNoAnswer, [&] { return holdsDocuments(); }))
        endOffice(*process);
}

} // namespace tarbo::office
