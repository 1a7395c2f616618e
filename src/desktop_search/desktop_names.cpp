#include "desktop_search/desktop_names.h"

namespace tarbo {

QString objectPathOf(QLatin1StringView busName)
{
    QString path = QStringLiteral("/") + busName;
    path.replace(u'.', u'/').replace(u'-', u'_');
    return path;
}

} // namespace tarbo
