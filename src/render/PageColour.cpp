#include "render/PageColour.h"

#include <lcms2.h>

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A page's colours to sRGB, made once for a profile and shared by the
// decode threads.
class Transform {
public:
    virtual ~Transform() = default;
    virtual void Run(QImage& image) const = 0;
};

// lcms2's own transform and the context it was made in. Made with no
// cache of the last pixel, so that decode threads share it.
class LcmsTransform final : public Transform {
public:
    LcmsTransform(cmsContext context, cmsHTRANSFORM transform)
        : context_(context), transform_(transform) {}
    ~LcmsTransform() override {
        cmsDeleteTransform(transform_);
        cmsDeleteContext(context_);
    }
    LcmsTransform(const LcmsTransform&) = delete;
    LcmsTransform& operator=(const LcmsTransform&) = delete;
    void Run(QImage& image) const override {
        cmsDoTransformLineStride(transform_, image.constBits(), image.bits(),
                                 cmsUInt32Number(image.width()), cmsUInt32Number(image.height()),
                                 cmsUInt32Number(image.bytesPerLine()),
                                 cmsUInt32Number(image.bytesPerLine()), 0, 0);
    }

private:
    cmsContext context_;
    cmsHTRANSFORM transform_;
};

// A matrix-and-curves profile to sRGB (Adobe RGB, Display P3, ProPhoto,
// PNG's gAMA and cHRM): lcms2 reads its curves and colorants, and each
// pixel is three look-ups to linear light, a 3x3 matrix in whole numbers
// and three look-ups back into tables that stay in the first-level cache,
// a fraction of what lcms2's 8-bit path takes over a page.
class MatrixToSrgb final : public Transform {
public:
    static std::shared_ptr<const Transform> Make(cmsHPROFILE source, cmsHPROFILE srgb);
    void Run(QImage& image) const override {
        // Held in locals: the rows written could otherwise be the tables.
        const int width = image.width(), height = image.height();
        std::array<qint32, 9> m;
        std::copy_n(m_, 9, m.begin());
        const qint32* const red = linear_[0];
        const qint32* const green = linear_[1];
        const qint32* const blue = linear_[2];
        const uchar* const encode = encode_;
        const auto encoded = [encode](qint32 sum) {
            const qint32 linear =
                std::clamp((sum + (1 << (kMatrixShift - 1))) >> kMatrixShift, 0, kLinearMax);
            return quint32(encode[EncodeIndex(linear)]);
        };
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const quint32 p = row[x];
                const qint32 r = red[p >> 16 & 0xff], g = green[p >> 8 & 0xff], b = blue[p & 0xff];
                row[x] = 0xff000000u | encoded(m[0] * r + m[1] * g + m[2] * b) << 16 |
                         encoded(m[3] * r + m[4] * g + m[5] * b) << 8 |
                         encoded(m[6] * r + m[7] * g + m[8] * b);
            }
        }
    }

private:
    // Linear light in 16 bits; the matrix in twelfths of bits (its entries
    // stay within ±4, so a sum stays within 32 bits).
    static constexpr int kLinearMax = 65535, kMatrixShift = 12;
    // Back to sRGB's 8 bits: every linear step below kFine (the darkest
    // sixteenth, where sRGB's curve is steepest), every sixteenth step above.
    static constexpr int kFine = 4096, kCoarseShift = 4;
    static constexpr int kEncodeSize =
        kFine + (kLinearMax >> kCoarseShift) + 1 - (kFine >> kCoarseShift);
    static std::size_t EncodeIndex(qint32 linear) {
        return std::size_t(
            linear < kFine ? linear : kFine - (kFine >> kCoarseShift) + (linear >> kCoarseShift));
    }
    qint32 linear_[3][256];
    qint32 m_[9];
    uchar encode_[kEncodeSize];
};

