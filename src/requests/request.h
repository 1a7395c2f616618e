#pragma once

#include <QString>

namespace tarbo {

// What the program is asked to do: by its command line as it starts, or by a
// later start (or the desktop) once it runs.
struct Request {
    enum class Kind {
        Start, // the plain start; once running, its window comes forward
        OpenWorkbook, // a handbook workbook, as the topic's menu command opens it
        FindTopics, // Buscar tema, with words or as it was left
        ShowHelp,
    };
    Kind kind = Kind::Start;
    // OpenWorkbook: the workbook's path relative to the application folder
    // ("/Excel/1000UNID.xls").
    QString workbook = {};
    // FindTopics: the words to show; none leaves the field as it was.
    QString words = {};

    bool operator==(const Request&) const = default;
};

// What lets the window asked for take the keyboard from the window the user
// is in: the launch's startup id on X11, its activation token on Wayland.
// Either may be empty.
struct DesktopLaunch {
    QString startupId = {};
    QString activationToken = {};

    bool operator==(const DesktopLaunch&) const = default;
};

} // namespace tarbo
