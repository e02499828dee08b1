/*
 * Encoding wraps the image's bytes in an SDL surface and has SDL_image write it to a custom stream
 * that collects into a vector. Decoding checks the signature, loads the surface and converts it to
 * RGBA before copying the rows out. Save and Load put file access around these two, and failures
 * surface as ImageError.
 */
#include "engine/image/Png.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/core/FileBytes.h"

namespace engine {
namespace {
// An SDL_RWops that appends everything written to a byte vector.
struct VectorSink {
    // Not owned; the vector must outlive the stream that points here.
    std::vector<uint8_t>* out;
};

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<VectorSink*>(rw->hidden.unknown.data1);
    auto* bytes = static_cast<const uint8_t*>(data);
    // SDL passes a count of items of `size` bytes, and the return value is in items too, so
    // returning `count` reports a complete write.
    sink->out->insert(sink->out->end(), bytes, bytes + size * count);
    return count;
}
Sint64 SinkSize(SDL_RWops* rw) { return Sint64(static_cast<VectorSink*>(rw->hidden.unknown.data1)->out->size()); }
// Seeking moves nothing and reports the end, because writes can only append.
Sint64 SinkSeek(SDL_RWops* rw, Sint64, int) { return SinkSize(rw); }
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SinkClose(SDL_RWops* rw) {
    // Frees just the stream structure; the sink and its vector belong to Encode.
    SDL_FreeRW(rw);
    return 0;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

std::vector<uint8_t> Png::Encode(const Image& image) {
    if (image.Empty()) throw ImageError("PNG: cannot encode an empty image");
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    // The const_cast is there because SDL takes a non-const pointer; saving only reads them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Pixels().data()), image.Width(),
                                                          image.Height(), 32, image.Width() * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw ImageError(std::string("PNG: ") + SDL_GetError());
    std::vector<uint8_t> out;
    VectorSink sink{&out};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) throw ImageError("PNG: out of memory");
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    // The 1 tells SDL_image to close the stream, which runs SinkClose, so it must not be closed
    // again here.
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0) throw ImageError(std::string("PNG: ") + IMG_GetError());
    return out;
}

Image Png::Decode(std::span<const uint8_t> bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        throw ImageError("PNG: not a PNG file (bad signature)");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) throw ImageError(std::string("PNG: ") + SDL_GetError());
    SurfacePtr loaded(IMG_LoadPNG_RW(rw));
    // IMG_LoadPNG_RW leaves the stream open. Closing it before the result is checked covers
    // success and failure alike.
    SDL_RWclose(rw);
    if (!loaded) throw ImageError(std::string("PNG: damaged data: ") + IMG_GetError());
    // A PNG may load as palette, grey or RGB; converting gives the four-byte RGBA layout that
    // Image expects.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw ImageError(std::string("PNG: ") + SDL_GetError());
    int w = rgba->w, h = rgba->h;
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    // Copied row by row because the surface's pitch may exceed width * 4, while Image holds its
    // rows without gaps.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[size_t(y) * w * 4], static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(w) * 4);
    return Image(w, h, std::move(pixels));
}

void Png::Save(const Image& image, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = Encode(image);
    std::filesystem::path temp = path;
    // The temporary file sits beside the target, so the rename stays within one directory.
    temp += ".part";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw ImageError("PNG: cannot write " + temp.string());
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw ImageError("PNG: cannot write " + temp.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Reusing `ec` keeps a failed clean-up from throwing in place of the ImageError below.
        std::filesystem::remove(temp, ec);
        throw ImageError("PNG: cannot write " + path.string());
    }
}

Image Png::Load(const std::filesystem::path& path) {
    std::optional<std::vector<uint8_t>> bytes = FileBytes::Read(path);
    if (!bytes) throw ImageError("PNG: cannot read " + path.string());
    return Decode(*bytes);
}

}  // namespace engine