// Format_RGB32 in memory (blue, green, red, then the byte kept opaque, on
// a little-endian machine), which the transform leaves as it is.
constexpr bool kLittle = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
constexpr cmsUInt32Number kPixels = kLittle ? TYPE_BGRA_8 : TYPE_ARGB_8;
// A grey profile reads one of the three equal colour bytes of each pixel.
constexpr cmsUInt32Number kGreyPixels = COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) |
                                        EXTRA_SH(3) | DOSWAP_SH(kLittle ? 0 : 1);

// The pixel layouts a profile of each colour space reads the page as;
// a profile of any other space (CMYK, Lab) cannot describe RGB32 pixels.
struct SpaceRow {
    cmsColorSpaceSignature space;
    cmsUInt32Number input;
};
constexpr std::array<SpaceRow, 2> kSpaces{
    {{cmsSigRgbData, kPixels}, {cmsSigGrayData, kGreyPixels}}};

void Silent(cmsContext, cmsUInt32Number, const char*) {}

struct Profile {
    cmsHPROFILE handle;
    explicit Profile(cmsHPROFILE h) : handle(h) {}
    ~Profile() {
        if (handle) cmsCloseProfile(handle);
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
};

bool Near(const cmsCIEXYZ& a, const cmsCIEXYZ& b) {
    constexpr double kTolerance = 0.002;
    return std::abs(a.X - b.X) < kTolerance && std::abs(a.Y - b.Y) < kTolerance &&
           std::abs(a.Z - b.Z) < kTolerance;
}

// A matrix-and-curves profile with sRGB's colorants and curves: its
// values are sRGB already, however it is named.
bool IsSrgb(cmsHPROFILE profile, cmsHPROFILE srgb) {
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile)) return false;
    for (const cmsTagSignature tag :
         {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag}) {
        const auto* mine = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
        const auto* theirs = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, tag));
        if (!mine || !theirs || !Near(*mine, *theirs)) return false;
    }
    for (const cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
        const auto* mine = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
        const auto* theirs = static_cast<const cmsToneCurve*>(cmsReadTag(srgb, tag));
        if (!mine || !theirs) return false;
        for (int i = 0; i <= 16; ++i) {
            const float at = float(i) / 16;
            if (std::abs(cmsEvalToneCurveFloat(mine, at) - cmsEvalToneCurveFloat(theirs, at)) >
                0.5f / 255)
                return false;
        }
    }
    return true;
}

std::shared_ptr<const Transform> MatrixToSrgb::Make(cmsHPROFILE source, cmsHPROFILE srgb) {
    // A profile with tables for the intent is read through them by lcms2.
    if (cmsGetColorSpace(source) != cmsSigRgbData || !cmsIsMatrixShaper(source) ||
        cmsIsCLUT(source, INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT))
        return nullptr;
    // Both profiles' colorants are adapted to the connection space's D50.
    const auto colorants = [](cmsHPROFILE profile, double m[3][3]) {
        const cmsTagSignature tags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                        cmsSigBlueColorantTag};
        for (int c = 0; c < 3; ++c) {
            const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[c]));
            if (!xyz) return false;
            m[0][c] = xyz->X, m[1][c] = xyz->Y, m[2][c] = xyz->Z;
        }
        return true;
    };
    double from[3][3], to[3][3];
    if (!colorants(source, from) || !colorants(srgb, to)) return nullptr;
    // sRGB's matrix inverted, by its cofactors.
    const double det = to[0][0] * (to[1][1] * to[2][2] - to[1][2] * to[2][1]) -
                       to[0][1] * (to[1][0] * to[2][2] - to[1][2] * to[2][0]) +
                       to[0][2] * (to[1][0] * to[2][1] - to[1][1] * to[2][0]);
    if (std::abs(det) < 1e-9) return nullptr;
    double inverse[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            inverse[i][j] = (to[a][c] * to[b][d] - to[a][d] * to[b][c]) / det;
        }
    auto made = std::make_shared<MatrixToSrgb>();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += inverse[i][k] * from[k][j];
            if (std::abs(sum) > 4) return nullptr; // not a real pair of spaces
            made->m_[i * 3 + j] = qint32(std::lround(sum * (1 << kMatrixShift)));
        }
    const cmsTagSignature curves[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(source, curves[c]));
        if (!curve) return nullptr;
        for (int v = 0; v < 256; ++v)
            made->linear_[c][v] = qint32(std::lround(
                std::clamp(cmsEvalToneCurveFloat(curve, float(v) / 255), 0.0f, 1.0f) * kLinearMax));
    }
    const auto* srgbCurve = static_cast<const cmsToneCurve*>(cmsReadTag(srgb, cmsSigRedTRCTag));
    cmsToneCurve* encode = srgbCurve ? cmsReverseToneCurve(srgbCurve) : nullptr;
    if (!encode) return nullptr;
    for (int linear = 0; linear <= kLinearMax; ++linear) {
        // A coarse entry holds the value at the middle of its steps.
        const std::size_t index = EncodeIndex(linear);
        if (linear >= kFine && (linear & ((1 << kCoarseShift) - 1)) != (1 << (kCoarseShift - 1)))
            continue;
        made->encode_[index] = uchar(std::lround(
            std::clamp(cmsEvalToneCurveFloat(encode, float(linear) / kLinearMax), 0.0f, 1.0f) *
            255));
    }
    cmsFreeToneCurve(encode);
    return made;
}

