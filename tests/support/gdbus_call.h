#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarbo::test {

// What `gdbus call` printed of a method's reply.
struct GdbusReply {
    bool ok = false;
    // The reply's values, read back from GLib's text form: a tuple or an
    // array as a QVariantList, a dictionary as a QVariantMap (keys as
    // text), a variant as what it holds, numbers as qlonglong or double.
    QVariantList values;
    QString printed; // stdout, or stderr when the call failed
};

// Calls `method` ("interface.Method") of the object at `path` of
// `destination` on the bus at `address`, through GLib's own client, with
// arguments in GLib's text form (gdbus reads their types from the object's
// introspection). Bounded: a call that does not return within a few
// seconds is a failure.
GdbusReply gdbusCall(const QString& address, const QString& destination, const QString& path, const QString& method,
                     const QStringList& arguments = {});

// GLib's text form of a value (g_variant_print), read back; an invalid
// QVariant when the text is not one.
QVariant readGVariantText(const QString& text);

} // namespace tarbo::test
