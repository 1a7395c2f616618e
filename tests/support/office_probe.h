#pragma once

// What the office tests see from outside the link: the office's documents as
// the user would meet them, its windows on the X server, and its processes.

#include "support/x_desktop.h"

#include <com/sun/star/document/XDocumentEventListener.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <sys/types.h>

namespace tarbo::test {

class OfficeProbe {
public:
    // Talks to the office of this process (the one the link started).
    OfficeProbe();
    // Talks to the office that answers on `pipeName`, waiting up to
    // `boundMs` for it to answer; throws std::runtime_error if it does not.
    // Each call waits as long for an office to answer there again: the
    // office of a later start, once one was killed.
    OfficeProbe(const QString& pipeName, int boundMs);
    ~OfficeProbe();

    // How many documents of the office come from the file (from none, for
    // an empty path: new documents). The calls below take one path each.
    int documentsOf(const QString& path) const;
    bool isReadOnly(const QString& path) const;
    bool toolbarShows(const QString& path, const QString& resource) const;
    void hideToolbar(const QString& path, const QString& resource) const;
    // What the user does: type into the workbook, or close its window.
    void changeContents(const QString& path) const;
    void forgetChanges(const QString& path) const;
    void closeAsUser(const QString& path) const;
    // Saves the document from `path` where it is, as the user's Ctrl+S.
    void save(const QString& path) const;
    // Saves the document from `path` under `as`, in its own format.
    void saveAs(const QString& path, const QString& as) const;
    // What a user gets who opens a protected file in the office itself: a
    // load into a window of its own, given the password it asks for and
    // nothing else. Needs a window manager on the display with the GTK look.
    void openAsUser(const QString& path, const QString& password) const;
    // The same file loaded hidden, then its window shown, as the program
    // loads its workbooks.
    void loadHiddenThenShow(const QString& path, const QString& password) const;
    void endOffice() const;

    // From now on, notes the documents the office loads, as the office
    // tells this probe's own connection.
    void watchLoads();
    bool sawLoaded(const QString& path) const;

private:
    class LoadWatch;

    // The office's desktop on the probe's connection, connected again when
    // the office that answered is gone.
    css::uno::Reference<css::frame::XDesktop2> desktop() const;
    css::uno::Reference<css::uno::XComponentContext> context() const;

    QString pipeName_;
    int boundMs_;
    mutable css::uno::Reference<css::uno::XComponentContext> context_;
    css::uno::Reference<css::document::XDocumentEventListener> loads_;
};

// Starts an answer to the next dialog whose title matches `titlePattern` (a
// regular expression; the office's save question): `delayMs` after it shows,
// presses `key` in it. Runs beside the test, which is blocked in the call
// that put the question.
class DialogAnswer {
public:
    DialogAnswer(const QString& titlePattern, const QString& key, int delayMs = 0);
    // True when the dialog showed and took the key.
    bool answered();

private:
    QProcess answerer_;
};

} // namespace tarbo::test
