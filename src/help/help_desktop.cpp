/*
 * Passes links to QDesktopServices and prints documents through a modal dialog, so printPage
 * returns only after the user has answered it, and nothing is printed on Cancel.
 */
#include "help/help_desktop.h"

#include "help/help_texts.h"

#include <QDesktopServices>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace tarbo {

void QtHelpDesktop::openExternalLink(const QUrl& link)
{
    QDesktopServices::openUrl(link);
}

void QtHelpDesktop::printPage(const QTextDocument& page, QWidget* owner)
{
    QPrinter printer(QPrinter::HighResolution);
    // The print job takes the title of the page as its name.
    printer.setDocName(page.metaInformation(QTextDocument::DocumentTitle));
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(help_texts::kPrintPage);
    if (dialog.exec() == QDialog::Accepted)
        page.print(&printer);
}

} // namespace tarbo
