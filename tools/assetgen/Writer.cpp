/*
 * Encodes pictures, text and sound and writes them below one root folder. Each public write method
 * of Output takes the same path: prepare() creates the parent folders and returns the full path,
 * the data is written, and record() reads the size back from disk and adds the file to the list.
 * Failures go through fail(), which throws, so a file is listed only after its write succeeded.
 */
#include "Writer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace assetgen {

namespace {

void fail(const std::string& file, const std::string& why) {
    throw WriteError("cannot write " + file + ": " + why);
}

void writeBytes(const std::string& full, const void* data, size_t size) {
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    if (!out) fail(full, std::strerror(errno));
    out.write(static_cast<const char*>(data), std::streamsize(size));
    // Closing flushes the buffered bytes, so an error such as a full disk may only show here; the
    // stream is therefore tested after it.
    out.close();
    if (!out) fail(full, "write failed");
}

// Low byte first, as WAV requires, whatever the machine's own order: 44100, or 0xAC44, becomes 44
// AC.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}
void tag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

}  // namespace

Output::Output(std::string root) : root_(std::move(root)) {}

std::string Output::prepare(const std::string& rel) {
    const fs::path full = fs::path(root_) / rel;
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    if (ec) fail(full.string(), ec.message());
    return full.string();
}

void Output::record(const std::string& rel, const std::string& full) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(full, ec);
    if (ec) fail(full, ec.message());
    written_.emplace_back(rel, size);
}

void writePngFile(const std::string& path, const Image& img) {
    cairo_surface_flush(img.surface());
    const cairo_status_t st = cairo_surface_write_to_png(img.surface(), path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) fail(path, cairo_status_to_string(st));
}

void Output::png(const std::string& rel, const Image& img) {
    const std::string full = prepare(rel);
    writePngFile(full, img);
    record(rel, full);
}

void Output::jpg(const std::string& rel, const Image& img, int quality) {
    const std::string full = prepare(rel);
    // Finishes any pending cairo drawing before the pixels are read directly.
    cairo_surface_flush(img.surface());
    // The backgrounds are opaque, so cairo's premultiplied pixels are the plain colours.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(img.surface()), img.width(), img.height(), 32,
        cairo_image_surface_get_stride(img.surface()), SDL_PIXELFORMAT_ARGB8888);
    if (!s) fail(full, SDL_GetError());
    const int rc = IMG_SaveJPG(s, full.c_str(), quality);
    // The surface only borrowed the image's pixels, so freeing it leaves img intact. It is freed
    // before the result is checked so that a throw does not leak it.
    SDL_FreeSurface(s);
    if (rc != 0) fail(full, IMG_GetError());
    record(rel, full);
}

void Output::text(const std::string& rel, const std::string& content) {
    const std::string full = prepare(rel);
    writeBytes(full, content.data(), content.size());
    record(rel, full);
}

std::vector<uint8_t> encodeWav(const Audio& audio) {
    const uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    tag(b, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: a 44 byte header less 8 gives 36, plus the
    // samples.
    put32(b, 36 + dataBytes);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, uint16_t(audio.channels));
    put32(b, uint32_t(audio.rate));
    // Bytes per second, then bytes per frame: 88200 and 2 for mono at 44100, twice that for
    // stereo.
    put32(b, uint32_t(audio.rate * audio.channels * 2));
    put16(b, uint16_t(audio.channels * 2));
    put16(b, 16);
    tag(b, "data");
    put32(b, dataBytes);
    for (float v : audio.samples) {
        // Clamped first, as a louder sample would wrap round in 16 bits. Full scale is 32767 both
        // ways, so -1 becomes -32767.
        const double c = std::clamp(double(v), -1.0, 1.0);
        put16(b, uint16_t(int16_t(std::lround(c * 32767.0))));
    }
    return b;
}

Levels measure(const Audio& audio) {
    double peak = 0, sum = 0;
    for (float v : audio.samples) {
        peak = std::max(peak, double(std::fabs(v)));
        sum += double(v) * v;
    }
    const double rms = audio.samples.empty() ? 0 : std::sqrt(sum / audio.samples.size());
    // Silence and empty audio report -120, since zero has no logarithm. A peak of 0.5 gives about
    // -6 dB.
    auto db = [](double v) { return v > 0 ? 20 * std::log10(v) : -120.0; };
    return {db(peak), db(rms)};
}

void Output::wav(const std::string& rel, const Audio& audio) {
    const std::string full = prepare(rel);
    const std::vector<uint8_t> bytes = encodeWav(audio);
    writeBytes(full, bytes.data(), bytes.size());
    record(rel, full);
}

}  // namespace assetgen
