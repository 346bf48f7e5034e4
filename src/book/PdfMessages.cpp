/*
 * Turns requests and answers into flat byte packets and back. Each encoder chains its fields onto
 * a Writer and takes the finished bytes; the matching decoder pulls them through a Reader in the
 * same order, so a field added, moved or resized on one side must change on the other too. The
 * decoders return nothing unless magic, ranges and exact length all hold, so a caller gets a
 * complete message or none.
 */
#include "book/PdfMessages.h"

#include <QStringDecoder>

#include <cmath>
#include <cstring>

namespace {

// Written low byte first, this goes out as 50 44 46 51, so the packet begins with the letters in
// reading order.
constexpr std::uint32_t kRequestMagic = 0x51464450; // "PDFQ"
constexpr std::uint32_t kAnswerMagic = 0x41464450;  // "PDFA"

// Fixed-width fields, little-endian, written and read in order.
class Writer {
public:
    // T is deduced from the argument and sets the field's width in the packet, so changing a
    // struct member's type changes the format.
    template <typename T>
    Writer& Put(T value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) std::reverse(std::begin(bytes), std::end(bytes));
        out_.append(reinterpret_cast<const char*>(bytes), qsizetype(sizeof(T)));
        return *this;
    }
    Writer& Raw(const QByteArray& bytes) {
        out_.append(bytes);
        return *this;
    }
    QByteArray Take() { return std::move(out_); }

private:
    QByteArray out_;
};

// Keeps only a reference, so the packet must outlive it. A failed read leaves both the position
// and the target untouched.
class Reader {
public:
    explicit Reader(const QByteArray& in) : in_(in) {}
    template <typename T>
    bool Get(T& value) {
        if (in_.size() - at_ < qsizetype(sizeof(T))) return false;
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, in_.constData() + at_, sizeof(T));
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) std::reverse(std::begin(bytes), std::end(bytes));
        std::memcpy(&value, bytes, sizeof(T));
        at_ += qsizetype(sizeof(T));
        return true;
    }
    bool Raw(qsizetype count, QByteArray& bytes) {
        if (count < 0 || in_.size() - at_ < count) return false;
        bytes = in_.mid(at_, count);
        at_ += count;
        return true;
    }
    bool AtEnd() const { return at_ == in_.size(); }

private:
    const QByteArray& in_;
    qsizetype at_ = 0;
};

bool KnownKind(std::uint8_t kind) {
    return kind >= std::uint8_t(PdfRequestKind::Open) && kind <= std::uint8_t(PdfRequestKind::Render);
}

// A drawing the child may be asked for: positive sides within the budget.
bool DrawableSize(std::int32_t width, std::int32_t height) {
    // Widened before multiplying, since 65536 by 65536 would overflow 32 bits. At four bytes a
    // pixel the limit is 268435456 pixels: 16384 by 16384 just passes, 16384 by 16385 does not.
    return width > 0 && height > 0 && qint64(width) * height <= kPdfMaxPageBytes / 4;
}

} // namespace

QByteArray EncodeRequest(const PdfRequest& request) {
    // Converted first because the length field counts UTF-8 bytes, not characters.
    const QByteArray password = request.password.toUtf8();
    return Writer()
        .Put(kRequestMagic)
        .Put(std::uint8_t(request.kind))
        .Put(request.document)
        .Put(request.page)
        .Put(request.width)
        .Put(request.height)
        .Put(std::uint32_t(password.size()))
        .Raw(password)
        .Take();
}

std::optional<PdfRequest> DecodeRequest(const QByteArray& packet) {
    if (packet.size() > kPdfMaxPacket) return std::nullopt;
    Reader in(packet);
    std::uint32_t magic = 0, length = 0;
    std::uint8_t kind = 0;
    PdfRequest request;
    if (!in.Get(magic) || magic != kRequestMagic || !in.Get(kind) || !KnownKind(kind) ||
        !in.Get(request.document) || !in.Get(request.page) || !in.Get(request.width) ||
        !in.Get(request.height) || !in.Get(length) || length > std::uint32_t(kPdfMaxPasswordBytes))
        return std::nullopt;
    QByteArray password;
    // Exactly length bytes must remain: fewer fails Raw, more fails AtEnd.
    if (!in.Raw(qsizetype(length), password) || !in.AtEnd()) return std::nullopt;
    request.kind = PdfRequestKind(kind);
    if (request.kind != PdfRequestKind::Open && length > 0) return std::nullopt;
    if (request.kind != PdfRequestKind::Open && request.page < 0) return std::nullopt;
    if (request.kind == PdfRequestKind::Render && !DrawableSize(request.width, request.height))
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error instead of holding it for a later
    // call. The assignment below does the decoding, so hasError can be asked only after it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    request.password = utf8(password);
    if (utf8.hasError()) return std::nullopt;
    return request;
}

QByteArray EncodeAnswer(const PdfAnswer& answer) {
    return Writer()
        .Put(kAnswerMagic)
        .Put(std::uint8_t(answer.kind))
        .Put(answer.document)
        .Put(std::uint8_t(answer.error))
        .Put(answer.claimed)
        .Put(answer.pages)
        .Put(answer.points.width())
        .Put(answer.points.height())
        .Put(answer.width)
        .Put(answer.height)
        .Take();
}

std::optional<PdfAnswer> DecodeAnswer(const QByteArray& packet) {
    Reader in(packet);
    std::uint32_t magic = 0;
    std::uint8_t kind = 0, error = 0;
    double width = 0, height = 0;
    PdfAnswer answer;
    // Unknown (4) is the highest error accepted from a packet, so ReaderEnded (5) is refused here.
    if (!in.Get(magic) || magic != kAnswerMagic || !in.Get(kind) || !KnownKind(kind) ||
        !in.Get(answer.document) || !in.Get(error) || error > std::uint8_t(PdfOpenError::Unknown) ||
        !in.Get(answer.claimed) || !in.Get(answer.pages) || !in.Get(width) || !in.Get(height) ||
        !in.Get(answer.width) || !in.Get(answer.height) || !in.AtEnd())
        return std::nullopt;
    answer.kind = PdfRequestKind(kind);
    answer.error = PdfOpenError(error);
    // A count below nothing, more pages than claimed, a size that is no
    // number: a child gone wrong.
    if (answer.claimed < 0 || answer.pages < 0 || answer.pages > answer.claimed) return std::nullopt;
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0) return std::nullopt;
    answer.points = QSizeF(width, height);
    // Zero by zero passes, as a failed drawing; 0 by 5 is refused, since one side is set and the
    // size is not drawable.
    if (answer.kind == PdfRequestKind::Render && (answer.width != 0 || answer.height != 0) &&
        !DrawableSize(answer.width, answer.height))
        return std::nullopt;
    return answer;
}
