// Times the office link against the office's own load of the same protected
// workbook, in one run on one office.
//
//   bench_office <application folder>    (uses Excel/1000UNID.xls and tarbo.ini)

#include "platform/office/office_link.h"
#include "platform/office/office_session.h"
#include "platform/office/uno_support.h"
#include "workbooks/workbook_password.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tarbo;
using namespace css;
using css::uno::Reference;

namespace {

constexpr int kRounds = 15;

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The office's own load: the password in the media descriptor, nothing else.
void plainLoadAndClose(const Reference<frame::XDesktop2>& desktop, const QString& file, const QString& password,
                       double& loadTime)
{
    Reference<lang::XComponent> document;
    loadTime = milliseconds([&] {
        document = desktop->loadComponentFromURL(
            office::fileUrl(file), "_blank", 0,
            office::properties({office::property("Password", uno::Any(office::toOUString(password)))}));
    });
    Reference<util::XCloseable>(document, uno::UNO_QUERY_THROW)->close(true);
}

double openAndQuit(SpreadsheetLink& link, const QString& file, const WorkbookPasswords& passwords)
{
    const std::unique_ptr<SpreadsheetApplication> application = link.create();
    application->setVisible(true);
    application->setCaption(QStringLiteral("TARBO"));
    const double time = milliseconds([&] { application->openWorkbook(file, passwords); });
    application->quit();
    return time;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_office <application folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString file = folder + QStringLiteral("/Excel/1000UNID.xls");
    const QString keptOpen = folder + QStringLiteral("/Excel/0000INDI.xls");
    const WorkbookPasswords passwords = readWorkbookPasswords(folder);
    if (!passwords.toOpen) {
        std::fprintf(stderr, "no workbook password in %s/tarbo.ini\n", qPrintable(folder));
        return 1;
    }

    try {
        const std::unique_ptr<SpreadsheetLink> link = makeOfficeLink();
        std::unique_ptr<SpreadsheetApplication> holder;
        const double coldCreate = milliseconds([&] { holder = link->create(); });
        std::vector<double> creates;
        for (int round = 0; round < kRounds; ++round)
            creates.push_back(milliseconds([&] { link->create(); }));

        // A workbook kept open all along, so that quitting one object never ends the office.
        holder->openWorkbook(keptOpen, passwords);
        const Reference<frame::XDesktop2> desktop = office::OfficeConnector({}).session()->desktop();
        double unused = 0;
        plainLoadAndClose(desktop, file, *passwords.toOpen, unused); // warm the office's caches
        openAndQuit(*link, file, passwords);

        std::vector<double> opens, plainLoads;
        for (int round = 0; round < kRounds; ++round) {
            opens.push_back(openAndQuit(*link, file, passwords));
            plainLoads.push_back(0);
            plainLoadAndClose(desktop, file, *passwords.toOpen, plainLoads.back());
        }
        holder->quit();

        const double open = median(opens), plain = median(plainLoads);
        std::printf("Create, cold office:            %8.1f ms\n", coldCreate);
        std::printf("Create, running office:         %8.2f ms (median of %d)\n", median(creates), kRounds);
        std::printf("Open, running office:           %8.1f ms (median of %d; editable, titled, shown)\n", open, kRounds);
        std::printf("Office's own load (plain UNO):  %8.1f ms (median of %d; read-only, shown)\n", plain, kRounds);
        std::printf("Open / own load:                %8.2f\n", open / plain);
    } catch (const SpreadsheetError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    } catch (const uno::Exception&) {
        std::fprintf(stderr, "the office failed during the plain load\n");
        return 1;
    }
    return 0;
}