// The profile PNG's chunks describe: their primaries (sRGB's without
// cHRM) and a pure power curve of the file's gamma (sRGB's curve without
// gAMA). Null when they describe sRGB itself, or nothing usable.
cmsHPROFILE PngProfile(cmsContext context, const PngColour& png) {
    constexpr double kSrgbGamma = 1 / 2.2, kGammaTolerance = 0.005;
    const bool srgbGamma = png.gamma == 0 || std::abs(png.gamma - kSrgbGamma) < kGammaTolerance;
    const PngColour srgbPrimaries{
        0, true, {0.3127, 0.3290}, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, false};
    const auto near = [](const double* a, const double* b) {
        return std::abs(a[0] - b[0]) < 0.002 && std::abs(a[1] - b[1]) < 0.002;
    };
    const PngColour& p = png.chromaticities ? png : srgbPrimaries;
    const bool srgbColours = near(p.white, srgbPrimaries.white) && near(p.red, srgbPrimaries.red) &&
                             near(p.green, srgbPrimaries.green) && near(p.blue, srgbPrimaries.blue);
    if (srgbGamma && srgbColours) return nullptr;
    for (const double* xy : {p.white, p.red, p.green, p.blue})
        if (!(xy[0] > 0 && xy[0] < 1 && xy[1] > 0 && xy[1] < 1)) return nullptr;
    const cmsCIExyY white{p.white[0], p.white[1], 1};
    const cmsCIExyYTRIPLE primaries{
        {p.red[0], p.red[1], 1}, {p.green[0], p.green[1], 1}, {p.blue[0], p.blue[1], 1}};
    cmsToneCurve* curve = nullptr;
    if (png.gamma > 0) {
        // Past these the values would all but vanish or saturate: not a real file.
        if (png.gamma < 0.05 || png.gamma > 20) return nullptr;
        curve = cmsBuildGamma(context, 1 / png.gamma);
    } else {
        // sRGB's own curve: its parametric form, type 4.
        const cmsFloat64Number srgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        curve = cmsBuildParametricToneCurve(context, 4, srgb);
    }
    if (!curve) return nullptr;
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfileTHR(context, &white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

// The transform for the notes, made in a context of its own; null when
// the page is left as it is.
std::shared_ptr<const Transform> MakeTransform(const PageNotes& notes) {
    cmsContext context = cmsCreateContext(nullptr, nullptr);
    if (!context) return nullptr;
    cmsSetLogErrorHandlerTHR(context, Silent);
    cmsHTRANSFORM made = nullptr;
    {
        const Profile srgb(cmsCreate_sRGBProfileTHR(context));
        const Profile source(!notes.icc.isEmpty()
                                 ? cmsOpenProfileFromMemTHR(context, notes.icc.constData(),
                                                            cmsUInt32Number(notes.icc.size()))
                                 : PngProfile(context, notes.png));
        const cmsProfileClassSignature kind =
            source.handle ? cmsGetDeviceClass(source.handle) : cmsSigLinkClass;
        const bool describesPixels = kind == cmsSigInputClass || kind == cmsSigDisplayClass ||
                                     kind == cmsSigColorSpaceClass || kind == cmsSigOutputClass;
        if (srgb.handle && describesPixels && !IsSrgb(source.handle, srgb.handle)) {
            if (std::shared_ptr<const Transform> matrix =
                    MatrixToSrgb::Make(source.handle, srgb.handle)) {
                cmsDeleteContext(context);
                return matrix;
            }
            for (const SpaceRow& row : kSpaces) {
                if (row.space != cmsGetColorSpace(source.handle)) continue;
                made = cmsCreateTransformTHR(context, source.handle, row.input, srgb.handle,
                                             kPixels, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
            }
        }
    }
    if (!made) {
        cmsDeleteContext(context);
        return nullptr;
    }
    return std::make_shared<const LcmsTransform>(context, made);
}

// What names a transform: the profile's bytes, or PNG's chunks as read.
QByteArray KeyOf(const PageNotes& notes) {
    if (!notes.icc.isEmpty()) return QByteArray("icc:") + notes.icc;
    const PngColour& png = notes.png;
    QByteArray key("png:");
    for (const double value : {png.gamma, png.white[0], png.white[1], png.red[0], png.red[1],
                               png.green[0], png.green[1], png.blue[0], png.blue[1]})
        key += QByteArray::number(value, 'g', 17) + ',';
    return key + (png.chromaticities ? 'c' : '-');
}

// The transforms made, the newest last; a page's profile that is found
// here costs no parsing. An entry may be null: a profile left alone.
class Transforms {
public:
    std::shared_ptr<const Transform> For(const PageNotes& notes) {
        const QByteArray key = KeyOf(notes);
        {
            std::lock_guard lock(mutex_);
            if (const auto it = made_.constFind(key); it != made_.cend()) return *it;
        }
        // Made outside the lock: another thread's page need not wait for it.
        std::shared_ptr<const Transform> made = MakeTransform(notes);
        std::lock_guard lock(mutex_);
        if (!made_.contains(key)) {
            made_.insert(key, made);
            order_.push_back(key);
            if (order_.size() > kKept) {
                made_.remove(order_.front());
                order_.pop_front();
            }
        }
        return made;
    }

private:
    // A book's pages share a profile or two: a few are enough.
    static constexpr std::size_t kKept = 8;
    std::mutex mutex_;
    QHash<QByteArray, std::shared_ptr<const Transform>> made_;
    std::deque<QByteArray> order_;
};

Transforms& Kept() {
    // Never destroyed: a decode thread may still convert a page as the
    // program ends.
    static Transforms* const kept = new Transforms;
    return *kept;
}

bool SaysOtherThanSrgb(const PageNotes& notes) {
    // An sRGB chunk outranks every other a PNG holds.
    return notes.SaysColour() && !(notes.icc.isEmpty() && notes.png.srgb) &&
           notes.icc.size() <= kMaxProfileBytes;
}

} // namespace

bool ConvertsColour(const PageNotes& notes) {
    return SaysOtherThanSrgb(notes) && Kept().For(notes) != nullptr;
}

bool ToSrgb(QImage& image, const PageNotes& notes) {
    if (image.isNull() || image.format() != QImage::Format_RGB32 || !SaysOtherThanSrgb(notes))
        return false;
    const std::shared_ptr<const Transform> transform = Kept().For(notes);
    if (!transform) return false;
    transform->Run(image);
    return true;
}
