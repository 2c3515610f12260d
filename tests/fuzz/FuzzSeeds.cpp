// Writes the fuzz targets' seed inputs: small valid files of every kind each target reads,
// made by the program's own encoders and writers.
// Usage: lumitrope_fuzz_seeds FOLDER   (writes FOLDER/picture, clipart, plist, strings, livelink and composition)
#include "graphics/ImageEncoding.h"
#include "graphics/ImageRep.h"
#include "graphics/Picture.h"
#include "graphics/PictureFocus.h"
#include "foundation/PropertyList.h"
#include "services/LiveLinkFrame.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cstdio>
#include <memory>

namespace {

// Creates the folder with any missing parents, then writes the bytes over whatever file of that
// name is there. On failure it prints the path and returns false without stopping the program, so
// main can go on with the remaining seeds. Empty bytes make an empty file and count as written.
bool write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    // A short write counts as a failure just like a file that will not open, so a truncated seed
    // is reported.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

// With alpha set, the gradient covers just the upper half and the ellipse is translucent, so one
// picture holds opaque, partly transparent and clear pixels. At 20 by 20 the gradient fills rows 0
// to 9 and the ellipse spans rows 6 to 16, so it lies over both gradient and empty ground.
QImage samplePicture(int width, int height, bool alpha)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels. Without this fill the parts left unpainted would hold
    // random bytes, and the seeds would differ from run to run.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ramp is laid over the full height even when half of it is filled, so the alpha picture
    // stops midway between the two colours.
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(250, 200, 120));
    painter.fillRect(QRectF(0, 0, width, height * (alpha ? 0.5 : 1.0)), sky);
    painter.setBrush(QColor(230, 60, 40, alpha ? 160 : 255));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(width * 0.2, height * 0.3, width * 0.5, height * 0.5));
    return image;
}

// Records a rounded rectangle as vector drawing and returns the PDF data of the first vector
// representation in the finished picture. The result is empty when recording gives no picture or
// the picture has no such representation.
QByteArray vectorPDF()
{
    VectorRecorder recorder(QSizeF(40, 30));
    if (QPainter* painter = recorder.painter()) {
        painter->setBrush(QColor(20, 140, 90));
        painter->drawRoundedRect(QRectF(4, 4, 32, 22), 5, 5);
    }
    const PicturePtr picture = recorder.finish();
    if (!picture)
        return QByteArray();
    // A picture may hold representations of several kinds, so the cast picks out a vector one and
    // passes over the rest.
    for (const ImageRepPtr& rep : picture->representations())
        if (const auto vector = std::dynamic_pointer_cast<VectorImageRep>(rep))
            return vector->PDFRepresentation();
    return QByteArray();
}

