/*
 * Connects to a running LibreOffice over UNO, so that a test can inspect and change its documents
 * from outside the program. The document methods get the desktop through context(), which connects
 * again if the office has gone, and then find the document by the URL of its file. Finished loads
 * are gathered by a listener that the office calls, and a lock guards what it shares with the
 * test. Separately, a shell process can press a key in a dialog while the test itself is blocked.
 */
#include "support/office_probe.h"

#include "office/public/office_connector.h"
#include "office/public/office_processes.h"
#include "office/public/uno_border.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/document/XDocumentEventBroadcaster.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/theGlobalEventBroadcaster.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <cppuhelper/implbase1.hxx>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <mutex>

namespace tarbo::test {

using namespace css;
using css::uno::Reference;

namespace {

// A document without a file (a new one) has no path.
QList<Reference<frame::XModel>> documentsFrom(const Reference<frame::XDesktop2>& desktop, const QString& path)
{
    // URLs are compared whole, so symbolic links in the path are resolved first. An empty path
    // matches the documents that have no file yet.
    const rtl::OUString url = path.isEmpty() ? rtl::OUString() : office::fileUrl(QFileInfo(path).canonicalFilePath());
    QList<Reference<frame::XModel>> found;
    const Reference<container::XEnumeration> components = desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        // One closed meanwhile (the warm-up's, say) is passed over.
        try {
            // The query gives an empty reference for a component that is not a document, and that
            // one is skipped.
            const Reference<frame::XModel> model(components->nextElement(), uno::UNO_QUERY);
            if (model.is() && model->getURL() == url)
                found.append(model);
        } catch (const lang::DisposedException&) {
        } catch (const container::NoSuchElementException&) {
        }
    }
    return found;
}

// Neither a missing document nor one open twice is accepted, so a caller never acts on an
// arbitrary one of several. The exception is a std::runtime_error, not a UNO one.
Reference<frame::XModel> theDocument(const Reference<frame::XDesktop2>& desktop, const QString& path)
{
    const QList<Reference<frame::XModel>> found = documentsFrom(desktop, path);
    if (found.size() != 1)
        throw std::runtime_error("the workbook is not open once in the office");
    return found.first();
}

// The layout manager, which rules the toolbars, belongs to the frame: the way there is document,
// controller, frame, then a property of the frame.
Reference<frame::XLayoutManager> layoutOf(const Reference<frame::XDesktop2>& desktop, const QString& path)
{
    const Reference<frame::XFrame> frame =
        office::present(office::present(theDocument(desktop, path)->getCurrentController())->getFrame());
    Reference<frame::XLayoutManager> layout;
    Reference<beans::XPropertySet>(frame, uno::UNO_QUERY_THROW)->getPropertyValue("LayoutManager") >>= layout;
    return layout;
}

} // namespace

// The office's calls arrive on a UNO thread while the test asks from its own, so both sides take
// the mutex. UNO's reference count owns the object.
class OfficeProbe::LoadWatch : public cppu::WeakImplHelper1<document::XDocumentEventListener> {
public:
    // The name is spelled as in the UNO interface; another spelling would not override it.
    void SAL_CALL documentEventOccured(const document::DocumentEvent& event) override
    {
        const Reference<frame::XModel> model(event.Source, uno::UNO_QUERY);
        if (event.EventName != "OnLoadFinished" || !model.is())
            return;
        const std::lock_guard lock(mutex_);
        loaded_.insert(QUrl(office::toQString(model->getURL())).toLocalFile());
    }
    void SAL_CALL disposing(const lang::EventObject&) override {}

    bool saw(const QString& path) const
    {
        const std::lock_guard lock(mutex_);
        return loaded_.contains(QFileInfo(path).canonicalFilePath());
    }

private:
    mutable std::mutex mutex_;
    QSet<QString> loaded_;
};

// As long as the office may take to start.
OfficeProbe::OfficeProbe() : OfficeProbe(office::officePipeName(), 30000) {}

