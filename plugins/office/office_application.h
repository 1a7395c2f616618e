#pragma once

// One application object: the workbook windows it opened in the office, and
// how it shows and names them. Internal to the office layer.

#include "office/office_session.h"
#include "spreadsheet/spreadsheet_link.h"

#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/util/XCloseListener.hpp>
#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

#include <atomic>
#include <memory>
#include <vector>

namespace tarbo::office {

// Learns that a workbook went away: the user closed its window, or the office
// closed the document.
class ClosingWatch : public cppu::WeakImplHelper1<css::util::XCloseListener> {
public:
    bool closed() const { return closed_; }

    void SAL_CALL queryClosing(const css::lang::EventObject&, sal_Bool) override {}
    void SAL_CALL notifyClosing(const css::lang::EventObject&) override { closed_ = true; }
    void SAL_CALL disposing(const css::lang::EventObject&) override { closed_ = true; }

private:
    std::atomic<bool> closed_ = false;
};

class OfficeApplication : public SpreadsheetApplication {
public:
    explicit OfficeApplication(std::shared_ptr<OfficeSession> session);

    bool visible() override;
    void setVisible(bool visible) override;
    void setCaption(const QString& caption) override;
    void openWorkbook(const QString& path, const WorkbookPasswords& passwords) override;
    void showCommandBar(const QString& name) override;
    void quit() override;

    // Makes the office load what opening a workbook needs (its spreadsheet
    // code, the type detection, the workbook format's filter and decryption),
    // without a window: a protected workbook written into a temporary folder,
    // opened hidden, closed again. Stops between its steps once `wanted`.
    static void warmUp(const std::shared_ptr<OfficeSession>& session, const std::function<bool()>& wanted);

private:
    struct Workbook {
        QString file; // canonical path
        css::uno::Reference<css::frame::XFrame> frame;
        rtl::Reference<ClosingWatch> watch;
        bool adopted; // there before the program asked for it
    };

    Workbook load(const QString& file, const WorkbookPasswords& passwords);
    Workbook adopt(const QString& file, const css::uno::Reference<css::frame::XModel>& model);
    void bringForward(const Workbook& workbook) const;
    css::uno::Reference<css::frame::XModel> loadHidden(
        const QString& file, const rtl::OUString& filter,
        const css::uno::Reference<css::task::XInteractionHandler>& handler) const;
    void showTitle(const Workbook& workbook) const;
    // False when the user answered Cancel to the office's save question.
    static bool close(const Workbook& workbook);
    void forgetClosedWorkbooks();

    std::shared_ptr<OfficeSession> session_;
    bool visible_ = false;
    bool openedAny_ = false;
    QString caption_;
    std::vector<Workbook> workbooks_;
};

} // namespace tarbo::office
