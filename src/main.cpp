#include "app/application.h"
#include "platform/office/office_link.h"

int main(int argc, char* argv[])
{
    const std::unique_ptr<tarbo::SpreadsheetLink> office = tarbo::makeOfficeLink();
    return tarbo::runApplication(argc, argv, *office);
}