// Connects at once, so a probe that exists has reached an office; otherwise the constructor throws
// when the bound is over.
OfficeProbe::OfficeProbe(const QString& pipeName, int boundMs) : pipeName_(pipeName), boundMs_(boundMs)
{
    context();
}

Reference<uno::XComponentContext> OfficeProbe::context() const
{
    try {
        if (context_.is()) {
            // Called only to find out whether the office still answers: a broken connection throws
            // here, and a new one is then made.
            context_->getServiceManager();
            return context_;
        }
    } catch (const uno::Exception&) { // the office that answered is gone
    }
    QElapsedTimer bound;
    bound.start();
    // At least one attempt is made even with a bound of 0, since the time is looked at only after
    // a failed one.
    while (!(context_ = office::connectToOffice(pipeName_)).is()) {
        if (bound.hasExpired(boundMs_))
            throw std::runtime_error("no office answers on " + pipeName_.toStdString());
        QThread::msleep(10);
    }
    return context_;
}

Reference<frame::XDesktop2> OfficeProbe::desktop() const
{
    return frame::Desktop::create(context());
}

// Uses context_ as it stands, because context() could wait out its bound and throw from a
// destructor.
OfficeProbe::~OfficeProbe()
{
    // The office the watch was given to, if it still answers.
    if (!loads_.is() || !context_.is())
        return;
    try {
        Reference<document::XDocumentEventBroadcaster>(frame::theGlobalEventBroadcaster::get(context_),
                                                       uno::UNO_QUERY_THROW)
            ->removeDocumentEventListener(loads_);
    } catch (const uno::Exception&) {
    }
}

// Only loads that finish after this call are recorded. The watch belongs to the office reached
// now; one started later does not report to it.
void OfficeProbe::watchLoads()
{
    loads_ = new LoadWatch;
    Reference<document::XDocumentEventBroadcaster>(frame::theGlobalEventBroadcaster::get(context()),
                                                   uno::UNO_QUERY_THROW)
        ->addDocumentEventListener(loads_);
}

bool OfficeProbe::sawLoaded(const QString& path) const
{
    // False until watchLoads() has been called. The cast relies on watchLoads() having stored a
    // LoadWatch.
    return loads_.is() && static_cast<const LoadWatch*>(loads_.get())->saw(path);
}

// Unlike the methods that need exactly one document, this answers 0 or more than 1 without
// throwing.
int OfficeProbe::documentsOf(const QString& path) const
{
    return documentsFrom(desktop(), path).size();
}

bool OfficeProbe::isReadOnly(const QString& path) const
{
    return Reference<frame::XStorable>(theDocument(desktop(), path), uno::UNO_QUERY_THROW)->isReadonly();
}

bool OfficeProbe::toolbarShows(const QString& path, const QString& resource) const
{
    return layoutOf(desktop(), path)->isElementVisible(office::toOUString(resource));
}

void OfficeProbe::hideToolbar(const QString& path, const QString& resource) const
{
    layoutOf(desktop(), path)->hideElement(office::toOUString(resource));
}

void OfficeProbe::changeContents(const QString& path) const
{
    // Sets only the modified flag; no cell is touched. The office then treats the workbook as
    // having unsaved changes.
    Reference<util::XModifiable>(theDocument(desktop(), path), uno::UNO_QUERY_THROW)->setModified(true);
}

void OfficeProbe::forgetChanges(const QString& path) const
{
    Reference<util::XModifiable>(theDocument(desktop(), path), uno::UNO_QUERY_THROW)->setModified(false);
}

void OfficeProbe::closeAsUser(const QString& path) const
{
    // With true, whoever objects to the closing takes over the duty to close the document later;
    // the objection still reaches the caller as an exception.
    Reference<util::XCloseable>(theDocument(desktop(), path), uno::UNO_QUERY_THROW)->close(true);
}

