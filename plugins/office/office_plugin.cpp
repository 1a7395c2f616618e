// The office layer as a plugin: the program loads it at run time and links
// no office library itself.

#include "office/public/office_backend.h"

#include <QObject>

namespace tarbo::office {

class OfficePlugin : public QObject, public SpreadsheetBackendFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARBO_SPREADSHEET_BACKEND_IID)
    Q_INTERFACES(tarbo::SpreadsheetBackendFactory)

public:
    std::unique_ptr<SpreadsheetBackend> makeBackend(const WindowOfProcessGroup& windowOf) override
    {
        OfficeLaunch launch;
        launch.windowOf = windowOf;
        return makeOfficeBackend(launch);
    }
};

} // namespace tarbo::office

#include "office_plugin.moc"
