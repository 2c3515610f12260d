// XML property lists read into QVariant, and written back when they read.
#include "FuzzSupport.h"

#include "foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString error;
    const QVariant value = PropertyList::fromXml(FuzzSupport::bytesOf(data, size), &error);
    if (value.isValid())
        (void)PropertyList::toXml(value, &error);
    return 0;
}
