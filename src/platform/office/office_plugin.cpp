// The office layer as a plugin: the program loads it at run time and links
// no office library itself.

#include "platform/office/office_link.h"

#include <QObject>

namespace tarbo {

class OfficePlugin : public QObject, public SpreadsheetBackendFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARBO_SPREADSHEET_BACKEND_IID)
    Q_INTERFACES(tarbo::SpreadsheetBackendFactory)

public:
    std::unique_ptr<SpreadsheetBackend> makeBackend() override { return makeOfficeBackend(); }
};

} // namespace tarbo

#include "office_plugin.moc"
