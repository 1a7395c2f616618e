#pragma once

#include <QListWidget>
#include <QString>

#include <optional>

namespace tarbo {

// A list of the files of one folder that match a pattern, read when the
// folder or the pattern is set. An entry is chosen by a double click, or by
// Enter on the entry that has the keyboard's focus.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const { return folder_; }
    QString pattern() const { return pattern_; }
    void setPath(const QString& folder);
    void setPattern(const QString& pattern);
    int listCount() const { return count(); }
    // The name at the selected position; nothing when no entry is selected.
    std::optional<QString> selectedEntry() const;

signals:
    void entryChosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    QString folder_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace tarbo
