// The packets the viewer and its PDF child trade, on any bytes: a packet is
// read as a request or an answer or refused, never read past its end, and
// what is read says again what it said.
#include "FuzzCheck.h"

#include "book/PdfMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray packet = FuzzBytes(data, size);
    if (const std::optional<PdfRequest> request = DecodeRequest(packet)) {
        FUZZ_CHECK(EncodeRequest(*request) == packet);
        FUZZ_CHECK(request->password.toUtf8().size() <= kPdfMaxPasswordBytes);
        if (request->kind == PdfRequestKind::Render)
            FUZZ_CHECK(request->width > 0 && request->height > 0 &&
                       qint64(request->width) * request->height <= kPdfMaxPageBytes / 4);
    }
    if (const std::optional<PdfAnswer> answer = DecodeAnswer(packet)) {
        FUZZ_CHECK(answer->pages >= 0 && answer->pages <= answer->claimed);
        FUZZ_CHECK(answer->points.width() >= 0 && answer->points.height() >= 0);
        const std::optional<PdfAnswer> again = DecodeAnswer(EncodeAnswer(*answer));
        FUZZ_CHECK(again && again->pages == answer->pages && again->points == answer->points &&
                   again->width == answer->width && again->error == answer->error);
    }
    return 0;
}
