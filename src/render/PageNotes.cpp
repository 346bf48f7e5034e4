#include "render/PageNotes.h"

#include "render/Orientation.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// JPEG markers that stand alone, without a length.
bool StandsAlone(uchar marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

constexpr uchar kStartOfScan = 0xDA, kEndOfImage = 0xD9, kApp1 = 0xE1, kApp2 = 0xE2;
const QByteArray kExifName("Exif\0\0", 6);
const QByteArray kIccName("ICC_PROFILE\0", 12);

// The APP2 chunks of a profile, by their number (1 on).
class IccChunks {
public:
    void Add(const QByteArray& payload) {
        // Number, count, then the chunk's part of the profile.
        if (payload.size() < 2 || broken_) return;
        const int number = uchar(payload[0]), count = uchar(payload[1]);
        if (count == 0 || number == 0 || number > count || (count_ != 0 && count != count_)) {
            broken_ = true;
            return;
        }
        if (count_ == 0) parts_.resize(std::size_t(count_ = count));
        QByteArray& part = parts_[std::size_t(number - 1)];
        if (!part.isNull() || (bytes_ += payload.size() - 2) > kMaxProfileBytes) {
            broken_ = true;
            return;
        }
        part = payload.mid(2);
        if (part.isNull()) part = QByteArray(""); // an empty chunk still counts as there
    }
    QByteArray Joined() const {
        if (broken_ || count_ == 0) return {};
        QByteArray profile;
        for (const QByteArray& part : parts_) {
            if (part.isNull()) return {};
            profile += part;
        }
        return profile;
    }

private:
    std::vector<QByteArray> parts_;
    int count_ = 0;
    qsizetype bytes_ = 0;
    bool broken_ = false;
};

} // namespace

PageNotes ReadJpegNotes(const QByteArray& data) {
    PageNotes notes;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return notes;
    bool exifSeen = false;
    IccChunks icc;
    // Each step moves on by at least two bytes, so the walk ends.
    for (qsizetype at = 2; at + 4 <= size;) {
        if (bytes[at] != 0xFF) break; // not a marker: nothing more is read
        const uchar marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (StandsAlone(marker)) {
            at += 2;
            continue;
        }
        if (marker == kStartOfScan || marker == kEndOfImage) break;
        const qsizetype length = qsizetype(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > size) break; // cut: what was read stands
        const QByteArray payload = QByteArray::fromRawData(data.constData() + at + 4, length - 2);
        if (marker == kApp1 && !exifSeen && payload.startsWith(kExifName)) {
            exifSeen = true;
            notes.orientation = ExifOrientation(QByteArray(payload));
        } else if (marker == kApp2 && payload.startsWith(kIccName)) {
            icc.Add(QByteArray(payload.mid(kIccName.size())));
        }
        at += 2 + length;
    }
    notes.icc = icc.Joined();
    return notes;
}

namespace {

struct PngInput {
    const QByteArray* data;
    qsizetype at = 8;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (qsizetype(count) > input->data->size() - input->at) png_error(png, "cut short");
    std::memcpy(out, input->data->constData() + input->at, count);
    input->at += qsizetype(count);
}

void Quiet(png_structp, png_const_charp) {}

// Runs libpng up to the image data; an error there leaves what was read.
// Kept free of objects with destructors, as an error jumps out.
void ReadPngInfo(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return;
    png_read_info(png, info);
}

} // namespace

PageNotes ReadPngNotes(const QByteArray& data) {
    PageNotes notes;
    if (data.size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(data.constData()), 0, 8) != 0)
        return notes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return notes;
    }
    PngInput input{&data};
    png_set_read_fn(png, &input, ReadPngBytes);
    png_set_sig_bytes(png, 8);
    // A chunk that claims more than a profile may hold is not read.
    png_set_chunk_malloc_max(png, png_alloc_size_t(kMaxProfileBytes));
    ReadPngInfo(png, info);
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) && exif)
        notes.orientation =
            ExifOrientation(QByteArray(reinterpret_cast<const char*>(exif), qsizetype(exifSize)));
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileSize) && profile)
        notes.icc = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileSize));
    int intent = 0;
    notes.png.srgb = png_get_sRGB(png, info, &intent) != 0;
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma) && gamma > 0) notes.png.gamma = gamma;
    PngColour& c = notes.png;
    c.chromaticities = png_get_cHRM(png, info, &c.white[0], &c.white[1], &c.red[0], &c.red[1],
                                    &c.green[0], &c.green[1], &c.blue[0], &c.blue[1]) != 0;
    png_destroy_read_struct(&png, &info, nullptr);
    return notes;
}
