#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarbo::test {

// Runs a command to its end, within a bound: its standard output, or nothing
// when it failed, ran over or could not start (what it said then goes to the
// test's log).
std::optional<QString> runToEnd(const QString& command, const QStringList& arguments, int timeoutMs = 60000);

// The Debian package that the package_build test made with scripts/package.sh
// (the program's own, not its debug symbols); empty, with a warning, unless
// there is exactly one.
QString builtPackage();

// Unpacks a package into a folder, as dpkg lays it out from its root.
bool unpackPackage(const QString& package, const QString& root);

} // namespace tarbo::test
