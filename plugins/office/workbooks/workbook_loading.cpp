#include "office/workbooks/workbook_loading.h"

#include "office/office_texts.h"
#include "office/public/uno_border.h"
#include "office/uno/guarded.h"
#include "office/workbooks/load_answerer.h"
#include "office/workbooks/protected_workbook.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QFile>

#include <utility>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;

namespace {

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
        throw SpreadsheetError(texts::kUnreadable);
    uno::Sequence<beans::PropertyValue> filterProperties;
    filters->getByName(filter) >>= filterProperties;
    if (valueOf(filterProperties, "DocumentService") != "com.sun.star.sheet.SpreadsheetDocument"
        || !valueOf(filterProperties, "UIComponent").isEmpty())
        throw SpreadsheetError(texts::kUnreadable);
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

// Nothing when the office did not load it. Kept out of the office's Recent
// Documents, where a save would list it (seen on 7.4), to open from there
// asking for its password.
Reference<frame::XModel> loadComponent(OfficeSession& session, const QString& file, const OUString& filter,
                                       const Reference<task::XInteractionHandler>& handler)
{
    try {
        return {session.load(fileUrl(file),
                             properties({property("Hidden", uno::Any(true)), property("FilterName", uno::Any(filter)),
                                         property("InteractionHandler", uno::Any(handler)),
                                         property("PickListEntry", uno::Any(false))})),
                uno::UNO_QUERY};
    } catch (const uno::Exception&) {
        return {};
    }
}

} // namespace

void ClosingWatch::callWhenGone(std::function<void()> gone)
{
    std::unique_lock lock(goneMutex_);
    if (!gone_) {
        whenGone_ = std::move(gone);
        return;
    }
    lock.unlock();
    if (gone)
        gone();
}

// The document is disposed once it is closed: nothing of it answers any more.
void ClosingWatch::disposing(const lang::EventObject&)
{
    closed_ = true;
    std::function<void()> gone;
    {
        const std::lock_guard lock(goneMutex_);
        gone_ = true;
        gone = std::exchange(whenGone_, nullptr);
    }
    if (gone)
        gone();
}

HiddenWorkbook loadHidden(OfficeSession& session, const QString& file, const WorkbookPasswords& passwords)
{
    // The office's deep type detection reads the whole file: it decides only
    // where the first bytes do not promise a workbook of the handbook's
    // format, or where the format's filter refused the file.
    const auto detectedFilter = [&] {
        return guarded(texts::kUnreadable, [&] { return spreadsheetFilter(session.context(), file); });
    };
    const bool excel97 = looksLikeExcel97(file);
    const OUString filter = excel97 ? OUString::createFromAscii(kExcel97Filter) : detectedFilter();
    session.noteOwnDocument(file);
    const rtl::Reference<LoadAnswerer> answerer = new LoadAnswerer(passwords, session.officeInteractionHandler());
    const auto failure = [&] { return answerer->refusedPassword() ? texts::kWrongPassword : texts::kUnreadable; };
    Reference<frame::XModel> loaded = loadComponent(session, file, filter, answerer.get());
    if (!loaded.is() && excel97 && !answerer->refusedPassword()) {
        if (const OUString detected = detectedFilter(); detected != filter)
            loaded = loadComponent(session, file, detected, answerer.get());
    }
    if (!loaded.is())
        throw SpreadsheetError(failure());
    try {
        // Whatever may throw comes before the aggregate: g++ 12 may release
        // a member twice when an initializer after it throws.
        const Reference<frame::XFrame> frame = present(present(loaded->getCurrentController())->getFrame());
        const bool editable = !passwords.toModify || !isReadOnly(loaded);
        HiddenWorkbook hidden{{file, frame, new ClosingWatch}, answerer, editable};
        hidden.workbook.frame->setName(OUString::createFromAscii(kProgramFrameName));
        Reference<util::XCloseBroadcaster>(loaded, uno::UNO_QUERY_THROW)->addCloseListener(hidden.workbook.watch.get());
        return hidden;
    } catch (const uno::Exception&) { // closed meanwhile
        throw SpreadsheetError(texts::kNoAnswer);
    }
}

// While the window is hidden: the switch costs less on a window not yet on
// screen.
OfficeWorkbook madeEditable(OfficeSession& session, const HiddenWorkbook& hidden)
{
    const QString& file = hidden.workbook.file;
    if (hidden.editable)
        return hidden.workbook;
    try {
        switchToEditing(session.context(), hidden.workbook.frame);
        const Reference<frame::XModel> model = modelOf(hidden.workbook.frame); // editing may have reloaded it
        if (hidden.answerer->refusedPassword()) {
            Reference<util::XCloseable>(model, uno::UNO_QUERY_THROW)->close(true);
            throw SpreadsheetError(texts::kWrongPassword);
        }
        OfficeWorkbook workbook{file, hidden.workbook.frame, new ClosingWatch};
        Reference<util::XCloseBroadcaster>(model, uno::UNO_QUERY_THROW)->addCloseListener(workbook.watch.get());
        return workbook;
    } catch (const uno::Exception&) {
        throw SpreadsheetError(texts::kNoAnswer);
    }
}

OfficeWorkbook loadWorkbook(OfficeSession& session, const QString& file, const WorkbookPasswords& passwords)
{
    return madeEditable(session, loadHidden(session, file, passwords));
}

// The controller's suspend puts the office's own save question to the user
// when the workbook has unsaved changes; close alone would lose them.
bool closeWorkbook(const OfficeWorkbook& workbook)
{
    if (!present(workbook.frame->getController())->suspend(true))
        return false;
    Reference<util::XCloseable>(modelOf(workbook.frame), uno::UNO_QUERY_THROW)->close(true);
    return true;
}

} // namespace tarbo::office
