#include "workbooks/open_procedure.h"

#include "workbooks/workbook_texts.h"

#include <QFileInfo>

#include <functional>

namespace tarbo {

namespace {

using Explanation = std::function<QString(const QString& reason)>;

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

// What Abrir tells the user of a failing step: an application that does not
// answer, or could not start, says so, whatever the step.
SpreadsheetError explained(const SpreadsheetError& error, const Explanation& explain)
{
    if (error.notAnswering())
        return SpreadsheetError(texts::spreadsheetNotAnswering(error.message()), SpreadsheetError::Kind::NotAnswering);
    if (error.cannotStart())
        return SpreadsheetError(texts::cannotStartSpreadsheet(error.message()), SpreadsheetError::Kind::CannotStart);
    return SpreadsheetError(explain(error.message()));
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
bool OpenProcedure::applicationShowing(OnFailure onFailure)
{
    // An empty reference or an application that is gone counts as not
    // showing, so that a new one takes its place; so does a frozen one for
    // the menu's commands, while Abrir says it does not answer.
    try {
        return application_ && application_->visible();
    } catch (const SpreadsheetError& error) {
        if (error.cannotStart()) {
            application_.reset(); // the next command starts one afresh
            throw explained(error, texts::cannotStartSpreadsheet);
        }
        if (error.notAnswering() && onFailure == OnFailure::Stop)
            throw explained(error, texts::spreadsheetNotAnswering);
        return false;
    }
}

void OpenProcedure::ensureShowingApplication(OnFailure onFailure)
{
    if (applicationShowing(onFailure))
        return;
    try {
        application_ = services_.spreadsheets.create();
    } catch (const SpreadsheetError& error) {
        // The reference keeps whatever it held; the next steps act on that.
        if (onFailure == OnFailure::Stop || error.cannotStart())
            throw explained(error, texts::cannotStartSpreadsheet);
    }
}

void OpenProcedure::run(const QString& relativePath, OnFailure onFailure)
{
    const auto step = [&](const std::function<void(SpreadsheetApplication&)>& action, const Explanation& explain) {
        try {
            if (!application_)
                throw SpreadsheetError(texts::kNoSpreadsheetApplication);
            action(*application_);
        } catch (const SpreadsheetError& error) {
            if (onFailure == OnFailure::Stop)
                throw explained(error, explain);
        }
    };
    const Explanation applicationFailed = texts::spreadsheetNotAnswering;
    const Explanation workbookFailed = [&](const QString& reason) {
        return texts::cannotOpenWorkbook(QFileInfo(relativePath).fileName(), reason);
    };

    HourglassScope hourglass(services_.pointer);
    ensureShowingApplication(onFailure);
    step([](SpreadsheetApplication& app) { app.setVisible(true); }, applicationFailed);
    step([](SpreadsheetApplication& app) { app.setCaption(texts::kSpreadsheetCaption); }, applicationFailed);
    step(
        [&](SpreadsheetApplication& app) {
            app.openWorkbook(services_.workbooks.pathToOpen(relativePath), services_.passwords);
        },
        workbookFailed);
}

} // namespace tarbo
