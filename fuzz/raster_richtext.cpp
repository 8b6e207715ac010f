// libFuzzer target of the readers behind raster images and rich-text boxes: the first byte
// picks an image type code or the RTF reader, the rest is the input. Any input must give an
// image, a document or a refusal without a fault; a decoded image must encode again.
#include "platform/image/ImageCodec.h"
#include "platform/richtext/RichTextPicture.h"
#include "platform/richtext/RtfReader.h"

#include "FuzzApplication.h"

#include <QGuiApplication>
#include <QPicture>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

HOLLAM_FUZZ_LSAN_SUPPRESSIONS

namespace
{
QGuiApplication* App()
{
    static int argc = 1;
    static char name[] = "fuzz_raster_richtext";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = []
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return app;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    App();
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const int pick = data[0] % 10;
    if (pick == 9)
    {
        QTextDocument doc;
        ReadRtf(bytes, &doc);
        QPicture picture;
        RenderRichTextPicture(bytes, 500, 300, &picture);
        return 0;
    }
    // 0..8: the type codes, 5 being none of them.
    const QImage image = DecodeImage(bytes, pick);
    if (!image.isNull() && image.width() * static_cast<qint64>(image.height()) < 1 << 20 &&
        EncodeImage(image, IMAGE_TYPE_PNG).isEmpty())
        std::abort();
    return 0;
}
