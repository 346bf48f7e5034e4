#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

// What the viewer and its PDF child say to each other: one request, one
// answer, each a single packet of a socket that keeps packet bounds. A
// document travels as a descriptor beside its Open request, a drawn page as
// a descriptor of shared memory beside its answer; the packets themselves
// hold numbers and, for Open, the password. Both sides read every packet as
// untrusted: a child the PDF library has gone wrong in may write anything.

enum class PdfRequestKind : std::uint8_t { Open = 1, Size = 2, Render = 3 };

// Why a document did not open (None: it did), as the child reports it.
enum class PdfOpenError : std::uint8_t {
    None,
    FileNotFound,
    IncorrectPassword,
    UnsupportedSecurityScheme,
    Unknown,
    // The viewer's own: the child was ended over it (past its time, or dead).
    ReaderEnded
};

struct PdfRequest {
    PdfRequestKind kind = PdfRequestKind::Size;
    std::uint32_t document = 0; // the viewer's number for an open document
    std::int32_t page = 0;
    std::int32_t width = 0, height = 0; // Render: the pixels asked for
    QString password;                   // Open only
};

struct PdfAnswer {
    PdfRequestKind kind = PdfRequestKind::Size;
    std::uint32_t document = 0;
    PdfOpenError error = PdfOpenError::None; // Open
    std::int32_t claimed = 0;                // Open: the count the document claims
    std::int32_t pages = 0;                  // Open: the pages really there
    QSizeF points{0, 0};                     // Size: empty when the page cannot be had
    std::int32_t width = 0, height = 0;      // Render: the pixels drawn, 0 on failure
};

// The longest password carried; a longer one is refused, never cut.
inline constexpr int kPdfMaxPasswordBytes = 4096;
// The largest packet either side sends or reads.
inline constexpr int kPdfMaxPacket = 64 + kPdfMaxPasswordBytes;
// The largest page the child draws: the decode budget's worth of RGB32.
inline constexpr qint64 kPdfMaxPageBytes = qint64(1) << 30;

QByteArray EncodeRequest(const PdfRequest& request);
// Nothing for bytes that are no well-formed request: a size out of range, a
// password too long or not UTF-8, a packet cut or padded.
std::optional<PdfRequest> DecodeRequest(const QByteArray& packet);

QByteArray EncodeAnswer(const PdfAnswer& answer);
std::optional<PdfAnswer> DecodeAnswer(const QByteArray& packet);
