// Writes a page far larger than any window, row by row, so that making it
// takes no more memory than a row: a JPEG or a PNG of paper texture (the
// tone bench/startup.sh's probe looks for), for bench/huge.sh.
// Usage: folvane_huge_page jpg|png WIDTH HEIGHT OUT
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

// Paper with a faint grain and a darker line every 60 rows, as print.
void PaperRow(std::vector<unsigned char>& row, int width, int y) {
    for (int x = 0; x < width; ++x) {
        const unsigned hash = (unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u);
        const int grain = int(hash >> 28) - 8;
        const int ink = (y % 60 < 3 && x % 400 < 320) ? -60 : 0;
        row[3 * x] = (unsigned char)(232 + grain + ink);
        row[3 * x + 1] = (unsigned char)(220 + grain + ink);
        row[3 * x + 2] = (unsigned char)(192 + grain + ink);
    }
}

bool WriteJpeg(std::FILE* file, int width, int height) {
    jpeg_compress_struct c{};
    jpeg_error_mgr error{};
    c.err = jpeg_std_error(&error);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    while (c.next_scanline < c.image_height) {
        PaperRow(row, width, int(c.next_scanline));
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

bool WritePng(std::FILE* file, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        PaperRow(row, width, y);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s jpg|png WIDTH HEIGHT OUT\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const bool jpeg = std::strcmp(argv[1], "jpg") == 0;
    if (width <= 0 || height <= 0 || width > 65500 || height > 65500) return 2;
    std::FILE* file = std::fopen(argv[4], "wb");
    if (!file) return 1;
    const bool written = jpeg ? WriteJpeg(file, width, height) : WritePng(file, width, height);
    return std::fclose(file) == 0 && written ? 0 : 1;
}
