#pragma once

// What crosses the border between Qt and UNO: texts, file URLs, lists of
// properties, and the references the office may give back empty. For the
// code that speaks UNO itself; window code never includes this.

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include <QString>

#include <initializer_list>

namespace tarbo::office {

using rtl::OUString;

inline OUString toOUString(const QString& text)
{
    return OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), text.size());
}

inline QString toQString(const OUString& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getStr()), text.getLength());
}

// "file:///..." for a local path, as the office expects it.
OUString fileUrl(const QString& path);

inline css::beans::PropertyValue property(const char* name, const css::uno::Any& value)
{
    css::beans::PropertyValue result;
    result.Name = OUString::createFromAscii(name);
    result.Value = value;
    return result;
}

inline css::uno::Sequence<css::beans::PropertyValue> properties(std::initializer_list<css::beans::PropertyValue> list)
{
    return css::uno::Sequence<css::beans::PropertyValue>(list.begin(), static_cast<sal_Int32>(list.size()));
}

// What the office gave back, when it gave something: a frame, controller or
// window that it closes meanwhile (the user, or the office ending) comes
// back empty, which is a failure to report, never a reference to follow.
template <typename Interface>
css::uno::Reference<Interface> present(const css::uno::Reference<Interface>& reference)
{
    if (!reference.is())
        throw css::lang::DisposedException(OUString("closed meanwhile"), nullptr);
    return reference;
}

} // namespace tarbo::office
