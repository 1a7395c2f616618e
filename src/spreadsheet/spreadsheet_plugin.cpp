/*
 * Loads the office plugin at run time and has its factory make the backend, or falls back to
 * MissingBackend when no factory can be had.
 */
#include "spreadsheet/spreadsheet_plugin.h"

#include <QPluginLoader>

namespace tarbo {

namespace {

// Only create and checkAnswers throw; starting, warming up and leaving do nothing, so the program
// runs on without the application.
class MissingBackend : public SpreadsheetBackend {
public:
    std::unique_ptr<SpreadsheetApplication> create() override { throw SpreadsheetError(spreadsheetNotInstalled()); }
    ApplicationStage stage() override { return ApplicationStage::NotRunning; }
    void startEarly() override {}
    void warmUp(const std::function<bool()>&) override {}
    void checkAnswers() override { throw SpreadsheetError(spreadsheetNotInstalled()); }
    bool killUnanswering() override { return false; }
    std::optional<QString> windowAwaitingUser() override { return std::nullopt; }
    void leave() override {}
};

} // namespace

std::unique_ptr<SpreadsheetBackend> loadSpreadsheetBackend(const QString& pluginFolder,
                                                           const WindowOfProcessGroup& windowOf)
{
    // The plugin stays loaded for the rest of the run.
    QPluginLoader plugin(pluginFolder + QStringLiteral("/tarbo_office"));
    // instance() loads the library on demand and is null on failure; the cast is also null when
    // the interface id differs.
    if (auto* factory = qobject_cast<SpreadsheetBackendFactory*>(plugin.instance()))
        return factory->makeBackend(windowOf);
    return std::make_unique<MissingBackend>();
}

} // namespace tarbo
