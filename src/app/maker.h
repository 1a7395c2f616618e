#pragma once

#include <QString>
#include <QStringList>

namespace tarbo::maker {

// The maker's identity, as every window shows it.
inline const QStringList kFirmWords{QStringLiteral("Estudio"), QStringLiteral("Técnico"), QStringLiteral("Arbor")};
inline const QString kWeb = QStringLiteral("www.tarbo.example");
inline const QString kEmail = QStringLiteral("tarbo@tarbo.example");
inline const QString kCopyright = QStringLiteral("© 2002 Estudio Técnico Arbor");

} // namespace tarbo::maker
