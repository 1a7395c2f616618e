#include "office/office_application.h"

#include "office/load_answerer.h"
#include "office/protected_workbook.h"
#include "office/uno_support.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;

namespace {

using texts::cannotOpen;
using texts::notAWorkbook;
using texts::wrongPassword;

OUString valueOf(const uno::Sequence<beans::PropertyValue>& values, const char* name)
{
    OUString value;
    for (const beans::PropertyValue& each : values) {
        if (each.Name.equalsAscii(name))
            each.Value >>= value;
    }
    return value;
}

template <typename Interface>
Reference<Interface> service(const Reference<uno::XComponentContext>& context, const char* name)
{
    return {context->getServiceManager()->createInstanceWithContext(OUString::createFromAscii(name), context),
            uno::UNO_QUERY_THROW};
}

// The office's filter for a workbook, found from the file's bytes (its name
// says .xls whatever they are). Files that are not spreadsheets, and those that
// only a filter which asks the user for options would read (text, which the
// office falls back to for bytes it cannot place), are refused before any
// dialog can show.
OUString spreadsheetFilter(const Reference<uno::XComponentContext>& context, const QString& file)
{
    uno::Sequence<beans::PropertyValue> descriptor = properties({property("URL", uno::Any(fileUrl(file)))});
    service<document::XTypeDetection>(context, "com.sun.star.document.TypeDetection")
        ->queryTypeByDescriptor(descriptor, true);
    const OUString filter = valueOf(descriptor, "FilterName");
    const Reference<container::XNameAccess> filters =
        service<container::XNameAccess>(context, "com.sun.star.document.FilterFactory");
    if (filter.isEmpty() || !filters->hasByName(filter))
        throw SpreadsheetError(notAWorkbook(file));
    uno::Sequence<beans::PropertyValue> filterProperties;
    filters->getByName(filter) >>= filterProperties;
    if (valueOf(filterProperties, "DocumentService") != "com.sun.star.sheet.SpreadsheetDocument"
        || !valueOf(filterProperties, "UIComponent").isEmpty())
        throw SpreadsheetError(notAWorkbook(file));
    return filter;
}

// Workbooks of the Excel 97 to 2003 format begin with the signature of a
// compound file.
bool looksLikeExcel97(const QString& file)
{
    QFile workbook(file);
    return workbook.open(QIODevice::ReadOnly) && workbook.read(8) == QByteArray::fromHex("d0cf11e0a1b11ae1");
}

Reference<frame::XModel> modelOf(const Reference<frame::XFrame>& frame)
{
    return present(present(frame->getController())->getModel());
}

bool isReadOnly(const Reference<frame::XModel>& model)
{
    return Reference<frame::XStorable>(model, uno::UNO_QUERY_THROW)->isReadonly();
}

// A workbook that also has a password to modify opens read-only; editing it
// makes the office ask that password (through the load's interaction handler).
void switchToEditing(const Reference<uno::XComponentContext>& context, const Reference<frame::XFrame>& frame)
{
    frame::DispatchHelper::create(context)->executeDispatch(
        Reference<frame::XDispatchProvider>(frame, uno::UNO_QUERY_THROW), ".uno:EditDoc", "", 0, {});
}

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

OfficeApplication::OfficeApplication(std::shared_ptr<OfficeSession> session) : session_(std::move(session)) {}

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
        for (const Workbook& workbook : workbooks_)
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
        for (const Workbook& workbook : workbooks_)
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
                                   [&](const Workbook& workbook) { return workbook.file == file; });
    if (open != workbooks_.end()) {
        if (visible_)
            session_->noteWindowShown();
        guarded(texts::kNoAnswer, [&] { bringForward(*open); });
        return;
    }
    // The office's recovery, answered first, may bring the workbook back.
    session_->waitWhileOfficeAwaitsUser();
    const Reference<frame::XModel> there = session_->openDocument(file);
    workbooks_.push_back(there.is() ? adopt(file, there) : load(file, passwords));
    openedAny_ = true;
}

// A workbook the office holds already, which this program did not load
// there (the office's recovery brought it back, or the user opened it):
// shown and brought forward as the program's own, but left open on leaving.
OfficeApplication::Workbook OfficeApplication::adopt(const QString& file, const Reference<frame::XModel>& model)
{
    return guarded(cannotOpen(file), [&] {
        Workbook workbook{file, present(present(model->getCurrentController())->getFrame()), new ClosingWatch, true};
        Reference<util::XCloseBroadcaster>(model, uno::UNO_QUERY_THROW)->addCloseListener(workbook.watch.get());
        showTitle(workbook);
        if (visible_)
            session_->noteWindowShown();
        bringForward(workbook);
        return workbook;
    });
}

void OfficeApplication::bringForward(const Workbook& workbook) const
{
    const Reference<awt::XWindow> window = present(workbook.frame->getContainerWindow());
    window->setVisible(visible_);
    Reference<awt::XTopWindow>(window, uno::UNO_QUERY_THROW)->toFront();
}

