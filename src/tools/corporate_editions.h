#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarbo {

struct Services;

// Where corporate editions are installed, below the application folder, and
// the names they go by.
inline const QString kCorporateFolder = QStringLiteral("/Corporativas");
inline const QString kCorporatePattern = QStringLiteral("Tarbo*.exe");

// Names of the ordinary files (no folders, no hidden files) in a folder that
// match a wildcard pattern. Letter case does not count: installations copied
// from other systems keep upper-case names. Sorted as the file list shows them.
QStringList matchingFiles(const QString& folder, const QString& pattern);

// True when a file search for a wildcard path ("folder/Tarbo*.exe") finds an
// ordinary file. Never fails: any trouble reading the folder is a no.
bool ExisteArchivo(const QString& path);

// Starts the corporate edition listed under the name `entry`, as the desktop
// opens a file; the name is taken exactly as listed. False when nothing could
// be started (the file was removed since the list was read, for instance).
bool startCorporateEdition(const Services& services, const QString& entry);

// A list of the files of one folder that match a pattern, read when the
// folder or the pattern is set.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return folder_; }
    QString pattern() const { return pattern_; }
    void setPath(const QString& folder);
    void setPattern(const QString& pattern);
    int listCount() const { return count(); }
    // The name at the selected position; nothing when no entry is selected.
    std::optional<QString> selectedEntry() const;

private:
    void refresh();

    QString folder_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace tarbo