// Lays out a 28-byte header of seven 32-bit words, followed directly by the picture block and then
// the mask block. The last four words are the offset and size of each block. With a picture of 500
// bytes and a mask of 100 they are 28, 500, 528 and 100, and the file is 628 bytes long.
QByteArray clipArt(const QByteArray& pictureBlock, const QByteArray& maskBlock)
{
    QByteArray file(28, '\0');
    const quint32 words[7] = {0x49504889u, 0x0A1A0A0Du, 0, 28, quint32(pictureBlock.size()),
                              quint32(28 + pictureBlock.size()), quint32(maskBlock.size())};
    // Word i goes to byte 4 * i in little-endian order whatever the host's own order, so the seeds
    // come out the same on every machine.
    for (int i = 0; i < 7; ++i)
        qToLittleEndian(words[i], file.data() + 4 * i);
    return file + pictureBlock + maskBlock;
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt chooses its platform plugin while the application object is built, so this has to come
    // first. It lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // QGuiApplication takes argc by reference and removes the options it handles itself, so the
    // count is checked after it is built. Wrong usage exits with 2, a failed write with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumitrope_fuzz_seeds FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // The &= used below does not short-circuit: each write runs even after an earlier one has
    // failed, and one failure is enough to clear the flag for good.
    bool ok = true;

    const QString pictures = root.filePath(QStringLiteral("picture"));
    const QImage opaque = samplePicture(24, 16, false), clear = samplePicture(20, 20, true);
    ok &= write(pictures, QStringLiteral("opaque.png"), encodePNG(opaque, QSizeF(144, 144)));
    ok &= write(pictures, QStringLiteral("alpha.png"), encodePNG(clear));
    ok &= write(pictures, QStringLiteral("photo.jpg"), encodeJPEG(opaque, 0.7, QSizeF(300, 300)));
    // The three TIFF seeds differ in compression, so a mutated input can start from plain, LZW or
    // PackBits data.
    ok &= write(pictures, QStringLiteral("plain.tiff"), encodeTIFF(clear, TiffCompression::None));
    ok &= write(pictures, QStringLiteral("lzw.tiff"), encodeTIFF(opaque, TiffCompression::LZW));
    ok &= write(pictures, QStringLiteral("packbits.tiff"), encodeTIFF(clear, TiffCompression::PackBits));
    ok &= write(pictures, QStringLiteral("palette.gif"), encodeGIF(clear, false));
    ok &= write(pictures, QStringLiteral("dithered.gif"), encodeGIF(opaque, true));
    ok &= write(pictures, QStringLiteral("drawing.pdf"), vectorPDF());
    ok &= write(pictures, QStringLiteral("drawing.svg"),
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                "<rect x=\"4\" y=\"4\" width=\"32\" height=\"22\" rx=\"5\" fill=\"#148c5a\"/></svg>");

    const QString clipArts = root.filePath(QStringLiteral("clipart"));
    // The mask has the same 24 by 16 pixels as the opaque picture it is paired with. It starts
    // black, and the white ellipse marks the object.
    QImage mask(24, 16, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(3, 2, 18, 12));
    }
    // The two clip-art seeds share their pixels but not their encodings: one pairs a JPEG with a
    // PNG mask, the other uses TIFF for both blocks.
    ok &= write(clipArts, QStringLiteral("object.hpi"), clipArt(encodeJPEG(opaque, 0.8), encodePNG(mask)));
    ok &= write(clipArts, QStringLiteral("tiff-object.hpi"), clipArt(encodeTIFF(opaque), encodeTIFF(mask)));

    const QString lists = root.filePath(QStringLiteral("plist"));
    // One list covers nested dictionaries, an array, integers, reals, a boolean, text beyond
    // ASCII, a date and raw data. The date is a fixed count of seconds in UTC, so neither the
    // clock nor the time zone changes the file, and the data gives its length of 3 because it
    // begins with a zero byte.
    const QVariantMap borders{
        {QStringLiteral("EntryList"), QVariantMap{{QStringLiteral("Frames"), QVariantList{QStringLiteral("Gold")}}}},
        {QStringLiteral("Description"),
         QVariantMap{{QStringLiteral("Gold"),
                      QVariantMap{{QStringLiteral("margins"),
                                   QVariantMap{{QStringLiteral("left"), 40}, {QStringLiteral("right"), 760},
                                               {QStringLiteral("top"), 40}, {QStringLiteral("bottom"), 560},
                                               {QStringLiteral("width"), 800.0}, {QStringLiteral("height"), 600.0}}},
                                  {QStringLiteral("inset"), 0.25},
                                  {QStringLiteral("autoRotate"), true},
                                  {QStringLiteral("title"), QStringLiteral("Gold “leaf”")}}}}},
        {QStringLiteral("Stamp"), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)},
        {QStringLiteral("Data"), QByteArray("\x00\x01\xfe", 3)},
    };
    ok &= write(lists, QStringLiteral("borders.plist"), PropertyList::toXml(borders));

    const QString strings = root.filePath(QStringLiteral("strings"));
    // These seeds are bare text without a header, since the value-string target parses its whole
    // input as one string. The last two write the grouping and decimal marks in opposite ways:
    // 1,234.5 against -12.345,75.
    ok &= write(strings, QStringLiteral("colour"), "0.5 0.25 1 1");
    ok &= write(strings, QStringLiteral("vector"), "[150 150 20.5]");
    ok &= write(strings, QStringLiteral("grouped"), "1,234.5");
    ok &= write(strings, QStringLiteral("german"), "-12.345,75");
    const QString frames = root.filePath(QStringLiteral("livelink"));
    LiveLinkFrame::Message edit;
    edit.type = LiveLinkFrame::Type::Edit;
    edit.data = encodePNG(opaque);
    edit.sourceName = QStringLiteral("photo.png");
    edit.sourceApplication = QStringLiteral("Painter");
    LiveLinkFrame::Message reply;
    reply.type = LiveLinkFrame::Type::Reply;
    reply.serverName = QStringLiteral("Lumitrope");
    reply.data = encodeTIFF(opaque);
    // A close message sets nothing but its type, so it seeds a frame whose other fields keep their
    // defaults.
    LiveLinkFrame::Message close;
    close.type = LiveLinkFrame::Type::Close;
    // The first byte of each seed says how the stream is cut into pieces.
    ok &= write(frames, QStringLiteral("edit"), QByteArray(1, '\x3f') + LiveLinkFrame::encode(edit));
    // The target cuts pieces of 1 + byte % 64. The 0x3f of the edit seed gives 64 bytes, while the
    // 0x06 here gives 7, which splits the frames finely and lets the end of the reply share a
    // piece with the start of the close.
    ok &= write(frames, QStringLiteral("reply-then-close"),
                QByteArray(1, '\x06') + LiveLinkFrame::encode(reply) + LiveLinkFrame::encode(close));

    // Every shipped composition, and one that uses each kind of value the format has.
    const QString compositions = root.filePath(QStringLiteral("composition"));
    const QDir shipped(QStringLiteral(LUMITROPE_SHIPPED_COMPOSITIONS_DIR));
    for (const QString& name : shipped.entryList({QStringLiteral("*.lmcomp.json")}, QDir::Files)) {
        QFile file(shipped.filePath(name));
        // The write runs only if the shipped file opened, so an unreadable one clears the flag
        // instead of leaving an empty seed.
        ok &= file.open(QIODevice::ReadOnly) && write(compositions, name, file.readAll());
    }
    // The nodes form one chain from t to v, each reading the one before. Along it the values come
    // as literals, as ports placed inside a transform, a point and a vector, as the render time,
    // and as a boolean port feeding a number.
    ok &= write(compositions, QStringLiteral("every-value.lmcomp.json"), R"({"format":1,"id":"/every","name":"Every",
  "protocols":["image-filter"],
  "inputs":[{"key":"_protocolInput_Image","type":"image"},{"key":"_protocolInput_X","type":"number","default":0.5},
    {"key":"_protocolInput_Y","type":"number","default":0.5},{"key":"k","type":"index","min":0,"max":1,"menu":["a","-","b"]},
    {"key":"c","type":"color","default":[1,0,0]},{"key":"b","type":"boolean","default":true}],
  "nodes":[{"id":"t","filter":"CIAffineTransform","set":{"inputImage":"$_protocolInput_Image","inputTransform":{"transform":[1,0,0,1,0.1,"$k"]}}},
    {"id":"c","filter":"CICrop","set":{"inputImage":"#t","inputRectangle":{"rect":[0,0,0.5,1]}}},
    {"id":"m","filter":"CIColorMonochrome","set":{"inputImage":"#c","inputColor":"$c","inputIntensity":"$b"}},
    {"id":"e","filter":"CIExposureAdjust","set":{"inputImage":"#m","inputEV":"$time"}},
    {"id":"p","filter":"CIPinchDistortion","set":{"inputImage":"#e","inputCenter":{"point":["$_protocolInput_X","$_protocolInput_Y"]}}},
    {"id":"v","filter":"CIColorMatrix","set":{"inputImage":"#p","inputAVector":[0,0,0,"$k"],"inputBiasVector":[0,0,0,0.5]}}],
  "output":"v"})");
    return ok ? 0 : 1;
}
