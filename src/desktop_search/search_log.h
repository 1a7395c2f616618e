#pragma once

#include <QLoggingCategory>

// What the desktop's search answered and asked of TARBO. Quiet but for its
// warnings; QT_LOGGING_RULES="tarbo.search.debug=true" shows every call.
Q_DECLARE_LOGGING_CATEGORY(lcSearch)
