#pragma once

// A connection to a running office.

#include "office/life/first_loads.h"
#include "office/life/office_life.h"
#include "office/process/office_process.h"
#include "office/public/office_rules.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ref.hxx>

#include <QString>

#include <functional>
#include <memory>

namespace tarbo::office {

class DocumentWatch;
class RecentFilesSweeper;

// The name the program gives the frames of its workbooks. The office shows
// its Start Center in such a frame once the user has closed the workbook in
// it; that window is the program's, not the user's.
inline constexpr char kProgramFrameName[] = "tarbo-libro";

class OfficeSession {
public:
    // `process` is the office this program started, null when the office
    // that answered was running before; `life` is the office's life, which
    // its loads move on.
    OfficeSession(css::uno::Reference<css::uno::XComponentContext> context, std::shared_ptr<OfficeProcess> process,
                  std::shared_ptr<OfficeLife> life);
    ~OfficeSession();
    OfficeSession(const OfficeSession&) = delete;
    OfficeSession& operator=(const OfficeSession&) = delete;

    const css::uno::Reference<css::uno::XComponentContext>& context() const { return context_; }
    const css::uno::Reference<css::frame::XDesktop2>& desktop() const { return desktop_; }

    // Loads a document in a new frame of the office, taking its turn while
    // the office has yet to complete a first load (FirstLoads). Throws what
    // the office throws.
    css::uno::Reference<css::lang::XComponent> load(const rtl::OUString& url,
                                                    const css::uno::Sequence<css::beans::PropertyValue>& arguments);
    // Throws SpreadsheetError when the connection is gone. Answered by the
    // office's connection alone: it does not wait while the office is busy.
    void checkConnected() const;
    // Throws SpreadsheetError when the office does not answer; waits while
    // the office is busy in its own work.
    void checkAnswers() const;
    // The office's own dialogs, for every question the program does not answer.
    css::uno::Reference<css::task::XInteractionHandler> officeInteractionHandler();
    // The program shows a window of this office.
    void noteWindowShown() const;
    // The program is about to open this document in the office.
    void noteOwnDocument(const QString& path) const;
    // From now on, `sweeper` keeps the documents the program opens out of
    // the desktop's Recent files.
    void keepOwnDocumentsOutOfRecentFiles(std::shared_ptr<RecentFilesSweeper> sweeper);
    // From now on, keeps track of the documents the office holds, and tells
    // the office this program started of every document that comes up in it
    // which the program did not open: the user's (and of those there before).
    void watchDocuments();
    // Returns once the office this program started no longer waits for its
    // user in a window of its own (OfficeProcess::windowAwaitingUser).
    void waitWhileOfficeAwaitsUser() const;
    // The document the office holds from `file` (a canonical path), however
    // it came there; nothing when it holds none. Only once watching.
    css::uno::Reference<css::frame::XModel> openDocument(const QString& file) const;

    // Whether the office holds any document at all. Throws SpreadsheetError
    // when the office does not tell.
    bool holdsDocuments() const;
    // Whether the office holds a window or unsaved changes of the user's: a
    // document on screen (the program's workbooks too: the user may have
    // worked in them), a Start Center the user asked for, any document with
    // unsaved changes. Hidden, unchanged documents and the Start Center left
    // in a frame of the program's do not count. Throws SpreadsheetError when
    // the office does not tell.
    bool holdsUserWork() const;
    // Tells the office to end: false when it refuses. Only for an office
    // that holds nothing the user could lose.
    bool tellOfficeToEnd() const;

private:
    bool showsDocument() const;

    css::uno::Reference<css::uno::XComponentContext> context_;
    css::uno::Reference<css::frame::XDesktop2> desktop_;
    css::uno::Reference<css::task::XInteractionHandler> officeHandler_;
    rtl::Reference<DocumentWatch> documentWatch_;
    std::shared_ptr<OfficeProcess> process_;
    std::shared_ptr<RecentFilesSweeper> recentFiles_;
    std::shared_ptr<OfficeLife> life_;
    FirstLoads firstLoads_;
};

// Settles the office's end as the program (or a tool) leaves, once `life`
// knows the office to end: the office's answer on `session` (none when it
// does not answer) whether it holds the user's work, `holdsUserWork`,
// decides with the rest of `facts`. One to end is told so, and killed at
// the leaving bound should it refuse or still be there. Returns once it is
// kept or gone.
void settleLeaving(OfficeLife& life, const std::shared_ptr<OfficeSession>& session, OfficeFacts facts,
                   const std::function<bool(const OfficeSession&)>& holdsUserWork);

} // namespace tarbo::office
