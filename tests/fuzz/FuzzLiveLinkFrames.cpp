// Live-link frames as a peer sends them, split into pieces at places the input chooses, and
// every frame read written back.
#include "FuzzSupport.h"

#include "services/LiveLinkFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks how the stream is cut, as a socket may hand it over.
    const std::size_t piece = 1 + data[0] % 64;
    const QByteArray stream = FuzzSupport::bytesOf(data + 1, size - 1);
    LiveLinkFrame::Reader reader(1 << 20);
    for (qsizetype at = 0; at < stream.size(); at += static_cast<qsizetype>(piece)) {
        reader.append(stream.mid(at, static_cast<qsizetype>(piece)));
        LiveLinkFrame::Message message;
        LiveLinkFrame::Reader::Status status;
        while ((status = reader.next(&message)) == LiveLinkFrame::Reader::Status::Frame) {
            (void)LiveLinkFrame::sanitizedName(message.sourceName);
            (void)LiveLinkFrame::encode(message);
        }
        if (status == LiveLinkFrame::Reader::Status::Error)
            return 0;
    }
    return 0;
}
