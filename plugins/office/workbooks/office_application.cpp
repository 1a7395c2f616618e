#include "office/workbooks/office_application.h"

#include "office/office_texts.h"
#include "office/public/uno_border.h"
#include "office/uno/guarded.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QFileInfo>

#include <algorithm>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;

namespace {

// The office's names of the command bars the program shows.
const char* toolbarResource(const QString& name)
{
    if (name == QLatin1String("Standard"))
        return "private:resource/toolbar/standardbar";
    if (name == QLatin1String("Formatting"))
        return "private:resource/toolbar/formatobjectbar";
    return nullptr;
}

} // namespace

OfficeApplication::OfficeApplication(std::shared_ptr<OfficeSession> session, std::shared_ptr<ReadyWorkbook> ready)
    : session_(std::move(session)), ready_(std::move(ready))
{
}

bool OfficeApplication::visible()
{
    session_->checkConnected();
    forgetClosedWorkbooks();
    return visible_ && !(openedAny_ && workbooks_.empty());
}

// Each workbook takes the visibility and the caption when it is loaded: only
// a change reaches those already open.
void OfficeApplication::setVisible(bool visible)
{
    forgetClosedWorkbooks();
    if (visible == visible_)
        return;
    if (visible && !workbooks_.empty())
        session_->noteWindowShown();
    guarded(texts::kNoAnswer, [&] {
        for (const OfficeWorkbook& workbook : workbooks_)
            present(workbook.frame->getContainerWindow())->setVisible(visible);
    });
    visible_ = visible;
}

void OfficeApplication::setCaption(const QString& caption)
{
    forgetClosedWorkbooks();
    if (caption == caption_)
        return;
    caption_ = caption;
    guarded(texts::kNoAnswer, [&] {
        for (const OfficeWorkbook& workbook : workbooks_)
            showTitle(workbook);
    });
}

void OfficeApplication::openWorkbook(const QString& path, const WorkbookPasswords& passwords)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw SpreadsheetError(texts::workbookNotFound(path));
    const QString file = info.canonicalFilePath();

    forgetClosedWorkbooks();
    const auto open = std::find_if(workbooks_.begin(), workbooks_.end(),
                                   [&](const OfficeWorkbook& workbook) { return workbook.file == file; });
    if (open != workbooks_.end()) {
        if (visible_)
            session_->noteWindowShown();
        guarded(texts::kNoAnswer, [&] { bringForward(*open); });
        return;
    }
    // The office's recovery, answered first, may bring the workbook back.
    session_->waitWhileOfficeAwaitsUser();
    workbooks_.push_back(workbookOf(file, passwords));
    workbooks_.back().watch->callWhenGone(ready_->whenShownGoes());
    openedAny_ = true;
}

// The one made ready, unless the office lost it meanwhile; one the office
// holds already; or the file loaded now.
OfficeWorkbook OfficeApplication::workbookOf(const QString& file, const WorkbookPasswords& passwords)
{
    if (const std::optional<HiddenWorkbook> ready = ready_->take(file)) {
        try {
            const OfficeWorkbook workbook = madeEditable(*session_, *ready);
            showLoaded(workbook);
            return workbook;
        } catch (const uno::Exception&) {
        } catch (const SpreadsheetError&) { // closed meanwhile, or refused: a load of its own tells why
        }
    }
    if (const Reference<frame::XModel> there = session_->openDocument(file); there.is())
        return adopt(file, there);
    const OfficeWorkbook loaded = loadWorkbook(*session_, file, passwords);
    guarded(texts::kNoAnswer, [&] { showLoaded(loaded); });
    return loaded;
}

// A workbook the office holds already, which this program did not load
// there (the office's recovery brought it back, or the user opened it):
// shown and brought forward as the program's own, but left open on leaving.
OfficeWorkbook OfficeApplication::adopt(const QString& file, const Reference<frame::XModel>& model)
{
    return guarded(texts::kNoAnswer, [&] {
        const Reference<frame::XFrame> frame = present(present(model->getCurrentController())->getFrame());
        OfficeWorkbook workbook{file, frame, new ClosingWatch, true};
        Reference<util::XCloseBroadcaster>(model, uno::UNO_QUERY_THROW)->addCloseListener(workbook.watch.get());
        showTitle(workbook);
        if (visible_)
            session_->noteWindowShown();
        bringForward(workbook);
        return workbook;
    });
}

void OfficeApplication::bringForward(const OfficeWorkbook& workbook) const
{
    const Reference<awt::XWindow> window = present(workbook.frame->getContainerWindow());
    window->setVisible(visible_);
    Reference<awt::XTopWindow>(window, uno::UNO_QUERY_THROW)->toFront();
}

// Shown only once the workbook is editable and titled.
void OfficeApplication::showLoaded(const OfficeWorkbook& workbook) const
{
    showTitle(workbook);
    if (visible_)
        session_->noteWindowShown();
    present(workbook.frame->getContainerWindow())->setVisible(visible_);
}

void OfficeApplication::showTitle(const OfficeWorkbook& workbook) const
{
    if (caption_.isEmpty())
        return;
    const QString title = caption_ + QStringLiteral(" - ") + QFileInfo(workbook.file).fileName();
    Reference<frame::XTitle>(workbook.frame, uno::UNO_QUERY_THROW)->setTitle(toOUString(title));
}

void OfficeApplication::showCommandBar(const QString& name)
{
    const char* resource = toolbarResource(name);
    if (!resource)
        throw SpreadsheetError(texts::noSuchToolbar(name));
    const OUString url = OUString::createFromAscii(resource);
    forgetClosedWorkbooks();
    guarded(texts::kNoAnswer, [&] {
        for (const OfficeWorkbook& workbook : workbooks_) {
            Reference<frame::XLayoutManager> layout;
            Reference<beans::XPropertySet>(workbook.frame, uno::UNO_QUERY_THROW)->getPropertyValue("LayoutManager") >>=
                layout;
            if (!layout.is())
                continue;
            if (!layout->getElement(url).is())
                layout->createElement(url);
            layout->showElement(url);
        }
    });
}

// The workbooks the program loaded only, each with the office's own
// question about unsaved changes. The office itself is ended as the program
// leaves, unless it holds something of the user's or another run of the
// program uses it (the backend's leave).
void OfficeApplication::quit()
{
    forgetClosedWorkbooks();
    guarded(texts::kNoAnswer, [&] {
        std::erase_if(workbooks_,
                      [](const OfficeWorkbook& workbook) { return !workbook.adopted && closeWorkbook(workbook); });
    });
}

void OfficeApplication::forgetClosedWorkbooks()
{
    std::erase_if(workbooks_, [](const OfficeWorkbook& workbook) { return workbook.watch->closed(); });
}

} // namespace tarbo::office
