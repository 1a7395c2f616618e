#pragma once

#include <QString>
#include <QStringList>

namespace tarbo::maker {

// The maker's identity, as every window shows it.
inline const QStringList kFirmWords{QStringLiteral("Estudio"), QStringLiteral("Técnico"), QStringLiteral("Arbor")};
inline const QString kWeb = QStringLiteral("www.tarbo.example");
inline const QString kEmail = QStringLiteral("tarbo@tarbo.example");
inline const QString kCopyright = QStringLiteral("© 2002 Estudio Técnico Arbor");
// The notice on copying, as the about window shows it.
inline const QString kCopyrightNotice =
    QStringLiteral("Este programa está protegido por las leyes de propiedad intelectual. Queda prohibida su "
                   "copia o distribución sin autorización del autor.");

} // namespace tarbo::maker
