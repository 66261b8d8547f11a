// assetgen: writes the asset root (PNG, JPEG, plists, WAV) and reports what it could not write.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace assetgen {

// Thrown with a message that names the file, so the build log says what went wrong where.
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Audio {
    int channels = 1;
    int rate = 44100;
    std::vector<float> samples;  // interleaved, -1..1
    size_t frames() const { return samples.size() / size_t(channels); }
};

class Output {
public:
    explicit Output(std::string root);

    void png(const std::string& rel, const Image& img);
    void jpg(const std::string& rel, const Image& img, int quality = 90);
    void text(const std::string& rel, const std::string& content);
    void wav(const std::string& rel, const Audio& audio);

    const std::string& root() const { return root_; }
    // Every file written so far with its size in bytes.
    const std::vector<std::pair<std::string, uintmax_t>>& written() const { return written_; }

private:
    std::string prepare(const std::string& rel);
    void record(const std::string& rel, const std::string& full);

    std::string root_;
    std::vector<std::pair<std::string, uintmax_t>> written_;
};

// A PNG of a single picture outside any asset root (contact sheets, mock screens).
void writePngFile(const std::string& path, const Image& img);

std::vector<uint8_t> encodeWav(const Audio& audio);

struct Levels {
    double peakDb, rmsDb;  // dBFS over the whole file
};
Levels measure(const Audio& audio);

}  // namespace assetgen
