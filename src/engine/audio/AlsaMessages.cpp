/*
 * Installs a logging callback in ALSA by looking up its setter at run time, so the program needs
 * no link to the library. ToLog then receives each message in printf form and passes it on as one
 * debug line.
 */
#include "engine/audio/AlsaMessages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine {

#if defined(__linux__)
namespace {
// snd_lib_error_handler_t of <alsa/error.h>.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler handler);

void ToLog(const char* file, int line, const char* function, int /*err*/, const char* fmt, ...) {
    // vsnprintf cuts a longer message to 511 characters and a closing zero.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::Debug(std::string("ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
               (function ? function : "?") + ") " + text);
}
}  // namespace

void AlsaMessages::RouteToLog() {
    static bool done = false;
    if (done) return;
    // Set before loading, so a failed attempt is not repeated.
    done = true;
    // The same library SDL loads for its ALSA driver; kept loaded so the handler stays valid.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(&ToLog);
}
#else
void AlsaMessages::RouteToLog() {}
#endif

}  // namespace engine