void OfficeProbe::save(const QString& path) const
{
    Reference<frame::XStorable>(theDocument(desktop(), path), uno::UNO_QUERY_THROW)->store();
}

// The filter the workbook was loaded with is passed on, so that the new file keeps its format.
// Afterwards the open document belongs to the new file, and later calls must name that one.
void OfficeProbe::saveAs(const QString& path, const QString& as) const
{
    const Reference<frame::XModel> document = theDocument(desktop(), path);
    rtl::OUString filter;
    for (const beans::PropertyValue& argument : document->getArgs()) {
        if (argument.Name == "FilterName")
            argument.Value >>= filter;
    }
    Reference<frame::XStorable>(document, uno::UNO_QUERY_THROW)
        ->storeAsURL(office::fileUrl(as), office::properties({office::property("FilterName", uno::Any(filter))}));
}

// Without a window manager, the GTK look's visible load from outside waits
// now and then without end for its window to be sized.
void OfficeProbe::openAsUser(const QString& path, const QString& password) const
{
    // The password travels with the load, so that the office need not ask for it in a dialog.
    const Reference<lang::XComponent> loaded = desktop()->loadComponentFromURL(
        office::fileUrl(path), "_blank", 0,
        office::properties({office::property("Password", uno::Any(office::toOUString(password)))}));
    if (!loaded.is())
        throw std::runtime_error("the office did not open " + path.toStdString());
}

// Loading hidden and showing the window afterwards avoids the visible load. A load that gives no
// document throws at the query.
void OfficeProbe::loadHiddenThenShow(const QString& path, const QString& password) const
{
    const Reference<frame::XModel> model(
        desktop()->loadComponentFromURL(
            office::fileUrl(path), "_blank", 0,
            office::properties({office::property("Password", uno::Any(office::toOUString(password))),
                                office::property("Hidden", uno::Any(true))})),
        uno::UNO_QUERY_THROW);
    office::present(office::present(model->getCurrentController())->getFrame())->getContainerWindow()->setVisible(true);
}

void OfficeProbe::endOffice() const
{
    // The connection may break while the office is ending, which counts as success here. With no
    // office running, desktop() first waits out the bound, and its exception is dropped too.
    try {
        desktop()->terminate();
    } catch (const uno::Exception&) { // gone already, or going
    } catch (const std::runtime_error&) {
    }
}

// The title is a pattern for xdotool. The search makes 150 tries 0.1 seconds apart, about 15
// seconds, and exits with 1 if no window came; the delay runs between finding the window and
// pressing the key.
DialogAnswer::DialogAnswer(const QString& titlePattern, const QString& key, int delayMs)
{
    // Bounded polling in a shell beside the test: the test itself is blocked.
    const QString script = QStringLiteral("for i in $(seq 150); do "
                                          "  window=$(xdotool search --onlyvisible --name \"$0\" | head -n 1); "
                                          "  [ -n \"$window\" ] && break; sleep 0.1; "
                                          "done; "
                                          "[ -n \"$window\" ] || exit 1; "
                                          "sleep \"$2\"; "
                                          "xdotool windowfocus --sync \"$window\" key --clearmodifiers \"$1\"");
    // After -c and the script, sh numbers its arguments from $0: title, key, delay. Passed this
    // way, spaces and quotes in them stay intact. A delay of 1500 ms becomes 1.5.
    answerer_.start(QStringLiteral("sh"), {"-c", script, titlePattern, key, QString::number(delayMs / 1000.0)});
    // The answerer must be running before the caller goes on to the step that blocks.
    answerer_.waitForStarted(5000);
}

// The wait of 20 seconds outlasts the search of about 15 and leaves the rest for the delay and the
// key press. False if no window was found or the key could not be sent.
bool DialogAnswer::answered()
{
    return answerer_.waitForFinished(20000) && answerer_.exitStatus() == QProcess::NormalExit
           && answerer_.exitCode() == 0;
}

} // namespace tarbo::test
