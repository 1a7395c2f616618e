/*
 * Creates a hidden spreadsheet in the office, writes texts into its first sheet and stores it as a
 * password-protected .xls file. The document lives exactly as long as its C++ object: the
 * constructor loads it, the destructor closes it, and filling and storing in between work on that
 * same document. Calls into the office run through guarded, each with its own error text, except
 * the closing.
 */
#include "office/workbooks/protected_workbook.h"

#include "office/office_texts.h"
#include "office/public/uno_border.h"
#include "office/uno/guarded.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;

namespace {

// The 16-bit password verifier of the .xls format, which the file keeps for
// its password to modify: the password's bytes, last to first, then its
// length, each rotated into a 15-bit value, finally mixed with 0xCE4B.
sal_Int32 excelPasswordVerifier(const QString& password)
{
    // Only the first 15 bytes count, so passwords that differ after them share a verifier.
    const QByteArray bytes = password.toLatin1().left(15);
    quint16 verifier = 0;
    const auto mixIn = [&verifier](quint8 byte) {
        // Bit 14 comes round to bit 0 and bit 15 stays clear: 0x4001 becomes 0x0003.
        verifier = static_cast<quint16>(((verifier >> 14) & 0x1) | ((verifier << 1) & 0x7fff));
        verifier ^= byte;
    };
    for (auto byte = bytes.crbegin(); byte != bytes.crend(); ++byte)
        mixIn(static_cast<quint8>(*byte));
    mixIn(static_cast<quint8>(bytes.size()));
    // For "a" the letter gives 0x0061, rotating and mixing in the length 1 gives 0x00C3, and the
    // result is 0xCE88.
    return verifier ^ 0xce4b;
}

void fillFirstSheet(const Reference<lang::XComponent>& document, const QList<QStringList>& rows)
{
    const Reference<sheet::XSpreadsheetDocument> workbook(document, uno::UNO_QUERY_THROW);
    const Reference<container::XIndexAccess> sheets(workbook->getSheets(), uno::UNO_QUERY_THROW);
    const Reference<sheet::XSpreadsheet> sheet(sheets->getByIndex(0), uno::UNO_QUERY_THROW);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            // The office takes the column first; rows may differ in length.
            const Reference<text::XText> cell(sheet->getCellByPosition(column, row), uno::UNO_QUERY_THROW);
            cell->setString(toOUString(rows[row][column]));
        }
    }
}

} // namespace

ProtectedWorkbook::ProtectedWorkbook(OfficeSession& session)
{
    document_ = guarded(texts::kCannotCreateWorkbook, [&] {
        return session.load("private:factory/scalc", properties({property("Hidden", uno::Any(true))}));
    });
}

ProtectedWorkbook::~ProtectedWorkbook()
{
    // An exception must not leave a destructor, so the query stands inside the try as well.
    try {
        Reference<util::XCloseable>(document_, uno::UNO_QUERY_THROW)->close(true);
    } catch (const uno::Exception&) {
        // The office went meanwhile.
    }
}

void ProtectedWorkbook::fill(const QList<QStringList>& rows) const
{
    guarded(texts::kCannotWriteWorkbook, [&] { fillFirstSheet(document_, rows); });
}

void ProtectedWorkbook::store(const QString& path, const QString& password) const
{
    guarded(texts::cannotStoreWorkbook(path), [&] {
        // storeToURL writes a copy. The password to open goes in as text, the one to modify only
        // as its verifier.
        Reference<frame::XStorable>(document_, uno::UNO_QUERY_THROW)
            ->storeToURL(fileUrl(path),
                         properties({property("FilterName", uno::Any(rtl::OUString(kExcel97Filter))),
                                     property("Password", uno::Any(toOUString(password))),
                                     property("ModifyPasswordInfo", uno::Any(excelPasswordVerifier(password)))}));
    });
}

} // namespace tarbo::office
