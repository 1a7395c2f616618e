#pragma once

class QCoreApplication;

namespace tarbo {

// Qt's own Spanish texts, so that standard buttons read "Aceptar" and
// "Cancelar". False when the translations are not installed.
bool installSpanishTranslations(QCoreApplication& app);

} // namespace tarbo
