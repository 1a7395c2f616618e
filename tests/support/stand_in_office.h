#pragma once

#include <QFile>
#include <QTemporaryDir>

namespace tarbo::test {

// An "office" of the test's own: a script that writes down each start,
// then runs `body`.
class StandInOffice {
public:
    explicit StandInOffice(const QByteArray& body)
    {
        QFile office(program());
        if (!office.open(QIODevice::WriteOnly))
            return;
        office.write("#!/bin/sh\necho >> '" + QFile::encodeName(folder_.filePath("starts")) + "'\n" + body);
        office.close();
        office.setPermissions(office.permissions() | QFile::ExeOwner);
    }
    QString program() const { return folder_.filePath("soffice"); }
    int starts() const
    {
        QFile file(folder_.filePath("starts"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    }

private:
    QTemporaryDir folder_;
};

} // namespace tarbo::test
