/*
 * Creates spreadsheet application objects that all draw on one connector, so they share its office
 * session for as long as that connection holds.
 */
#include "platform/office/office_link.h"

#include "platform/office/office_application.h"

namespace tarbo {

namespace {

class OfficeLink : public SpreadsheetLink {
public:
    explicit OfficeLink(const OfficeLaunch& launch) : connector_(launch) {}

    std::unique_ptr<SpreadsheetApplication> create() override
    {
        // Blocks while an office starts; throws SpreadsheetError when none answers.
        return std::make_unique<office::OfficeApplication>(connector_.session());
    }

private:
    office::OfficeConnector connector_;
};

} // namespace

std::unique_ptr<SpreadsheetLink> makeOfficeLink(const OfficeLaunch& launch)
{
    return std::make_unique<OfficeLink>(launch);
}

} // namespace tarbo
