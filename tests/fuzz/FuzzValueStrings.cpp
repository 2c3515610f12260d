// Text the program turns into numbers and engine values: colour and vector strings, and
// numbers typed the locale's way.
#include "FuzzSupport.h"

#include "LocaleNumbers.h"
#include "imaging/CIColor.h"
#include "imaging/CIVector.h"

#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(FuzzSupport::bytesOf(data, size));
    (void)CIColor::colorWithString(text);
    (void)CIVector::vectorWithString(text);
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German), QLocale(QLocale::French),
                                      QLocale(QLocale::Arabic, QLocale::Egypt)};
    for (const QLocale& locale : locales) {
        (void)Lumitrope::localeDoubleValue(text, locale);
        (void)Lumitrope::localeFloatValue(text, locale);
        (void)Lumitrope::localeIntegerValue(text, locale);
    }
    (void)plainDoubleValue(text);
    (void)plainIntegerValue(text);
    return 0;
}
