#include "office/connection/office_session.h"

#include "office/life/office_runs.h"
#include "office/office_texts.h"
#include "office/public/office_backend.h"
#include "office/public/office_rules.h"
#include "office/public/recent_files_sweeper.h"
#include "office/public/uno_border.h"
#include "office/uno/guarded.h"

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XDocumentEventBroadcaster.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/theGlobalEventBroadcaster.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/task/InteractionHandler.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;

namespace {

// Every document model the office holds. One that is closed meanwhile (the
// warm-up's, say) is passed over.
void forEachDocument(const Reference<frame::XDesktop2>& desktop,
                     const std::function<void(const Reference<frame::XModel>&)>& visit)
{
    const Reference<container::XEnumeration> components =
        present(present(desktop->getComponents())->createEnumeration());
    while (components->hasMoreElements()) {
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

bool isShown(const Reference<frame::XFrame>& frame)
{
    const Reference<awt::XWindow2> window(frame->getContainerWindow(), uno::UNO_QUERY);
    return window.is() && window->isVisible();
}

// A frame on screen that shows a document, or that is not one the program
// made for its workbooks (the Start Center the user asked for).
bool showsUserWindow(const Reference<frame::XFrame>& frame)
{
    if (!frame.is() || !isShown(frame))
        return false;
    const Reference<frame::XController> controller = frame->getController();
    const bool showsDocument = controller.is() && controller->getModel().is();
    return showsDocument || frame->getName() != OUString::createFromAscii(kProgramFrameName);
}

bool loadedHidden(const Reference<frame::XModel>& model)
{
    bool hidden = false;
    for (const beans::PropertyValue& argument : model->getArgs()) {
        if (argument.Name == "Hidden")
            argument.Value >>= hidden;
    }
    return hidden;
}

// The canonical path of a document's file; empty for one that has none yet.
QString fileOf(const Reference<frame::XModel>& model)
{
    const QString path = QUrl(toQString(model->getURL())).toLocalFile();
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

} // namespace

// Learns of every document that comes up in the office, or changes its file,
// as soon as the office tells, and keeps them by their file: finding the one
// from a file then asks the office about that one only, not about each of
// the many it may hold. In the office this program started, a document the
// program did not open (it loads its own hidden, and notes them first) is
// the user's; one that cannot be looked at is counted as the user's, and the
// office is then left alone when it freezes.
class DocumentWatch : public cppu::WeakImplHelper1<document::XDocumentEventListener> {
public:
    explicit DocumentWatch(std::shared_ptr<OfficeProcess> process) : process_(std::move(process)) {}

    void SAL_CALL documentEventOccured(const document::DocumentEvent& event) override
    {
        if (event.EventName == "OnLoadFinished" || event.EventName == "OnLoad" || event.EventName == "OnNew")
            look(event.Source);
        else if (event.EventName == "OnSaveAsDone")
            moved(event.Source);
        else if (event.EventName == "OnUnload")
            forget(Reference<frame::XModel>(event.Source, uno::UNO_QUERY));
    }
    void SAL_CALL disposing(const lang::EventObject&) override {}

    // A document that came up, also before the watch began (the documents
    // that the office's recovery brought back among them).
    void look(const uno::Reference<uno::XInterface>& document)
    {
        bool theUsers = true;
        try {
            const Reference<frame::XModel> model(document, uno::UNO_QUERY_THROW);
            const QString file = fileOf(model);
            keep(model, file);
            theUsers = !loadedHidden(model) && !(process_ && !file.isEmpty() && process_->ledger().isOwnDocument(file));
        } catch (const uno::Exception&) {
        }
        if (theUsers && process_)
            process_->ledger().noteUserDocument();
    }

    // The document the office holds from `file`, if the office still says so.
    Reference<frame::XModel> find(const QString& file)
    {
        for (const Reference<frame::XModel>& model : keptFrom(file)) {
            try {
                if (fileOf(model) == file)
                    return model;
            } catch (const lang::DisposedException&) {
            }
            forget(model);
        }
        return {};
    }

private:
    void moved(const uno::Reference<uno::XInterface>& document)
    {
        try {
            const Reference<frame::XModel> model(document, uno::UNO_QUERY_THROW);
            forget(model);
            keep(model, fileOf(model));
        } catch (const uno::Exception&) {
        }
    }
    void keep(const Reference<frame::XModel>& model, const QString& file)
    {
        if (file.isEmpty())
            return;
        const std::lock_guard lock(mutex_);
        if (std::none_of(kept_.begin(), kept_.end(), [&](const Kept& each) { return each.model == model; }))
            kept_.push_back({file, model});
    }
    void forget(const Reference<frame::XModel>& model)
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(kept_, [&](const Kept& each) { return each.model == model; });
    }
    std::vector<Reference<frame::XModel>> keptFrom(const QString& file) const
    {
        const std::lock_guard lock(mutex_);
        std::vector<Reference<frame::XModel>> models;
        for (const Kept& each : kept_) {
            if (each.file == file)
                models.push_back(each.model);
        }
        return models;
    }

    struct Kept {
        QString file;
        Reference<frame::XModel> model;
    };
    std::shared_ptr<OfficeProcess> process_;
    mutable std::mutex mutex_;
    std::vector<Kept> kept_;
};

OfficeSession::OfficeSession(Reference<uno::XComponentContext> context, std::shared_ptr<OfficeProcess> process,
                             std::shared_ptr<OfficeLife> life)
    : context_(std::move(context)),
      process_(std::move(process)),
      life_(std::move(life)),
      firstLoads_(firstLoadsLockFile(), *life_)
{
    desktop_ = guarded(texts::kNoAnswer, [&] { return frame::Desktop::create(context_); });
}

// An office that is gone, or going, has dropped the watch already.
OfficeSession::~OfficeSession()
{
    if (!documentWatch_.is())
        return;
    try {
        Reference<document::XDocumentEventBroadcaster>(frame::theGlobalEventBroadcaster::get(context_),
                                                       uno::UNO_QUERY_THROW)
            ->removeDocumentEventListener(documentWatch_.get());
    } catch (const uno::Exception&) {
    }
}

Reference<lang::XComponent> OfficeSession::load(const OUString& url,
                                                const uno::Sequence<beans::PropertyValue>& arguments)
{
    const FirstLoads::Turn turn = firstLoads_.turn();
    Reference<lang::XComponent> loaded = desktop_->loadComponentFromURL(url, "_blank", 0, arguments);
    if (loaded.is())
        life_->loaded();
    return loaded;
}

void OfficeSession::watchDocuments()
{
    if (documentWatch_.is())
        return;
    const rtl::Reference<DocumentWatch> watch = new DocumentWatch(process_);
    guarded(texts::kNoAnswer, [&] {
        Reference<document::XDocumentEventBroadcaster>(frame::theGlobalEventBroadcaster::get(context_),
                                                       uno::UNO_QUERY_THROW)
            ->addDocumentEventListener(watch.get());
        forEachDocument(desktop_, [&](const Reference<frame::XModel>& model) { watch->look(model); });
    });
    documentWatch_ = watch;
}

// Once the office shows a document, what it showed before has been
// answered: the documents are those its recovery brought back, or the
// user's, and its windows are theirs.
void OfficeSession::waitWhileOfficeAwaitsUser() const
{
    if (!process_)
        return;
    process_->waitWhileAwaitingUser([&] {
        if (guarded(texts::kNoAnswer, [&] { return showsDocument(); }))
            process_->ledger().noteUserDocument();
    });
}

bool OfficeSession::showsDocument() const
{
    const Reference<container::XIndexAccess> frames(desktop_->getFrames(), uno::UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < frames->getCount(); ++i) {
        try {
            Reference<frame::XFrame> frame;
            frames->getByIndex(i) >>= frame;
            const Reference<frame::XController> controller = frame.is() ? frame->getController() : nullptr;
            if (controller.is() && controller->getModel().is() && isShown(frame))
                return true;
        } catch (const lang::DisposedException&) {
        } catch (const lang::IndexOutOfBoundsException&) {
        }
    }
    return false;
}

Reference<frame::XModel> OfficeSession::openDocument(const QString& file) const
{
    return guarded(texts::kNoAnswer, [&] { return documentWatch_->find(file); });
}

void OfficeSession::checkConnected() const
{
    guarded(texts::kNoAnswer, [&] { context_->getServiceManager(); });
}

// Seen on LibreOffice 7.4: while the office shows a modal dialog of its own
// (its save question, Text Import, Document in Use), this call on another
// connection is answered at once (within 25 ms), though it needs the
// office's main lock; a stopped office answers nothing on any connection.
void OfficeSession::checkAnswers() const
{
    guarded(texts::kNoAnswer, [&] { present(desktop_->getFrames())->getCount(); });
}

Reference<task::XInteractionHandler> OfficeSession::officeInteractionHandler()
{
    if (!officeHandler_.is())
        officeHandler_ = guarded(texts::kNoAnswer, [&] {
            return Reference<task::XInteractionHandler>(
                task::InteractionHandler::createWithParent(context_, nullptr).get());
        });
    return officeHandler_;
}

void OfficeSession::noteWindowShown() const
{
    if (process_)
        process_->ledger().noteWindowShown();
}

void OfficeSession::noteOwnDocument(const QString& path) const
{
    if (process_)
        process_->ledger().noteOwnDocument(path);
    if (recentFiles_)
        recentFiles_->noteLoaded(path);
}

void OfficeSession::keepOwnDocumentsOutOfRecentFiles(std::shared_ptr<RecentFilesSweeper> sweeper)
{
    recentFiles_ = std::move(sweeper);
}

bool OfficeSession::holdsDocuments() const
{
    return guarded(texts::kNoAnswer, [&] {
        bool any = false;
        forEachDocument(desktop_, [&](const Reference<frame::XModel>&) { any = true; });
        return any;
    });
}

bool OfficeSession::holdsUserWork() const
{
    return guarded(texts::kNoAnswer, [&] {
        bool inUse = false;
        forEachDocument(desktop_, [&](const Reference<frame::XModel>& model) { inUse = inUse || isModified(model); });
        const Reference<container::XIndexAccess> frames(desktop_->getFrames(), uno::UNO_QUERY_THROW);
        for (sal_Int32 i = 0; !inUse && i < frames->getCount(); ++i) {
            // One closed meanwhile is passed over.
            try {
                Reference<frame::XFrame> frame;
                frames->getByIndex(i) >>= frame;
                inUse = showsUserWindow(frame);
            } catch (const lang::DisposedException&) {
            } catch (const lang::IndexOutOfBoundsException&) {
            }
        }
        return inUse;
    });
}

bool OfficeSession::tellOfficeToEnd() const
{
    try {
        return desktop_->terminate();
    } catch (const lang::DisposedException&) {
        return true; // it ended before it could say so
    } catch (const uno::Exception&) {
        return false;
    }
}

void settleLeaving(OfficeLife& life, const std::shared_ptr<OfficeSession>& session, OfficeFacts facts,
                   const std::function<bool(const OfficeSession&)>& holdsUserWork)
{
    if (isThisRunsToEnd(facts)) {
        try {
            if (session)
                facts.holdsUserWork = holdsUserWork(*session);
        } catch (const SpreadsheetError&) {
        }
    }
    const OfficeVerdict verdict = officeVerdict(facts);
    if (life.decide(verdict.fate, QString::fromLatin1(verdict.why)) && (!session || !session->tellOfficeToEnd()))
        life.refusedToEnd();
    life.waitLeft();
}

} // namespace tarbo::office
