/*
 * Test doubles that record what the program asks of its services and answer with values a test has
 * set beforehand. Spreadsheet applications keep no log of their own: each holds a reference to the
 * link that created it and writes there, so calls on several applications stay in one order and
 * the link must outlive them. The hooks run after an entry is recorded and before the answer or
 * simulated failure, so they see the log as it stands at that moment.
 */
#include "support/fake_platform.h"

#include <QByteArray>

namespace tarbo {

// The text is a heap copy because Qt Test releases the result of toString with delete[].
char* toString(const Message& message)
{
    const QString icon =
        message.icon == MessageIcon::Information ? QStringLiteral("information") : QStringLiteral("no icon");
    const QString buttons =
        message.buttons == MessageButtons::OkCancel ? QStringLiteral("OK, Cancel") : QStringLiteral("OK");
    return qstrdup(
        QStringLiteral("\"%1\" titled \"%2\", %3, %4").arg(message.text, message.title, icon, buttons).toUtf8());
}

} // namespace tarbo

namespace tarbo::test {

MessageAnswer FakeMessageBoxes::show(QWidget*, const Message& message)
{
    shown.append(message);
    if (whileShown)
        whileShown(message);
    // Scripted answers are used up from the front: with Cancel alone in the list, the first box
    // gets Cancel and the next gets OK.
    return answers.isEmpty() ? MessageAnswer::Ok : answers.takeFirst();
}

void FakeMessageBoxes::setNotice(QWidget*, const std::optional<Message>& notice)
{
    notices.append(notice);
}

void FakePointer::setHourglass()
{
    hourglass = true;
    history.append(QStringLiteral("hourglass"));
}

void FakePointer::setDefault()
{
    hourglass = false;
    history.append(QStringLiteral("default"));
}

namespace {

class FakeApplication : public SpreadsheetApplication {
public:
    FakeApplication(FakeSpreadsheetLink& link, int number) : link_(link), number_(number) {}
    // Uses record rather than call: a simulated failure thrown from a destructor would end the
    // program.
    ~FakeApplication() override { record(QStringLiteral("release")); }

    bool visible() override
    {
        call(QStringLiteral("visible?"));
        return link_.visibleAnswer;
    }
    void setVisible(bool visible) override
    {
        call(QStringLiteral("visible="), visible ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void setCaption(const QString& caption) override { call(QStringLiteral("caption="), caption); }
    void openWorkbook(const QString& path, const WorkbookPasswords& passwords) override
    {
        call(QStringLiteral("open="), path);
        link_.openedWith.append(passwords);
    }
    void showCommandBar(const QString& name) override { call(QStringLiteral("commandbar="), name); }
    void quit() override { call(QStringLiteral("quit")); }

private:
    void record(const QString& entry)
    {
        link_.log.append(entry + QLatin1Char('#') + QString::number(number_));
        if (link_.onCall)
            link_.onCall(link_.log.last());
    }
    void call(const QString& operation, const QString& argument = {})
    {
        record(operation + argument);
        // The lookup leaves out the argument, so "open=" fails for every path. The attempt is
        // already in the log by then.
        if (link_.failing.contains(operation))
            throw SpreadsheetError(QStringLiteral("fallo simulado: ") + operation, link_.failureKind);
    }

    FakeSpreadsheetLink& link_;
    int number_;
};

} // namespace

std::unique_ptr<SpreadsheetApplication> FakeSpreadsheetLink::create()
{
    if (failing.contains(QStringLiteral("create"))) {
        log.append(QStringLiteral("create failed"));
        throw SpreadsheetError(QStringLiteral("fallo simulado: create"), failureKind);
    }
    // Numbers start at 1, and a failed creation takes none.
    ++created;
    log.append(QStringLiteral("create#") + QString::number(created));
    return std::make_unique<FakeApplication>(*this, created);
}

FakePlatform::FakePlatform(const QString& applicationFolder)
    : services{applicationFolder, messages, pointer, desktop, shell, help, spreadsheets, {}}
{
}

} // namespace tarbo::test
