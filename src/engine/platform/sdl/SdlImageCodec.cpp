// Platform (SDL): picture files through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// SDL_image's codecs are started once for the process, by whichever thread decodes first (the
// loader's worker or the frame thread), so the start is a once_flag. It has no reset: the codecs
// stay loaded, as they would after a fresh process's first picture.
struct Codecs {
    std::once_flag started;
};

// PNG and JPEG are the only kinds the game ships; SDL_image loads its codecs on first use, and
// naming them here makes a missing codec show up as a failure of the first picture, not a crash.
void initImageCodecsOnce() {
    static Codecs* const codecs = Runtime::get().keep(new Codecs());
    std::call_once(codecs->started, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// SDL_image's file writer does not see a write that fails when the stream is closed (a full disk
// takes the last buffer): the PNG is made in memory, and written and synced here, every step
// checked.
size_t appendToBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), p, p + size * count);
    return count;
}

bool encodePng(SDL_Surface* surface, std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = appendToBytes;
    rw->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    rw->hidden.unknown.data1 = &bytes;
    return IMG_SavePNG_RW(surface, rw, 1) == 0;
}

bool writeAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// The whole file or none: what was written of a file that failed is removed, but only when it is
// a regular file (a device such as /dev/full stays).
bool writeFileWhole(const std::string& path, const std::vector<unsigned char>& bytes,
                    std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, std::strerror(errno));
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool ok = writeAll(fd, bytes) && (!regular || ::fsync(fd) == 0);
    const int writeErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok) return true;
    if (regular) ::unlink(path.c_str());
    return fail(error, std::strerror(writeErrno ? writeErrno : errno));
}

}  // namespace

bool decodeImageFile(const std::string& path, Image& out, std::string* error) {
    initImageCodecsOnce();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) return fail(error, IMG_GetError());
    Image image = imageFromSurface(surface);
    SDL_FreeSurface(surface);
    if (image.empty())
        return fail(error, "cannot convert the picture to RGBA: " + std::string(SDL_GetError()));
    out = std::move(image);
    return true;
}

bool encodePngFile(const Image& image, const std::string& path, std::string* error) {
    if (image.empty()) return fail(error, "no picture");
    if (path.empty()) return fail(error, "no file name");
    SDL_Surface* surface = surfaceOver(image);
    if (!surface) return fail(error, SDL_GetError());
    std::vector<unsigned char> bytes;
    const bool encoded = encodePng(surface, bytes);
    SDL_FreeSurface(surface);
    if (!encoded) return fail(error, IMG_GetError());
    return writeFileWhole(path, bytes, error);
}

void releaseDecoderThreadState() {
    SDL_TLSCleanup();
}

}  // namespace engine
