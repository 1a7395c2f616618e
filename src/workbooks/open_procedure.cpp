#include "workbooks/open_procedure.h"

#include "workbooks/workbook_texts.h"

#include <QFileInfo>

#include <functional>

namespace tarbo {

namespace {

// The hourglass for as long as the procedure runs, the default pointer after
// it whatever happened.
class HourglassScope {
public:
    explicit HourglassScope(MousePointer& pointer) : pointer_(pointer) { pointer_.setHourglass(); }
    ~HourglassScope() { pointer_.setDefault(); }
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;

private:
    MousePointer& pointer_;
};

// What Abrir tells the user of a failing step, whichever it is: the
// workbook it could not open, then the reason the step failed with (an
// application that does not answer, or could not start, among them).
SpreadsheetError explained(const SpreadsheetError& error, const QString& relativePath)
{
    return SpreadsheetError(texts::cannotOpenWorkbook(QFileInfo(relativePath).fileName(), error.message()),
                            error.kind());
}

} // namespace

OpenProcedure::OpenProcedure(OpeningServices services, std::unique_ptr<SpreadsheetApplication>& application)
    : services_(std::move(services)), application_(application)
{
}

void OpenProcedure::open(const QString& relativePath)
{
    run(relativePath, OnFailure::Stop);
}

void OpenProcedure::openTolerating(const QString& relativePath)
{
    run(relativePath, OnFailure::Skip);
}

void OpenProcedure::prepare(const QString& relativePath)
{
    try {
        services_.spreadsheets.prepareWorkbook(services_.workbooks.pathToOpen(relativePath), services_.passwords);
    } catch (const SpreadsheetError&) {
    }
}

// An application that could not start is told of by both forms: no step
// after it can do anything, and the user would otherwise never learn why.
bool OpenProcedure::applicationShowing(const QString& relativePath, OnFailure onFailure)
{
    // An empty reference or an application that is gone counts as not
    // showing, so that a new one takes its place; so does a frozen one for
    // the menu's commands, while Abrir says it does not answer.
    try {
        return application_ && application_->visible();
    } catch (const SpreadsheetError& error) {
        if (error.cannotStart()) {
            application_.reset(); // the next command starts one afresh
            throw explained(error, relativePath);
        }
        if (error.notAnswering() && onFailure == OnFailure::Stop)
            throw explained(error, relativePath);
        return false;
    }
}

void OpenProcedure::ensureShowingApplication(const QString& relativePath, OnFailure onFailure)
{
    if (applicationShowing(relativePath, onFailure))
        return;
    try {
        application_ = services_.spreadsheets.create();
    } catch (const SpreadsheetError& error) {
        // The reference keeps whatever it held; the next steps act on that.
        if (onFailure == OnFailure::Stop || error.cannotStart())
            throw explained(error, relativePath);
    }
}

void OpenProcedure::run(const QString& relativePath, OnFailure onFailure)
{
    const auto step = [&](const std::function<void(SpreadsheetApplication&)>& action) {
        try {
            if (!application_)
                throw SpreadsheetError(texts::kNoSpreadsheetApplication);
            action(*application_);
        } catch (const SpreadsheetError& error) {
            if (onFailure == OnFailure::Stop)
                throw explained(error, relativePath);
        }
    };

    HourglassScope hourglass(services_.pointer);
    ensureShowingApplication(relativePath, onFailure);
    step([](SpreadsheetApplication& app) { app.setVisible(true); });
    step([](SpreadsheetApplication& app) { app.setCaption(texts::kSpreadsheetCaption); });
    step([&](SpreadsheetApplication& app) {
        app.openWorkbook(services_.workbooks.pathToOpen(relativePath), services_.passwords);
    });
}

} // namespace tarbo
