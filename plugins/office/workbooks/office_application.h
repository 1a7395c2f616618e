#pragma once

// One application object: the workbook windows it opened in the office, and
// how it shows and names them.

#include "office/connection/office_session.h"
#include "office/workbooks/ready_workbook.h"
#include "office/workbooks/workbook_loading.h"
#include "spreadsheet/spreadsheet_link.h"

#include <com/sun/star/frame/XModel.hpp>

#include <memory>
#include <vector>

namespace tarbo::office {

class OfficeApplication : public SpreadsheetApplication {
public:
    // `ready`: the workbook made ready beforehand, which an opening takes.
    OfficeApplication(std::shared_ptr<OfficeSession> session, std::shared_ptr<ReadyWorkbook> ready);

    bool visible() override;
    void setVisible(bool visible) override;
    void setCaption(const QString& caption) override;
    void openWorkbook(const QString& path, const WorkbookPasswords& passwords) override;
    void showCommandBar(const QString& name) override;
    void quit() override;

private:
    OfficeWorkbook workbookOf(const QString& file, const WorkbookPasswords& passwords);
    OfficeWorkbook adopt(const QString& file, const css::uno::Reference<css::frame::XModel>& model);
    // Titles a workbook the program loaded and shows it as the object shows.
    void showLoaded(const OfficeWorkbook& workbook) const;
    void bringForward(const OfficeWorkbook& workbook) const;
    void showTitle(const OfficeWorkbook& workbook) const;
    void forgetClosedWorkbooks();

    std::shared_ptr<OfficeSession> session_;
    std::shared_ptr<ReadyWorkbook> ready_;
    bool visible_ = false;
    bool openedAny_ = false;
    QString caption_;
    std::vector<OfficeWorkbook> workbooks_;
};

} // namespace tarbo::office
