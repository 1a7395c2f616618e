#pragma once

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QString>

#include <optional>

namespace tarbo {

// What the help window remembers between runs, in the user's own settings: where it was and how large,
// where its splitter stood, its zoom, and the page last shown of each help file.
class HelpSettings {
public:
    HelpSettings();

    std::optional<QRect> geometry() const;
    bool maximized() const;
    void setGeometry(const QRect& geometry, bool maximized);
    QByteArray splitter() const;
    void setSplitter(const QByteArray& state);
    int zoom(int otherwise) const;
    void setZoom(int percent);
    // The page as the window shows it ("/sub/page.htm#part"); empty when none is remembered.
    QString lastPage(const QString& helpPath) const;
    void setLastPage(const QString& helpPath, const QString& page);

private:
    QSettings settings_;
};

} // namespace tarbo
