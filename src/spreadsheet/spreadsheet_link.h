#pragma once

// The spreadsheet link as the windows see it. Header-only and Qt Core only:
// the office plugin implements it without linking the program.

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tarbo {

// Raised by any spreadsheet operation that cannot be carried out. The text is
// Spanish and fit to show to the user: why the operation failed. Whoever
// asked for it says what failed (the open procedure: which workbook).
class SpreadsheetError : public std::runtime_error {
public:
    // NotAnswering: the application did not answer in time (frozen), as
    // opposed to one that refused the operation or is gone. CannotStart: it
    // could not be had at all, which the user hears of whatever the command.
    enum class Kind { Failed, NotAnswering, CannotStart };

    explicit SpreadsheetError(const QString& message, Kind kind = Kind::Failed)
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind)
    {
    }
    const QString& message() const { return message_; }
    Kind kind() const { return kind_; }
    bool notAnswering() const { return kind_ == Kind::NotAnswering; }
    bool cannotStart() const { return kind_ == Kind::CannotStart; }

private:
    QString message_;
    Kind kind_;
};

struct WorkbookPasswords {
    std::optional<QString> toOpen;
    std::optional<QString> toModify;
};

// One application object of the spreadsheet application. Destroying it is
// the release: the program drops its reference and nothing else happens.
class SpreadsheetApplication {
public:
    virtual ~SpreadsheetApplication() = default;

    // False when never made visible, and once the user has closed every
    // workbook window this object opened.
    virtual bool visible() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void openWorkbook(const QString& path, const WorkbookPasswords& passwords) = 0;
    // Shows one of the application's toolbars, by its name: "Standard" or
    // "Formatting".
    virtual void showCommandBar(const QString& name) = 0;
    virtual void quit() = 0;
    // False while the object is still being made beside the caller (the
    // office it needs still starting): nothing of it is open there yet.
    virtual bool isMade() const { return true; }
};

// Makes application objects.
class SpreadsheetLink {
public:
    using Maker = std::function<std::unique_ptr<SpreadsheetApplication>(SpreadsheetLink& link)>;

    virtual ~SpreadsheetLink() = default;
    // A new, hidden application object holding no workbook.
    virtual std::unique_ptr<SpreadsheetApplication> create() = 0;
    // The application object that `make` makes (and prepares) on a link of
    // its own. A link that calls the application beside the caller does it
    // there and returns at once: the object's first call waits until `make`
    // is done, and fails when `make` failed or made none. Here it is made at
    // once.
    virtual std::unique_ptr<SpreadsheetApplication> makeInBackground(const Maker& make) { return make(*this); }
    // The workbook the user is likely to open next, made ready (loaded
    // hidden) so that opening it then only makes it editable and shows it. A link that
    // calls the application beside the caller does it there and returns at
    // once, a later request taking the place of one not yet begun. Nothing
    // the user sees or waits for: a workbook that cannot be made ready is
    // left to its opening, which tells why. Here nothing is made ready.
    virtual void prepareWorkbook(const QString& /*path*/, const WorkbookPasswords& /*passwords*/) {}
};

} // namespace tarbo