// Loads hidden and shows the window only once the workbook is editable and
// titled: the switch to editing costs less on a window not yet on screen.
OfficeApplication::Workbook OfficeApplication::load(const QString& file, const WorkbookPasswords& passwords)
{
    // The office's deep type detection reads the whole file: it decides only
    // where the first bytes do not promise a workbook of the handbook's
    // format, or where the format's filter refused the file.
    const auto detectedFilter = [&] {
        return guarded(cannotOpen(file), [&] { return spreadsheetFilter(session_->context(), file); });
    };
    const bool excel97 = looksLikeExcel97(file);
    const OUString filter = excel97 ? OUString::createFromAscii(kExcel97Filter) : detectedFilter();
    session_->noteOwnDocument(file);
    const rtl::Reference<LoadAnswerer> answerer = new LoadAnswerer(passwords, session_->officeInteractionHandler());
    const auto failure = [&] { return answerer->refusedPassword() ? wrongPassword(file) : cannotOpen(file); };
    Reference<frame::XModel> loaded = loadHidden(file, filter, answerer.get());
    if (!loaded.is() && excel97 && !answerer->refusedPassword()) {
        if (const OUString detected = detectedFilter(); detected != filter)
            loaded = loadHidden(file, detected, answerer.get());
    }
    if (!loaded.is())
        throw SpreadsheetError(failure());
    try {
        Workbook workbook{file, present(present(loaded->getCurrentController())->getFrame()), new ClosingWatch, false};
        workbook.frame->setName(OUString::createFromAscii(kProgramFrameName));

        if (passwords.toModify && isReadOnly(loaded))
            switchToEditing(session_->context(), workbook.frame);
        const Reference<frame::XModel> model = modelOf(workbook.frame); // editing may have reloaded it
        if (answerer->refusedPassword()) {
            Reference<util::XCloseable>(model, uno::UNO_QUERY_THROW)->close(true);
            throw SpreadsheetError(wrongPassword(file));
        }
        Reference<util::XCloseBroadcaster>(model, uno::UNO_QUERY_THROW)->addCloseListener(workbook.watch.get());
        showTitle(workbook);
        if (visible_)
            session_->noteWindowShown();
        present(workbook.frame->getContainerWindow())->setVisible(visible_);
        return workbook;
    } catch (const uno::Exception&) {
        throw SpreadsheetError(failure());
    }
}

// Nothing when the office did not load it.
Reference<frame::XModel> OfficeApplication::loadHidden(const QString& file, const OUString& filter,
                                                       const Reference<task::XInteractionHandler>& handler) const
{
    try {
        return {session_->desktop()->loadComponentFromURL(
                    fileUrl(file), "_blank", 0,
                    properties({property("Hidden", uno::Any(true)), property("FilterName", uno::Any(filter)),
                                property("InteractionHandler", uno::Any(handler))})),
                uno::UNO_QUERY};
    } catch (const uno::Exception&) {
        return {};
    }
}

void OfficeApplication::showTitle(const Workbook& workbook) const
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
        for (const Workbook& workbook : workbooks_) {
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
// program uses it (the backend's endOnLeaving).
void OfficeApplication::quit()
{
    forgetClosedWorkbooks();
    guarded(texts::kNoAnswer, [&] {
        std::erase_if(workbooks_, [](const Workbook& workbook) { return !workbook.adopted && close(workbook); });
    });
}

// The controller's suspend puts the office's own save question to the user
// when the workbook has unsaved changes; close alone would lose them.
bool OfficeApplication::close(const Workbook& workbook)
{
    if (!present(workbook.frame->getController())->suspend(true))
        return false;
    Reference<util::XCloseable>(modelOf(workbook.frame), uno::UNO_QUERY_THROW)->close(true);
    return true;
}

void OfficeApplication::forgetClosedWorkbooks()
{
    std::erase_if(workbooks_, [](const Workbook& workbook) { return workbook.watch->closed(); });
}

// The first spreadsheet loads the office's spreadsheet code, which the
// user's first workbook needs most; writing the workbook and loading it
// follow.
void OfficeApplication::warmUp(const std::shared_ptr<OfficeSession>& session, const std::function<bool()>& wanted)
{
    if (wanted())
        return;
    session->waitWhileOfficeAwaitsUser();
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("calentamiento.xls"));
    // The .xls format keeps 15 characters of a password to modify.
    const QString password = QUuid::createUuid().toString(QUuid::Id128).left(15);
    const ProtectedWorkbook workbook(*session);
    if (wanted())
        return;
    workbook.store(file, password);
    if (wanted())
        return;
    OfficeApplication hidden(session);
    guarded(texts::kNoAnswer, [&] { close(hidden.load(file, {password, password})); });
}

} // namespace tarbo::office
