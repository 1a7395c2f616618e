#pragma once

// The program's own files in the desktop's Recent files. Qt Core only.
//
// Seen with LibreOffice 7.4 in its GTK look: the office adds a file to the
// desktop's Recent files (recently-used.xbel, with `soffice %u`) when a
// hidden workbook is made editable (the reload that .uno:EditDoc does) and
// whenever a workbook is saved, whatever the load said (Hidden,
// PickListEntry=false). Opened from there, a handbook's workbook asks for
// its password, and the warm-up's file is gone. Nothing prevents those
// writes, so the program takes its own entries out again as soon as the
// office has written them. The office's plain look writes no Recent files.

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace tarbo::office {

// The warm-up's workbook, in a temporary folder of its own whose name
// begins so (that of earlier runs too).
inline constexpr char kWarmUpFileName[] = "calentamiento.xls";
inline constexpr char kWarmUpFolderPrefix[] = "tarbo-";

// Which entries are the program's: the .xls files of a folder that the
// program loads workbooks from (the installation's, the user's copies), and
// the warm-up's file in the temporary folder.
struct ProgramsFiles {
    QSet<QString> workbookFolders;
    QString temporaryFolder;

    // `uri`: an entry's URI, as the desktop writes it.
    bool holds(const QString& uri) const;
};

// A desktop bookmark file's contents without the bookmarks whose URI
// `picked` picks, every other byte as it was. Nothing when it has none of
// them, or when it is no bookmark file that can be read.
std::optional<QByteArray> withoutBookmarks(const QByteArray& xbel, const std::function<bool(const QString&)>& picked);

enum class Replacement { Done, ChangedMeanwhile, Failed };

// Replaces the file at `path` by `contents` in one step (a rename), unless
// it no longer holds `read`: another writer (the office, the file manager)
// came in between, and its entries are not the program's to lose.
Replacement replaceIfUnchanged(const QString& path, const QByteArray& read, const QByteArray& contents);

// Takes the program's entries out of the bookmark file at `path`, a few
// tries at most. A symbolic link (some users point theirs at /dev/null) or
// anything but a regular file is left alone.
void sweepRecentFiles(const QString& path, const ProgramsFiles& files);

// Where the desktop keeps its Recent files: recently-used.xbel in the
// user's data folder (XDG_DATA_HOME, ~/.local/share).
QString desktopRecentFilesPath();

} // namespace tarbo::office
