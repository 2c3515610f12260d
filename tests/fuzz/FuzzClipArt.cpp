// Clip-art files: a header of block offsets and sizes, a picture block and a grey mask block.
#include "FuzzSupport.h"

#include "ClipArtReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString error;
    (void)ClipArt::pictureFromData(FuzzSupport::bytesOf(data, size), QStringLiteral("input.hpi"), &error);
    return 0;
}
