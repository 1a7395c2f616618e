#include "help/page_colours.h"

#include <QColor>
#include <QRegularExpression>

namespace tarbo {

namespace {

const QColor kPaper(Qt::white);
const QColor kInk(Qt::black);
const QColor kLink(Qt::blue);

// The colour an attribute of the page's body gives; nothing for one the page does not give, or that is not
// a colour (so that nothing of the page's own text reaches the style sheet but a colour's name).
QColor bodyColour(const QString& bodyAttributes, const QString& attribute)
{
    const QRegularExpression given(
        QStringLiteral(R"re(\b%1\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re").arg(attribute),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = given.match(bodyAttributes);
    return found.hasMatch() ? QColor::fromString(found.captured(1) + found.captured(2) + found.captured(3)) : QColor();
}

QString rule(const QString& selector, const QColor& colour)
{
    return QStringLiteral("%1 { color: %2 }\n").arg(selector, colour.name());
}

} // namespace

QPalette onPaper(QPalette palette)
{
    palette.setColor(QPalette::Base, kPaper);
    palette.setColor(QPalette::Text, kInk);
    return palette;
}

QString pageBaseStyle(const QString& html)
{
    static const QRegularExpression body(QStringLiteral(R"re(<body\b([^>]*)>)re"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString attributes = body.match(html).captured(1);
    const QColor text = bodyColour(attributes, QStringLiteral("text"));
    const QColor link = bodyColour(attributes, QStringLiteral("link"));
    // Qt colours links as the application's palette does, which a dark theme makes light.
    QString style = rule(QStringLiteral("a[href]"), link.isValid() ? link : kLink);
    if (text.isValid())
        style += rule(QStringLiteral("body"), text);
    return style;
}

} // namespace tarbo
